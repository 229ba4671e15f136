/*
 * Checks DMXKing devices that share a widget through one manager, with pseudo-terminals in place
 * of the hardware. Choosing a port makes the manager hold a state for that widget and ask it for
 * its serial number and port count; the answer then fills the output choices of the devices using
 * it. Frames go out under a label that depends on the chosen output, and input goes back to the
 * devices of the widget it came from. The state lasts until the last device leaves the widget.
 */
#include <gtest/gtest.h>

#include "Common/DMX/device/DMXKingDevice.h"
#include "Common/DMX/device/DMXKingManager.h"

#include <atomic>
#include <functional>
#include <thread>
#include "SerialWidgetFixtures.h"

using namespace lumivar::test;

namespace
{
    const std::string serialNumberRequest = bytes ({ 0x7E, 0x0A, 0x00, 0x00, 0xE7 });
    const std::string portCountRequest = bytes ({ 0x7E, 0x63, 0x00, 0x00, 0xE7 });

    std::string portCountAnswer (int n)    { return bytes ({ 0x7E, 0x63, 0x01, 0x00, n, 0xE7 }); }

    // The label selects the output: Port A is output 1 and uses 100, Port B is output 2 and uses
    // 101. Label 99 itself (0x63) is the port count request. The rest is a 513-byte payload, 518
    // bytes in all.
    std::string frameFor (int output, const DMXDevice& d)
    {
        return bytes ({ 0x7E, 99 + output, 0x01, 0x02, 0x00 }) + WidgetOnPty<DMXKingDevice>::channels (d) + bytes ({ 0xE7 });
    }

    std::unique_ptr<DMXKingDevice> makeDevice()
    {
        std::unique_ptr<DMXKingDevice> d (DMXDevice::make<DMXKingDevice>());
        // With the send thread off, frames appear only when a test writes a channel, so the bytes
        // on the wire can be compared exactly.
        d->alwaysSend->setValue (false);
        return d;
    }
}

TEST (DMXKingDevice, OutputsOfOneWidgetSharePollingAndFrames)
{
    WidgetOnPty<DMXKingDevice> a;
    ASSERT_TRUE (a.widget.isValid());
    // Until the widget has answered, a single output is offered.
    EXPECT_EQ (a.device->outputPortParam->getAllKeys(), juce::StringArray ("Port A"));
    EXPECT_FALSE (a.device->inputCC->enabled->boolValue());

    LogCapture log;
    ASSERT_TRUE (a.choosePort());
    // Two requests of five bytes each, the serial number first.
    EXPECT_EQ (hex (a.widget.expectBytes (10)), hex (serialNumberRequest + portCountRequest));
    EXPECT_TRUE (log.anyLineContains ("DMXKingManager::Polling port count for " + a.widget.label()));

    // A second device on the same widget does not poll again.
    auto b = makeDevice();
    ASSERT_TRUE (b->portParam->setValueWithKey (a.widget.label()));
    EXPECT_EQ (a.widget.drain (100), "");

    ASSERT_TRUE (a.widget.writeMaster (portCountAnswer (4)));
    // One answer has to reach both devices, although only the first caused the poll.
    ASSERT_TRUE (pumpUntil ([&] { return a.device->outputPortParam->getNumOptions() == 4 && b->outputPortParam->getNumOptions() == 4; }, 3000));
    EXPECT_EQ (b->outputPortParam->getAllKeys(), juce::StringArray ("Port A", "Port B", "Port C", "Port D"));
    EXPECT_TRUE (log.anyLineContains ("DMXKingManager::Detected 4 output ports"));

    ASSERT_TRUE (b->outputPortParam->setValueWithKey ("Port B"));
    a.device->setChannelValue (1, 11);
    // Both devices write to the same terminal, so reading a's frame in full before b writes keeps
    // the two comparisons apart.
    EXPECT_EQ (hex (a.widget.expectBytes (518)), hex (frameFor (1, *a.device)));
    b->setChannelValue (1, 22);
    EXPECT_EQ (hex (a.widget.expectBytes (518)), hex (frameFor (2, *b)));

    // A later answer keeps a selection that still exists.
    ASSERT_TRUE (a.widget.writeMaster (portCountAnswer (2)));
    ASSERT_TRUE (pumpUntil ([&] { return b->outputPortParam->getNumOptions() == 2; }, 3000));
    // Port B is output 2 and is still among the two outputs left, so the choice survives the
    // rebuilt list.
    EXPECT_EQ (b->getOutputPort(), 2);

    // No outputs: nothing to select, nothing sent.
    ASSERT_TRUE (a.widget.writeMaster (portCountAnswer (0)));
    ASSERT_TRUE (pumpUntil ([&] { return b->outputPortParam->getNumOptions() == 0; }, 3000));
    // Zero stands for no output, and a write to the device then puts no bytes on the wire.
    EXPECT_EQ (b->getOutputPort(), 0);
    b->setChannelValue (2, 2);
    EXPECT_EQ (a.widget.drain (100), "");

    // An empty answer is refused.
    ASSERT_TRUE (a.widget.writeMaster (bytes ({ 0x7E, 0x63, 0x00, 0x00, 0xE7 })));
    ASSERT_TRUE (pumpUntil ([&] { return log.anyLineContains ("DMXKingManager::!!DMXKing: Invalid port count response length: 0"); }, 3000));
}

