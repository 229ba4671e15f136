#include <gtest/gtest.h>

#include "Common/DMX/device/DMXDevice.h"
#include "Common/DMX/device/DMXCycleOutput.h"
#include "ArtnetTestFixture.h"
#include "ArtNetFrameRecorder.h"
#include "ManualSendClock.h"
#include "Source/Definitions/ChannelValue/ChannelOutputWorld.h"
#include "helpers/MessageLoop.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace lumivar::test;

// With "Always Send" on, a network device that an engine cycle changed is
// sent right after the cycle, on the engine's thread; the shared sender's
// keep-alive frames only fill the gaps between such frames. The tests step
// the output's time by hand (ManualSendClock): what they place on the
// keep-alive grid stays there however busy the machine is.

namespace
{
    /** A network-like kind (sent by the shared sender) recording each frame's
        first byte, time (of the output's clock) and whether the engine's
        thread sent it. */
    class CycleSendRecorder : public DMXDevice
    {
    public:
        CycleSendRecorder() : DMXDevice ("Cycle recorder", 99, false) {}
        ~CycleSendRecorder() override   { stopSendThread(); }

        bool usesSharedSender() const noexcept override   { return true; }

        struct Sent { double ms; int first; bool byCycle; };

        void sendBufferInternal() override
        {
            // The engine sends on its own thread or its jobs, keep-alives come
            // from the shared sender's.
            auto* thread = juce::Thread::getCurrentThread();
            const bool byCycle = thread == nullptr || thread->getThreadName() != "DMX Send";
            const juce::ScopedLock sl (sentLock);
            sent.push_back ({ DMXSendScheduler::now(), getOutputValue (valueChannel), byCycle });
        }

        std::vector<Sent> copySent() const
        {
            const juce::ScopedLock sl (sentLock);
            return sent;
        }

        std::atomic<int> valueChannel { 1 };   // set while the shared sender may send it
        juce::CriticalSection sentLock;
        std::vector<Sent> sent;
    };

    /** What the engine's output does: write under the frame lock into the
        cycle's list, then send the listed devices. Returns how many were listed. */
    int cycleSendRun (DMXDevice& device, int channel, int value)
    {
        static DMXCycleOutput output;
        const DMXCycleOutput::Cycle cycle (output);
        {
            const DMXCycleOutput::JobWrites writes (output, 0);
            device.setChannelValue (channel, value);
        }
        const int chunks = output.prepareSends();
        for (int k = 0; k < chunks; ++k)
            output.sendChunk (0, k);
        return output.getNumToSend();
    }
}

TEST (DMXCycleSend, AChangedUniverseLeavesWithItsCycleAndKeepAlivesFillOnlyTheGaps)
{
    ManualSendClock clock;
    std::unique_ptr<CycleSendRecorder> device (DMXDevice::make<CycleSendRecorder>());
    device->targetRate->setValue (20);   // a keep-alive every 50 ms
    ASSERT_TRUE (device->isSending());

    // Each cycle's frame is sent before the cycle returns, with its value.
    for (int k = 1; k <= 30; ++k)
    {
        ASSERT_TRUE (clock.advance (20.0));
        ASSERT_EQ (cycleSendRun (*device, 1, k), 1);
        const auto sent = device->copySent();
        ASSERT_FALSE (sent.empty());
        EXPECT_TRUE (sent.back().byCycle) << k;
        EXPECT_EQ (sent.back().first, k);
    }

    // Then only keep-alives, carrying the last value: once the engine's
    // next cycle has been waited for long enough.
    for (int step = 0; device->copySent().back().byCycle; ++step)
    {
        ASSERT_LT (step, 300) << "no keep-alive after the cycles";
        ASSERT_TRUE (clock.advance (10.0));
    }

    // No keep-alive came within a period of the engine's last frame before it.
    double lastByCycle = -1.0;
    int lastValue = 0, keepAlivesAfterCycles = 0;
    for (auto& s : device->copySent())
    {
        if (s.byCycle)
        {
            lastByCycle = s.ms;
            lastValue = s.first;
            continue;
        }
        if (lastByCycle < 0)
            continue;   // the frame sent when the device joined the sender
        ++keepAlivesAfterCycles;
        EXPECT_GE (s.ms - lastByCycle, 50.0 - 1.5) << "a keep-alive doubled a cycle's frame";
        EXPECT_EQ (s.first, lastValue);
    }
    EXPECT_GE (keepAlivesAfterCycles, 1);
}

