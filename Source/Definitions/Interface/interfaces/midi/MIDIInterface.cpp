/*
 * Connects one MIDI input and one MIDI output to the console. Incoming notes, control changes and
 * pitch wheel moves pass a gate, have their arrival time noted and go to the mappings; an
 * unhandled one may create a mapping. In the other direction, feedback() gives reports to the
 * feedback manager, and the resulting messages go out at once or wait in a delayed list that a
 * timer empties. The arrival times, pending values and delayed list are shared between threads
 * under tablesLock. Clock and timecode have their own gates and do not touch the mappings.
 */
#include "MIDIInterface.h"
#include "UI/InputPanel.h"

using namespace juce;

namespace
{
    IntParameter* midiInterfaceAddInt (ControllableContainer& cc, const String& name, const String& description, int value, int min, int max)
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
    startSysexSize = midiInterfaceAddInt (*this, "Start sysex",
                             "Sysex message to send at startup, F0 and F7 are automatically added at the begin and the end, so don't fill them :) .",
                             0, 0, maxStartSysexBytes);
    useClock = addBoolParameter ("Midi clock", "If enabled, this interface can receive midi clock", true);
    ppqn = midiInterfaceAddInt (*this, "PPQN", "The number of pulses per quarter note.", 24, 4, std::numeric_limits<int>::max());
    // Matches the PPQN default of 24; later changes go through onOwnParameterChangedInternal.
    pulseLength = 1.0 / 24.0;
    useTimecode = addBoolParameter ("Midi timecode", "If enabled, this interface can receive midi timecode", true);

    startSysexCC.saveAndLoadRecursiveData = true;
    addChildContainer (&startSysexCC, false);
    addChildContainer (&mappingManager, false);
    addChildContainer (&feedbackManager, false);
    updateStartSysexBytes();
}

MIDIInterface::~MIDIInterface()
{
    // The input is cut off first, so that the device stops calling this object before the members
    // its handlers use are taken down.
    if (inputDevice != nullptr)
        inputDevice->removeMIDIInputListener (this);
    delayTimer.stopTimer();
    // The pointer is emptied before the device is closed: a send that loads it from here on finds
    // null and returns.
    if (auto* out = outputDevice.exchange (nullptr))
        out->close();

    clockListeners.clear();
    // These containers are members, so they leave the tree before their own destructors run.
    removeChildContainer (&feedbackManager);
    removeChildContainer (&mappingManager);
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

    // Bytes are removed from and added at the end only, so the others keep their names and values
    // when the size changes.
    while (startSysexCC.controllables.size() > wanted)
        startSysexCC.removeControllable (startSysexCC.controllables.getLast());

    while (startSysexCC.controllables.size() < wanted)
    {
        // Names count from 0: growing from 3 to 5 bytes adds "#3" and "#4".
        const String index (startSysexCC.controllables.size());
        midiInterfaceAddInt (startSysexCC, "#" + index, "Data for the byte #" + index, 0, 0, 127);
    }
}

// Brings both connections in line with the device parameter. Input and output are compared
// separately, so changing one does not disturb the other.
void MIDIInterface::updateDevices()
{
    if (isClearing)
        return;

    if (deviceParam->inputDevice != inputDevice)
    {
        // Unregistered while the old pointer is still known; otherwise the old device would go on
        // calling this interface.
        if (inputDevice != nullptr)
            inputDevice->removeMIDIInputListener (this);

        inputDevice = deviceParam->inputDevice;
        if (inputDevice != nullptr)
        {
            inputDevice->addMIDIInputListener (this);
            NLOG (niceName, "Now listening to MIDI Device : " << inputDevice->name);
        }
    }

    // Without this return, choosing another input would close and reopen the output and send the
    // start message again.
    if (deviceParam->outputDevice == outputDevice.load())
        return;

    if (auto* old = outputDevice.load())
        old->close();

    // Stored before sendStartSysex is called, as that reads outputDevice itself.
    outputDevice = deviceParam->outputDevice;
    if (auto* out = outputDevice.load())
    {
        out->open();
        NLOG (niceName, "Now writing to MIDI Device : " << out->name);
        sendStartSysex();
    }
}

