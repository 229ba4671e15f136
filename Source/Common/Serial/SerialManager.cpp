/*
 * Keeps the list of present ports in step with what a scan finds, and owns one open device per
 * port. Each timer tick compares a fresh scan with portInfos, forgets the ports that vanished,
 * then lists and announces the new ones. Users reach a device through getPort, which returns the
 * one already open or makes it. A vanished port is taken down in a fixed order: out of the list,
 * listeners told, device deleted, info freed.
 */
#include "SerialManager.h"
#include "lib/serial/PortScanner.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (SerialManager)

SerialManager::SerialManager()
{
    // The first scan runs here so the list is filled before the first tick. No listener can be
    // registered yet; the port parameters read portInfos when they are built.
    updateDeviceList();
    startTimer (1000);
}

SerialManager::~SerialManager()
{
    stopTimer();

    // Out of the list before deletion, so a listener leaving the device
    // meanwhile finds nothing left to remove.
    while (! openedPorts.isEmpty())
    {
        auto* device = openedPorts.getLast();
        openedPorts.removeObject (device, false);
        delete device;
    }

    portInfos.clear();
}

void SerialManager::timerCallback()
{
    updateDeviceList();
}

void SerialManager::updateDeviceList()
{
    OwnedArray<SerialDeviceInfo> listed;
    for (auto& p : serial::listPorts())
        listed.add (new SerialDeviceInfo (p.port, p.description, p.hardwareID, p.vendorID, p.productID));

    // Every scan makes new info objects, so entries are matched by hardware ID and name, not by
    // pointer.
    auto findIn = [] (const OwnedArray<SerialDeviceInfo>& list, const SerialDeviceInfo& info) -> SerialDeviceInfo*
    {
        for (auto* i : list)
            if (i->isSamePortAs (info))
                return i;
        return nullptr;
    };

    // Both differences are worked out before anything changes, because forgetPort takes entries
    // out of the list walked here.
    Array<SerialDeviceInfo*> added, removed;
    for (auto* i : listed)
        if (findIn (portInfos, *i) == nullptr)
            added.add (i);
    for (auto* i : portInfos)
        if (findIn (listed, *i) == nullptr)
            removed.add (i);

    // Removals go first: an adapter that returns as ttyUSB1 instead of ttyUSB0 counts as one port
    // lost and one added in the same scan.
    for (auto* info : removed)
        forgetPort (info);

    for (auto* info : added)
    {
        // Released without deletion, so ownership moves to portInfos; what stays in the scan's
        // list is deleted on return.
        listed.removeObject (info, false);
        portInfos.add (info);

        NLOG ("SerialManager", "Port Added : \n" << info->port << ", " << info->description
                                   << "\nHardwareID : " << info->hardwareID
                                   << "\nPID / VID : 0x" << String::toHexString (info->pid)
                                   << " / 0x" << String::toHexString (info->vid));
        managerListeners.call ([info] (SerialManagerListener& l) { l.portAdded (info); });
    }

    // What is left in the new list was known already.
}

SerialDevice* SerialManager::getPort (SerialDeviceInfo* info, bool createIfNotThere, int baudRate)
{
    if (info == nullptr)
        return nullptr;

    // A device already open is returned as it is: baudRate counts only for the call that opens the
    // port.
    for (auto* device : openedPorts)
        if (device->info != nullptr && device->info->isSamePortAs (*info))
            return device;

    if (! createIfNotThere)
        return nullptr;

    std::unique_ptr<serial::Serial> port;
    try
    {
        // The lower limit keeps a zero rate from being refused and a negative one from wrapping to
        // a huge unsigned number. The constructor also opens a named port, so a failed open lands
        // in the catch below.
        port = std::make_unique<serial::Serial> (info->port, (uint32_t) jmax (1, baudRate), serial::Timeout::simple (1000));
    }
    catch (const std::exception& e)
    {
        NLOGERROR ("SerialManager", "Error trying to open port " << info->port << "\n" << e.what());
        return nullptr;
    }

    auto* device = new SerialDevice (std::move (port), info, this);
    device->open();
    openedPorts.add (device);
    return device;
}

SerialDevice* SerialManager::findPort (const String& deviceID, const String& portName, int baudRate)
{
    for (auto* info : portInfos)
        if (info->deviceID == deviceID && info->port == portName)
            return getPort (info, true, baudRate);

    return nullptr;
}

void SerialManager::forgetPort (SerialDeviceInfo* info)
{
    portInfos.removeObject (info, false);
    // Keeps the info alive to the end of this method: the listeners read it, and the device to be
    // deleted still points to it.
    std::unique_ptr<SerialDeviceInfo> owned (info);

    NLOG ("SerialManager", "Port Removed : \n" << info->port);
    managerListeners.call ([info] (SerialManagerListener& l) { l.portRemoved (info); });

    if (auto* device = getPort (info, false))
        removePort (device);
}

void SerialManager::portLost (SerialDevice* device)
{
    if (device == nullptr || ! openedPorts.contains (device))
        return;

    // forgetPort deletes the device as well; the other branch serves a device whose info is no
    // longer listed.
    if (device->info != nullptr && portInfos.contains (device->info))
        forgetPort (device->info);
    else
        removePort (device);
}

void SerialManager::removePort (SerialDevice* device)
{
    if (device == nullptr || ! openedPorts.contains (device))
        return;

    openedPorts.removeObject (device, false);
    delete device;
}

void SerialManager::addSerialManagerListener (SerialManagerListener* listener)
{
    if (listener != nullptr)
        managerListeners.add (listener);
}

void SerialManager::removeSerialManagerListener (SerialManagerListener* listener)
{
    managerListeners.remove (listener);
}