TEST (DMXKingDevice, LastDeviceLeavingReleasesTheWidget)
{
    WidgetOnPty<DMXKingDevice> a;
    ASSERT_TRUE (a.widget.isValid());
    ASSERT_TRUE (a.choosePort());
    a.widget.expectBytes (10);

    auto* manager = DMXKingManager::getInstance();
    // The state exists while a device uses the widget; the same lookup gives null once the device
    // has left.
    EXPECT_NE (manager->getPortStateFor (a.widget.label()), nullptr);

    ASSERT_TRUE (a.device->portParam->setValueWithKey (SerialDeviceParameter::notConnectedKey));
    EXPECT_EQ (a.device->getDeviceID(), "");
    EXPECT_EQ (manager->getPortStateFor (a.widget.label()), nullptr);
    // Leaving closes the serial port too, not just the manager's entry for it.
    EXPECT_EQ (SerialManager::getInstance()->openedPorts.size(), 0);

    // Choosing it again makes a new state and polls the widget again.
    ASSERT_TRUE (a.choosePort());
    // Seeing both requests again shows that the earlier state was dropped rather than reused.
    EXPECT_EQ (hex (a.widget.expectBytes (10)), hex (serialNumberRequest + portCountRequest));
}

TEST (DMXKingDevice, InputOfEachWidgetReachesOnlyItsOwnDevices)
{
    WidgetOnPty<DMXKingDevice> first;
    PtyWidget secondWidget;
    ASSERT_TRUE (first.widget.isValid());
    ASSERT_TRUE (secondWidget.isValid());
    secondWidget.plug();

    auto second = makeDevice();
    DMXDeviceRecorder secondRecorder;
    second->addDMXDeviceListener (&secondRecorder);

    first.device->inputCC->enabled->setValue (true);
    second->inputCC->enabled->setValue (true);
    ASSERT_TRUE (first.choosePort());
    ASSERT_TRUE (second->portParam->setValueWithKey (secondWidget.label()));
    first.widget.expectBytes (10);
    secondWidget.expectBytes (10);

    // Split over two reads, from the second widget only.
    const auto frame = bytes ({ 0x7E, 0x05, 0x04, 0x00, 0x00, 0x00, 0x63, 0x21, 0xE7 });
    ASSERT_TRUE (secondWidget.writeMaster (frame.substr (0, 3)));
    juce::Thread::sleep (30);
    ASSERT_TRUE (secondWidget.writeMaster (frame.substr (3)));

    ASSERT_TRUE (pumpUntil ([&] { return secondRecorder.frames == 1; }, 3000));
    EXPECT_EQ (second->inputValues[0], 0x63);
    EXPECT_EQ (second->inputValues[1], 0x21);
    // Checked after the second device has its frame, when a wrongly shared one would have had its
    // chance to arrive here.
    EXPECT_EQ (first.recorder.frames, 0);
    EXPECT_EQ (first.device->inputValues[0], 0);

    // Length 3 leaves one channel, with the value 7. The other device must stay at its single
    // frame.
    ASSERT_TRUE (first.widget.writeMaster (bytes ({ 0x7E, 0x05, 0x03, 0x00, 0x00, 0x00, 0x07, 0xE7 })));
    ASSERT_TRUE (pumpUntil ([&] { return first.recorder.frames == 1; }, 3000));
    EXPECT_EQ (first.device->inputValues[0], 7);
    EXPECT_EQ (secondRecorder.frames, 1);

    second->removeDMXDeviceListener (&secondRecorder);
}

