#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

#include <vector>

#include "PortInfo.h"

namespace serial
{

/** Finds the USB serial ports (/dev/ttyUSB*, /dev/ttyACM*) and describes
    each from what the kernel shows of its USB device in sysfs.

    Extra ports can be added by path (a pseudo-terminal, a by-id link); they
    are listed after the found ones while the path exists. */
class PortScanner
{
public:
    /** Scans the machine's /dev and /sys. */
    PortScanner();
    /** Scans other folders laid out like /dev and /sys. */
    PortScanner (const juce::File& deviceFolder, const juce::File& sysfsFolder);

    void addExtraPort (const juce::String& path);
    void removeExtraPort (const juce::String& path);

    /** The ports present, found ones in natural name order, then extra ones. */
    std::vector<PortInfo> scan() const;

    /** Describes one device path, USB or not. */
    PortInfo describe (const juce::String& path) const;

private:
    juce::File deviceFolder, sysfsFolder;
    juce::StringArray extraPorts;

    JUCE_LEAK_DETECTOR (PortScanner)
};

/** The ports of the machine, with the extra ports added below. */
std::vector<PortInfo> listPorts();

/** Adds a path that listPorts() reports while it exists. */
void addExtraPort (const juce::String& path);
void removeExtraPort (const juce::String& path);

} // namespace serial
