/*
 * Turns a delivered value into a MIDI or an OSC message and sends it to the chosen interfaces. The
 * constructor creates the parameters of one kind only, and setValueInternal() passes the value to
 * the matching sender. The number sent is either a stored one or, with the link on, the incoming
 * value remapped through an output range. refreshParameterVisibility() shows the fields that this
 * choice uses, so it has to change together with sendMIDI() and buildOSCMessage().
 */
#include "InterfaceAction.h"
#include "ActionFactory.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include "Common/MIDI/MIDIOutputDevice.h"

using namespace juce;

namespace
{
    /** (low, high) of a range parameter, read under its value lock. */
    std::pair<float, float> rangeOf (Point2DParameter* p)
    {
        // Both ends come from one read, so a change on another thread cannot pair an old low with
        // a new high.
        const var v = p->getValue();
        return { (float) v[0], (float) v[1] };
    }

    float scaled (Point2DParameter* range, float x)
    {
        // Linear and without limits: on the range (20, 100), 0.5 gives 60 and 2 gives 180. A range
        // entered backwards inverts the value: 0.25 on (127, 0) gives 95.25.
        const auto [low, high] = rangeOf (range);
        return low + (high - low) * x;
    }
}

InterfaceAction::InterfaceAction (var params)
    : Action (params),
      actionType ((int) params.getProperty ("actionType", 0))
{
    // Any other number creates no parameters; setValueInternal() and refreshParameterVisibility()
    // then do nothing.
    if (actionType == SEND_MIDI)
    {
        midiInterface = addInterfaceTarget ("MIDI Interface");
        // The root container is the manager of every interface kind, so the choice is handed to a
        // menu made for MIDI interfaces. The container passed in is not used.
        midiInterface->customContainerChooser = [] (ControllableContainer*, std::function<void (ControllableContainer*)> done)
        {
            showMIDIInterfaceMenu (std::move (done));
        };

        midiType = addParameter<EnumParameter> ("Midi Type", "Sets the type to send");
        midiType->addOption ("Note", NOTE)->addOption ("Control Change", CONTROL_CHANGE)->addOption ("Pitch wheel", PITCH_WHEEL);
        midiChannel = addParameter<IntParameter> ("Midi Channel", "The channel to use for this feedback.", 1, 1, 16);
        midiPitchOrNumber = addParameter<IntParameter> ("Midi Pitch Or Number", "The pitch (for notes) or number (for controlChange) to use for this feedback.", 0, 0, 127);
        linkValueWithInput = addBoolParameter ("Link value with input", "", false);
        midiValue7b = addParameter<IntParameter> ("Midi Value 7b", "", 0, 0, 127);
        // 14 bits reach 2^14 - 1 = 16383, where the 7 bits of the field above end at 127.
        midiValue14b = addParameter<IntParameter> ("Midi Value 14b", "", 0, 0, 16383);

        // Their defaults stay (0, 0), which a reset returns to; a new action starts on the full range.
        midiOutputRange = addParameter<Point2DParameter> ("Midi Output Range", "The range to remap the value to.");
        midiOutputRange->setRange (Array<var> { 0, 0 }, Array<var> { 127, 127 });
        midiOutputRange->setPoint (0, 127);
        midiOutputRange14b = addParameter<Point2DParameter> ("Midi Output Range 14b", "The range to remap the value to.");
        midiOutputRange14b->setRange (Array<var> { 0, 0 }, Array<var> { 16383, 16383 });
        midiOutputRange14b->setPoint (0, 16383);
    }
    else if (actionType == SEND_OSC)
    {
        oscInterface = addInterfaceTarget ("OSC Interface");
        oscInterface->customContainerChooser = [] (ControllableContainer*, std::function<void (ControllableContainer*)> done)
        {
            showOSCInterfaceMenu (std::move (done));
        };

        address = addParameter<StringParameter> ("Address", "OSC address you wanna send", "/example");
        valueType = addParameter<EnumParameter> ("Value type", "Sets the type to send");
        valueType->addOption ("Trigger", TRIGGER)->addOption ("Boolean", BOOLEAN)->addOption ("Integer", INTEGER)
                  ->addOption ("Float", FLOAT)->addOption ("String", STRING);
        linkValueWithInput = addBoolParameter ("Link value with input", "", false);
        boolOutputValue = addBoolParameter ("Bool Output Value", "Value you wanna send", false);
        intOutputValue = addParameter<IntParameter> ("Int Output Value", "Value you wanna send", 0,
                                                     std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        floatOutputValue = addParameter<FloatParameter> ("Float Output Value", "Value you wanna send", 0.0, -2147483648.0, 2147483647.0);
        stringOutputValue = addParameter<StringParameter> ("String Output Value", "Value you wanna send", "");
        oscOutputRange = addParameter<Point2DParameter> ("OSC Output Range", "The range to remap the value to.");
    }

    refreshParameterVisibility();
}

InterfaceAction::~InterfaceAction() = default;

void InterfaceAction::addDefinitions (Factory<Action>& factory)
{
    ActionFactory::addEntries (factory, "Interface", [] (juce::var params) -> Action* { return new InterfaceAction (params); }, { { "Send MIDI", SEND_MIDI }, { "Send OSC", SEND_OSC } });
}

TargetParameter* InterfaceAction::addInterfaceTarget (const String& name)
{
    auto* t = addParameter<TargetParameter> (name, "Output interface, leave empty means all interfaces.", "");
    t->targetType = TargetParameter::CONTAINER;
    // getInstance() makes sure there is a root to choose from, while the senders only look for a
    // manager that already exists.
    t->setRootContainer (InterfaceManager::getInstance());
    t->searchLevel = 0;
    return t;
}

void InterfaceAction::showMIDIInterfaceMenu (std::function<void (ControllableContainer*)> done)  { InterfaceManager::showInterfaceChooser<MIDIInterface> (std::move (done)); }
void InterfaceAction::showOSCInterfaceMenu (std::function<void (ControllableContainer*)> done)   { InterfaceManager::showInterfaceChooser<OSCInterface> (std::move (done)); }

void InterfaceAction::setValueInternal (const var& value, const String&, int, bool)
{
    if (actionType == SEND_MIDI)
        sendMIDI (value);
    else if (actionType == SEND_OSC)
        sendOSC (value);
}

void InterfaceAction::sendMIDI (const var& value)
{
    auto* manager = InterfaceManager::getInstanceWithoutCreating();
    if (manager == nullptr)
        return;

    // The settings are read once, before the walk over the interfaces, so that each of them gets
    // the same message even if a field changes meanwhile.
    const int type = (int) midiType->getValueData();
    const int channel = midiChannel->intValue();
    const int number = midiPitchOrNumber->intValue();
    const bool pitchWheel = type == PITCH_WHEEL;

    // The pitch wheel takes its number from the 14-bit field, the other types from the 7-bit one.
    // With the link off, the incoming value plays no part.
    int v = pitchWheel ? midiValue14b->intValue() : midiValue7b->intValue();
    // The cast drops the fraction: 0.5 on the range (0, 127) is 63.5 and goes out as 63.
    if (linkValueWithInput->boolValue())
        v = (int) scaled (pitchWheel ? midiOutputRange14b : midiOutputRange, (float) (double) value);

    // Under the list's lock: an interface removed meanwhile is not reached.
    manager->forEachChosenInterface<MIDIInterface> (midiInterface->getLinkedContainer(), [&] (MIDIInterface& i)
    {
        auto* device = i.getOutputDevice();
        // Leaves only this call of the lambda: an interface without an output device is passed
        // over and the walk goes on.
        if (device == nullptr)
            return;

        switch (type)
        {
            // No separate note off is sent. In the MIDI standard a note on with velocity 0 counts
            // as one, so with the link on and the range (0, 127) an incoming 0 ends the note.
            case NOTE:           device->sendNoteOn (channel, number, v); break;
            case CONTROL_CHANGE: device->sendControlChange (channel, number, v); break;
            case PITCH_WHEEL:    device->sendPitchWheel (channel, v); break;
            default: break;
        }
    });
}

OSCMessageData InterfaceAction::buildOSCMessage (const var& value)
{
    const String target = address->stringValue();
    const bool linked = linkValueWithInput->boolValue();
    const float x = (float) (double) value;
    // An empty message means "send nothing", which sendOSC() recognises by its empty address. With
    // the link off, only a value of exactly 1 sends the stored argument; with it on, each value
    // goes out.
    if (! OSCCodec::isValidAddress (target) || (! linked && x != 1.0f))
        return {};

    OSCMessageData m (target);
    var argument;
    switch ((int) valueType->getValueData())
    {
        // A linked boolean is true for exactly 1 and false for anything else, 0.5 included.
        case BOOLEAN: argument = linked ? x == 1.0f : boolOutputValue->boolValue(); break;
        // Rounds to the nearest whole number, halves away from zero: 0.5 on the range (0, 5) is
        // 2.5 and becomes 3, where FLOAT sends 2.5.
        case INTEGER: argument = linked ? (int) std::lround (scaled (oscOutputRange, x)) : intOutputValue->intValue(); break;
        case FLOAT:   argument = linked ? (double) scaled (oscOutputRange, x) : (double) floatOutputValue->floatValue(); break;
        // Text cannot be remapped, so the stored string is sent whether the link is on or off.
        case STRING:  argument = stringOutputValue->stringValue(); break;
        default:      return m; // a trigger carries no argument
    }

    m.add (OSCHelpers::oscArgumentFromVar (argument, 2));
    return m;
}

void InterfaceAction::sendOSC (const var& value)
{
    auto* manager = InterfaceManager::getInstanceWithoutCreating();
    // Built once before the walk, so the chosen interfaces all receive the same message.
    const auto message = buildOSCMessage (value);
    if (manager == nullptr || message.address.isEmpty())
        return;

    // sendOSC only queues to the outputs, under the list's lock.
    manager->forEachChosenInterface<OSCInterface> (oscInterface->getLinkedContainer(),
                                                   [&] (OSCInterface& i) { i.sendOSC (message); });
}

void InterfaceAction::onOwnParameterChangedInternal (Parameter* p)
{
    Action::onOwnParameterChangedInternal (p);
    // At most one of midiType and valueType exists; the null tests keep a null p from matching the
    // missing one.
    if (p == linkValueWithInput || (midiType != nullptr && p == midiType) || (valueType != nullptr && p == valueType))
        refreshParameterVisibility();
}

void InterfaceAction::refreshParameterVisibility()
{
    if (actionType == SEND_MIDI)
    {
        const bool pitch = (int) midiType->getValueData() == PITCH_WHEEL;
        const bool linked = linkValueWithInput->boolValue();
        midiPitchOrNumber->hideInEditor = pitch;
        // Of the two value fields and the two ranges, exactly one is visible: the link chooses
        // between value and range, the type between 7 and 14 bits.
        midiValue7b->hideInEditor = linked || pitch;
        midiValue14b->hideInEditor = linked || ! pitch;
        midiOutputRange->hideInEditor = ! (linked && ! pitch);
        midiOutputRange14b->hideInEditor = ! (linked && pitch);
    }
    else if (actionType == SEND_OSC)
    {
        const int t = (int) valueType->getValueData();
        const bool linked = linkValueWithInput->boolValue();
        // A trigger and a string have nothing to remap, so the link is offered only for the other
        // three types.
        linkValueWithInput->hideInEditor = ! (t == BOOLEAN || t == INTEGER || t == FLOAT);
        // A linked boolean shows neither value nor range, because the input alone decides it.
        boolOutputValue->hideInEditor = ! (t == BOOLEAN && ! linked);
        intOutputValue->hideInEditor = ! (t == INTEGER && ! linked);
        floatOutputValue->hideInEditor = ! (t == FLOAT && ! linked);
        stringOutputValue->hideInEditor = t != STRING;
        oscOutputRange->hideInEditor = ! ((t == INTEGER || t == FLOAT) && linked);
    }
    else
    {
        return;
    }

    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}