TEST (DMXCycleSend, OnlySharedSenderDevicesJoinTheCycleWhileAlwaysSendIsOn)
{
    // A kind with its own send thread (a serial widget) is left to it.
    struct OwnThreadKind : public DMXDevice
    {
        OwnThreadKind() : DMXDevice ("Own thread", 99, false) {}
        ~OwnThreadKind() override   { stopSendThread(); }
        void sendBufferInternal() override {}
    };
    std::unique_ptr<OwnThreadKind> own (DMXDevice::make<OwnThreadKind>());
    EXPECT_EQ (cycleSendRun (*own, 1, 5), 0);
    own->alwaysSend->setValue (false);
    EXPECT_EQ (cycleSendRun (*own, 1, 6), 1);

    // A disabled owner's device is not sent by the cycle either.
    std::unique_ptr<CycleSendRecorder> disabled (DMXDevice::make<CycleSendRecorder>());
    disabled->enabled = false;
    EXPECT_EQ (cycleSendRun (*disabled, 1, 9), 0);

    // Outside a cycle a shared-sender device with "Always Send" on stores only.
    std::unique_ptr<CycleSendRecorder> shared (DMXDevice::make<CycleSendRecorder>());
    shared->targetRate->setValue (1);
    shared->setChannelValue (1, 77);
    size_t byCycle = 0;
    for (auto& s : shared->copySent())
        byCycle += s.byCycle ? 1 : 0;
    EXPECT_EQ (byCycle, 0u);
    EXPECT_EQ (shared->getOutputValue (1), 77);
}

TEST (DMXCycleSend, DevicesOfARateStayInStepWhateverTheCyclesDid)
{
    // Two devices of one rate, the cycles sending them 80 ms apart: their
    // keep-alives still leave in the same wake-ups of the shared sender,
    // not in two wake-ups per period.
    ManualSendClock clock;
    std::unique_ptr<CycleSendRecorder> a (DMXDevice::make<CycleSendRecorder>()), b (DMXDevice::make<CycleSendRecorder>());
    for (auto* d : { a.get(), b.get() })
        d->targetRate->setValue (5);   // every 200 ms

    ASSERT_EQ (cycleSendRun (*a, 1, 1), 1);
    ASSERT_TRUE (clock.advance (80.0));
    ASSERT_EQ (cycleSendRun (*b, 1, 1), 1);
    ASSERT_TRUE (clock.advance (1.0));
    cycleSendRun (*a, 513, 0);   // a cycle that changes neither: both are the sender's again
    const double quiet = clock.getMs();

    auto keepAlives = [quiet] (const CycleSendRecorder& d)
    {
        std::vector<double> times;
        for (auto& s : d.copySent())
            if (! s.byCycle && s.ms > quiet)
                times.push_back (s.ms);
        return times;
    };
    // In steps shorter than the 80 ms between two wake-ups of the fault.
    for (int step = 0; keepAlives (*a).size() < 4 || keepAlives (*b).size() < 4; ++step)
    {
        ASSERT_LT (step, 400) << "too few keep-alives";
        ASSERT_TRUE (clock.advance (5.0));
    }

    // From the second on (the first of one may come alone), each of a's has
    // one of b's from the same wake-up, where two wake-ups would be 80 ms
    // apart.
    const auto ofA = keepAlives (*a), ofB = keepAlives (*b);
    for (size_t i = 1; i < 3; ++i)
    {
        double nearest = 1.0e9;
        for (double t : ofB)
            nearest = std::min (nearest, std::abs (t - ofA[i]));
        EXPECT_LT (nearest, 40.0) << "keep-alive " << i << " of a";
    }
}

