#pragma once

namespace juce
{

/** Held by script methods that change the tree (add, remove, rename, select,
    load): the message thread's lock, taken for the calling thread, so that a
    stop of that thread makes it give up instead of waiting. A method whose
    lock was not gained does nothing. */
class ScriptStructureLock
{
public:
    ScriptStructureLock();
    bool lockWasGained() const noexcept     { return gained; }

private:
    std::unique_ptr<MessageManagerLock> lock;
    bool gained = true;

    JUCE_DECLARE_NON_COPYABLE (ScriptStructureLock)
};

} // namespace juce
