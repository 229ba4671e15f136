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
    /** Opens the window, then repaints each window it put on the desktop a
        moment later. JUCE's X11 peer reads the connection while it checks its
        own paints, and can leave a new window's first expose in Xlib's queue:
        the window then shows black until the next X event reaches the
        program. The repaint's completion is such an event. */
    void openAndRepaintSoon (const std::function<void()>& open)
    {
        auto& desktop = Desktop::getInstance();
        Array<Component*> before;
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            before.add (desktop.getComponent (i));

        open();

        std::vector<Component::SafePointer<Component>> opened;
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); ! before.contains (c))
                opened.emplace_back (c);
        if (opened.empty())
            return;

        for (const int delayMs : { 100, 1000 })
            Timer::callAfterDelay (delayMs, [opened]
            {
                for (auto& window : opened)
                    if (window != nullptr)
                        window->repaint();
            });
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
