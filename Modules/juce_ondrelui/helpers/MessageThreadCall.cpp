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

void openWindowOnMessageThread (std::function<void()> open)
{
    auto* mm = MessageManager::getInstanceWithoutCreating();
    if (mm != nullptr && mm->isThisTheMessageThread())
    {
        open();
        return;
    }

    messageThreadCallPost (std::move (open));
}

} // namespace juce
