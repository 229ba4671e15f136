/*
 * Supplies the frame that the base class sends after its break; the header's length bytes 01 02
 * are low byte first, 0x0201 = 513: start code plus 512 channels.
 */
#include "DMXEuroliteDevice.h"
#include "DMXProMessageBuffer.h"

using namespace juce;

DMXEuroliteDevice::DMXEuroliteDevice()
    : DMXBreakSerialDevice ("Eurolite", DMXDevice::EUROLITE, "DMXEuroliteDevice", "Error opening Eurolite device: ")
{
}

DMXEuroliteDevice::~DMXEuroliteDevice()
{
    shutdownSerial();
}

void DMXEuroliteDevice::writeFrame (serial::Serial& port, const uint8* channels)
{
    port.write (DMXProMessageBuffer::sendDMXHeader, sizeof (DMXProMessageBuffer::sendDMXHeader));
    port.write (channels, (size_t) numChannels);
    port.write (&DMXProMessageBuffer::endByte, 1);
    port.flush();
}
