#pragma once

#include "SerialDeviceInfo.h"

class SerialDevice;

/** Reads one open port and hands each message, cut by its device's read mode,
    to its listeners (in practice the device itself), on this thread. It ends
    by itself when it finds the port closed. */
class SerialReadThread : public juce::Thread
{
public:
    SerialReadThread (const juce::String& name, SerialDevice* device);
    ~SerialReadThread() override;

    class SerialThreadListener
    {
    public:
        virtual ~SerialThreadListener() = default;
        virtual void dataReceived (const juce::var& /*data*/) {}
    };

    /** Locked while changed and while delivering, so a listener removed on
        another thread is not called once removal has returned. */
    void addSerialThreadListener (SerialThreadListener* listener);
    void removeSerialThreadListener (SerialThreadListener* listener);

    /** Signals the loop and waits for it to leave; it leaves within one pass
        once the port is closed, which wakes a waiting read. Never kills it.
        Called on the thread itself, it only signals. */
    void stopReading();

    void run() override;

    /** The longest line delivered in one piece. */
    static constexpr size_t maxLineLength = 65536;

    /** Bytes of a line as text: UTF-8 when they are valid UTF-8, else one
        character per byte, so no input is refused. */
    static juce::String lineToText (const std::string& bytes);

private:
    void deliver (const juce::var& data);

    SerialDevice* const device;
    juce::ListenerList<SerialThreadListener, juce::Array<SerialThreadListener*, juce::CriticalSection>> threadListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SerialReadThread)
};
