#pragma once

#include "DMXBreakSerialDevice.h"

/** An OpenDMX widget: after the break, the plain DMX packet, the start code
    and the 512 channels (513 bytes). */
class DMXOpenUSBDevice : public DMXBreakSerialDevice
{
public:
    DMXOpenUSBDevice();
    ~DMXOpenUSBDevice() override;

    const juce::uint8 startCode = 0;

protected:
    void writeFrame (serial::Serial& port, const juce::uint8* channels) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXOpenUSBDevice)
};
