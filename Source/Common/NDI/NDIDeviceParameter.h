#pragma once

#include "NDIManager.h"

/** The choice of an NDI source, saved as the source's NDI name (type
    "NDIDevice"). When the chosen source disappears the parameter lets go of
    it (before it is destroyed) and waits for a source of that name; when one
    is announced, it takes it up again by setting none and then the source, so
    value listeners hear the change even when the name was already the value.

    A saved name whose source is already listed when the project loads is
    attached at once. While waiting for a lost source the parameter saves its
    name; after the user's "Don't use input" it saves none.

    Manager callbacks arrive on the discovery thread: the value is set with
    the framework's thread-safe set, whose listeners hear it on the message
    thread. stateLock guards device and the two names; it is taken after the
    manager's locks and never held while calling the manager. */
class NDIDeviceParameter : public juce::Parameter,
                           public NDIManager::NDIManagerListener
{
public:
    /** Registers with NDIManager::getInstance (creating it on first use), or
        with the given manager, which must outlive the parameter. */
    explicit NDIDeviceParameter (const juce::String& niceName, NDIManager* manager = nullptr);
    ~NDIDeviceParameter() override;

    /** The user's pick: a source, or null for "Don't use input". */
    void setDevice (NDIInputDevice* d);

    /** The source in use; null for none. */
    NDIInputDevice* getDevice() const;
    juce::String getRememberedSourceName() const;
    juce::String getLastSourceName() const;

    juce::String getTypeString() const override      { return "NDIDevice"; }

    /** The manager it follows; null once the process's manager is gone. */
    NDIManager* getManager() const;

    /** An NDIDeviceParameterUI over the same manager. */
    juce::ControllableUI* createWidget (juce::Array<juce::Controllable*> controllables = {}) override;

    bool hasDataToSave() override;
    juce::var getJSONDataInternal() override;
    void loadJSONDataInternal (juce::var data) override;

    void deviceInAdded (NDIInputDevice* d) override;
    void deviceInRemoved (NDIInputDevice* d) override;

private:
    void setDeviceInternal (NDIInputDevice* d);
    /** setDevice (null) then setDevice (d). */
    void reattach (NDIInputDevice* d);

    NDIManager* const ownManager;

    juce::CriticalSection stateLock;
    NDIInputDevice* device = nullptr;
    juce::String rememberedSourceName;
    juce::String lastSourceName;
    /** The source in use went away (or a loaded one is not there yet): its
        name is saved in place of the empty value. */
    bool waitingForLostSource = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NDIDeviceParameter)
};
