namespace juce
{

ScriptCallbackQueue::ScriptCallbackQueue (Thread& t)
    : owner (&t)
{
}

bool ScriptCallbackQueue::post (Call call)
{
    const ScopedLock sl (lock);
    if (owner == nullptr)
        return false;

    if ((int) pending.size() >= maxPending)
    {
        if (! overflowReported)
            NLOGWARNING (call.logSource, "Too many script callbacks waiting, dropping " << call.function);
        overflowReported = true;
        return true;
    }

    overflowReported = false;
    pending.push_back (std::move (call));
    // Under the lock: close() waits for it, so the owner is still alive.
    owner->notify();
    return true;
}

bool ScriptCallbackQueue::isOpen() const
{
    const ScopedLock sl (lock);
    return owner != nullptr;
}

void ScriptCallbackQueue::close()
{
    const ScopedLock sl (lock);
    owner = nullptr;
    pending.clear();
}

std::vector<ScriptCallbackQueue::Call> ScriptCallbackQueue::takeAll()
{
    const ScopedLock sl (lock);
    std::vector<Call> calls (std::make_move_iterator (pending.begin()), std::make_move_iterator (pending.end()));
    pending.clear();
    return calls;
}

bool ScriptCallbackQueue::hasPending() const
{
    const ScopedLock sl (lock);
    return ! pending.empty();
}

bool ScriptCallbackQueue::markMissingReported (const String& bindingKey)
{
    const ScopedLock sl (lock);
    return missingReported.addIfNotAlreadyThere (bindingKey);
}

} // namespace juce
