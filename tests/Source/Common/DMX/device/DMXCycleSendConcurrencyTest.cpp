#include <gtest/gtest.h>

#include "Common/DMX/device/DMXDevice.h"
#include "helpers/MessageLoop.h"

#include <mutex>
#include <thread>
#include <vector>

// With "Always Send" on, a network device that an engine cycle changed is
// sent right after the cycle, on the engine's thread; the shared sender's
// keep-alive frames only fill the gaps between such frames.

namespace
{
    /** A network-like kind (sent by the shared sender) recording each frame's
        first byte, time and whether the engine's thread sent it. */
    class CycleSendRecorder : public DMXDevice
    {
    public:
        CycleSendRecorder() : DMXDevice ("Cycle recorder", 99, false) {}
        ~CycleSendRecorder() override   { stopSendThread(); }

        bool usesSharedSender() const noexcept override   { return true; }

        struct Sent { double ms; int first; bool byCycle; };

        void sendBufferInternal() override
        {
            const juce::ScopedLock sl (sentLock);
            sent.push_back ({ juce::Time::getMillisecondCounterHiRes(), getOutputValue (1),
                              std::this_thread::get_id() == cycleThread });
        }

        std::vector<Sent> copySent() const
        {
            const juce::ScopedLock sl (sentLock);
            return sent;
        }

        std::thread::id cycleThread = std::this_thread::get_id();
        juce::CriticalSection sentLock;
        std::vector<Sent> sent;
    };

    /** What the engine's output does: write under the frame lock into the
        cycle's list, then send the listed devices. Returns how many were listed. */
    int cycleSendRun (DMXDevice& device, int channel, int value)
    {
        juce::Array<DMXDevice*> list;
        const std::lock_guard<std::mutex> frame (DMXDevice::getFrameLock());
        DMXDevice::deferSendsInto (&list);
        device.setChannelValue (channel, value);
        DMXDevice::deferSendsInto (nullptr);
        const int listed = list.size();
        DMXDevice::sendDeferred (list);
        return listed;
    }
}

TEST (DMXCycleSend, AChangedUniverseLeavesWithItsCycleAndKeepAlivesFillOnlyTheGaps)
{
    std::unique_ptr<CycleSendRecorder> device (DMXDevice::make<CycleSendRecorder>());
    device->targetRate->setValue (20);   // a keep-alive every 50 ms
    ASSERT_TRUE (device->isSending());

    // Each cycle's frame is sent before the cycle returns, with its value.
    for (int k = 1; k <= 30; ++k)
    {
        ASSERT_EQ (cycleSendRun (*device, 1, k), 1);
        const auto sent = device->copySent();
        ASSERT_FALSE (sent.empty());
        EXPECT_TRUE (sent.back().byCycle) << k;
        EXPECT_EQ (sent.back().first, k);
    }

    // Then only keep-alives, carrying the last value.
    ASSERT_TRUE (lumivar::test::pumpUntil ([&]
    {
        const auto sent = device->copySent();
        return ! sent.back().byCycle;
    }, 5000));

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
