/*
 * Checks how the manager turns a changing list of sources into devices and announcements, and how
 * a device shares one receiver among its listeners. A fake backend or the test pattern backend
 * supplies sources and frames, and recorders note what the listeners hear. Frames arrive
 * independently of the test's own flow, so the tests wait for a condition before they compare
 * counts. Listeners live on the stack and have to be off the device or manager before they go out
 * of scope.
 */
#include "NDITestFixtures.h"
#include "Common/NDI/NDITestPatternBackend.h"

using namespace lumivar::test;
using namespace lumivar::test::ndi;
using juce::StringArray;

TEST (NDIManager, RemovesFromTheLastThenAddsInListOrderAndLogsEachChange)
{
    LogCapture log;
    FakeNDIManager fake;
    NDIEventRecorder recorder;
    fake.manager->addNDIManagerListener (&recorder);

    // Each step starts from the devices the step before it left, so the order of the table
    // matters.
    struct Step
    {
        StringArray listed;
        StringArray events;
        StringArray sourcesAfter;
    };
    // In step two the list goes from A, B, C to C, D, A: B is removed, D is appended, and the
    // result is A, C, D rather than the backend's order. Step three then removes from the end, so
    // D, C, A are heard in that order.
    const Step steps[] = {
        { { "A", "B", "C" }, { "added A", "added B", "added C" }, { "A", "B", "C" } },
        // Kept devices keep their place; new ones go to the end.
        { { "C", "D", "A" }, { "removed B", "added D" }, { "A", "C", "D" } },
        { {}, { "removed D", "removed C", "removed A" }, {} },
        // Names are compared exactly; one device per name.
        { { "cam", "Cam", "cam" }, { "added cam", "added Cam" }, { "cam", "Cam" } },
    };

    for (auto& step : steps)
    {
        fake.showSources (step.listed);
        // take also empties the recorder, so each step is compared with its own events only.
        EXPECT_EQ (recorder.take(), step.events) << step.listed.joinIntoString (",");
        EXPECT_EQ (fake.manager->getSourceNames(), step.sourcesAfter);
    }

    // A is kept through step two and "cam" is listed twice in step four, yet each is logged as
    // added once.
    EXPECT_EQ (log.count ("NDI::Device In Added : A"), 1);
    EXPECT_EQ (log.count ("NDI::Device In Removed : B"), 1);
    EXPECT_EQ (log.count ("NDI::Device In Added : cam"), 1);

    fake.manager->removeNDIManagerListener (&recorder);
}

TEST (NDIManager, AnnouncesARemovalAfterTheListLostTheDeviceAndBeforeItIsDestroyed)
{
    FakeNDIManager fake;
    fake.showSources ({ "A" });

    struct Checker : public NDIManager::NDIManagerListener
    {
        void deviceInRemoved (NDIInputDevice* d) override
        {
            // The lookup runs inside the callback, so it sees the list exactly as a listener would
            // at that moment.
            stillListed = manager->getDeviceWithName (d->name) != nullptr;
            nameSeen = d->name;   // the device is still whole
            // Taking the listener off here still works, and leaves the device without a pointer to
            // frames when it is destroyed.
            d->removeNDIInputListener (&frames);
        }
        NDIManager* manager = nullptr;
        FrameRecorder frames;
        // Starts true, so the test also fails if the removal is never announced.
        bool stillListed = true;
        juce::String nameSeen;
    } checker;
    checker.manager = fake.manager.get();
    fake.manager->addNDIManagerListener (&checker);
    fake.device ("A")->addNDIInputListener (&checker.frames);
    // Waiting for a frame makes sure a receiver exists before the source vanishes; otherwise the
    // later wait for no receivers would prove nothing.
    ASSERT_TRUE (waitFor ([&] { return checker.frames.getFrames() > 0; }));

    fake.showSources ({});
    EXPECT_FALSE (checker.stillListed);
    EXPECT_EQ (checker.nameSeen, "A");
    EXPECT_TRUE (waitFor ([&] { return fake.backend->receiversAlive == 0; }));

    fake.manager->removeNDIManagerListener (&checker);
}

