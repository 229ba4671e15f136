#include "SerialDeviceParameter.h"

using namespace juce;

SerialDeviceParameter::SerialDeviceParameter (const String& name, const String& desc, bool isEnabled)
    : EnumParameter (name, desc, isEnabled)
{
    if (auto* manager = SerialManager::getInstance())
        manager->addSerialManagerListener (this);

    updatePortList();
}

SerialDeviceParameter::~SerialDeviceParameter()
{
    if (auto* manager = SerialManager::getInstanceWithoutCreating())
        manager->removeSerialManagerListener (this);
}

//==============================================================================
void SerialDeviceParameter::updatePortList()
{
    const String keyToRestore = currentDevice != nullptr && currentDevice->info != nullptr ? currentDevice->info->label : String();

    {
        const ScopedValueSetter<bool> rebuilding (rebuildingOptions, true);

        clearOptions();

        auto* manager = SerialManager::getInstanceWithoutCreating();
        if (manager != nullptr && ! manager->portInfos.isEmpty())
        {
            // Not the default: an unknown value must fall back to "no choice",
            // which is what a lost port is recognised by.
            addOption (notConnectedKey, var(), false);

            for (auto* info : manager->portInfos)
            {
                auto* data = new DynamicObject();
                data->setProperty ("port", info->port);
                data->setProperty ("deviceID", info->deviceID);
                addOption (info->label, var (data), false);
            }
        }
    }

    const String currentKey = getValueKey();
    if (keyToRestore.isNotEmpty() && getIndexForKey (keyToRestore) >= 0)
    {
        if (currentKey != keyToRestore)
            setValueWithKey (keyToRestore);
    }
    else if (currentKey.isNotEmpty() && getIndexForKey (currentKey) < 0)
    {
        // The chosen option went with the rebuild.
        setValue (String(), false, false, true);
    }
    // The options are the machine's ports, not the project's: only a change
    // of the value (which marks itself) is one a save would write.
}

//==============================================================================
void SerialDeviceParameter::setValue (var v, bool silentSet, bool force, bool forceOverride)
{
    // updatePortList settles the value itself once the options are back.
    if (rebuildingOptions)
        return;

    EnumParameter::setValue (v, silentSet, force, forceOverride);
}

void SerialDeviceParameter::storeValue (var v)
{
    // Under the value lock: opening a port waits here for nothing else.
    EnumParameter::storeValue (v);
    deviceNeedsUpdate = true;
}

void SerialDeviceParameter::afterValueStored()
{
    EnumParameter::afterValueStored();

    if (! deviceNeedsUpdate)
        return;
    deviceNeedsUpdate = false;

    const var data = getValueData();
    if (! data.isObject())
    {
        currentDevice = nullptr;
        return;
    }

    auto* manager = SerialManager::getInstanceWithoutCreating();
    currentDevice = manager != nullptr ? manager->findPort (data.getProperty ("deviceID", var()).toString(),
                                                            data.getProperty ("port", var()).toString(),
                                                            baudRate)
                                       : nullptr;
}

//==============================================================================
bool SerialDeviceParameter::isHoldingLostPort()
{
    return lostPortKey.isNotEmpty() && getValueKey().isEmpty();
}

bool SerialDeviceParameter::hasDataToSave()
{
    return EnumParameter::hasDataToSave() || isHoldingLostPort();
}

var SerialDeviceParameter::getJSONDataInternal()
{
    var data = EnumParameter::getJSONDataInternal();
    // The widget is unplugged, not unchosen: the project keeps its port.
    if (isHoldingLostPort())
        if (auto* d = data.getDynamicObject())
            d->setProperty ("value", lostPortKey);

    return data;
}

void SerialDeviceParameter::loadJSONDataInternal (var data)
{
    EnumParameter::loadJSONDataInternal (data);

    if (auto* d = data.getDynamicObject(); d != nullptr && d->hasProperty ("value"))
    {
        // A loaded port that is not plugged in is waited for, as if it had
        // been unplugged while chosen.
        const String loadedKey = d->getProperty ("value").toString();
        const bool missing = loadedKey.isNotEmpty() && loadedKey != notConnectedKey && getIndexForKey (loadedKey) < 0;
        lostPortKey = missing ? loadedKey : String();
        noteSavedFormChangedOnAnyThread();
    }
}

//==============================================================================
void SerialDeviceParameter::portRemoved (SerialDeviceInfo* info)
{
    if (info == nullptr)
        return;

    if (getValueKey() == info->label)
    {
        lostPortKey = info->label;
        setValue (String());
    }

    updatePortList();
}

void SerialDeviceParameter::portAdded (SerialDeviceInfo* info)
{
    updatePortList();

    if (info != nullptr && getValueKey().isEmpty() && lostPortKey.isNotEmpty() && info->label == lostPortKey)
    {
        setValueWithKey (lostPortKey);
        lostPortKey = String();
        noteSavedFormChangedOnAnyThread();
    }
}
