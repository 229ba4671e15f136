#pragma once

#include <juce_core/juce_core.h>

/** What the engine cycle asks of a playback kind (cue, cuelist, programmer,
    effect, stamp, carousel, mapper, tracker, selection master). The `Brain`
    calls nothing else on such an object, so a kind takes part in the cycle
    only through these overrides: a renamed or missing one fails to compile.

    Threads and locks (docs/concurrency.md):
    - `getCycleKind` runs on any thread that queues the object, before the
      queue takes `listLock`; it takes no lock.
    - `updateFromCycle` runs on the Brain thread with `structureLock` held and
      no other lock: the object is alive for the whole call. It may queue
      itself again (that lands in the next cycle), take its own lock and
      `listLock`, and post to the message thread; it never waits for the
      message thread.
    - `lockForCycle` and `unlockAfterCycle` are called by the Brain thread
      with `structureLock` held, once each per cycle and in the same order
      across the kinds, around the channel computation. Code reached from the
      computation (on pool threads too) must not take the same lock. */
class BrainCycleClient
{
public:
    virtual ~BrainCycleClient() = default;

    /** The kind's tag ("Cue", "Effect", ...): a pending list with a tag
        queues only objects whose tag is its own. */
    virtual juce::String getCycleKind() const = 0;

    /** The object's work in the cycle it was queued for; now is the cycle's
        time in milliseconds of the high-resolution clock. */
    virtual void updateFromCycle (double now) = 0;

    /** Takes and releases the object's own lock around the channel
        computation; a kind without state the computation reads does nothing. */
    virtual void lockForCycle() = 0;
    virtual void unlockAfterCycle() = 0;
};
