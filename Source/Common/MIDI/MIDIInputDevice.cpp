/*
 * Turns a system MIDI input into typed calls on a list of listeners. Adding the first listener
 * opens the port and removing the last one closes it. Messages arrive on the port's own thread, so
 * listenerLock guards both the list and the port pointer. Opening, starting, stopping and
 * destroying the port happen with that lock released.
 */
#include "MIDIInputDevice.h"

#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

namespace
{
    const String midiInputLogSource ("MIDIDevice");   // the file both device kinds come from
}

MIDIInputDevice::MIDIInputDevice (const MidiDeviceInfo& info)
    : MIDIDevice (info, input)
{
}

MIDIInputDevice::~MIDIInputDevice()
{
    // The port's callback captures this, so the port must be gone before the members are.
    close();
}

bool MIDIInputDevice::isOpen() const
{
    const ScopedLock sl (listenerLock);
    return port != nullptr;
}

void MIDIInputDevice::open()
{
    // A repeated open() replaces the earlier port instead of holding two.
    close();
    auto opened = MIDIBackend::get().openInput (id, [this] (const MidiMessage& m) { handleIncomingMidiMessage (m); });

    if (opened != nullptr)
    {
        opened->start();
        {
            const ScopedLock sl (listenerLock);
            port = std::move (opened);
        }
        NLOG (midiInputLogSource, "MIDI In " << name << " opened");
    }
    else
    {
        NLOG (midiInputLogSource, "MIDI In " << name << " open error !");
    }
}

void MIDIInputDevice::close()
{
    std::unique_ptr<MIDIBackend::Input> old;
    {
        const ScopedLock sl (listenerLock);
        // Moved out under the lock, so if two threads close at once only one of them gets the port
        // to stop.
        old = std::move (port);
    }

    // Outside the listener lock: a message being delivered may need it.
    if (old != nullptr)
    {
        old->stop();
        old = nullptr;
        NLOG (midiInputLogSource, "MIDI In " << name << " closed");
    }
}

void MIDIInputDevice::addMIDIInputListener (MIDIInputListener* l)
{
    if (l == nullptr)
        return;

    bool first = false;
    {
        const ScopedLock sl (listenerLock);
        listeners.addIfNotAlreadyThere (l);
        first = listeners.size() == 1;
    }

    if (first)
        open();
}

void MIDIInputDevice::removeMIDIInputListener (MIDIInputListener* l)
{
    bool empty = false;
    {
        const ScopedLock sl (listenerLock);
        // An unknown listener ends here, so it cannot close the port.
        if (! listeners.contains (l))
            return;
        listeners.removeFirstMatchingValue (l);
        empty = listeners.isEmpty();
    }

    if (empty)
        close();
}

void MIDIInputDevice::handleIncomingMidiMessage (const MidiMessage& m)
{
    const auto* d = m.getRawData();
    const int size = m.getRawDataSize();
    if (size <= 0)
        return;

    const int status = d[0];
    const int kind = status & 0xF0;
    // Channels count from 1: status 0x93 is kind 0x90 on channel 4. Statuses from 0xF0 up carry no
    // channel and get 0.
    const int channel = status < 0xF0 ? (status & 0x0F) + 1 : 0;
    // Data bytes a short message lacks are read as 0, not from beyond its end.
    const int b1 = size > 1 ? d[1] : 0;
    const int b2 = size > 2 ? d[2] : 0;

    // Held during the calls, so once removeMIDIInputListener has returned on another thread, that
    // listener is not called any more.
    const ScopedLock sl (listenerLock);
    for (auto* l : listeners)
    {
        l->handleMessage (m);

        // The order matters. A note-on with velocity 0 falls through to note-off, and a full frame
        // is tested before plain SysEx because it starts with 0xF0 too. Pitch wheel puts the high
        // seven bits second: bytes 0 and 64 give 64 * 128 + 0 = 8192, the centre.
        if (kind == 0x90 && b2 != 0)                    l->handleNoteOn (channel, b1, b2);
        else if (kind == 0x80 || kind == 0x90)          l->handleNoteOff (channel, b1, 0);
        else if (kind == 0xB0)                          l->handleControlChange (channel, b1, b2);
        else if (kind == 0xC0)                          l->handleProgramChange (channel, b1);
        else if (size >= 10 && status == 0xF0 && d[1] == 0x7F && d[3] == 0x01 && d[4] == 0x01)
                                                        l->handleFullFrame (m);
        else if (status == 0xF1)                        l->handleQuarterFrame (m);
        else if (status == 0xF0)                        l->handleSysEx (m);
        else if (kind == 0xE0)                          l->handlePitchWheel (channel, b2 * 128 + b1);
        else if (kind == 0xD0)                          l->handleChannelPressure (channel, b1);
        else if (kind == 0xA0)                          l->handleAftertouch (channel, b1, b2);
        else if (status == 0xF8)                        l->handleClock();
        else if (status == 0xFA)                        l->handleStart();
        else if (status == 0xFC)                        l->handleStop();
        else if (status == 0xFB)                        l->handleContinue();
    }
}
