/*
 * Checks how a WarningReporter lists warning targets, announces changes to its listeners and sums
 * them up after a project load. The fixture puts a reporter of its own under a scoped main engine
 * and attaches a recorder, which turns every event into one line of text, so a test compares the
 * whole history as a single joined string. Events raised on the message thread are recorded before
 * the call returns; those raised elsewhere wait until the message loop is pumped. Targets are
 * mostly locals that die before the fixture's reporter, so tests take them off the list before
 * they end. The last test uses the process-wide instance instead.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <thread>
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"

using namespace juce;

namespace
{
// Writes an event as sign, address, id in brackets and message: "+/go [] No target" is a
// registration at /go with an empty id. A target without an address leaves nothing between the
// sign and the space.
struct ReporterRecorder : public WarningReporter::AsyncListener
{
    void newMessage (const WarningReporter::WarningReporterEvent& e) override
    {
        events.add ((e.type == WarningReporter::WarningReporterEvent::WARNING_REGISTERED ? "+" : "-")
                    + e.address + " [" + e.id + "] " + e.message);
        // Kept for comparing addresses; the tests never dereference these pointers, some of which
        // outlast their target.
        targets.add (e.target.get());
    }

    StringArray events;
    Array<WarningTarget*> targets;
};

/** An inspectable that shows how many inspectable listeners it has. */
struct WatchedInspectable : public Inspectable
{
    int numInspectableListeners() const { return getNumInspectableListeners(); }
};

struct ReporterFixture : public ::testing::Test
{
    ReporterFixture()   { reporter.addAsyncWarningReporterListener (&recorder); }
    // The body runs before any member is destroyed, so the recorder leaves while both it and the
    // reporter still exist.
    ~ReporterFixture() override { reporter.removeAsyncWarningReporterListener (&recorder); }

    // Members are built in this order and destroyed in reverse: the engine is there before the
    // reporter and goes after it.
    lumivar::test::ScopedMainEngine root;
    WarningReporter reporter;
    ReporterRecorder recorder;
};
} // namespace

TEST_F (ReporterFixture, RegistersOnceAndUnregistersWithTheAddress)
{
    auto* go = root.engine.addTrigger ("Go", "");
    WarningTarget plain;

    reporter.registerTarget (go, "", "No target");
    // The list holds targets, not warnings: a second id for a listed target adds no entry and
    // sends no event.
    reporter.registerTarget (go, "osc", "Second warning");
    reporter.registerTarget (&plain, "port", "Port busy");
    reporter.registerTarget (nullptr, "", "Ignored");
    EXPECT_EQ (reporter.getTargets(), (Array<WarningTarget*> { go, &plain }));

    // One call drops the target, although two ids were registered for it.
    reporter.unregisterTarget (go, "");
    reporter.unregisterTarget (go, "");   // not listed any more: still announced
    EXPECT_EQ (reporter.getTargets(), (Array<WarningTarget*> { &plain }));

    // Six calls give four events. The last one still carries go as its target, but no address,
    // since go had already left the list.
    EXPECT_EQ (lumivar::test::joined (recorder.events),
               "+/go [] No target | + [port] Port busy | -/go []  | - [] ");
    EXPECT_EQ (recorder.targets, (Array<WarningTarget*> { go, &plain, go, go }));
    reporter.unregisterTarget (&plain, "port");
}

TEST_F (ReporterFixture, ADyingTargetIsUnregisteredAndAnUnregisteredOneIsLeftAlone)
{
    auto dying = std::make_unique<WatchedInspectable>();
    // Kept because the smart pointer is null after reset, while the event's target must still be
    // compared with it.
    WarningTarget* dyingTarget = dying.get();
    reporter.registerTarget (dyingTarget, "", "Script failed");
    // Registering an inspectable makes the reporter one of its listeners, which is how it learns
    // of the target's death.
    EXPECT_EQ (dying->numInspectableListeners(), 1);
    dying.reset();
    EXPECT_EQ (reporter.getNumTargets(), 0);
    // A death is announced with the id "*" and an empty message, whatever id was registered.
    EXPECT_EQ (lumivar::test::joined (recorder.events), "+ [] Script failed | - [*] ");
    EXPECT_EQ (recorder.targets.getLast(), dyingTarget);

    // Once unregistered, the reporter leaves the target's listeners, so the
    // target may outlive it.
    WatchedInspectable kept;
    reporter.registerTarget (&kept, "", "Port busy");
    reporter.unregisterTarget (&kept, "");
    EXPECT_EQ (kept.numInspectableListeners(), 0);

    WatchedInspectable cleared;
    reporter.registerTarget (&cleared, "", "Port busy");
    reporter.clear();
    EXPECT_EQ (cleared.numInspectableListeners(), 0);
    EXPECT_EQ (reporter.getNumTargets(), 0);

    // A target that dies without telling the reporter is not counted.
    auto silent = std::make_unique<WarningTarget>();
    reporter.registerTarget (silent.get(), "", "Gone");
    silent.reset();
    EXPECT_EQ (reporter.getNumTargets(), 0);
}

