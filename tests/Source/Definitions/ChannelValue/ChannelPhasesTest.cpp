/*
 * Runs the Brain's real output cycle on patched fixtures and checks the bytes that reach the DMX
 * interfaces. The job-count tests wipe the interfaces, set seeded channel values, run one cycle
 * and read back all 512 bytes of each universe; the run with 0 jobs is the reference for the
 * threaded ones. The send-on-change tests swap in devices that keep each frame sent, then count
 * frames and bytes per cycle. Values must be set before runCycle and frames taken after it,
 * because patch and devices keep their state from one cycle to the next.
 */
#include "ChannelOutputWorld.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Four universes of mixed fixtures: a virtual dimmer scaling the
        intensity, a 16-bit pan, an inverted tilt, and a shared wheel channel
        of two logical channels with priorities. */
    struct LargePatch : public ::testing::Test, public ChannelOutputWorld
    {
        static constexpr int universes = 4;
        static constexpr int footprint = 6;
        // 512 / 6 gives 85 fixtures on addresses 1 to 510, so no fixture covers bytes 511 and 512
        // of a universe.
        static constexpr int fixturesPerUniverse = 512 / footprint;

        LargePatch()
        {
            // Every job gets chunks, however few channels are dirty.
            brain->setMinWorkPerJob (1);
            for (int u = 0; u < universes; ++u)
            {
                auto* di = addRecordingInterface ("U" + String (u + 1));
                interfaces.add (di);

                for (int i = 0; i < fixturesPerUniverse; ++i)
                {
                    auto* f = addFixture();
                    patchOn (f, di, 1 + i * footprint, footprint);
                    auto* sf = addSubFixture (f);

                    auto* dimmer = addLogical (sf, "Dimmer Speed", nullptr);
                    auto* intensity = addLogical (sf, "Intensity", addPhysical (f, 1));
                    intensity->virtualMaster = dimmer;
                    dimmer->addVirtualChild (intensity);

                    addLogical (sf, "Pan", addPhysical (f, 2, 1));
                    addLogical (sf, "Tilt", addPhysical (f, 4))->invertOutput = true;

                    auto* wheel = addPhysical (f, 5);
                    addLogical (sf, "Color", wheel)->logicalPriority = 1;
                    // Against the color's priority of 1, i % 3 puts the gobo below, level with and
                    // above it on successive fixtures, so both orders and the tie are compared.
                    addLogical (sf, "Gobo 1", wheel)->logicalPriority = i % 3;
                    addLogical (sf, "Zoom", addPhysical (f, 6));

                    subFixtures.add (sf);
                }
            }
        }

        /** Every channel gets a test value from the seed; every byte is
            wiped first so that the cycle must write all of them again. */
        std::vector<int> runWith (int jobs, int seed)
        {
            for (auto* di : interfaces)
                for (int ch = 1; ch <= 512; ++ch)
                    di->sendDMXValue (ch, 77);

            Random r (seed);
            for (auto* sf : subFixtures)
                for (auto* c : sf->channelsList)
                {
                    // The range runs from -0.05 to just under 1.05, so values can fall outside
                    // 0..1 at either end. The same seed visits the channels in the same order and
                    // so gives each one the same value on every call.
                    c->setTestValue (r.nextFloat() * 1.1 - 0.05);
                    c->forceOutput = true;
                }

            brain->setMultiThreadJobs (jobs);
            runCycle();

            std::vector<int> all;
            for (auto* di : interfaces)
            {
                auto b = bytes (di, 1, 512);
                all.insert (all.end(), b.begin(), b.end());
            }
            return all;
        }

        Array<DMXInterface*> interfaces;
        Array<SubFixture*> subFixtures;
    };
}

TEST_F (LargePatch, MultiThreadedPhasesGiveTheSameBytesAsOneThread)
{
    // A master below full makes its scaling part of the compared bytes for the channels that react
    // to it; the destructor of ChannelOutputWorld puts it back to 1.
    InputPanel::getInstance()->grandMaster->setValue (0.7f);

    for (int seed : { 1, 2 })
    {
        const auto single = runWith (0, seed);
        ASSERT_EQ (size_t (universes * 512), single.size());
        // Runs that wrote nothing would also agree with each other, all at 77, so the reference
        // must first hold at least one other byte.
        EXPECT_NE (std::count (single.begin(), single.end(), 77), (long) single.size()) << "the cycle wrote the patch";

        for (int jobs = 2; jobs <= 8; ++jobs)
        {
            const auto multi = runWith (jobs, seed);
            // Walks to the first byte that differs instead of comparing whole vectors, so that a
            // failure names the place: index 1030 is 2 * 512 + 6, the third universe's channel 7.
            // Equal runs end at single.size().
            size_t firstDifference = 0;
            while (firstDifference < single.size() && single[firstDifference] == multi[firstDifference])
                ++firstDifference;
            EXPECT_EQ (single.size(), firstDifference) << jobs << " jobs, seed " << seed << ": first difference at byte " << firstDifference;
        }
    }
}

