#include "MIDIInterface.h"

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
    infos = static_cast<StringParameter*> (addControllable (
        new StringParameter ("Infos", "Note informations about your controler here.", String())));
    infos->multiline = true;

    autoAdd = addBoolParameter ("Auto add", "Create mappings when receive notes, cc or pitchbends", false);
    startSysexSize = addInt (*this, "Start sysex",
                             "Sysex message to send at startup, F0 and F7 are automatically added at the begin and the end, so don't fill them :) .",
                             0, 0, std::numeric_limits<int>::max());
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
        addInt (startSysexCC, "#" + index, "Data for the byte #" + index, 0, 0, 255);
    }
}

void MIDIInterface::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == startSysexSize)
        updateStartSysexBytes();
    else if (p == ppqn)
        pulseLength = 1.0 / jmax (1, ppqn->intValue());
}