void MIDIInterface::sendStartSysex()
{
    auto* out = outputDevice.load();
    // A size of 0 means no start message at all, not an empty one.
    if (startSysexSize->intValue() <= 0 || out == nullptr)
        return;

    Array<uint8> bytes;
    for (auto* c : startSysexCC.controllables)
        if (auto* b = dynamic_cast<IntParameter*> (c))
            bytes.add ((uint8) jlimit (0, 127, b->intValue()));

    out->sendSysEx (bytes);
}

// The gate for notes, control changes and pitch wheel. The panel is looked up without being
// created, so an incoming message does not bring one into being; with no panel there is no remote
// lock to obey.
bool MIDIInterface::acceptsChannelMessages()
{
    if (auto* panel = InputPanel::getInstanceWithoutCreating())
        if (panel->remoteLock->boolValue())
            return false;

    return enabled->boolValue();
}

// The remote lock is not consulted here: clock messages keep arriving while it blocks the channel
// messages.
bool MIDIInterface::acceptsClock()
{
    return enabled->boolValue() && useClock->boolValue();
}

void MIDIInterface::logIncoming (const String& text)
{
    if (logIncomingData->boolValue())
        NLOG (getLogName(), text);
}

void MIDIInterface::handleNoteOn (int channel, int pitch, int velocity)
{
    if (! acceptsChannelMessages())
        return;

    logIncoming ("Note On received, channel : " + String (channel) + ", pitch : " + String (pitch) + ", velocity : " + String (velocity));
    // Noted before the mappings run: an action may cause feedback for this same control at once,
    // and holdBackFeedback must already find the fresh time.
    noteInputTime ("Note-" + String (channel) + "-" + String (pitch));
    if (! mappingManager.handleNote (channel, pitch, velocity, getLogName()))
        autoAddMapping (MIDIMapping::NOTE, channel, pitch);
}

void MIDIInterface::handleNoteOff (int channel, int pitch, int velocity)
{
    if (! acceptsChannelMessages())
        return;

    logIncoming ("Note Off received, channel : " + String (channel) + ", pitch : " + String (pitch) + ", velocity : " + String (velocity));
    noteInputTime ("Note-" + String (channel) + "-" + String (pitch));
    // The mappings get 0 as the velocity of a release; the one received is only logged. The key
    // above is the same as for Note On, so a release also starts a new hold-back window.
    if (! mappingManager.handleNote (channel, pitch, 0, getLogName()))
        autoAddMapping (MIDIMapping::NOTE, channel, pitch);
}

void MIDIInterface::handleControlChange (int channel, int number, int value)
{
    if (! acceptsChannelMessages())
        return;

    logIncoming ("Control Change received, channel : " + String (channel) + ", number : " + String (number) + ", value : " + String (value));
    noteInputTime ("CC-" + String (channel) + "-" + String (number));
    if (! mappingManager.handleControlChange (channel, number, value, getLogName()))
        autoAddMapping (MIDIMapping::CONTROL_CHANGE, channel, number);
}

void MIDIInterface::handlePitchWheel (int channel, int value)
{
    if (! acceptsChannelMessages())
        return;

    logIncoming ("Pitch wheel received, channel : " + String (channel) + ", value : " + String (value));
    noteInputTime ("PW-" + String (channel));
    // The pitch wheel has no number; -1 fills the place and autoAddMapping does not use it for
    // this kind.
    if (! mappingManager.handlePitchWheel (channel, value, getLogName()))
        autoAddMapping (MIDIMapping::PITCH_WHEEL, channel, -1);
}

void MIDIInterface::noteInputTime (const String& key)
{
    const auto now = millisecondCounter();
    const ScopedLock sl (tablesLock);
    lastReceiveTimes[key] = now;
}

void MIDIInterface::feedback (const String& key, const var& value, const String& origin)
{
    if (enabled->boolValue())
        feedbackManager.processFeedback (key, value, origin, logOutgoingData->boolValue());
}

