#pragma once

#include "DMXBreakSerialDevice.h"

/** A Eurolite USB-DMX512 Pro: after the break, an Enttec-style send-DMX
    message (7E 06 01 02 00, the 512 channels, E7), then a flush. */
class DMXEuroliteDevice : public DMXBreakSerialDevice
{
public:
    DMXEuroliteDevice();
    ~DMXEuroliteDevice() override;

protected:
    void writeFrame (serial::Serial& port, const juce::uint8* channels) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXEuroliteDevice)
};
