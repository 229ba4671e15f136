#include "DMXBreakSerialDevice.h"

using namespace juce;

DMXBreakSerialDevice::DMXBreakSerialDevice (const String& name, int deviceType,
                                            const String& source, const String& errorText)
    : DMXSerialDevice (name, deviceType, false),
      logSource (source),
      setupErrorText (errorText)
{
}

void DMXBreakSerialDevice::setPortConfig()
{
    auto& port = *currentPort->port;

    try
    {
        port.setBaudRate (250000);
        port.setByteSize (serial::ByteSize::eight);
        port.setStopBits (serial::StopBits::two);
        port.setParity (serial::Parity::none);
        port.setFlowControl (serial::FlowControl::none);

        // Opening raised both; these widgets want them low.
        port.setRTS (false);
        port.setDTR (false);
        port.flush();
    }
    catch (const serial::IOException& e)
    {
        // Still connected: it keeps sending with what took effect.
        NLOGERROR (logSource, setupErrorText << e.what());
    }
}

void DMXBreakSerialDevice::sendDMXValuesSerialInternal()
{
    auto& port = *currentPort->port;

    uint8 channels[numChannels];
    for (size_t i = 0; i < (size_t) numChannels; ++i)
        channels[i] = outputValues[i].load (std::memory_order_relaxed);

    try
    {
        // No wait inside the frame: the calls themselves make the break
        // and the mark after it long enough.
        port.setBreak (true);
        port.setBreak (false);
        writeFrame (port, channels);
    }
    catch (const serial::IOException&) {}
    catch (const serial::PortNotOpenedException&) {}
    catch (const serial::SerialException&) {}
}