// Returns true when it has taken the message over, false when the caller should send it now. If a
// control moved at 1000 ms, feedback at 1060 is held until 1210, while feedback at 1100 finds the
// 100 ms elapsed and passes.
bool MIDIInterface::holdBackFeedback (const String& messageKey, int value, int channel, int number, bool log)
{
    const auto now = millisecondCounter();
    {
        const ScopedLock sl (tablesLock);
        const auto it = lastReceiveTimes.find (messageKey);
        // Unsigned difference: the counter wraps.
        if (it == lastReceiveTimes.end() || now - it->second >= 100)
            return false;

        // The pending value is overwritten, while the list below gains an entry each time. With 20
        // held at 1010 and 30 at 1040, the entry for 20 no longer matches when it falls due at
        // 1160, and 30 goes out from 1190 on.
        pendingFeedbacks[messageKey] = value;
        // The type is read from the key's prefix, so the prefixes must stay as MIDIFeedback builds
        // them.
        const int type = messageKey.startsWith ("Note-") ? MIDIFeedback::NOTE
                       : messageKey.startsWith ("CC-") ? MIDIFeedback::CONTROL_CHANGE : MIDIFeedback::PITCH_WHEEL;
        delayedFeedbacks.push_back ({ now + 150, messageKey, type, channel, number, value, log });
    }
    // The timer belongs to the message thread; reports come from anywhere.
    if (MessageManager::existsAndIsCurrentThread())
    {
        delayTimer.startTimer (10);
    }
    else
    {
        // The interface may be deleted before the message thread gets to this call, so it is
        // reached through a weak reference and checked there.
        WeakReference<ControllableContainer> self (this);
        MessageManager::callAsync ([self]
        {
            if (auto* midi = dynamic_cast<MIDIInterface*> (self.get()))
                midi->delayTimer.startTimer (10);
        });
    }
    return true;
}

// Due entries are gathered under the lock and sent after it is released, so that input threads
// noting their times do not wait for the device.
void MIDIInterface::sendDueFeedbacks()
{
    const auto now = millisecondCounter();
    std::vector<DelayedFeedback> toSend;
    {
        const ScopedLock sl (tablesLock);
        for (auto it = delayedFeedbacks.begin(); it != delayedFeedbacks.end();)
        {
            // Read as signed, the difference survives the counter's wrap: with now at 0xFFFFFFF0
            // and due at 5 it is -21, so the entry still waits.
            if ((int32) (now - it->due) < 0)
            {
                ++it;
                continue;
            }

            // Only the latest value held back for a control goes out.
            const auto pending = pendingFeedbacks.find (it->key);
            // Of two entries holding 30 for one control, the first matches, is sent and removes
            // the pending value; the second then compares with 0 and is dropped.
            if ((pending == pendingFeedbacks.end() ? 0 : pending->second) == it->value)
            {
                pendingFeedbacks.erase (it->key);
                toSend.push_back (*it);
            }
            it = delayedFeedbacks.erase (it);
        }

        // Decided under the lock: an entry added later is followed by its own timer start, so it
        // is not left waiting.
        if (delayedFeedbacks.empty())
            delayTimer.stopTimer();
    }

    for (auto& d : toSend)
        sendFeedbackMessage (d.midiType, d.channel, d.number, d.value, d.log);
}

void MIDIInterface::sendFeedbackMessage (int midiType, int channel, int number, int value, bool log)
{
    // Loaded again here, as the output may have changed or gone while a message was held back.
    auto* out = outputDevice.load();
    if (out == nullptr)
        return;

    if (midiType == MIDIFeedback::NOTE)
    {
        if (log)
            NLOG ("MIDIFeedback", "send Note On chan " << channel << ", pitch " << number << ", vel " << value);
        out->sendNoteOn (channel, number, value);
    }
    else if (midiType == MIDIFeedback::CONTROL_CHANGE)
    {
        if (log)
            NLOG ("MIDIFeedback", "send CC chan " << channel << ", number " << number << ", val " << value);
        out->sendControlChange (channel, number, value);
    }
    else if (midiType == MIDIFeedback::PITCH_WHEEL)
    {
        if (log)
            NLOG ("MIDIFeedback", "send Pitch Wheel chan " << channel << ", val " << value);
        out->sendPitchWheel (channel, value);
    }
}

