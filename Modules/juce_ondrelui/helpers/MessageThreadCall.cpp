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
    /** Repaints a window that just opened, twice soon after, then goes; it
        goes with the window too. JUCE's X11 peer reads the connection while
        it checks its own paints, and can leave a new window's first expose in
        Xlib's queue: the window then shows black until the next X event
        reaches the program. The repaint's completion is such an event. */
    class RepaintSoonAfterOpening : private Timer, private ComponentListener
    {
    public:
        explicit RepaintSoonAfterOpening (Component& w) : window (&w)
        {
            w.addComponentListener (this);
            startTimer (100);
        }

    private:
        void timerCallback() override
        {
            if (window != nullptr)
                window->repaint();
            if (window == nullptr || ++repaints == 2)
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
        int repaints = 0;
    };

    /** Opens the window, and repaints each window it put on the desktop soon after. */
    void openAndRepaintSoon (const std::function<void()>& open)
    {
        auto& desktop = Desktop::getInstance();
        Array<Component*> before;
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            before.add (desktop.getComponent (i));

        open();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); ! before.contains (c))
                new RepaintSoonAfterOpening (*c);
    }
}

void openWindowOnMessageThread (std::function<void()> open)
{
    auto* mm = MessageManager::getInstanceWithoutCreating();
    if (mm != nullptr && mm->isThisTheMessageThread())
    {
        openAndRepaintSoon (open);
        return;
    }

    messageThreadCallPost ([open = std::move (open)] { openAndRepaintSoon (open); });
}

} // namespace juce
