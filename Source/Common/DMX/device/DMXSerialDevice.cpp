#include "DMXSerialDevice.h"

using namespace juce;

DMXSerialDevice::DMXSerialDevice (const String& name, int deviceType, bool receives)
    : DMXDevice (name, deviceType, receives)
{
    // Made before the device listens to the manager, so on a re-plug the
    // parameter restores its choice before portAdded below looks.
    portParam = new SerialDeviceParameter ("Port", "USB Port for the DMX device", true);
    addControllable (portParam);

    if (auto* manager = SerialManager::getInstance())
        manager->addSerialManagerListener (this);
}

DMXSerialDevice::~DMXSerialDevice()
{
    shutdownSerial();
}

void DMXSerialDevice::shutdownSerial()
{
    stopSendThread();

    if (auto* manager = SerialManager::getInstanceWithoutCreating())
        manager->removeSerialManagerListener (this);

    if (getCurrentPort() != nullptr)
        dropCurrentPort();
}

SerialDevice* DMXSerialDevice::getCurrentPort() const
{
    const ScopedLock sl (sendLock);
    return currentPort;
}

void DMXSerialDevice::dropCurrentPort()
{
    SerialDevice* old = nullptr;
    {
        const ScopedLock sl (sendLock);
        old = currentPort;
        currentPort = nullptr;
    }

    // Outside the lock: the last user leaving deletes the port, which waits
    // for its read thread, and that thread may be on its way to this device.
    if (old != nullptr)
        old->removeSerialDeviceListener (this);

    setConnected (false);
}

//==============================================================================
void DMXSerialDevice::setCurrentPort (SerialDevice* port)
{
    if (port == getCurrentPort())
        return;

    dropCurrentPort();

    if (port == nullptr)
        return;

    port->addSerialDeviceListener (this);
    port->setMode (SerialDevice::RAW);
    port->open();

    const String portName = port->info != nullptr ? port->info->port : String();
    const bool isOpen = port->isOpen();

    {
        // The set-up runs under the send lock, so no frame reaches the line before it.
        const ScopedLock sl (sendLock);
        currentPort = port;

        if (isOpen)
        {
            NLOG (niceName, "Port connected : " << portName);
            lastOpenedPortID = portName;

            // The kinds handle the port's own failures; anything else must
            // not escape into the parameter change that got us here.
            try
            {
                setPortConfig();
            }
            catch (const std::exception& e)
            {
                NLOGERROR (niceName, "Error setting up port " << portName << " : " << e.what());
            }
        }
        else
        {
            NLOG (niceName, "Could not open port : " << portName);
        }
    }

    setConnected (isOpen);
}

void DMXSerialDevice::sendBufferInternal()
{
    // The send path holds sendLock here.
    if (currentPort == nullptr || currentPort->port == nullptr || ! currentPort->port->isOpen() || currentPort->isLost())
        return;

    try
    {
        sendDMXValuesSerialInternal();
    }
    catch (const std::exception&)
    {
        if (! currentPort->port->hasWriteTimedOut())
            NLOGWARNING ("DMXSerialDevice", "Error sending values to DMX, maybe it has been disconnected ?");
    }

    // The kinds swallow their port's errors: a widget that stopped reading
    // shows in the port.
    if (currentPort->port->hasWriteTimedOut())
        currentPort->markLost();
}

void DMXSerialDevice::onOwnParameterChanged (Parameter* p)
{
    DMXDevice::onOwnParameterChanged (p);

    if (p == portParam)
        setCurrentPort (portParam->getCurrentDevice());
}

//==============================================================================
void DMXSerialDevice::portAdded (SerialDeviceInfo* info)
{
    if (info == nullptr || getCurrentPort() != nullptr || info->port != lastOpenedPortID)
        return;

    if (auto* manager = SerialManager::getInstanceWithoutCreating())
        setCurrentPort (manager->getPort (info, true, 9600));
}

void DMXSerialDevice::portRemoved (SerialDeviceInfo* info)
{
    auto* port = getCurrentPort();
    if (info == nullptr || port == nullptr || port->info == nullptr || port->info->deviceID != info->deviceID)
        return;

    dropCurrentPort();
}

void DMXSerialDevice::portRemoved (SerialDevice*)
{
    if (getCurrentPort() != nullptr)
        dropCurrentPort();
}
