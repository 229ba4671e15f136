/*
 * Lists serial ports by matching names in the device folder, then looks up each one in sysfs to
 * tell USB devices from others. scan collects and sorts the paths and describe turns each into a
 * PortInfo. The free functions at the end keep a process-wide set of extra paths under a lock;
 * listPorts copies them into a scanner of its own for every call.
 */
#include "PortScanner.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>

namespace serial
{

namespace
{
    const char* const devicePatterns[] = { "ttyUSB*", "ttyACM*" };

    juce::String readAttribute (const juce::File& folder, const char* name)
    {
        const auto file = folder.getChildFile (name);
        return file.existsAsFile() ? file.loadFileAsString().trim() : juce::String();
    }

    // Follows all links to the real path. A path that cannot be resolved, for instance because it
    // does not exist, comes back unchanged.
    juce::File resolved (const juce::File& file)
    {
        char buffer[PATH_MAX];
        if (::realpath (file.getFullPathName().toRawUTF8(), buffer) == nullptr)
            return file;
        return juce::File (juce::CharPointer_UTF8 (buffer));
    }

    // Guards sharedExtraPorts, which the free functions may use from different threads.
    std::mutex sharedLock;
    std::vector<juce::String> sharedExtraPorts;
}

PortScanner::PortScanner()
    : PortScanner (juce::File ("/dev"), juce::File ("/sys"))
{
}

PortScanner::PortScanner (const juce::File& devices, const juce::File& sysfs)
    : deviceFolder (devices), sysfsFolder (sysfs)
{
}

void PortScanner::addExtraPort (const juce::String& path)
{
    extraPorts.addIfNotAlreadyThere (path);
}

void PortScanner::removeExtraPort (const juce::String& path)
{
    extraPorts.removeString (path);
}

std::vector<PortInfo> PortScanner::scan() const
{
    juce::Array<juce::File> found;
    for (auto* pattern : devicePatterns)
        found.addArray (deviceFolder.findChildFiles (juce::File::findFiles, false, pattern));

    // Compares numbers inside names by value, so ttyUSB2 comes before ttyUSB10. The sort covers
    // both patterns together, which puts the ttyACM ports ahead of the ttyUSB ones.
    struct NaturalOrder
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            return a.getFileName().compareNatural (b.getFileName());
        }
    } order;
    found.sort (order);

    std::vector<PortInfo> ports;
    for (auto& f : found)
        ports.push_back (describe (f.getFullPathName()));

    // Checked on every scan, so an extra path may be added before its device appears. Extra ports
    // keep the order in which they were added.
    for (auto& path : extraPorts)
        if (juce::File (path).exists())
            ports.push_back (describe (path));

    return ports;
}

PortInfo PortScanner::describe (const juce::String& path) const
{
    PortInfo info;
    info.port = path;

    // "ttyUSB0" for /dev/ttyUSB0, "pts/3" for /dev/pts/3.
    const juce::File file (path);
    const auto shownName = file.isAChildOf (deviceFolder) ? file.getRelativePathFrom (deviceFolder)
                                                          : file.getFileName();

    // A link such as /dev/serial/by-id/... names the tty it points to.
    const auto kernelName = resolved (file).getFileName();
    // For ttyUSB0 this is class/tty/ttyUSB0/device under the sysfs folder, a link into the device
    // tree. Without that entry the port is described as a plain serial one.
    const auto classEntry = sysfsFolder.getChildFile ("class/tty").getChildFile (kernelName).getChildFile ("device");

    juce::File usbDevice, usbInterface;
    if (kernelName.isNotEmpty() && classEntry.exists())
    {
        // The root is resolved like the start folder; otherwise a sysfs folder reached through a
        // link would not count as its parent and the walk would end at once.
        const auto root = resolved (sysfsFolder);
        // Climbs from the tty towards the root. The nearest folder with an interface number is the
        // USB interface, and the first one with both ID files is the device, where the climb stops
        // so that a hub further up is not taken instead.
        for (auto folder = resolved (classEntry); folder.isAChildOf (root); folder = folder.getParentDirectory())
        {
            if (usbInterface == juce::File() && folder.getChildFile ("bInterfaceNumber").existsAsFile())
                usbInterface = folder;

            if (folder.getChildFile ("idVendor").existsAsFile() && folder.getChildFile ("idProduct").existsAsFile())
            {
                usbDevice = folder;
                break;
            }
        }
    }

    if (usbDevice == juce::File())
    {
        info.description = "Serial Port (" + shownName + ")";
        info.hardwareID = "SERIAL\\" + shownName;
        return info;
    }

    // The ID files hold hexadecimal text: "0403" gives 1027.
    info.vendorID = readAttribute (usbDevice, "idVendor").getHexValue32();
    info.productID = readAttribute (usbDevice, "idProduct").getHexValue32();
    info.serialNumber = readAttribute (usbDevice, "serial");
    info.manufacturer = readAttribute (usbDevice, "manufacturer");
    info.product = readAttribute (usbDevice, "product");

    // Padding restores the leading zeros lost in the number: 1027 prints as "403" and becomes
    // "0403". With product 6001 and serial number A1 the result is USB\VID_0403&PID_6001\A1.
    info.hardwareID = "USB\\VID_" + juce::String::toHexString (info.vendorID).paddedLeft ('0', 4).toUpperCase()
                    + "&PID_" + juce::String::toHexString (info.productID).paddedLeft ('0', 4).toUpperCase();
    if (info.serialNumber.isNotEmpty())
        info.hardwareID += "\\" + info.serialNumber;

    // Multi-port adapters often name each interface; that says most.
    auto name = usbInterface != juce::File() ? readAttribute (usbInterface, "interface") : juce::String();
    // The fallbacks run from the most to the least specific name: interface, product,
    // manufacturer, then a fixed text.
    if (name.isEmpty())
        name = info.product;
    if (name.isEmpty())
        name = info.manufacturer.isNotEmpty() ? info.manufacturer + " USB Serial Port" : juce::String ("USB Serial Port");

    info.description = name + " (" + shownName + ")";
    return info;
}

//==============================================================================
std::vector<PortInfo> listPorts()
{
    // The lock covers only the copying of the paths, so a slow scan does not hold up a thread that
    // adds or removes one.
    PortScanner scanner;
    {
        std::scoped_lock lock (sharedLock);
        for (auto& path : sharedExtraPorts)
            scanner.addExtraPort (path);
    }
    return scanner.scan();
}

void addExtraPort (const juce::String& path)
{
    std::scoped_lock lock (sharedLock);
    // A path is kept once however often it is added, so a single removal is enough.
    if (std::find (sharedExtraPorts.begin(), sharedExtraPorts.end(), path) == sharedExtraPorts.end())
        sharedExtraPorts.push_back (path);
}

void removeExtraPort (const juce::String& path)
{
    std::scoped_lock lock (sharedLock);
    sharedExtraPorts.erase (std::remove (sharedExtraPorts.begin(), sharedExtraPorts.end(), path), sharedExtraPorts.end());
}

} // namespace serial
