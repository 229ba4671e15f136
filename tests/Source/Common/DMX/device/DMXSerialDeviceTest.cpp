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
