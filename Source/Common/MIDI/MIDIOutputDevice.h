#pragma once

#include "MIDIDevice.h"

/** A system output, open while at least one user holds it. The engine,
    receivers and the message thread all send through it: sends, opening
    and closing are serialised by one lock per output. */
class MIDIOutputDevice : public MIDIDevice
{
public:
    explicit MIDIOutputDevice (const juce::MidiDeviceInfo& info);
    ~MIDIOutputDevice() override;

    /** Use-counted; message thread. */
    void open();
    void close();
    bool isOpen() const;
    int getUseCount() const;

    void sendNoteOn (int channel, int pitch, int velocity);
    void sendControlChange (int channel, int number, int value);
    void sendPitchWheel (int channel, int value);
    /** The body only: F0 and F7 are added. */
    void sendSysEx (const juce::Array<juce::uint8>& bytes);

    /** The last values sent, by channel (clamped to 1..16) and number. */
    juce::uint8 getLastControlValue (int channel, int number) const;
    juce::uint8 getLastNoteVelocity (int channel, int pitch) const;
    int getLastPitchWheel (int channel) const;

    /** (channel - 1) clamped to 0..15. */
    static int channelIndex (int channel) noexcept     { return juce::jlimit (0, 15, channel - 1); }

private:
    void send (const juce::MidiMessage& m);

    mutable juce::CriticalSection sendLock;
    std::unique_ptr<MIDIBackend::Output> port;
    int useCount = 0;

    std::atomic<juce::uint8> lastCC[16][128] {};
    std::atomic<juce::uint8> lastNote[16][128] {};
    std::atomic<int> lastPitchWheel[16] {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIOutputDevice)
};
