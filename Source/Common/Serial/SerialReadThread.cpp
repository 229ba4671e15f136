/*
 * Polls one open port and hands what arrives to the listeners: a string per line in LINES mode,
 * otherwise a block of raw bytes. Delivery happens on this thread, inside the read loop, so a slow
 * listener delays the next read. The loop uses the device through a plain pointer, so the device
 * has to outlive the thread's run.
 */
#include "SerialReadThread.h"
#include "SerialDevice.h"

using namespace juce;

SerialReadThread::SerialReadThread (const String& name, SerialDevice* d)
    : Thread (name), device (d)
{
}

SerialReadThread::~SerialReadThread()
{
    stopReading();
}

void SerialReadThread::addSerialThreadListener (SerialThreadListener* listener)
{
    if (listener != nullptr)
        threadListeners.add (listener);
}

void SerialReadThread::removeSerialThreadListener (SerialThreadListener* listener)
{
    threadListeners.remove (listener);
}

void SerialReadThread::stopReading()
{
    signalThreadShouldExit();
    notify();

    // A thread that waited for its own end would never return, so here the signal alone has to do.
    if (Thread::getCurrentThread() == this)
        return;

    waitForThreadToExit (-1);
}

String SerialReadThread::lineToText (const std::string& bytes)
{
    if (bytes.empty())
        return {};

    if (CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size()))
        return String::fromUTF8 (bytes.data(), (int) bytes.size());

    String text;
    text.preallocateBytes (bytes.size() * 2);
    // The cast to uint8 comes first so that a byte above 127 is not sign-extended: 0xE9 becomes
    // character 233.
    for (auto c : bytes)
        text += (juce_wchar) (uint8) c;
    return text;
}

void SerialReadThread::deliver (const var& data)
{
    threadListeners.call ([&data] (SerialThreadListener& l) { l.dataReceived (data); });
}

void SerialReadThread::run()
{
    while (! threadShouldExit())
    {
        // Sets the pace of the polling, at most 2 ms between passes; the notify in stopReading
        // cuts it short.
        wait (2);

        if (threadShouldExit())
            return;

        if (device == nullptr || device->port == nullptr || ! device->port->isOpen() || ! device->opened)
            return;

        try
        {
            const auto waiting = device->port->available();
            if (waiting == 0)
                continue;

            if (device->getMode() == SerialDevice::LINES)
            {
                // The mode is looked at again before every line, so a change takes effect without
                // emptying the port first.
                while (! threadShouldExit() && device->getMode() == SerialDevice::LINES && device->port->available() > 0)
                {
                    // The line keeps its "\n". One whose next byte does not come in time is
                    // delivered as the piece read so far.
                    const auto line = device->port->readLine (maxLineLength, "\n");
                    if (! line.empty())
                        deliver (lineToText (line));
                }
            }
            else
            {
                std::vector<uint8_t> bytes;
                // Asks for no more than the bytes already waiting, so the read need not wait for
                // others.
                device->port->read (bytes, waiting);
                if (! bytes.empty())
                    deliver (MemoryBlock (bytes.data(), bytes.size()));
            }
        }
        catch (const std::exception&)
        {
            // A failed read is tried again on the next pass; a port that went
            // away is found closed there.
        }
    }
}
