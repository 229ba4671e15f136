/*
 * Checks how a notifier carries events from the posting thread to its listeners. Events from a
 * worker are queued until the message loop runs, while events posted on the message thread are
 * delivered inside the call. Most tests post from a worker that is joined before any pumping,
 * which makes the state of the queue exact, then pump and compare what the recorders heard. A
 * count of living events shows whether each one was freed, also when the notifier is destroyed
 * with events waiting or in the middle of a delivery.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"

using namespace juce;

namespace
{
struct Event
{
    explicit Event (int v) : value (v) { ++alive; }
    ~Event() { --alive; }

    int value;
    // Atomic because events are made on one thread and may be deleted on another. It is static, so
    // an event leaked in one test also upsets the counts in later ones.
    static inline std::atomic<int> alive { 0 };
};

using Notifier = QueuedNotifier<Event>;

struct Recorder : public Notifier::Listener
{
    void newMessage (const Event& e) override
    {
        // This rule is also what lets values be a plain vector without a lock.
        EXPECT_TRUE (MessageManager::getInstance()->isThisTheMessageThread());
        values.push_back (e.value);
    }

    void messagesDropped() override { ++resyncs; }

    std::vector<int> values;
    int resyncs = 0;
};

/** Posts from a worker thread and waits for it, without pumping the message loop. */
void postFromWorker (Notifier& n, int first, int count)
{
    std::thread worker ([&] {
        for (int i = first; i < first + count; ++i)
            n.addMessage (new Event (i));
    });
    // The message thread is blocked here, so nothing queued is delivered before the caller looks.
    // A notifier that waits when full would hang here once its queue filled up.
    worker.join();
}

std::vector<int> range (int first, int count)
{
    std::vector<int> v;
    for (int i = first; i < first + count; ++i)
        v.push_back (i);
    return v;
}
} // namespace

TEST (QueuedNotifier, FullQueueKeepsOldestInOrderAndAsksForOneResync)
{
    // Made with 10, the notifier holds 9 waiting events. Of the 20 posted, 0 to 8 are kept and 9
    // to 19 are lost, and the eleven losses together cause one messagesDropped call.
    Notifier n (10);
    Recorder r, coalesced;
    n.addListener (&r);
    n.addAsyncCoalescedListener (&coalesced);

    postFromWorker (n, 0, 20);
    EXPECT_EQ (n.getNumPendingMessages(), 9);
    EXPECT_TRUE (r.values.empty());

    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return r.resyncs > 0; }));
    EXPECT_EQ (r.values, range (0, 9));
    EXPECT_EQ (r.resyncs, 1);
    // The coalesced listener hears only the newest kept event of the batch.
    EXPECT_EQ (coalesced.values, std::vector<int> { 8 });
    EXPECT_EQ (coalesced.resyncs, 1);
    EXPECT_EQ (Event::alive.load(), 0);

    // A batch without losses does not ask again.
    postFromWorker (n, 100, 3);
    // 9 events from before and 3 new ones make 12. The extra pumping gives an unwanted second
    // resync time to show up.
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return r.values.size() == 12; }));
    lumivar::test::pumpMessagesFor (20);
    EXPECT_EQ (r.resyncs, 1);
    EXPECT_EQ (r.values.back(), 102);
}

TEST (QueuedNotifier, MessageThreadDeliversAtOnceToBothLists)
{
    Notifier n (10);
    Recorder r, coalesced;
    n.addListener (&r);
    n.addAsyncCoalescedListener (&coalesced);

    // Twice the queue size, yet nothing is lost, because these events never wait in the queue.
    // Each is delivered by itself, so the coalesced listener hears all 20 too.
    for (int i = 0; i < 20; ++i)
        n.addMessage (new Event (i));

    EXPECT_EQ (r.values, range (0, 20));
    EXPECT_EQ (coalesced.values, range (0, 20));
    EXPECT_EQ (n.getNumPendingMessages(), 0);
    EXPECT_EQ (Event::alive.load(), 0);
}

TEST (QueuedNotifier, EventsWithoutListenersAreDeletedAndNeverDelivered)
{
    Notifier n (10);
    postFromWorker (n, 0, 3);
    // Checked before any pumping: the events were deleted as they were posted, not at a later
    // delivery.
    EXPECT_EQ (n.getNumPendingMessages(), 0);
    EXPECT_EQ (Event::alive.load(), 0);

    Recorder late;
    n.addListener (&late);
    lumivar::test::pumpMessagesFor (20);
    EXPECT_TRUE (late.values.empty());
}