TEST (NDIManager, WithoutRuntimeOrTestSourceLogsOneLineAndHasNoBackend)
{
    // A null value unsets the variable. All four are unset so that settings of the machine cannot
    // add a backend.
    const ScopedEnvironment noTestSource ("LUMIVAR_NDI_TEST_SOURCE", nullptr);
    const ScopedEnvironment noV6 ("NDI_RUNTIME_DIR_V6", nullptr);
    const ScopedEnvironment noV5 ("NDI_RUNTIME_DIR_V5", nullptr);
    const ScopedEnvironment noV4 ("NDI_RUNTIME_DIR_V4", nullptr);
    LogCapture log;

    EXPECT_TRUE (NDIManager::createDefaultBackends().empty());

    const auto lines = log.getLines();
    // Stops unless there is exactly one line, since the checks below read lines[0].
    ASSERT_EQ (lines.size(), 1) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines[0].startsWith ("NDI::No NDI runtime library found (tried libndi.so.6")) << lines[0];
    EXPECT_TRUE (lines[0].endsWith (": no network source will be listed")) << lines[0];
}

TEST (NDIManager, TestSourceOnlyWhenSwitchedOn)
{
    const ScopedEnvironment noV6 ("NDI_RUNTIME_DIR_V6", nullptr);
    // Being set is not enough: "0" leaves the source off just as an unset variable does.
    const struct { const char* value; bool listed; } cases[] = { { nullptr, false }, { "0", false }, { "1", true } };
    for (auto& c : cases)
    {
        const ScopedEnvironment testSource ("LUMIVAR_NDI_TEST_SOURCE", c.value);
        LogCapture log;
        auto backends = NDIManager::createDefaultBackends();
        StringArray names;
        for (auto& b : backends)
            for (auto& s : b->getCurrentSources())
                names.add (s.name);
        EXPECT_EQ (names, c.listed ? StringArray ("LUMIVAR (Test Pattern)") : StringArray()) << (c.value ? c.value : "unset");
    }
}

//==============================================================================
TEST (NDIInputDevice, TestPatternDeliversItsFramesWhileListenedTo)
{
    NDITestPatternBackend backend;
    LogCapture log;
    FrameRecorder recorder;
    {
        // The inner block ends the device before the recorder is read and before the backend it
        // was built on goes away.
        NDIInputDevice device (backend, backend.getCurrentSources()[0]);
        EXPECT_EQ (device.name, "LUMIVAR (Test Pattern)");
        device.addNDIInputListener (&recorder);
        ASSERT_TRUE (waitFor ([&] { return recorder.getFrames() >= 2; }));
        device.removeNDIInputListener (&recorder);
        // The connection may close some time after the last listener is removed, so this is waited
        // for.
        ASSERT_TRUE (waitFor ([&] { return ! device.isConnected(); }));
    }

    const juce::ScopedLock sl (recorder.lock);
    EXPECT_EQ (recorder.width, 64);
    EXPECT_EQ (recorder.height, 32);
    EXPECT_EQ (recorder.stride, 256);
    EXPECT_EQ (recorder.fourCC, NDIVideoFrame::makeFourCC ('B', 'G', 'R', 'A'));
    // 64 pixels of 4 bytes fill the stride of 256 exactly, so there is no padding. The size has to
    // be right before the pixels below are read through a raw pointer.
    ASSERT_EQ (recorder.bytes.getSize(), (size_t) 64 * 32 * 4);

    const auto* px = static_cast<const juce::uint8*> (recorder.bytes.getData());
    // The expected values fit red = 4 * x and green = 8 * y: pixel (10, 5) has 40 (0x28) in both,
    // and pixel (63, 31) has red 252 and green 248.
    const struct { int x, y; juce::uint8 b, g, r, a; } pixels[] = {
        { 0, 0, 0, 0, 0, 255 }, { 10, 5, 0, 0x28, 0x28, 255 }, { 63, 31, 0, 248, 252, 255 },
    };
    for (auto& p : pixels)
    {
        const auto* at = px + p.y * 256 + p.x * 4;
        EXPECT_EQ (at[0], p.b);
        EXPECT_EQ (at[1], p.g);
        EXPECT_EQ (at[2], p.r);
        EXPECT_EQ (at[3], p.a);
    }
    EXPECT_EQ (log.count ("NDIDevice::close connexion here"), 1);
}