namespace
{
    /** Universes of one fixture each, of the wide type (512 8-bit
        channels), built by the real fixture builder and computed by the
        engine's cycle on 8 jobs, every job given chunks however few
        channels are dirty. */
    struct CycleSendWorld : public ChannelOutputWorld
    {
        CycleSendWorld()
        {
            brain->setMinWorkPerJob (1);
            brain->setMultiThreadJobs (8);
            type = addWideType ("Wide");
        }

        /** A universe on its own interface, with the device installed. */
        void addUniverse (DMXDevice* device)
        {
            auto* di = addInterface ("U" + juce::String (interfaces.size() + 1));
            di->setCurrentDMXDevice (device);
            interfaces.add (di);
            addPatchedFixture (type, di, channels);
        }

        /** Every channel to value / 255: DMX channel 2 (not inverted) carries value. */
        void setAll (int value)
        {
            for (auto* c : channels)
                c->setTestValue (value / 255.0);
        }

        FixtureType* type = nullptr;
        juce::Array<DMXInterface*> interfaces;
        juce::Array<SubFixtureChannel*> channels;
    };

    struct MultiThreadedKeptAliveUniverses : public ::testing::Test, public WithManualSendClock, public CycleSendWorld
    {
        /** Three chunks of the send phase: at least two jobs send. */
        static constexpr int universes = 3 * DMXCycleOutput::devicesPerChunk - 8;

        MultiThreadedKeptAliveUniverses()
        {
            for (int u = 0; u < universes; ++u)
            {
                auto* d = DMXDevice::make<CycleSendRecorder>();
                d->valueChannel = 2;
                d->targetRate->setValue (50);   // a keep-alive period as long as the engine's cycle
                recorders.add (d);
                addUniverse (d);
            }
        }

        juce::Array<CycleSendRecorder*> recorders;
    };
}

TEST_F (MultiThreadedKeptAliveUniverses, EachUniverseLeavesOncePerCycleThatChangedIt)
{
    // Every cycle changes every universe, and comes a little later than a
    // keep-alive period after the last: the shared sender must leave the
    // frames to the cycles, not double one just before each.
    constexpr int cycles = 25;
    std::vector<size_t> before;
    for (auto* r : recorders)
        before.push_back (r->copySent().size());

    for (int k = 1; k <= cycles; ++k)
    {
        setAll (k);
        runCycle();
        ASSERT_TRUE (clock.advance (25.0));
    }

    for (int u = 0; u < universes; ++u)
    {
        const auto sent = recorders[u]->copySent();
        std::vector<int> byCycle;
        int keptAliveBetween = 0;
        for (size_t i = before[(size_t) u]; i < sent.size(); ++i)
        {
            if (sent[i].byCycle)
                byCycle.push_back (sent[i].first);
            else if (! byCycle.empty() && (int) byCycle.size() < cycles)
                ++keptAliveBetween;
        }

        std::vector<int> expected;
        for (int k = 1; k <= cycles; ++k)
            expected.push_back (k);
        EXPECT_EQ (byCycle, expected) << "universe " << u << ": one frame per cycle, with its values";
        EXPECT_EQ (keptAliveBetween, 0) << "universe " << u << ": keep-alives doubled the cycles' frames";
    }

    // Left alone, each is kept alive again.
    const auto allKeptAlive = [&]
    {
        for (auto* r : recorders)
            if (r->copySent().back().byCycle)
                return false;
        return true;
    };
    for (int step = 0; ! allKeptAlive(); ++step)
    {
        ASSERT_LT (step, 200) << "a universe is no longer kept alive";
        ASSERT_TRUE (clock.advance (20.0));
    }
}

namespace
{
    /** The same universes as real Art-Net devices sent to one peer on
        loopback ("Always Send" off: only the cycles send), the first with
        "Send ArtSync" on. */
    struct MultiThreadedArtnetUniverses : public ArtnetTest, public CycleSendWorld
    {
        static constexpr int universes = 2 * DMXCycleOutput::devicesPerChunk + 4;