void MIDIInterface::autoAddMapping (MIDIMapping::MessageKind kind, int channel, int number)
{
    if (! autoAdd->boolValue())
        return;

    String name;
    if (kind == MIDIMapping::NOTE)                  name = "Note " + String (number) + " Channel " + String (channel);
    else if (kind == MIDIMapping::CONTROL_CHANGE)   name = "Control change " + String (number) + " Channel " + String (channel);
    else                                            name = "Pitch wheel " + String (channel);

    {
        const ScopedLock sl (pendingAutoAddLock);
        // A moving fader can send many messages before the message thread runs; the name stays in
        // the set until then, so they create one mapping rather than one each.
        if (! pendingAutoAdds.insert (name).second)
            return;
    }

    WeakReference<ControllableContainer> self (this);
    MessageManager::callAsync ([self, kind, channel, number, name]
    {
        auto* midi = dynamic_cast<MIDIInterface*> (self.get());
        if (midi == nullptr)
            return;

        {
            const ScopedLock sl (midi->pendingAutoAddLock);
            midi->pendingAutoAdds.erase (name);
        }

        if (auto* m = midi->mappingManager.addItem (nullptr, var(), true))
        {
            m->type->setValueWithData ((int) kind);
            m->channel->setValue (channel);
            if (kind != MIDIMapping::PITCH_WHEEL)
                m->pitchOrNumber->setValue (number);
            // The table's name as it stands: two mappings may share it (their addresses stay
            // apart). Made unique, "Channel 2" would become a misleading "Channel 3".
            auto& list = midi->mappingManager;
            const bool allowed = list.allowDuplicateNiceNames;
            list.allowDuplicateNiceNames = true;
            m->setNiceName (name);
            list.allowDuplicateNiceNames = allowed;
        }
    });
}

void MIDIInterface::handleFullFrame (const MidiMessage& m)
{
    // The highest byte read below is d[8]; a complete full frame message has ten bytes with its
    // start and end markers.
    if (! enabled->boolValue() || ! useTimecode->boolValue() || m.getRawDataSize() < 10)
        return;

    // Counted at 30 frames a second whatever rate the message gives.
    const auto* d = m.getRawData();
    // The mask drops the rate bits that share the hours byte: 0x61 is hour 1. The time 01:00:00:10
    // thus becomes 108000 + 10 = 108010 frames.
    const int hours = d[5] & 0x1F, minutes = d[6], seconds = d[7], frame = d[8];
    setCurrentTimecode (((hours * 60 + minutes) * 60 + seconds) * 30 + frame);
}

// A time arrives in eight pieces. Each message carries the piece number in bits 4 to 6 and four
// bits of the time in the low nibble.
void MIDIInterface::handleQuarterFrame (const MidiMessage& m)
{
    if (! enabled->boolValue() || ! useTimecode->boolValue() || m.getRawDataSize() < 2)
        return;

    const int data = m.getRawData()[1];
    const int piece = (data >> 4) & 0x07;
    timecodePieces[piece] = (uint8) (data & 0x0F);
    timecodePiecesArrived |= (uint8) (1 << piece);
    // One bit per piece: a time is put together once all eight have come, in whatever order. A
    // repeated piece merely replaces its earlier value.
    if (timecodePiecesArrived != 0xFF)
        return;

    timecodePiecesArrived = 0;
    const auto* p = timecodePieces;
    // Even pieces hold the low four bits and odd ones the high bits: 45 seconds come as 13 in
    // piece 2 and 2 in piece 3, 2 * 16 + 13.
    const int frame = p[1] * 16 + p[0], seconds = p[3] * 16 + p[2], minutes = p[5] * 16 + p[4];
    const int hours = (p[7] & 0x01) * 16 + p[6];   // the rate bits are ignored: 30 fps always
    const int frames = ((hours * 60 + minutes) * 60 + seconds) * 30 + frame;
    // A time already current is not set again here, unlike after a full frame.
    if (frames != currentTimecode.load())
        setCurrentTimecode (frames);
}

void MIDIInterface::handleClock()       { if (acceptsClock()) clockListeners.call ([] (ClockListener& l) { l.midiClockTick(); }); }
void MIDIInterface::handleStart()       { if (acceptsClock()) clockListeners.call ([] (ClockListener& l) { l.midiClockStart(); }); }
void MIDIInterface::handleStop()        { if (acceptsClock()) clockListeners.call ([] (ClockListener& l) { l.midiClockStop(); }); }
void MIDIInterface::handleContinue()    { if (acceptsClock()) clockListeners.call ([] (ClockListener& l) { l.midiClockContinue(); }); }

void MIDIInterface::onOwnParameterChangedInternal (Parameter* p)
{
    // pulseLength is the fraction of a quarter note per pulse, 1/24 for 24 PPQN; jmax keeps the
    // divisor at 1 or more.
    if (p == deviceParam)
        updateDevices();
    else if (p == startSysexSize)
        updateStartSysexBytes();
    else if (p == ppqn)
        pulseLength = 1.0 / jmax (1, ppqn->intValue());
}
