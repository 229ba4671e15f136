#pragma once

namespace juce
{

/** The work one network receiver posts for the message thread, bounded so
    that a flood can neither grow memory nor hold the message thread.

    At most `limit` jobs wait: beyond it the oldest is dropped and counted,
    and the count is logged at most once a second. A job posted with a key
    replaces a waiting job of the same key in its place (the last value set
    to an address wins). The queue runs on the message thread in slices of
    about sliceMs, then posts itself again, so that whatever else waits
    there (HTTP answers, a quit signal, repaints) runs in between.

    Lock order: `lock` is a leaf; no job runs and nothing is logged under it. */
class RemoteMessageQueue
{
public:
    using Job = std::function<void()>;

    RemoteMessageQueue (const String& logSource, const String& receiverName, int limit = defaultLimit, int sliceMs = 5);
    /** Waiting jobs are dropped; a posted slice that comes up later finds nothing. */
    ~RemoteMessageQueue();

    /** Any thread. */
    void post (Job job, const String& coalesceKey = {});

    /** Drops what waits (a project loads). Any thread. */
    void clear();

    int getNumWaiting() const;
    int64 getNumDropped() const;

    static constexpr int defaultLimit = 256;

private:
    struct State;
    std::shared_ptr<State> state;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RemoteMessageQueue)
};

} // namespace juce