TEST (NDIInputDevice, ListenersShareOneReceiverThatTheLastOneCloses)
{
    FakeNDIBackend backend;
    LogCapture log;
    NDIInputDevice device (backend, { "A", {} });
    FrameRecorder first, second;

    device.addNDIInputListener (&first);
    device.addNDIInputListener (&second);
    // Adding a listener again has no effect, so the count stays at two and a single removal is
    // enough for it.
    device.addNDIInputListener (&second);
    EXPECT_EQ (device.getNumListeners(), 2);
    ASSERT_TRUE (waitFor ([&] { return first.getFrames() > 0 && second.getFrames() > 0; }));
    EXPECT_EQ (backend.receiversRequested, 1);

    device.removeNDIInputListener (&first);
    const int secondBefore = second.getFrames();
    // Read only after the removal returned, because a frame could still reach the first listener
    // until then.
    const int firstAfterRemoval = first.getFrames();
    // At least three more frames for the second listener show that delivery went on while the
    // first stayed silent.
    ASSERT_TRUE (waitFor ([&] { return second.getFrames() > secondBefore + 2; }));
    EXPECT_EQ (first.getFrames(), firstAfterRemoval);
    EXPECT_EQ (log.count ("NDIDevice::close connexion here"), 0);

    device.removeNDIInputListener (&second);
    ASSERT_TRUE (waitFor ([&] { return backend.receiversAlive == 0 && ! device.isConnected(); }));
    EXPECT_EQ (log.count ("NDIDevice::close connexion here"), 1);

    // Idle again: no capture while another device of the same backend runs
    // and delivers.
    const int capturesWhenIdle = backend.getCaptures ("A");
    NDIInputDevice other (backend, { "B", {} });
    FrameRecorder third;
    other.addNDIInputListener (&third);
    ASSERT_TRUE (waitFor ([&] { return third.getFrames() > 3; }));
    other.removeNDIInputListener (&third);
    EXPECT_EQ (backend.getCaptures ("A"), capturesWhenIdle);
}

TEST (NDIInputDevice, AFailedReceiverIsTriedAgainOnlyAfterTheListenersLeft)
{
    FakeNDIBackend backend;
    backend.failReceivers = true;
    LogCapture log;
    NDIInputDevice device (backend, { "A", {} });
    FrameRecorder a, b;

    device.addNDIInputListener (&a);
    ASSERT_TRUE (waitFor ([&] { return backend.receiversRequested == 1; }));
    // A listener that joins after the failure does not cause another attempt; the request count
    // stays at 1 until both have left.
    device.addNDIInputListener (&b);
    device.removeNDIInputListener (&a);
    device.removeNDIInputListener (&b);
    // The close line is logged even though no receiver was made. Waiting for it makes sure the
    // failed round is over before a listener is added again.
    ASSERT_TRUE (waitFor ([&] { return log.count ("NDIDevice::close connexion here") == 1; }));
    EXPECT_EQ (backend.receiversRequested, 1);
    EXPECT_FALSE (device.isConnected());

    backend.failReceivers = false;
    device.addNDIInputListener (&a);
    ASSERT_TRUE (waitFor ([&] { return a.getFrames() > 0; }));
    EXPECT_EQ (backend.receiversRequested, 2);
    EXPECT_EQ (b.getFrames(), 0);
    device.removeNDIInputListener (&a);
}

TEST (NDIInputDevice, AListenerRemovedDuringADeliveryIsSkipped)
{
    FakeNDIBackend backend;
    NDIInputDevice device (backend, { "A", {} });

    struct Remover : public NDIInputDevice::NDIInputListener
    {
        void videoFrameReceived (const NDIVideoFrame&) override
        {
            // Called from within a delivery, so the device has to accept a removal while it is
            // going through its listeners.
            device->removeNDIInputListener (victim);
            ++calls;
        }
        NDIInputDevice* device = nullptr;
        NDIInputDevice::NDIInputListener* victim = nullptr;
        std::atomic<int> calls { 0 };
    } remover;
    FrameRecorder victim, after;
    remover.device = &device;
    remover.victim = &victim;

    // The order of registration is the point: the remover is called before the victim, whose turn
    // then has to be skipped. The removal is repeated with each frame, so it also works if the
    // first frame comes before the victim is added.
    device.addNDIInputListener (&remover);
    device.addNDIInputListener (&victim);
    device.addNDIInputListener (&after);
    // Frames at the last listener show that the delivery carries on past the removed one.
    ASSERT_TRUE (waitFor ([&] { return after.getFrames() > 2; }));
    EXPECT_EQ (victim.getFrames(), 0);
    EXPECT_GT (remover.calls.load(), 0);

    device.removeNDIInputListener (&remover);
    device.removeNDIInputListener (&after);
}
