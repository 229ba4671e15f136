#pragma once

#include "DMXSerialDevice.h"

/** The output-only widgets that mark each frame with a break on the line,
    at DMX line speed (250000 baud, 8 data bits, two stop bits): what follows
    the break is the kind's. */
class DMXBreakSerialDevice : public DMXSerialDevice
{
public:
    /** setupErrorText starts the error logged (under logSource) when the line
        cannot be set up; the port's message follows it. */
    DMXBreakSerialDevice (const juce::String& name, int type,
                          const juce::String& logSource, const juce::String& setupErrorText);

    void setPortConfig() override;
    /** A break, then writeFrame; the port's failures lose the frame quietly. */
    void sendDMXValuesSerialInternal() override;

protected:
    /** What follows the break, channel values given from channel 1. */
    virtual void writeFrame (serial::Serial& port, const juce::uint8* channels) = 0;

private:
    const juce::String logSource, setupErrorText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXBreakSerialDevice)
};
