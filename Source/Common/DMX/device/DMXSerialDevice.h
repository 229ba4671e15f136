#pragma once

#include "DMXDevice.h"
#include "../../Serial/SerialDeviceParameter.h"

/** The base of the DMX devices on a serial port (USB widgets): the "Port"
    choice, opening and re-opening the port, and handing each frame to the
    widget kind.

    The port is swapped under the send lock and released only after, so a
    frame is never written to a port that is going away. A kind that reads
    (serialDataReceived) or writes calls shutdownSerial() first thing in its
    destructor, as the read thread may be inside it until then. */
class DMXSerialDevice : public DMXDevice,
                        public SerialManager::SerialManagerListener,
                        public SerialDevice::SerialDeviceListener
{
public:
    DMXSerialDevice (const juce::String& name, int type, bool canReceive);
    ~DMXSerialDevice() override;

    SerialDeviceParameter* portParam = nullptr;

    /** The port in use; null when none. */
    SerialDevice* getCurrentPort() const;
    /** The name of the last port that opened; empty until one did. */
    juce::String getLastOpenedPortID() const        { return lastOpenedPortID; }

    /** Leaves the old port, joins and opens the new one, configures it and
        sets the connected state. Nothing when port is already current. */
    virtual void setCurrentPort (SerialDevice* port);

    /** After the port opened: line settings and start-up messages. */
    virtual void setPortConfig() {}
    /** One frame of outputValues to the port, under the send lock. */
    virtual void sendDMXValuesSerialInternal() = 0;

    void sendBufferInternal() override;
    void onOwnParameterChanged (juce::Parameter* p) override;

    void portAdded (SerialDeviceInfo* info) override;
    void portRemoved (SerialDeviceInfo* info) override;
    void portRemoved (SerialDevice* port) override;

protected:
    /** Stops the send thread, leaves the manager and the port. Idempotent. */
    void shutdownSerial();

    /** The port under the send lock, for the kinds' frames. */
    SerialDevice* currentPort = nullptr;

    juce::String lastOpenedPortID;

private:
    /** Forgets the current port and leaves its listeners (which may release
        it), then reports disconnected. */
    void dropCurrentPort();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXSerialDevice)
};
