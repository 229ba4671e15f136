#pragma once

#include "lib/serial/Serial.h"
#include "SerialReadThread.h"

class SerialManager;

/** One open serial port, shared by every user of the port: the port itself,
    its read thread and the users as listeners. Made and owned by the
    SerialManager; released when its last listener leaves. */
class SerialDevice : public SerialReadThread::SerialThreadListener
{
public:
    /** How incoming bytes are cut into messages. */
    enum PortMode
    {
        /** Up to and including "\n" (or 65536 bytes, or a pause), as text. */
        LINES = 0,
        /** Whatever is waiting at one moment, as a memory block. */
        RAW = 3
    };

    SerialDevice (std::unique_ptr<serial::Serial> port, SerialDeviceInfo* info, SerialManager* owner);
    ~SerialDevice() override;

    class SerialDeviceListener
    {
    public:
        virtual ~SerialDeviceListener() = default;
        virtual void portOpened (SerialDevice*) {}
        virtual void portClosed (SerialDevice*) {}
        /** The device is being deleted: drop every pointer to it. */
        virtual void portRemoved (SerialDevice*) {}
        /** On the port's read thread. */
        virtual void serialDataReceived (const juce::var& /*data*/) {}
    };

    /** Opens the port when closed, raises DTR and RTS and starts reading.
        Failures are logged and leave isOpen false. */
    void open();
    /** Stops reading and closes the port; nothing when not open. */
    void close();
    bool isOpen() const;

    /** All bytes in one write; the port's exceptions reach the caller. A
        write that runs out of its time marks the port lost. */
    int writeBytes (juce::Array<juce::uint8> data);

    /** The device stopped taking bytes: logged once, and on the message
        thread the manager forgets the port as if it was unplugged, so the
        next scan lists it again and the users that remember it reopen it.
        Any thread. */
    void markLost();
    bool isLost() const noexcept        { return lost; }

    /** Taken up by the read thread at its next pass. */
    void setMode (PortMode newMode)     { mode = (int) newMode; }
    PortMode getMode() const noexcept   { return (PortMode) mode.load(); }

    /** Adding is idempotent. Removing the last listener closes the port and
        makes the manager delete this device. Once removal has returned the
        listener is not called again, even from the read thread. */
    void addSerialDeviceListener (SerialDeviceListener* listener);
    void removeSerialDeviceListener (SerialDeviceListener* listener);
    int getNumSerialDeviceListeners() const     { return deviceListeners.size(); }

    void dataReceived (const juce::var& data) override;

    /** The widgets write through it directly; its own locks keep reads and
        writes of different threads apart. */
    std::unique_ptr<serial::Serial> port;
    /** Owned by the manager, which outlives the device. */
    SerialDeviceInfo* const info;
    /** Set by a successful open, cleared at the start of every open. */
    std::atomic<bool> opened { false };

private:
    SerialManager* const manager;
    std::atomic<int> mode { LINES };
    std::atomic<bool> lost { false };
    bool beingDeleted = false;

    juce::ListenerList<SerialDeviceListener, juce::Array<SerialDeviceListener*, juce::CriticalSection>> deviceListeners;

    SerialReadThread readThread;

    void stopReadThreadAndClosePort();

    JUCE_DECLARE_WEAK_REFERENCEABLE (SerialDevice)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SerialDevice)
};
