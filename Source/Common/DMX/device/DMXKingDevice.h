#pragma once

#include "DMXSerialDevice.h"
#include "DMXKingManager.h"

/** One DMX output of a DMXKing eDMX PRO widget, chosen with "Output Port".
    The widget's port is shared with the other outputs' devices through the
    DMXKingManager, which sets the port up and reads it. */
class DMXKingDevice : public DMXSerialDevice
{
public:
    DMXKingDevice();
    ~DMXKingDevice() override;

    /** "Port A" for output 1, "Port B" for 2 ...; the data is the output number. */
    juce::EnumParameter* outputPortParam = nullptr;

    /** Registers with the manager for the new port's widget, after leaving
        the old one. */
    void setCurrentPort (SerialDevice* port) override;

    /** The setup is the manager's. */
    void setPortConfig() override {}
    void sendDMXValuesSerialInternal() override;

    /** The selected output number; 0 when none is selected. */
    int getOutputPort();
    /** One option per output, keeping the selected one when it still exists. */
    void updateOutputPorts (int numOutputs);

    /** The widget's deviceID while registered; empty otherwise. */
    juce::String getDeviceID() const;

    static juce::String getOutputPortName (int output);

private:
    /** Written under the send lock, which the send path holds. */
    juce::String deviceID;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXKingDevice)
};
