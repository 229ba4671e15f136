namespace juce
{

ScriptStructureLock::ScriptStructureLock()
{
    auto* mm = MessageManager::getInstanceWithoutCreating();
    // Without a message thread, the tree belongs to whoever runs.
    if (mm == nullptr || mm->isThisTheMessageThread())
        return;

    lock = std::make_unique<MessageManagerLock> (Thread::getCurrentThread());
    gained = lock->lockWasGained();
}

} // namespace juce
