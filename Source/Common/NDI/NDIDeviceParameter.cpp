#include "NDIDeviceParameter.h"
#include "NDIDeviceParameterUI.h"

using namespace juce;

NDIDeviceParameter::NDIDeviceParameter (const String& niceName, NDIManager* manager)
    : Parameter (CUSTOM, niceName, "NDI Devices", String(), var(), var(), true),
      ownManager (manager)
{
    if (auto* m = manager != nullptr ? manager : NDIManager::getInstance())
        m->addNDIManagerListener (this);
}

NDIDeviceParameter::~NDIDeviceParameter()
{
    if (auto* m = getManager())
        m->removeNDIManagerListener (this);
}

NDIManager* NDIDeviceParameter::getManager() const
{
    return ownManager != nullptr ? ownManager : NDIManager::getInstanceWithoutCreating();
}

//==============================================================================
void NDIDeviceParameter::setDevice (NDIInputDevice* d)
{
    // On the message thread the listeners hear the change before this
    // returns, and a stamp's takes the manager's list lock: taken first here,
    // as everywhere, so it never waits behind the discovery thread's callback
    // that holds the list and waits for stateLock.
    auto* manager = getManager();
    const ScopedLock listLock (manager != nullptr ? manager->sourcesLock : stateLock);
    const ScopedLock sl (stateLock);
    waitingForLostSource = false;
    setDeviceInternal (d);
}

void NDIDeviceParameter::setDeviceInternal (NDIInputDevice* d)
{
    const ScopedLock sl (stateLock);

    if (d != nullptr)
    {
        rememberedSourceName = stringValue();
        lastSourceName = d->name;
    }

    device = d;
    setValue (d != nullptr ? d->name : String());
    // What is remembered of a lost source is saved too.
    noteSavedFormChangedOnAnyThread();
}

void NDIDeviceParameter::reattach (NDIInputDevice* d)
{
    const ScopedLock sl (stateLock);
    waitingForLostSource = false;
    setDeviceInternal (nullptr);
    setDeviceInternal (d);
}

NDIInputDevice* NDIDeviceParameter::getDevice() const
{
    const ScopedLock sl (stateLock);
    return device;
}

String NDIDeviceParameter::getRememberedSourceName() const
{
    const ScopedLock sl (stateLock);
    return rememberedSourceName;
}

String NDIDeviceParameter::getLastSourceName() const
{
    const ScopedLock sl (stateLock);
    return lastSourceName;
}

//==============================================================================
bool NDIDeviceParameter::hasDataToSave()
{
    {
        const ScopedLock sl (stateLock);
        if (waitingForLostSource && rememberedSourceName.isNotEmpty())
            return true;
    }
    return Parameter::hasDataToSave();
}

var NDIDeviceParameter::getJSONDataInternal()
{
    var data = Parameter::getJSONDataInternal();
    const ScopedLock sl (stateLock);
    if (waitingForLostSource && rememberedSourceName.isNotEmpty() && stringValue().isEmpty())
        if (auto* d = data.getDynamicObject())
            d->setProperty ("value", rememberedSourceName);

    return data;
}

void NDIDeviceParameter::loadJSONDataInternal (var data)
{
    Parameter::loadJSONDataInternal (data);

    auto* manager = getManager();

    // The list first: the device found stays alive while it is attached.
    const ScopedLock listLock (manager != nullptr ? manager->sourcesLock : stateLock);
    const ScopedLock sl (stateLock);

    if (device != nullptr)
        return;

    rememberedSourceName = data.getProperty ("value", var()).toString();
    waitingForLostSource = rememberedSourceName.isNotEmpty();
    noteSavedFormChangedOnAnyThread();

    // Listed already: the manager announces each source once, so waiting
    // would leave it unused until it went away and came back.
    if (manager != nullptr && rememberedSourceName.isNotEmpty())
        if (auto* d = manager->getDeviceWithName (rememberedSourceName))
            reattach (d);
}

//==============================================================================
void NDIDeviceParameter::deviceInAdded (NDIInputDevice* d)
{
    if (d == nullptr)
        return;

    const ScopedLock sl (stateLock);
    LOG (d->name << " == " << rememberedSourceName);

    if (device == nullptr && rememberedSourceName == d->name)
        reattach (d);
}

void NDIDeviceParameter::deviceInRemoved (NDIInputDevice* d)
{
    const ScopedLock sl (stateLock);
    if (d == nullptr || d != device)
        return;

    rememberedSourceName = d->name;
    lastSourceName = d->name;
    setDeviceInternal (nullptr);
    waitingForLostSource = true;
    noteSavedFormChangedOnAnyThread();
}

ControllableUI* NDIDeviceParameter::createWidget (Array<Controllable*> controllables)
{
    Array<Parameter*> list;
    for (auto* c : controllables)
        if (auto* p = dynamic_cast<NDIDeviceParameter*> (c))
            list.add (p);
    if (list.isEmpty())
        list.add (this);
    return new NDIDeviceParameterUI (list, getManager());
}
