#pragma once

namespace juce
{

/** The work one network receiver posts for the message thread, bounded so
    that a flood can neither grow memory nor hold the message thread.

    Jobs weigh what they cost: 1 for most, heavyCost for one that loads,
    saves or opens something. At most `limit` of weight waits: beyond it the
    oldest jobs are dropped and counted, and the count is logged at most
    once a second; so a burst leaves at most limit / heavyCost heavy jobs
    behind it, not a queue of loads that runs on for minutes. A job posted
    with a key replaces a waiting job of the same key in its place (the last
    value set to an address wins, the last of several project loads). The
    queue runs on the message thread in slices of about sliceMs, then posts
    itself again, so that whatever else waits there (HTTP answers, a quit
    signal, repaints) runs in between.

    Lock order: `lock` is a leaf; no job runs and nothing is logged under it. */
class RemoteMessageQueue
{
public:
    using Job = std::function<void()>;

    /** What a job weighs against the limit, and the key under which a newer
        job replaces it while it waits (empty: none). */
    struct Weight
    {
        String coalesceKey;
        int cost = 1;
    };

    RemoteMessageQueue (const String& logSource, const String& receiverName, int limit = defaultLimit, int sliceMs = 5);
    /** Waiting jobs are dropped; a posted slice that comes up later finds nothing. */
    ~RemoteMessageQueue();

    /** Any thread. A cost above the limit counts as the limit. */
    void post (Job job, const Weight& weight);
    void post (Job job, const String& coalesceKey = {})     { post (std::move (job), Weight { coalesceKey, 1 }); }

    /** Drops what waits (a project loads). Any thread. */
    void clear();

    /** The receiver's name in the line that counts the drops. Any thread. */
    void setReceiverName (const String& name);

    int getNumWaiting() const;
    int64 getNumDropped() const;

    static constexpr int defaultLimit = 256;
    /** The weight of a job that loads, saves or opens something. */
    static constexpr int heavyCost = 64;

private:
    struct State;
    std::shared_ptr<State> state;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RemoteMessageQueue)
};

} // namespace juce
