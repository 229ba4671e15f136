#pragma once

#include <deque>
#include <vector>

namespace juce
{

/** Calls of script functions waiting for one expression's thread: a receiver
    (an OSC interface, say) posts them in arrival order and the expression
    runs them between its evaluations, within the same time bound. Whoever
    posts only queues. Closed when the expression is deleted, stopped or
    given another text: posts are then refused, so a binding to a closed
    queue does nothing. */
class ScriptCallbackQueue : public ReferenceCountedObject
{
public:
    using Ptr = ReferenceCountedObjectPtr<ScriptCallbackQueue>;

    /** Beyond this many waiting calls new ones are dropped (one warning):
        a stalled callback cannot eat the memory. */
    static constexpr int maxPending = 4096;

    struct Call
    {
        String function;
        Array<var> arguments;
        /** Names the binding: a missing function is reported once per key. */
        String bindingKey;
        String logSource;
    };

    explicit ScriptCallbackQueue (Thread& owner);

    /** Queues the call and wakes the owner; false once closed. Any thread. */
    bool post (Call call);
    bool isOpen() const;
    /** After this, post refuses and nobody touches the owner again. */
    void close();

    /** The owner's thread. */
    std::vector<Call> takeAll();
    bool hasPending() const;
    /** True the first time it is asked for this key. */
    bool markMissingReported (const String& bindingKey);

private:
    mutable CriticalSection lock;
    Thread* owner;
    std::deque<Call> pending;
    StringArray missingReported;
    bool overflowReported = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScriptCallbackQueue)
};

} // namespace juce
