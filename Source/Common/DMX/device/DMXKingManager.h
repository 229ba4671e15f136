#pragma once

#include "DMXProMessageBuffer.h"
#include "../../Serial/SerialDevice.h"

class DMXKingDevice;

/** The DMXKing eDMX PRO widgets in use. Several DMXKingDevices (one per DMX
    output of a widget) share one widget's port, so the port is set up,
    polled and parsed here, once per widget.

    Each widget has its own port state, which is the listener of its port, so
    what a widget sends back is always taken as that widget's.

    Lives until the program ends. Its table lock guards the table, each
    state's port and device list; it is never held while a port's listeners
    change, since a port delivers to its listeners under its own lock and
    then takes this, nor while devices are called: they get a copy of the
    list under the delivery lock (taken before the table lock), which a
    leaving device waits for once it is out of the table. */
class DMXKingManager
{
public:
    LUMIVAR_DECLARE_SINGLETON (DMXKingManager)

    DMXKingManager() = default;
    ~DMXKingManager();

    /** One widget: its port, its devices and what it sent that is not yet a message. */
    class PortState : public SerialDevice::SerialDeviceListener
    {
    public:
        PortState (DMXKingManager& manager, const juce::String& deviceID);

        void portOpened (SerialDevice*) override;
        void portClosed (SerialDevice*) override;
        void portRemoved (SerialDevice*) override;
        void serialDataReceived (const juce::var& data) override;

        /** Null after the port was removed. */
        SerialDevice* port = nullptr;
        const juce::String deviceID;
        juce::Array<DMXKingDevice*> devices;
        /** Touched only by the port's read thread. */
        DMXProMessageBuffer receiveBuffer;
        int portCount = 1;
        bool portCountKnown = false;
        /** Set once the widget has been asked for its serial number and port
            count since the port opened (under the table lock): the open
            notice and a registration that finds the port open both ask. */
        bool polled = false;

    private:
        DMXKingManager& manager;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PortState)
    };

    /** Adds the device to the state of its port's widget (made and polled
        when new); nothing for a null port. */
    void registerDevice (DMXKingDevice* device, SerialDevice* port);
    /** Removes the device; a widget left without devices has its port closed
        and released, and its state deleted. */
    void unregisterDevice (DMXKingDevice* device);

    /** The state of the port's widget, made when there is none, and moved to
        this port when it had another. */
    PortState* getPortState (SerialDevice* port);

    /** The widget's number of outputs once it answered, else 0. */
    int getPortCount (const juce::String& deviceID);

    /** One frame for output (1 to 8) of the widget; the count of the last
        write, or 0 when nothing could be written. */
    int sendDMX (const juce::String& deviceID, int output, const juce::uint8* values);

    /** Line settings, serial number and port count requests. */
    void initPort (PortState* state);

    int getNumPortStates();
    /** Null when no state has that deviceID. */
    PortState* getPortStateFor (const juce::String& deviceID);

    /** Acts on one message from the state's widget (start byte to data). */
    void processMessage (PortState& state, const std::vector<juce::uint8>& message);

    static constexpr juce::uint8 serialNumberRequest[5] = { 0x7E, 0x0A, 0x00, 0x00, 0xE7 };
    static constexpr juce::uint8 portCountRequest[5] = { 0x7E, 0x63, 0x00, 0x00, 0xE7 };

private:
    /** With the lock held. */
    PortState* findState (const juce::String& deviceID);
    /** Calls each device of the state, outside the table lock. */
    void forEachDevice (PortState& state, const std::function<void (DMXKingDevice&)>& call);

    juce::OwnedArray<PortState> states;
    juce::CriticalSection deliveryLock;
    juce::CriticalSection tableLock;

    JUCE_DECLARE_NON_COPYABLE (DMXKingManager)
};
