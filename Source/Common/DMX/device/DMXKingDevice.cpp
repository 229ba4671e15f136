/*
 * Represents one output of a widget whose serial port is shared, so it never writes to the port
 * itself. Choosing a port registers the device with DMXKingManager under the port's deviceID, and
 * each send passes that ID, the selected output and a copy of the channels to the manager. The
 * manager calls back into updateOutputPorts when the widget reports its number of outputs.
 */
#include "DMXKingDevice.h"

using namespace juce;

DMXKingDevice::DMXKingDevice()
    : DMXSerialDevice ("DMXKing eDMX PRO", DMXDevice::DMXKING, true)
{
    outputPortParam = new EnumParameter ("Output Port", "Select which physical output port to use");
    outputPortParam->addOption (getOutputPortName (1), 1);
    outputCC->addControllable (outputPortParam);

    inputCC->enabled->setValue (false);
}

DMXKingDevice::~DMXKingDevice()
{
    // Sending stops first, because unregistering the widget's last device closes the port.
    stopSendThread();

    if (auto* manager = DMXKingManager::getInstanceWithoutCreating())
        manager->unregisterDevice (this);

    shutdownSerial();
}

String DMXKingDevice::getOutputPortName (int output)
{
    // Output 1 gives 65, which is 'A'; output 8 gives 72, 'H'.
    return "Port " + String::charToString ((juce_wchar) (64 + output));
}

String DMXKingDevice::getDeviceID() const
{
    const ScopedLock sl (sendLock);
    return deviceID;
}

void DMXKingDevice::setCurrentPort (SerialDevice* port)
{
    if (port == getCurrentPort())
        return;

    // While the old port is still current, so a widget left without devices
    // is closed before its port is released.
    if (getDeviceID().isNotEmpty())
        if (auto* manager = DMXKingManager::getInstanceWithoutCreating())
            manager->unregisterDevice (this);

    DMXSerialDevice::setCurrentPort (port);

    const String newID = port != nullptr && port->info != nullptr ? port->info->deviceID : String();
    {
        // Held for the assignment only: the send path takes the manager's table lock while holding
        // sendLock, so the manager is called without it here.
        const ScopedLock sl (sendLock);
        deviceID = newID;
    }

    if (newID.isEmpty())
        return;

    if (auto* manager = DMXKingManager::getInstance())
    {
        manager->registerDevice (this, port);

        // Asked after registering, so no answer is missed: an earlier one is found here, a later
        // one reaches this device through updateOutputPorts. Zero means the widget has not
        // answered yet.
        const int count = manager->getPortCount (newID);
        if (count > 0)
            updateOutputPorts (count);
    }
}

int DMXKingDevice::getOutputPort()
{
    const var data = outputPortParam->getValueData();
    return data.isVoid() ? 0 : (int) data;
}

void DMXKingDevice::updateOutputPorts (int numOutputs)
{
    // Read before the options are replaced. With output 3 selected, a count of 4 keeps it, while a
    // count of 2 falls back to Port A.
    const int selected = getOutputPort();

    Array<EnumParameter::EnumValue> outputs;
    for (int i = 1; i <= numOutputs; ++i)
        outputs.add ({ getOutputPortName (i), i });

    outputPortParam->setOptions (outputs);

    if (selected >= 1 && selected <= numOutputs)
        outputPortParam->setValueWithData (selected);
    else if (numOutputs >= 1)
        outputPortParam->setValueWithKey (getOutputPortName (1));
}

void DMXKingDevice::sendDMXValuesSerialInternal()
{
    // The send path holds sendLock, which guards deviceID.
    if (! outputCC->enabled->boolValue() || deviceID.isEmpty())
        return;

    const int output = getOutputPort();
    if (output < 1 || output > 8)
        return;

    auto* manager = DMXKingManager::getInstanceWithoutCreating();
    if (manager == nullptr)
        return;

    uint8 channels[numChannels];
    for (size_t i = 0; i < (size_t) numChannels; ++i)
        channels[i] = outputValues[i].load (std::memory_order_relaxed);

    manager->sendDMX (deviceID, output, channels);
}
