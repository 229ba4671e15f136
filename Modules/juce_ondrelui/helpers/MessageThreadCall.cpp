namespace juce
{

bool isOnMessageThreadOrLocked()
{
    auto* mm = MessageManager::getInstanceWithoutCreating();
    return mm == nullptr || mm->isThisTheMessageThread() || mm->currentThreadHasLockedMessageManager();
}

namespace
{
    void messageThreadCallPost (std::function<void()> fn)
    {
        auto* mm = MessageManager::getInstanceWithoutCreating();
        if (mm == nullptr || mm->hasStopMessageBeenSent())
            return;

        MessageManager::callAsync ([fn]
        {
            auto* m = MessageManager::getInstanceWithoutCreating();
            if (m != nullptr && ! m->hasStopMessageBeenSent())
                fn();
        });
    }
}

void callOnMessageThread (std::function<void()> fn)
{
    if (isOnMessageThreadOrLocked())
    {
        fn();
        return;
    }

    messageThreadCallPost (std::move (fn));
}

namespace
{
    /** Looks into Xlib's queue twice soon after a window opened, then goes;
        it goes with the window too. JUCE's X11 peer reads the connection
        while it checks its own paints, and can leave the new window's first
        expose in Xlib's queue, where the socket no longer shows it: the
        window would stay black until the next X event reached the program
        (QueuedXEventsDispatcher). */
    class LookIntoXlibsQueueAfterOpening : private Timer, private ComponentListener
    {
    public:
        explicit LookIntoXlibsQueueAfterOpening (Component& w) : window (&w)
        {
            w.addComponentListener (this);
            startTimer (100);
        }

    private:
        void timerCallback() override
        {
            if (window != nullptr)
                QueuedXEventsDispatcher::dispatchQueuedEvents();
            if (window == nullptr || ++looks == 2)
                finish();
            else
                startTimer (900);
        }

        void componentBeingDeleted (Component&) override    { finish(); }

        void finish()
        {
            stopTimer();
            if (window != nullptr)
                window->removeComponentListener (this);
            delete this;
        }

        Component::SafePointer<Component> window;
        int looks = 0;
    };

    /** Opens the window, and looks for each window it put on the desktop whether its first events wait in Xlib's queue. */
    void openAndLookIntoXlibsQueue (const std::function<void()>& open)
    {
        auto& desktop = Desktop::getInstance();
        Array<Component*> before;
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            before.add (desktop.getComponent (i));

        open();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); ! before.contains (c))
                new LookIntoXlibsQueueAfterOpening (*c);
    }
}

void openWindowOnMessageThread (std::function<void()> open)
{
    auto* mm = MessageManager::getInstanceWithoutCreating();
    if (mm != nullptr && mm->isThisTheMessageThread())
    {
        openAndLookIntoXlibsQueue (open);
        return;
    }

    messageThreadCallPost ([open = std::move (open)] { openAndLookIntoXlibsQueue (open); });
}

} // namespace juce
