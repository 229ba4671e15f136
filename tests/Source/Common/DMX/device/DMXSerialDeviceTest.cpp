#include <gtest/gtest.h>

#include "Common/DMX/device/DMXEnttecProDevice.h"
#include "Common/DMX/device/DMXOpenUSBDevice.h"
#include "SerialWidgetFixtures.h"

using namespace lumivar::test;

TEST (DMXSerialDevice, DevicesShareAPortAndTheLastOneReleasesIt)
{
    WidgetOnPty<DMXOpenUSBDevice> a;
    ASSERT_TRUE (a.widget.isValid());
    std::unique_ptr<DMXOpenUSBDevice> b (DMXDevice::make<DMXOpenUSBDevice>());
    b->alwaysSend->setValue (false);

    ASSERT_TRUE (a.choosePort());
    ASSERT_TRUE (b->portParam->setValueWithKey (a.widget.label()));

    auto* manager = SerialManager::getInstance();
    ASSERT_EQ (manager->openedPorts.size(), 1);
    EXPECT_EQ (a.device->getCurrentPort(), b->getCurrentPort());

    // Choosing the current port again does nothing: no reopen, no log.
    {
        LogCapture log;
        a.device->setCurrentPort (a.device->getCurrentPort());
        EXPECT_EQ (log.getLines().size(), 0);
    }

    b->portParam->setValueWithKey (SerialDeviceParameter::notConnectedKey);
    EXPECT_EQ (b->getCurrentPort(), nullptr);
    EXPECT_FALSE (b->isConnected);
    ASSERT_EQ (manager->openedPorts.size(), 1);
    EXPECT_TRUE (manager->openedPorts[0]->isOpen());

    a.device->portParam->setValueWithKey (SerialDeviceParameter::notConnectedKey);
    EXPECT_FALSE (a.recorder.connected);
    EXPECT_EQ (manager->openedPorts.size(), 0);
}

TEST (DMXSerialDevice, DestroyedWhileSendingAndReceiving)
{
    // The send thread and the read thread both run into the device while it
    // goes away; it must wait for them, not crash.
    for (int i = 0; i < 5; ++i)
    {
        WidgetOnPty<DMXEnttecProDevice> w;
        ASSERT_TRUE (w.widget.isValid());
        w.device->inputCC->enabled->setValue (true);
        w.device->alwaysSend->setValue (true);
        w.device->targetRate->setValue (100);
        ASSERT_TRUE (w.choosePort());

        const std::string frame = bytes ({ 0x7E, 0x05, 0x03, 0x00, 0x00, 0x00, i, 0xE7 });
        std::string many;
        for (int k = 0; k < 50; ++k)
            many += frame;
        w.widget.writeMaster (many);
        w.widget.readMaster (1 << 16, 20);
        w.device.reset();
        EXPECT_EQ (SerialManager::getInstance()->openedPorts.size(), 0);
    }
}

// A widget that stops reading: the write runs out of its time once, is
// logged once, the port counts as lost and the next scan reopens it.
TEST (DMXSerialDevice, AWidgetThatStopsReadingIsTreatedAsLostAndReopened)
{
    WidgetOnPty<DMXOpenUSBDevice> w;
    ASSERT_TRUE (w.widget.isValid());
    LogCapture log;
    ASSERT_TRUE (w.choosePort());
    ASSERT_TRUE (w.recorder.connected);
    auto* first = w.device->getCurrentPort();
    ASSERT_NE (first, nullptr);

    // Nobody reads the master side: frames fill the line until a write times out.
    for (int frame = 0; frame < 5000 && ! first->isLost(); ++frame)
        w.device->setChannelValue (1 + frame % 512, frame % 256);
    ASSERT_TRUE (first->isLost());

    // Further frames neither wait nor log again.
    for (int frame = 0; frame < 20; ++frame)
        w.device->setChannelValue (1, frame);
    ASSERT_TRUE (pumpUntil ([&] { return ! w.recorder.connected; }, 10000));
    EXPECT_EQ (w.device->getCurrentPort(), nullptr);
    int lostLines = 0;
    for (auto& l : log.getLines())
        lostLines += l.contains ("takes no more data") ? 1 : 0;
    EXPECT_EQ (lostLines, 1) << joined (log.getLines());

    // The widget reads again: the next scan lists the port and the device reopens it.
    w.widget.drain (50);
    w.widget.getManager()->updateDeviceList();
    ASSERT_TRUE (pumpUntil ([&] { return w.recorder.connected.load(); }, 10000)) << joined (log.getLines());
    ASSERT_NE (w.device->getCurrentPort(), nullptr);
    EXPECT_FALSE (w.device->getCurrentPort()->isLost());

    w.widget.drain (50);
    w.device->setChannelValue (1, 201);
    const auto frame = w.widget.expectBytes (1 + DMXDevice::numChannels);
    ASSERT_EQ (frame.size(), (size_t) 1 + DMXDevice::numChannels);
    EXPECT_EQ ((juce::uint8) frame[1], 201);
}
