#pragma once

#include "SerialManager.h"

/** The choice of the serial port of a USB or serial widget: one option per
    port the SerialManager lists (key: the port's label; data: its "port" name
    and "deviceID"), after "Not connected or disconnected". Choosing an option
    opens the port through the manager; the owner reads getCurrentDevice when
    the value changes.

    The choice survives the port's absence: a chosen port that vanishes, or a
    saved choice loaded while its port is missing, is remembered (and saved
    as the value) and chosen again when a port with that label appears. */
class SerialDeviceParameter : public juce::EnumParameter,
                              public SerialManager::SerialManagerListener
{
public:
    SerialDeviceParameter (const juce::String& niceName, const juce::String& description, bool enabled = true);
    ~SerialDeviceParameter() override;

    static constexpr const char* notConnectedKey = "Not connected or disconnected";

    /** Rebuilds the options from the manager's list, keeping the choice. */
    void updatePortList();

    /** Null when no port is chosen, or the chosen one could not be opened. */
    SerialDevice* getCurrentDevice() const      { return currentDevice.get(); }

    /** The label of a chosen port that is not there now; empty otherwise. */
    juce::String getLostPortKey() const         { return lostPortKey; }

    void storeValue (juce::var v) override;
    void afterValueStored() override;
    void setValue (juce::var v, bool silentSet = false, bool force = false, bool forceOverride = false) override;

    bool hasDataToSave() override;
    juce::var getJSONDataInternal() override;
    void loadJSONDataInternal (juce::var data) override;

    void portAdded (SerialDeviceInfo* info) override;
    void portRemoved (SerialDeviceInfo* info) override;

    /** The rate the port is opened with. */
    int baudRate = 9600;

private:
    /** The value names no port now, but a remembered one stands for it. */
    bool isHoldingLostPort();

    juce::WeakReference<SerialDevice> currentDevice;
    juce::String lostPortKey;

    /** Set while the options are rebuilt: the enum's own fallbacks on a
        removed option must not drop the chosen port in passing. */
    bool rebuildingOptions = false;
    /** Set by storeValue, taken by afterValueStored outside the value lock. */
    bool deviceNeedsUpdate = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SerialDeviceParameter)
};
