namespace juce
{

bool isOnMessageThreadOrLocked()
{
    auto* mm = MessageManager::getInstanceWithoutCreating();
    return mm == nullptr || mm->isThisTheMessageThread() || mm->currentThreadHasLockedMessageManager();
}

void callOnMessageThread (std::function<void()> fn)
{
    if (isOnMessageThreadOrLocked())
    {
        fn();
        return;
    }

    auto* mm = MessageManager::getInstanceWithoutCreating();
    if (mm->hasStopMessageBeenSent())
        return;

    MessageManager::callAsync ([fn]
    {
        auto* m = MessageManager::getInstanceWithoutCreating();
        if (m != nullptr && ! m->hasStopMessageBeenSent())
            fn();
    });
}

} // namespace juce
