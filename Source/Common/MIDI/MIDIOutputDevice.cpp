#include "MIDIOutputDevice.h"

#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

namespace
{
    const String midiOutputLogSource ("MIDIDevice");   // the file both device kinds come from
}

MIDIOutputDevice::MIDIOutputDevice (const MidiDeviceInfo& info)
    : MIDIDevice (info, output)
{
}

MIDIOutputDevice::~MIDIOutputDevice()
{
    const ScopedLock sl (sendLock);
    port = nullptr;
}

void MIDIOutputDevice::open()
{
    const ScopedLock sl (sendLock);
    if (useCount++ > 0)
        return;

    // A failed attempt still counts as a use: no retry until it is closed.
    port = nullptr;
    port = MIDIBackend::get().openOutput (id);
    if (port != nullptr)
        NLOG (midiOutputLogSource, "MIDI Out " << name << " opened");
    else
        NLOGERROR (midiOutputLogSource, "MIDI Out " << name << " open error");
}

void MIDIOutputDevice::close()
{
    const ScopedLock sl (sendLock);
    if (useCount == 0 || --useCount > 0)
        return;

    port = nullptr;
    NLOG (midiOutputLogSource, "MIDI Out " << name << " closed");
}

bool MIDIOutputDevice::isOpen() const
{
    const ScopedLock sl (sendLock);
    return port != nullptr;
}

int MIDIOutputDevice::getUseCount() const
{
    const ScopedLock sl (sendLock);
    return useCount;
}

void MIDIOutputDevice::send (const MidiMessage& m)
{
    const ScopedLock sl (sendLock);
    if (port != nullptr)
        port->sendMessageNow (m);
}

void MIDIOutputDevice::sendNoteOn (int channel, int pitch, int velocity)
{
    if (! isOpen())
        return;

    lastNote[channelIndex (channel)][pitch & 0x7F] = (uint8) velocity;
    const uint8 bytes[] = { (uint8) (0x90 | channelIndex (channel)), (uint8) (pitch & 0x7F), (uint8) jmin (127, velocity & 0xFF) };
    send (MidiMessage (bytes, 3));
}

void MIDIOutputDevice::sendControlChange (int channel, int number, int value)
{
    if (! isOpen())
        return;

    lastCC[channelIndex (channel)][number & 0x7F] = (uint8) value;
    const uint8 bytes[] = { (uint8) (0xB0 | channelIndex (channel)), (uint8) (number & 0x7F), (uint8) (value & 0x7F) };
    send (MidiMessage (bytes, 3));
}

void MIDIOutputDevice::sendPitchWheel (int channel, int value)
{
    if (! isOpen())
        return;

    lastPitchWheel[channelIndex (channel)] = value & 0x3FFF;
    const uint8 bytes[] = { (uint8) (0xE0 | channelIndex (channel)), (uint8) (value & 0x7F), (uint8) ((value >> 7) & 0x7F) };
    send (MidiMessage (bytes, 3));
}

void MIDIOutputDevice::sendSysEx (const Array<uint8>& body)
{
    // Data bytes are 7 bits: a byte with its top bit set would end the message.
    HeapBlock<uint8> framed ((size_t) body.size() + 2);
    framed[0] = 0xF0;
    for (int i = 0; i < body.size(); ++i)
        framed[i + 1] = (uint8) (body[i] & 0x7F);
    framed[body.size() + 1] = 0xF7;
    send (MidiMessage (framed.get(), body.size() + 2));
}

uint8 MIDIOutputDevice::getLastControlValue (int channel, int number) const
{
    return lastCC[channelIndex (channel)][number & 0x7F];
}

uint8 MIDIOutputDevice::getLastNoteVelocity (int channel, int pitch) const
{
    return lastNote[channelIndex (channel)][pitch & 0x7F];
}

int MIDIOutputDevice::getLastPitchWheel (int channel) const
{
    return lastPitchWheel[channelIndex (channel)];
}
