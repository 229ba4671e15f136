#pragma once

#include "SerialDevice.h"

/** The machine's serial ports as one shared list: scanned every second on the
    message thread, with the ports that appeared and vanished logged and
    announced, and one open SerialDevice per port handed to all its users.

    The console uses the one instance of getInstance; a separately made
    manager (tests) works the same but is unknown to the port parameters. */
class SerialManager : public juce::Timer
{
public:
    SerialManager();
    ~SerialManager() override;

    LUMIVAR_DECLARE_SINGLETON (SerialManager)

    class SerialManagerListener
    {
    public:
        virtual ~SerialManagerListener() = default;
        virtual void portAdded (SerialDeviceInfo* info) = 0;
        virtual void portRemoved (SerialDeviceInfo* info) = 0;
    };

    /** One scan: ports that vanished are announced and their devices
        deleted, then new ports are announced, both in list order. */
    void updateDeviceList();
    void timerCallback() override;

    /** The open device of the port, made and opened when asked; null when
        there is none and none may be made, or when the port cannot be made. */
    SerialDevice* getPort (SerialDeviceInfo* info, bool createIfNotThere = true, int baudRate = 9600);

    /** The port listed with that deviceID and name, through getPort; null when
        none is listed. */
    SerialDevice* findPort (const juce::String& deviceID, const juce::String& portName, int baudRate = 9600);

    /** Deletes an open device; one that is not in the list is left alone. */
    void removePort (SerialDevice* device);

    /** A device that stopped taking bytes: its port is forgotten as if it
        was unplugged (announced, the device deleted), so the next scan adds
        it again. */
    void portLost (SerialDevice* device);

    void addSerialManagerListener (SerialManagerListener* listener);
    void removeSerialManagerListener (SerialManagerListener* listener);

    /** The ports present, in the order first seen. */
    juce::OwnedArray<SerialDeviceInfo> portInfos;
    juce::OwnedArray<SerialDevice> openedPorts;

private:
    /** Out of the list, announced, and its device deleted. */
    void forgetPort (SerialDeviceInfo* info);

    juce::ListenerList<SerialManagerListener> managerListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SerialManager)
};