namespace
{
    /** The benchmark's shape: one fixture per universe, a type of 512 8-bit
        channels (16 sub-fixtures of 32 types, every fifth inverted), built
        by the real fixture builder. Many chunks per phase, so jobs meet at
        chunk and universe boundaries. */
    struct WidePatchWorld : public ChannelOutputWorld
    {
        explicit WidePatchWorld (int numUniverses) : universes (numUniverses)
        {
            brain->setMinWorkPerJob (1);
            auto* type = addWideType ("Wide");

            for (int u = 0; u < universes; ++u)
            {
                auto* di = addRecordingInterface ("W" + String (u + 1));
                interfaces.add (di);
                // Appends 512 channels per universe, so channels[u * 512] up to channels[u * 512 +
                // 511] belong to universe u. The setUniverse helper in the last test relies on
                // this layout.
                addPatchedFixture (type, di, channels);
            }
        }

        /** Every byte is wiped to `wipe` first. */
        std::vector<int> runWith (int jobs, int seed, int every, int wipe = 77)
        {
            for (auto* di : interfaces)
            {
                for (int ch = 1; ch <= 512; ++ch)
                    di->sendDMXValue (ch, wipe);
                deviceOf (di)->takeWrites();   // only the bytes count here
            }

            Random r (seed);
            for (int i = 0; i < channels.size(); ++i)
            {
                auto* c = channels.getUnchecked (i);
                // Drawn for every channel, even one that gets no new value, so that the number at
                // index i depends on the seed alone and not on `every`.
                const double v = r.nextFloat() * 1.1 - 0.05;
                if (i % every == 0)
                    c->setTestValue (v);
                // Set on all channels and not just those with a new value: the wipe touched every
                // byte, and a channel left out of the cycle would leave `wipe` in its place.
                c->forceOutput = true;
                c->isDirty = true;
            }

            brain->setMultiThreadJobs (jobs);
            runCycle();

            std::vector<int> all;
            for (auto* di : interfaces)
            {
                auto b = bytes (di, 1, 512);
                all.insert (all.end(), b.begin(), b.end());
            }
            return all;
        }

        /** One thread against 2, 4 and 8 jobs, every channel and a tenth of them. */
        void expectSameBytesOnEveryJobCount()
        {
            ASSERT_EQ (channels.size(), universes * 512);

            for (int every : { 1, 10 })
            {
                const auto single = runWith (0, every, every);
                // A byte the cycle skipped would read 77 in one run and 78 in the other, while a
                // computed 77 reads the same in both.
                EXPECT_TRUE (single == runWith (0, every, every, 78)) << "the cycle wrote every byte, whatever was there";

                for (int jobs : { 2, 4, 8 })
                {
                    const auto multi = runWith (jobs, every, every);
                    size_t firstDifference = 0;
                    while (firstDifference < single.size() && single[firstDifference] == multi[firstDifference])
                        ++firstDifference;
                    EXPECT_EQ (single.size(), firstDifference) << universes << " universes, " << jobs << " jobs, every " << every
                                                               << ": first difference at byte " << firstDifference;
                }
            }
        }

        const int universes;
        Array<DMXInterface*> interfaces;
        Array<SubFixtureChannel*> channels;
    };

    struct WidePatch : public ::testing::Test, public WidePatchWorld
    {
        WidePatch() : WidePatchWorld (96) {}
    };

    /** The benchmark's full size: 1,024 universes, 524,288 channels. */
    struct ThousandUniversePatch : public ::testing::Test, public WidePatchWorld
    {
        ThousandUniversePatch() : WidePatchWorld (1024) {}
    };
}

TEST_F (WidePatch, MultiThreadedPhasesGiveTheSameBytesAsOneThread)
{
    expectSameBytesOnEveryJobCount();
}

TEST_F (ThousandUniversePatch, MultiThreadedPhasesGiveTheSameBytesAsOneThread)
{
    expectSameBytesOnEveryJobCount();
}

namespace
{
    /** Keeps every frame it sends, as it stood when sent. */
    struct FrameRecordingDevice : public RecordingDMXDevice
    {
        FrameRecordingDevice()
        {
            // Frames alone: the engine stores the bytes itself, as into any device.
            takesEveryValue = false;
            alwaysSend->setValue (false);
        }
        // Stopped here and not left to the base class, because sendBufferInternal uses framesLock
        // and frames, which are destroyed as soon as this body ends.
        ~FrameRecordingDevice() override    { stopSendThread(); }

        void sendBufferInternal() override
        {
            const ScopedLock sl (framesLock);
            frames.push_back (getOutputFrame());
        }

        std::vector<std::array<uint8, DMXDevice::numChannels>> takeFrames()
        {
            const ScopedLock sl (framesLock);
            // Hands the frames over and leaves the list empty, so each call returns just what was
            // sent since the one before.
            return std::exchange (frames, {});
        }

        CriticalSection framesLock;
        std::vector<std::array<uint8, DMXDevice::numChannels>> frames;
    };