// Input reaches the devices without the widget table's lock, which every
// frame sent takes: a device's input that makes another device send (a
// pass-through) would otherwise wait for itself.
TEST (DMXKingDevice, InputIsDeliveredWhileFramesAreSent)
{
    WidgetOnPty<DMXKingDevice> w;
    w.device->inputCC->enabled->setValue (true);
    ASSERT_TRUE (w.choosePort());
    w.widget.expectBytes (10);
    // Copied up front, so the sender thread can address the widget without touching the device.
    const juce::String id = w.device->getDeviceID();
    ASSERT_TRUE (id.isNotEmpty());

    // These flags fix the order: go lets the sender start once delivery is under way, sent reports
    // that its frame has passed, and the other two carry the listener's findings back to the test.
    // They are atomic because several threads use them.
    std::atomic<bool> go { false }, sent { false }, sentDuringDelivery { false }, deliveryDone { false };
    std::thread sender ([&]
    {
        while (! go)
            juce::Thread::yield();
        static const juce::uint8 values[DMXDevice::numChannels] = {};
        DMXKingManager::getInstance()->sendDMX (id, 1, values);
        sent = true;
    });

    struct SendsOnInput : public DMXDevice::DMXDeviceListener
    {
        std::function<void()> onInput;
        void dmxDataInChanged (int, const juce::uint8*) override { onInput(); }
    } listener;
    // Holds the delivery open until the other thread's send has finished. If delivery held the
    // lock that sendDMX() needs, neither could go on; the 10-second limit turns that deadlock into
    // a failed expectation.
    listener.onInput = [&]
    {
        go = true;
        const auto giveUp = juce::Time::getMillisecondCounter() + 10000;
        while (! sent && juce::Time::getMillisecondCounter() < giveUp)
            juce::Thread::yield();
        sentDuringDelivery = sent.load();
        deliveryDone = true;
    };
    w.device->addDMXDeviceListener (&listener);

    ASSERT_TRUE (w.widget.writeMaster (bytes ({ 0x7E, 0x05, 0x03, 0x00, 0x00, 0x00, 0x07, 0xE7 })));
    // Waits longer than the listener's own 10 seconds, so a blocked send is reported by
    // sentDuringDelivery and not as a missing delivery.
    const bool delivered = pumpUntil ([&] { return deliveryDone.load(); }, 20000);
    // Frees the sender even if no input ever arrived; without it join() would wait forever.
    go = true;
    sender.join();
    w.device->removeDMXDeviceListener (&listener);

    // Checked only after the join and the removal: a fatal failure returns at once, and destroying
    // a std::thread that is still joinable ends the process.
    ASSERT_TRUE (delivered);
    EXPECT_TRUE (sentDuringDelivery);
    // 512 channels plus six bytes of framing and start code, so the frame sent during the delivery
    // did reach the widget whole.
    EXPECT_EQ (w.widget.expectBytes (DMXDevice::numChannels + 6).size(), (size_t) DMXDevice::numChannels + 6);
}
