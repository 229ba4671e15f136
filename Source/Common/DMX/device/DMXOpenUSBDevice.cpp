#include "DMXOpenUSBDevice.h"

using namespace juce;

DMXOpenUSBDevice::DMXOpenUSBDevice()
    : DMXBreakSerialDevice ("OpenDMX", DMXDevice::OPENDMX, "DMXOpenUSBDevice", "Error opening OpenDMX : ")
{
}

DMXOpenUSBDevice::~DMXOpenUSBDevice()
{
    shutdownSerial();
}

void DMXOpenUSBDevice::writeFrame (serial::Serial& port, const uint8* channels)
{
    port.write (&startCode, 1);
    port.write (channels, (size_t) numChannels);
}