TEST (QueuedNotifier, DestroyingWithPendingEventsDeletesThemUndelivered)
{
    Recorder r;
    {
        Notifier n (10);
        n.addListener (&r);
        postFromWorker (n, 0, 5);
        EXPECT_EQ (Event::alive.load(), 5);
    }
    EXPECT_EQ (Event::alive.load(), 0);
    // Runs whatever the posts left in the message loop, which must cope with the notifier being
    // gone.
    lumivar::test::pumpMessagesFor (20);
    EXPECT_TRUE (r.values.empty());
}

// A listener that deletes the notifier (its owner goes) from inside an event
// posted on the message thread: the event reaches no one after it, and
// nothing freed is touched (the sanitiser stages watch that).
TEST (QueuedNotifier, DeletedByAListenerOnTheMessageThreadStopsThere)
{
    struct OwnerDeleter : public Notifier::Listener
    {
        explicit OwnerDeleter (std::unique_ptr<Notifier>& n) : notifier (n) {}
        // The count goes up before the reset, which destroys the notifier whose call is still on
        // the stack.
        void newMessage (const Event&) override     { ++heard; notifier.reset(); }

        std::unique_ptr<Notifier>& notifier;
        int heard = 0;
    };

    auto n = std::make_unique<Notifier> (10);
    Recorder after, coalesced;
    OwnerDeleter deleter (n);
    n->addListener (&deleter);
    n->addListener (&after);
    n->addAsyncCoalescedListener (&coalesced);

    n->addMessage (new Event (1));
    EXPECT_EQ (n, nullptr);
    EXPECT_EQ (deleter.heard, 1);
    EXPECT_TRUE (after.values.empty());
    EXPECT_TRUE (coalesced.values.empty());
    EXPECT_EQ (Event::alive.load(), 0);
}

// Deleted on a worker while the message thread delivers its batch: the walk
// under way ends, nothing later is delivered, the events are freed and nothing
// freed is touched (the sanitiser stages watch that).
TEST (QueuedNotifier, DeletedOnAWorkerMidDeliveryStopsIt)
{
    auto n = std::make_unique<Notifier> (10);

    struct Deleter : public Notifier::Listener
    {
        std::unique_ptr<Notifier>* notifier = nullptr;
        int calls = 0;
        void newMessage (const Event&) override
        {
            ++calls;
            // Joining keeps the message thread inside this callback until the notifier is gone, so
            // its destructor must not wait for the message thread.
            std::thread ([this] { notifier->reset(); }).join();
        }
    } deleter;
    deleter.notifier = &n;

    Recorder after, coalesced;
    n->addListener (&deleter);
    n->addListener (&after);
    n->addAsyncCoalescedListener (&coalesced);

    postFromWorker (*n, 0, 3);
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return n == nullptr; }));
    lumivar::test::pumpMessagesFor (20);

    // Three events were queued, but the walk ends within the first.
    EXPECT_EQ (deleter.calls, 1);
    EXPECT_TRUE (after.values.empty());
    EXPECT_TRUE (coalesced.values.empty());
    EXPECT_EQ (Event::alive.load(), 0);
}

TEST (QueuedNotifier, DiscardDropsPendingButKeepsListeners)
{
    Notifier n (10);
    Recorder r;
    n.addListener (&r);
    postFromWorker (n, 0, 4);
    n.discardPendingMessages();
    // The four events are freed by the discard itself, with no pumping.
    EXPECT_EQ (Event::alive.load(), 0);

    postFromWorker (n, 7, 1);
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return ! r.values.empty(); }));
    EXPECT_EQ (r.values, std::vector<int> { 7 });
}

TEST (QueuedNotifier, ListenerRemovingItselfMissesTheRestOfTheBatch)
{
    Notifier n (10);

    struct Quitter : public Notifier::Listener
    {
        Notifier* owner = nullptr;
        int calls = 0;
        // Changes the listener list while it is being walked; r, added after it, must still hear
        // all three events.
        void newMessage (const Event&) override { ++calls; owner->removeListener (this); }
    } quitter;
    quitter.owner = &n;

    Recorder r;
    n.addListener (&quitter);
    n.addListener (&r);

    postFromWorker (n, 0, 3);
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return r.values.size() == 3; }));
    EXPECT_EQ (quitter.calls, 1);
}

TEST (QueuedNotifier, WaitingNotifierLosesNothingWhenFull)
{
    // With false, a post to a full queue waits for room where the other tests lose the event.
    Notifier n (5, false);
    Recorder r;
    n.addListener (&r);

    std::atomic<bool> done { false };
    std::thread worker ([&] {
        for (int i = 0; i < 50; ++i)
            n.addMessage (new Event (i));
        done = true;
    });

    // The worker can only finish while this loop empties the queue, so joining must come after it.
    // EXPECT lets a timeout still reach the join; leaving with the thread joinable would end the
    // process.
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return done.load() && r.values.size() == 50; }));
    worker.join();
    EXPECT_EQ (r.values, range (0, 50));
    EXPECT_EQ (r.resyncs, 0);
}
