#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"
#include "helpers/ThreadsAtOnce.h"

#include <thread>

using namespace juce;

namespace
{
struct LazyEvent
{
    explicit LazyEvent (int v) : value (v) { ++alive; }
    ~LazyEvent() { --alive; }

    int value;
    static inline std::atomic<int> alive { 0 };
};

using LazyNotifier = LazyQueuedNotifier<LazyEvent>;

struct LazyRecorder : public LazyNotifier::Listener
{
    void newMessage (const LazyEvent& e) override   { values.push_back (e.value); }
    std::vector<int> values;
};
} // namespace

// Listeners that come at once from many threads all join the one notifier
// made: a second one made by a lost race would keep its listeners deaf.
TEST (LazyQueuedNotifier, FirstListenersFromManyThreadsShareOneNotifier)
{
    constexpr int numThreads = 8;
    for (int round = 0; round < 20; ++round)
    {
        LazyNotifier n (10);
        std::vector<LazyRecorder> recorders (numThreads);
        lumivar::test::runOnThreadsAtOnce (numThreads, [&] (int t) { n.addListener (&recorders[(size_t) t]); });

        ASSERT_TRUE (n.hasListeners());
        n.addMessage (new LazyEvent (round));    // the message thread delivers at once
        for (auto& r : recorders)
            ASSERT_EQ (r.values, std::vector<int> { round }) << "round " << round;
    }
    EXPECT_EQ (LazyEvent::alive.load(), 0);
}

// Until a listener comes, events are deleted unheard and nothing waits; once
// one has come, events posted from another thread reach it on the message
// thread, and a removed listener hears nothing more.
TEST (LazyQueuedNotifier, EventsBeforeTheFirstListenerAreDropped)
{
    LazyNotifier n (10);
    std::thread early ([&] { n.addMessage (new LazyEvent (1)); });
    early.join();
    n.addMessage (std::make_unique<LazyEvent> (2));
    EXPECT_FALSE (n.hasListeners());
    EXPECT_EQ (n.getNumPendingMessages(), 0);
    EXPECT_EQ (LazyEvent::alive.load(), 0);
    n.discardPendingMessages();
    n.removeListener (nullptr);

    LazyRecorder r;
    n.addListener (&r);
    std::thread worker ([&] { n.addMessage (new LazyEvent (3)); });
    worker.join();
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return ! r.values.empty(); }));
    EXPECT_EQ (r.values, std::vector<int> { 3 });

    n.removeListener (&r);
    EXPECT_FALSE (n.hasListeners());
    n.addMessage (new LazyEvent (4));
    EXPECT_EQ (r.values, std::vector<int> { 3 });
    EXPECT_EQ (LazyEvent::alive.load(), 0);
}