    /** Three universes of the wide type, each on a device without "Always Send". */
    struct SendOnChangePatch : public ::testing::Test, public WidePatchWorld
    {
        SendOnChangePatch() : WidePatchWorld (3)
        {
            for (auto* di : interfaces)
            {
                auto* d = new FrameRecordingDevice();
                // The base class has already built the patch; only the device behind each
                // interface changes. frameDevices holds plain pointers and deletes nothing.
                di->setCurrentDMXDevice (d);
                frameDevices.add (d);
            }
        }

        Array<FrameRecordingDevice*> frameDevices;
    };
}

TEST_F (SendOnChangePatch, AUniverseWithoutAlwaysSendLeavesOncePerCycleWithTheWholeCycle)
{
    // Every fifth of the 32 types is inverted: 7 of them in each of 16 sub-fixtures.
    constexpr int invertedPerUniverse = 7 * 16;

    int round = 0;
    for (int jobs : { 0, 4 })
    {
        // The level is 50 and then 100, so each job count brings a real change. Inverted channels
        // give 205 and 155. An integer round can never equal 255 - round, which keeps the two
        // counts apart.
        round += 50;
        brain->setMultiThreadJobs (jobs);
        for (auto* c : channels)
            c->setTestValue (round / 255.0);
        runCycle();

        for (int u = 0; u < frameDevices.size(); ++u)
        {
            const auto frames = frameDevices[u]->takeFrames();
            ASSERT_EQ (1u, frames.size()) << jobs << " jobs, universe " << u;
            int straight = 0, inverted = 0;
            for (auto b : frames.front())
            {
                straight += b == round ? 1 : 0;
                inverted += b == 255 - round ? 1 : 0;
            }
            EXPECT_EQ (invertedPerUniverse, inverted) << jobs << " jobs, universe " << u;
            EXPECT_EQ (512 - invertedPerUniverse, straight) << jobs << " jobs, universe " << u;
        }

        // The frames of the first cycle were taken above and no value is set in between, so a
        // frame found now can only come from an unneeded send.
        runCycle();
        for (auto* d : frameDevices)
            EXPECT_TRUE (d->takeFrames().empty()) << "a cycle that changed nothing sent a frame";
    }
}

TEST_F (SendOnChangePatch, AnInterfaceChangedBetweenCyclesIsFollowedByTheNextOne)
{
    // The engine stores its bytes into the device itself only while the
    // interface is enabled, passes nothing on and logs nothing: each cycle
    // reads that afresh.
    constexpr int straightPerUniverse = 512 - 7 * 16;   // as above: 7 inverted types in 16 sub-fixtures
    // Levels 40, 80, 120, 160 and 200 turn into 215, 175, 135, 95 and 55 on inverted channels.
    // None of these is a level in use, so `straight` counts the 400 upright channels alone.
    auto setUniverse = [this] (int u, int level)
    {
        for (int i = u * 512; i < (u + 1) * 512; ++i)
            channels[i]->setTestValue (level / 255.0);
    };
    auto straight = [this] (int u, int level)
    {
        int n = 0;
        for (auto b : frameDevices[u]->getOutputFrame())
            n += b == level ? 1 : 0;
        return n;
    };
    // Taking the frames also clears them, so each call counts those sent since the last call for
    // that device.
    auto framesOf = [this] (int u) { return frameDevices[u]->takeFrames().size(); };

    for (int u = 0; u < 3; ++u)
        setUniverse (u, 40);
    runCycle();
    for (int u = 0; u < 3; ++u)
        ASSERT_EQ (1u, framesOf (u)) << u;

    interfaces[0]->enabled->setValue (false);
    setUniverse (0, 80);
    setUniverse (1, 80);
    runCycle();
    EXPECT_EQ (0u, framesOf (0));
    EXPECT_EQ (straightPerUniverse, straight (0, 40)) << "a disabled interface's device was written";
    EXPECT_EQ (1u, framesOf (1));
    EXPECT_EQ (straightPerUniverse, straight (1, 80));

    interfaces[0]->enabled->setValue (true);
    // Universe 2's own channels were last set to 40, so a level of 120 on its device must have
    // come through this pass-through.
    interfaces[0]->addPassthroughTarget (interfaces[2]);
    for (int u = 0; u < 3; ++u)
        framesOf (u);   // whatever enabling sent by itself
    setUniverse (0, 120);
    runCycle();
    EXPECT_EQ (1u, framesOf (0));
    EXPECT_EQ (straightPerUniverse, straight (0, 120));
    EXPECT_EQ (1u, framesOf (2)) << "the pass-through target leaves once with the cycle";
    EXPECT_EQ (straightPerUniverse, straight (2, 120));
    EXPECT_EQ (0u, framesOf (1));

    interfaces[0]->logOutgoingData->setValue (true);
    setUniverse (0, 160);
    runCycle();
    EXPECT_EQ (1u, framesOf (0));
    EXPECT_EQ (straightPerUniverse, straight (0, 160));
    EXPECT_EQ (straightPerUniverse, straight (2, 160));

    interfaces[0]->logOutgoingData->setValue (false);
    setUniverse (0, 200);
    runCycle();
    EXPECT_EQ (1u, framesOf (0));
    EXPECT_EQ (straightPerUniverse, straight (0, 200));
    EXPECT_EQ (straightPerUniverse, straight (2, 200));
}