        void SetUp() override
        {
            ArtnetTest::SetUp();
            for (int u = 0; u < universes; ++u)
            {
                auto* d = DMXDevice::make<DMXArtNetDevice>();
                d->alwaysSend->setValue (false);
                // From here on only this thread sends it, each frame one step of its sequence.
                const int sequenceBefore = d->sequence;
                d->remotePort->setValue (peer.getPort());
                d->outputSubnet->setValue (u / 16);
                d->outputUniverse->setValue (u % 16);
                d->sendArtSync->setValue (u == 0);
                addUniverse (d);
                setUpFrames += (d->sequence - sequenceBefore + 256) % 256;
                devices.add (d);
            }

            // The frames the settings and the patch sent are in before the cycles.
            ASSERT_TRUE (waitFor ([&] { return peer.count() >= setUpFrames; }));
        }

        /** Sends a frame outside any cycle and waits for it: the peer has
            had every frame sent before it. Returns the frames before it. */
        int framesBeforeAMarker()
        {
            const int before = peer.count();
            devices[0]->setChannelValue (2, markerValue);
            EXPECT_TRUE (waitFor ([&] { return peer.count() > before && peer.frames().back().values[1] == markerValue; }));
            return peer.count() - 1;
        }

        static constexpr int markerValue = 1;
        ArtNetFrameRecorder peer { 2 };
        juce::Array<DMXArtNetDevice*> devices;
        int setUpFrames = 0;
    };
}

TEST_F (MultiThreadedArtnetUniverses, JobsSendSideBySideWhileTheSocketIsRebound)
{
    // The cycles' frames leave from the pool's jobs through the one shared
    // socket while another thread keeps rebinding it: once after each frame
    // that arrives, so rebinds fall among a cycle's sends.
    std::atomic<bool> stop { false };
    std::atomic<int> rebinds { 0 };
    std::thread rebinder ([&]
    {
        for (int seen = -1; ! stop;)
        {
            const int n = peer.count();
            if (n == seen)
            {
                std::this_thread::yield();
                continue;
            }
            seen = n;
            artnetSocket->rebind();
            ++rebinds;
        }
    });

    constexpr int cycles = 8;
    const int framesBefore = setUpFrames;
    ASSERT_EQ (peer.count(), framesBefore);
    const size_t syncsBefore = peer.artSyncs().size();
    for (int k = 1; k <= cycles; ++k)
    {
        const int rebindsBefore = rebinds;
        setAll (10 * k);
        runCycle();
        const int expected = framesBefore + k * universes;
        ASSERT_TRUE (pumpUntil ([&] { return peer.count() >= expected && peer.artSyncs().size() >= syncsBefore + (size_t) k; }, 10000))
            << "cycle " << k << ": " << peer.count() - framesBefore << " of " << k * universes << " frames";
        ASSERT_TRUE (waitFor ([&] { return rebinds > rebindsBefore; })) << "cycle " << k << ": no rebind";
    }
    stop = true;
    rebinder.join();

    // Per cycle, every universe once with the cycle's values, then its ArtSync;
    // a doubled frame would have come before the marker.
    const int framesBeforeMarker = framesBeforeAMarker();
    const auto frames = peer.frames();
    const auto syncs = peer.artSyncs();
    ASSERT_EQ (framesBeforeMarker, framesBefore + cycles * universes) << "a universe was sent twice";
    ASSERT_EQ (syncs.size(), syncsBefore + (size_t) cycles);
    for (int k = 1; k <= cycles; ++k)
    {
        std::set<int> addresses;
        const int first = framesBefore + (k - 1) * universes;
        for (int i = first; i < first + universes; ++i)
        {
            EXPECT_EQ (frames[(size_t) i].values[1], 10 * k) << "cycle " << k;
            addresses.insert (frames[(size_t) i].portAddress);
        }
        EXPECT_EQ ((int) addresses.size(), universes) << "cycle " << k << ": every universe once";
        EXPECT_EQ (syncs[syncsBefore + (size_t) k - 1], first + universes) << "cycle " << k << ": the ArtSync follows all of its frames";
    }
}
