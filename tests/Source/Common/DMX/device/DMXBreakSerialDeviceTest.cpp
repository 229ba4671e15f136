/*
 * Runs two serial DMX device kinds against a pseudo-terminal standing in for the widget, and
 * checks both the line settings and the bytes written. One templated check serves both kinds,
 * which differ only in the bytes around the 512 channel values. The last test takes the widget
 * away and brings it back, to show that the device lets go of the port, keeps its values and
 * resumes.
 */
#include <gtest/gtest.h>

#include "Common/DMX/device/DMXEuroliteDevice.h"
#include "Common/DMX/device/DMXOpenUSBDevice.h"
#include "SerialWidgetFixtures.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

using namespace lumivar::test;

namespace
{
    template <typename Kind>
    void checkFramesAndLine (const std::string& head, const std::string& tail, const juce::String& name, int type)
    {
        WidgetOnPty<Kind> w;
        ASSERT_TRUE (w.widget.isValid());
        ASSERT_TRUE (w.choosePort());
        EXPECT_TRUE (w.recorder.connected);
        EXPECT_EQ (w.device->niceName, name);
        EXPECT_EQ (w.device->type, type);
        EXPECT_EQ (w.device->inputCC, nullptr);

        // DMX line speed, 8 data bits, two stop bits, no parity.
        termios2 t {};
        // The termios2 call reports the speed as a plain number; 250000 has no standard B constant
        // to compare with.
        ASSERT_EQ (::ioctl (w.widget.getObserver(), TCGETS2, &t), 0);
        EXPECT_EQ (t.c_ospeed, 250000u);
        EXPECT_EQ (t.c_cflag & CSIZE, (tcflag_t) CS8);
        EXPECT_NE (t.c_cflag & CSTOPB, 0u);
        EXPECT_EQ (t.c_cflag & PARENB, 0u);

        // Opening wrote nothing to the widget.
        EXPECT_EQ (w.widget.drain (50), "");

        w.device->setChannelValue (1, 200);
        w.device->setChannelValue (300, 0x1FF);
        // Built after both writes, so it matches the second frame in full; of the first, only the
        // head and the length are compared.
        const auto expected = head + WidgetOnPty<Kind>::channels (*w.device) + tail;
        const auto frame = w.widget.expectBytes (expected.size());
        EXPECT_EQ (hex (frame.substr (0, head.size())), hex (head));
        EXPECT_EQ (frame.size(), head.size() + 512 + tail.size());

        // The first frame had channel 300 still at 0; the second carries both.
        const auto second = w.widget.expectBytes (expected.size());
        EXPECT_EQ (hex (second), hex (expected));
        EXPECT_EQ ((juce::uint8) second[head.size()], 200);
        // Channel n sits at head.size() + n - 1, and 0x1FF, too big for a byte, must arrive as
        // 0xFF.
        EXPECT_EQ ((juce::uint8) second[head.size() + 299], 0xFF);
    }
}

TEST (DMXBreakSerialDevice, EuroliteFrameIsAnEnttecSendMessageOf518Bytes)
{
    // 5 bytes of head, 512 channels and 1 of tail make the 518.
    checkFramesAndLine<DMXEuroliteDevice> (bytes ({ 0x7E, 0x06, 0x01, 0x02, 0x00 }), bytes ({ 0xE7 }), "Eurolite", DMXDevice::EUROLITE);
}

TEST (DMXBreakSerialDevice, OpenDMXFrameIsTheStartCodeAndTheChannels)
{
    checkFramesAndLine<DMXOpenUSBDevice> (bytes ({ 0x00 }), "", "OpenDMX", DMXDevice::OPENDMX);
}

TEST (DMXBreakSerialDevice, UnpluggedWidgetFailsQuietlyAndComesBack)
{
    WidgetOnPty<DMXOpenUSBDevice> w;
    ASSERT_TRUE (w.widget.isValid());
    ASSERT_TRUE (w.choosePort());
    ASSERT_TRUE (w.recorder.connected);

    LogCapture log;
    w.widget.unplug();
    EXPECT_FALSE (w.recorder.connected);
    EXPECT_EQ (w.device->getCurrentPort(), nullptr);
    EXPECT_EQ (SerialManager::getInstance()->openedPorts.size(), 0);

    // Nothing is written while unplugged, but the value is stored: the frame after replugging must
    // carry it.
    w.device->setChannelValue (1, 1);
    EXPECT_EQ (w.widget.drain (50), "");

    // The port parameter chooses it again and frames resume.
    w.widget.plug();
    EXPECT_TRUE (w.recorder.connected);
    EXPECT_EQ (w.device->portParam->getValueKey(), w.widget.label());
    w.device->setChannelValue (2, 2);
    const auto frame = w.widget.expectBytes (513);
    ASSERT_EQ (frame.size(), 513u);
    // Byte 0 is the start code, so here a channel's number is also its index.
    EXPECT_EQ ((juce::uint8) frame[1], 1);
    EXPECT_EQ ((juce::uint8) frame[2], 2);
    EXPECT_FALSE (log.anyLineContains ("!!")) << joined (log.getLines());
}
