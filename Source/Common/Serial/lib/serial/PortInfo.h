#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace serial
{

/** One serial port as listed.

    hardwareID reads "USB\VID_vvvv&PID_pppp" for USB ports (upper-case hex,
    followed by "\" and the serial number when the device has one), so the
    ids sit at fixed places; other ports get "SERIAL\" and their device name. */
struct PortInfo
{
    juce::String port;           // the device path, e.g. "/dev/ttyUSB0"
    juce::String description;    // the name shown to people, ending in "(ttyUSB0)"
    juce::String hardwareID;
    int vendorID = 0;            // 0 when not a USB port
    int productID = 0;
    juce::String serialNumber;   // empty when the device gives none
    juce::String manufacturer;
    juce::String product;
};

} // namespace serial
