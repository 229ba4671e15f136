#pragma once

#include "DMXSerialDevice.h"
#include "DMXProMessageBuffer.h"

/** An Enttec DMX USB Pro widget (also made for the "Enttec DMX MkII"
    choice): sends the universe as label-6 messages and, with "Input"
    enabled, takes received DMX from the widget's label-5 messages. */
class DMXEnttecProDevice : public DMXSerialDevice
{
public:
    DMXEnttecProDevice();
    ~DMXEnttecProDevice() override;

    /** 7E 08 01 00 00 E7: report every received frame, not only changes. */
    static const juce::uint8 receiveOnChangeMessage[6];
    /** 7E 0A 00 00 E7. */
    static const juce::uint8 serialNumberRequest[5];

    void setPortConfig() override;
    void sendDMXValuesSerialInternal() override;
    void serialDataReceived (const juce::var& data) override;

    /** Acts on one message from the widget (start byte to data). */
    void processMessage (const std::vector<juce::uint8>& message);

    size_t getReceiveBufferSize() const     { return receiveBuffer.size(); }

private:
    /** Touched only by the port's read thread. */
    DMXProMessageBuffer receiveBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXEnttecProDevice)
};
