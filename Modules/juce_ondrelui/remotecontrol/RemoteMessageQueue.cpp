/*
 * Carries jobs from the posting threads to the message thread through a State held by shared_ptr.
 * A post adds or replaces a waiting job, sheds the oldest past the limit and asks for a slice if
 * none is pending. Each slice takes jobs off the front one at a time, runs them unlocked and asks
 * for another slice when its time is up.
 */
#include <deque>

namespace juce
{

struct RemoteMessageQueue::State : std::enable_shared_from_this<State>
{
    struct Entry
    {
        Job job;
        String key;
        int cost = 1;
    };

    String source, receiverName;
    int limit = defaultLimit, sliceMs = 5;

    mutable CriticalSection lock;
    std::deque<Entry> waiting;
    int waitingCost = 0;
    // True from the post that asks for a slice until a slice finds the queue empty, so at most one
    // slice is pending or running.
    bool slicePosted = false;
    bool closed = false;
    int64 dropped = 0, droppedUnlogged = 0;
    double lastDropLog = 0;

    void post (Job job, const String& key, int cost)
    {
        cost = jlimit (1, limit, cost);
        String dropLine;
        bool postSlice = false;
        {
            const ScopedLock sl (lock);
            if (closed)
                return;
            if (key.isEmpty() || ! replaceWaiting (job, key, cost))
            {
                waiting.push_back ({ std::move (job), key, cost });
                waitingCost += cost;
            }
            // The newest job always stays: the oldest make room for it.
            while (waitingCost > limit && waiting.size() > 1)
            {
                // With a limit of 256, four waiting jobs of 64 and a new one of 1 make 257;
                // dropping the front job brings that to 193 and ends the loop.
                waitingCost -= waiting.front().cost;
                waiting.pop_front();
                ++dropped;
                ++droppedUnlogged;
            }
            dropLine = takeDropLine (false);
            postSlice = ! std::exchange (slicePosted, true);
        }

        if (dropLine.isNotEmpty())
            NLOGWARNING (source, dropLine);
        if (postSlice)
            postNextSlice();
    }

    /** Under lock. */
    bool replaceWaiting (Job& job, const String& key, int cost)
    {
        // A key waits at most once, since a keyed job is appended only when this search finds
        // nothing.
        for (auto it = waiting.rbegin(); it != waiting.rend(); ++it)
            if (it->key == key)
            {
                it->job = std::move (job);
                waitingCost += cost - it->cost;
                it->cost = cost;
                return true;
            }
        return false;
    }

    /** Under lock: the line for the drops not yet logged, when one is due. */
    String takeDropLine (bool evenIfRecent)
    {
        const auto now = Time::getMillisecondCounterHiRes();
        if (droppedUnlogged == 0 || (! evenIfRecent && now - lastDropLog < 1000.0))
            return {};
        lastDropLog = now;
        const auto n = std::exchange (droppedUnlogged, 0);
        return String (n) + (n == 1 ? " message from " : " messages from ") + receiverName
               + " dropped: they came faster than the console could apply them";
    }

    void postNextSlice()
    {
        // The callback owns nothing: if the State is gone by then, lock() yields null and nothing
        // runs. During a slice the locked pointer keeps the State alive, even if a job destroys
        // the queue.
        std::weak_ptr<State> weak = shared_from_this();
        MessageManager::callAsync ([weak]
        {
            if (auto s = weak.lock())
                s->runSlice();
        });
    }

    void runSlice()
    {
        const auto start = Time::getMillisecondCounterHiRes();
        for (;;)
        {
            Job job;
            {
                const ScopedLock sl (lock);
                if (waiting.empty())
                {
                    // Reset under the same lock as the empty check: a post that comes just after
                    // sees false and asks for a new slice, so its job is not stranded.
                    slicePosted = false;
                    break;
                }
                job = std::move (waiting.front().job);
                waitingCost -= waiting.front().cost;
                waiting.pop_front();
            }
            job();

            if (Time::getMillisecondCounterHiRes() - start >= sliceMs)
            {
                // Let the rest of the message queue run before the next slice.
                postNextSlice();
                break;
            }
        }

        String dropLine;
        {
            const ScopedLock sl (lock);
            // An emptied queue reports its last drops at once, as no later post may come to report
            // them.
            dropLine = takeDropLine (waiting.empty());
        }
        if (dropLine.isNotEmpty())
            NLOGWARNING (source, dropLine);
    }
};

RemoteMessageQueue::RemoteMessageQueue (const String& logSource, const String& receiverName, int limit, int sliceMs)
    : state (std::make_shared<State>())
{
    state->source = logSource;
    state->receiverName = receiverName;
    state->limit = jmax (1, limit);
    state->sliceMs = jmax (1, sliceMs);
}

RemoteMessageQueue::~RemoteMessageQueue()
{
    const ScopedLock sl (state->lock);
    state->closed = true;
    state->waiting.clear();
    state->waitingCost = 0;
}

void RemoteMessageQueue::post (Job job, const Weight& weight)
{
    state->post (std::move (job), weight.coalesceKey, weight.cost);
}

void RemoteMessageQueue::clear()
{
    // Declared before the lock, so it is destroyed after the lock is released: whatever the
    // dropped jobs captured is destroyed outside it.
    std::deque<State::Entry> gone;
    const ScopedLock sl (state->lock);
    gone.swap (state->waiting);
    state->waitingCost = 0;
}

void RemoteMessageQueue::setReceiverName (const String& name)
{
    const ScopedLock sl (state->lock);
    state->receiverName = name;
}

int RemoteMessageQueue::getNumWaiting() const
{
    const ScopedLock sl (state->lock);
    return (int) state->waiting.size();
}

int64 RemoteMessageQueue::getNumDropped() const
{
    const ScopedLock sl (state->lock);
    return state->dropped;
}

} // namespace juce