TEST_F (ReporterFixture, NothingIsRegisteredWhileTheProjectClears)
{
    WarningTarget t;
    reporter.registerTarget (&t, "", "Listed");
    // Drops the "+" of the first target, so the emptiness check below sees just what happens
    // during the clear.
    recorder.events.clear();

    root.engine.isClearing = true;
    WarningTarget other;
    reporter.registerTarget (&other, "", "Ignored");
    reporter.unregisterTarget (&t, "");
    // Even the engine cannot be added during a clear; it can only leave, as shown further down.
    reporter.registerTarget (&root.engine, "", "Engine warning");
    EXPECT_EQ (reporter.getTargets(), (Array<WarningTarget*> { &t }));
    EXPECT_TRUE (recorder.events.isEmpty());

    root.engine.isClearing = false;
    reporter.registerTarget (&root.engine, "", "Engine warning");
    root.engine.isClearing = true;
    reporter.unregisterTarget (&root.engine, "");   // the engine's own target still leaves
    root.engine.isClearing = false;
    EXPECT_EQ (reporter.getTargets(), (Array<WarningTarget*> { &t }));
    // The flag is down again, so this call takes effect and the local target leaves before it
    // dies.
    reporter.unregisterTarget (&t, "");
}

TEST_F (ReporterFixture, EventsFromOtherThreadsArriveOnTheMessageThread)
{
    WarningTarget a, b;
    std::thread ([&] {
        reporter.registerTarget (&a, "", "A");
        reporter.registerTarget (&b, "x", "B");
        reporter.unregisterTarget (&a, "");
    }).join();
    // The thread has been joined, so all three calls are over; their events are still queued for
    // the message loop.
    EXPECT_TRUE (recorder.events.isEmpty());
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return recorder.events.size() == 3; }));
    EXPECT_EQ (lumivar::test::joined (recorder.events), "+ [] A | + [x] B | - [] ");
    reporter.unregisterTarget (&b, "x");
}

TEST_F (ReporterFixture, TheLoadSummaryCountsObjectsNotWarnings)
{
    lumivar::test::LogCapture logs;
    // The end of a load reaches the reporter as an engine event, so it has to be among the
    // engine's listeners.
    root.engine.addEngineListener (&reporter);

    root.engine.notifyProjectLoadFinished();
    // With no target listed, a finished load logs nothing at all.
    EXPECT_TRUE (logs.getLines().isEmpty());

    WarningTarget a, b, c;
    reporter.registerTarget (&a, "", "One");
    reporter.registerTarget (&a, "osc", "Two");
    reporter.registerTarget (&b, "", "Three");
    reporter.registerTarget (&c, "", "Four");
    root.engine.notifyProjectLoadFinished();
    // Four registrations, but two belong to the same target: the message says 3.
    EXPECT_EQ (lumivar::test::joined (logs.getLines()),
               "WarningReporter::!!You have 3 warnings after loading the file,\nplease check the Warnings windows to resolve them.");

    root.engine.removeEngineListener (&reporter);
    reporter.clear();
}

TEST (WarningReporter, TheProcessReporterIsMadeOnceAndJoinsTheEngine)
{
    lumivar::test::ScopedMainEngine root;
    lumivar::test::LogCapture logs;

    auto* reporter = WarningReporter::getInstance();
    ASSERT_NE (reporter, nullptr);
    EXPECT_EQ (WarningReporter::getInstance(), reporter);

    WarningTarget t;
    reporter->registerTarget (&t, "", "Listed");
    // Nothing here adds the reporter to the engine, so the line logged next shows that it joined
    // by itself.
    root.engine.notifyProjectLoadFinished();
    EXPECT_EQ (logs.getLines().size(), 1);
    reporter->unregisterTarget (&t, "");

    WarningReporter::deleteInstance();
    // A deleted instance is not made again on demand: the getter returns null, and the unchanged
    // log count below shows that it left the engine too.
    EXPECT_EQ (WarningReporter::getInstance(), nullptr);
    root.engine.notifyProjectLoadFinished();
    EXPECT_EQ (logs.getLines().size(), 1);
}
