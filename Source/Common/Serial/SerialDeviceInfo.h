#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** One serial port as the SerialManager lists it. Owned by the manager for as
    long as the port is present; the devices and parameters only point to it. */
struct SerialDeviceInfo
{
    SerialDeviceInfo (const juce::String& portName, const juce::String& portDescription,
                      const juce::String& portHardwareID, int vendorID, int productID)
        : deviceID (portDescription),
          port (portName),
          description (portDescription),
          label (portDescription),
          hardwareID (portHardwareID),
          vid (vendorID),
          pid (productID)
    {
    }

    /** True when both describe the same port: same hardware and same name. */
    bool isSamePortAs (const SerialDeviceInfo& other) const
    {
        return hardwareID == other.hardwareID && port == other.port;
    }

    /** What the port parameter and the DMXKing manager know the port by. */
    juce::String deviceID;
    /** The system's name for it, e.g. "/dev/ttyUSB0". */
    juce::String port;
    juce::String description;
    /** The option text shown to the user and saved in projects. */
    juce::String label;
    /** "USB\VID_vvvv&PID_pppp..." for USB ports. */
    juce::String hardwareID;
    int vid = 0;
    int pid = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SerialDeviceInfo)
};
