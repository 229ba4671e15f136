#include "MIDIInterface.h"
#include "UI/InputPanel.h"

using namespace juce;

namespace
{
    IntParameter* addInt (ControllableContainer& cc, const String& name, const String& description, int value, int min, int max)
    {
        return static_cast<IntParameter*> (cc.addControllable (new IntParameter (name, description, value, min, max)));
    }
}

MIDIInterface::MIDIInterface()
    : Interface ("MIDI")
{
    deviceParam = static_cast<MIDIDeviceParameter*> (addControllable (new MIDIDeviceParameter ("Device")));
    infos = static_cast<StringParameter*> (addControllable (
        new StringParameter ("Infos", "Note informations about your controler here.", String())));
    infos->multiline = true;

    autoAdd = addBoolParameter ("Auto add", "Create mappings when receive notes, cc or pitchbends", false);
    startSysexSize = addInt (*this, "Start sysex",
                             "Sysex message to send at startup, F0 and F7 are automatically added at the begin and the end, so don't fill them :) .",
                             0, 0, maxStartSysexBytes);
    useClock = addBoolParameter ("Midi clock", "If enabled, this interface can receive midi clock", true);
    ppqn = addInt (*this, "PPQN", "The number of pulses per quarter note.", 24, 4, std::numeric_limits<int>::max());
    pulseLength = 1.0 / 24.0;
    useTimecode = addBoolParameter ("Midi timecode", "If enabled, this interface can receive midi timecode", true);

    startSysexCC.saveAndLoadRecursiveData = true;
    addChildContainer (&startSysexCC, false);
    updateStartSysexBytes();
}

MIDIInterface::~MIDIInterface()
{
    if (inputDevice != nullptr)
        inputDevice->removeMIDIInputListener (this);
    if (outputDevice != nullptr)
        outputDevice->close();

    clockListeners.clear();
    removeChildContainer (&startSysexCC);
}

void MIDIInterface::updateStartSysexBytes()
{
    int wanted = startSysexSize->intValue();

    if (wanted > maxStartSysexBytes)
    {
        NLOGERROR (niceName, "A start message of " << wanted << " bytes is too long, only the first "
                                 << maxStartSysexBytes << " can be set");
        wanted = maxStartSysexBytes;
    }

    while (startSysexCC.controllables.size() > wanted)
        startSysexCC.removeControllable (startSysexCC.controllables.getLast());

    while (startSysexCC.controllables.size() < wanted)
    {
        const String index (startSysexCC.controllables.size());
        addInt (startSysexCC, "#" + index, "Data for the byte #" + index, 0, 0, 127);
    }
}

void MIDIInterface::updateDevices()
{
    if (isClearing)
        return;

    if (deviceParam->inputDevice != inputDevice)
    {
        if (inputDevice != nullptr)
            inputDevice->removeMIDIInputListener (this);

        inputDevice = deviceParam->inputDevice;
        if (inputDevice != nullptr)
        {
            inputDevice->addMIDIInputListener (this);
            NLOG (niceName, "Now listening to MIDI Device : " << inputDevice->name);
        }
    }

    if (deviceParam->outputDevice == outputDevice)
        return;

    if (outputDevice != nullptr)
        outputDevice->close();

    outputDevice = deviceParam->outputDevice;
    if (outputDevice != nullptr)
    {
        outputDevice->open();
        NLOG (niceName, "Now writing to MIDI Device : " << outputDevice->name);
        sendStartSysex();
    }
}

void MIDIInterface::sendStartSysex()
{
    if (startSysexSize->intValue() <= 0 || outputDevice == nullptr)
        return;

    Array<uint8> bytes;
    for (auto* c : startSysexCC.controllables)
        if (auto* b = dynamic_cast<IntParameter*> (c))
            bytes.add ((uint8) jlimit (0, 127, b->intValue()));

    outputDevice->sendSysEx (bytes);
}

bool MIDIInterface::acceptsChannelMessages()
{
    if (auto* panel = InputPanel::getInstanceWithoutCreating())
        if (panel->remoteLock->boolValue())
            return false;

    return enabled->boolValue();
}

bool MIDIInterface::acceptsClock()
{
    return enabled->boolValue() && useClock->boolValue();
}

void MIDIInterface::logIncoming (const String& text)
{
    if (logIncomingData->boolValue())
        NLOG (niceName, text);
}

void MIDIInterface::handleNoteOn (int channel, int pitch, int velocity)
{
    if (acceptsChannelMessages())
        logIncoming ("Note On received, channel : " + String (channel) + ", pitch : " + String (pitch) + ", velocity : " + String (velocity));
}

void MIDIInterface::handleNoteOff (int channel, int pitch, int velocity)
{
    if (acceptsChannelMessages())
        logIncoming ("Note Off received, channel : " + String (channel) + ", pitch : " + String (pitch) + ", velocity : " + String (velocity));
}

void MIDIInterface::handleControlChange (int channel, int number, int value)
{
    if (acceptsChannelMessages())
        logIncoming ("Control Change received, channel : " + String (channel) + ", number : " + String (number) + ", value : " + String (value));
}

void MIDIInterface::handlePitchWheel (int channel, int value)
{
    if (acceptsChannelMessages())
        logIncoming ("Pitch wheel received, channel : " + String (channel) + ", value : " + String (value));
}

void MIDIInterface::handleFullFrame (const MidiMessage& m)
{
    if (! enabled->boolValue() || ! useTimecode->boolValue() || m.getRawDataSize() < 10)
        return;

    // Counted at 30 frames a second whatever rate the message gives.
    const auto* d = m.getRawData();
    const int hours = d[5] & 0x1F, minutes = d[6], seconds = d[7], frame = d[8];
    setCurrentTimecode (((hours * 60 + minutes) * 60 + seconds) * 30 + frame);
}

void MIDIInterface::handleClock()       { if (acceptsClock()) clockListeners.call ([] (ClockListener& l) { l.midiClockTick(); }); }
void MIDIInterface::handleStart()       { if (acceptsClock()) clockListeners.call ([] (ClockListener& l) { l.midiClockStart(); }); }
void MIDIInterface::handleStop()        { if (acceptsClock()) clockListeners.call ([] (ClockListener& l) { l.midiClockStop(); }); }
void MIDIInterface::handleContinue()    { if (acceptsClock()) clockListeners.call ([] (ClockListener& l) { l.midiClockContinue(); }); }

void MIDIInterface::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == deviceParam)
        updateDevices();
    else if (p == startSysexSize)
        updateStartSysexBytes();
    else if (p == ppqn)
        pulseLength = 1.0 / jmax (1, ppqn->intValue());
}
