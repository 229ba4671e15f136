/*
 * Turns a channel's output value into a MIDI or OSC message. On the message thread, each parameter
 * change resolves the two target links into atomics; processChannelValue reads those on the engine
 * side instead of following links. It drops values that belong to another channel, then reaches
 * the interface through the InterfaceManager for the length of one send. The interface kind and
 * MIDI type also decide which fields the editor shows.
 */
#include "FixtureMapping.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"

using namespace juce;

const ConsoleItemKind FixtureMapping::kind { "BaseItem", nullptr, nullptr, "", nullptr, "Mapping" };

namespace
{
    IntParameter* addInt (BaseItem& item, const String& name, const String& description, int value, int min, int max)
    {
        return static_cast<IntParameter*> (item.addControllable (new IntParameter (name, description, value, min, max)));
    }

    /** A range whose reset gives what a new mapping starts with: a reset to
        [0, 0] would silence the mapping for good. */
    Point2DParameter* addRange (BaseItem& item, const String& name, float low, float high, bool bounded)
    {
        auto* p = static_cast<Point2DParameter*> (item.addControllable (new Point2DParameter (name, "The range to remap the value to.")));
        // Both ends stay within 0 and high, so neither can leave the 7- or 14-bit span; the OSC
        // range passes false and has no bounds.
        if (bounded)
            p->setBounds (0.0f, 0.0f, high, high);
        p->setDefaultPoint (low, high);
        p->setPoint (low, high);
        return p;
    }

    /** first + (second - first) x value. */
    double remap (const var& range, double value)
    {
        // The range may run backwards: [127, 0] at 0.25 gives 127 - 31.75 = 95.25, which the MIDI
        // sends cut to 95.
        const double first = (double) range[0], second = (double) range[1];
        return first + (second - first) * value;
    }
}

FixtureMapping::FixtureMapping (var params)
    : ConsoleItem (params, kind)
{
    saveAndLoadRecursiveData = true;
    editorCanBeCollapsed = false;

    subFixtureId = addInt (*this, "Subfixture Id", "Id of the subfixture to listen", 0, 0, INT32_MAX);

    channelType = new TargetParameter ("Channel type", "Channel of the subfixture to listen", "", ChannelFamilyManager::getInstance());
    channelType->targetType = TargetParameter::CONTAINER;
    channelType->searchLevel = 2;
    channelType->allowedTypes.add ("ChannelType");
    channelType->containerFilter = [] (ControllableContainer* cc) { return dynamic_cast<ChannelType*> (cc) != nullptr; };
    addControllable (channelType);

    outputInterface = new TargetParameter ("Interface", "output interface", "", InterfaceManager::getInstance());
    outputInterface->targetType = TargetParameter::CONTAINER;
    outputInterface->searchLevel = 0;
    outputInterface->excludedTypes.add ("DMX");
    outputInterface->containerFilter = [] (ControllableContainer* cc)
    {
        // Admits the two kinds processChannelValue can send to.
        return dynamic_cast<OSCInterface*> (cc) != nullptr || dynamic_cast<MIDIInterface*> (cc) != nullptr;
    };
    addControllable (outputInterface);

    midiType = static_cast<EnumParameter*> (addControllable (new EnumParameter ("Midi Type", "Sets the type to send")));
    // The enum's integers are the option data; processChannelValue and refreshVisibility cast them
    // back, so the three must agree.
    midiType->addOption ("Note", (int) NOTE)->addOption ("Control Change", (int) CONTROL_CHANGE)->addOption ("Pitch wheel", (int) PITCH_WHEEL);
    midiChannel = addInt (*this, "Midi Channel", "The channel to use for this feedback.", 1, 1, 16);
    midiPitchOrNumber = addInt (*this, "Midi Pitch Or Number", "The pitch (for notes) or number (for controlChange) to use for this feedback.", 0, 0, 127);
    midiOutputRange = addRange (*this, "Midi Output Range", 0.0f, 127.0f, true);
    midiOutputRange14b = addRange (*this, "Midi Output Range 14b", 0.0f, 16383.0f, true);
    address = static_cast<StringParameter*> (addControllable (new StringParameter ("Address", "Output address.", "")));
    oscOutputRange = addRange (*this, "OSC Output Range", 0.0f, 1.0f, false);
}

FixtureMapping::~FixtureMapping() = default;

String FixtureMapping::getInterfaceKindText() const
{
    switch (interfaceKind.load())
    {
        case oscKind:   return "OSC";
        case midiKind:  return "MIDI";
        case otherKind:
            // Only this kind follows the link to ask the interface for its type; the others answer
            // from the atomic alone.
            if (auto* i = dynamic_cast<Interface*> (outputInterface->getLinkedContainer()))
                return i->getTypeString();
            return {};
        default:        return {};
    }
}

void FixtureMapping::processChannelValue (int subId, ChannelType* type, double value)
{
    // The cheap tests first: most mappings do not match most channels.
    if (! enabled->boolValue())
        return;

    // The pointer is only compared, never followed, so a relaxed load is enough. Null means no
    // channel type is linked, and nothing is sent.
    auto* wanted = matchedType.load (std::memory_order_relaxed);
    if (wanted == nullptr || subId != subFixtureId->intValue() || type != wanted)
        return;

    // Read once, so the early exit and the branch inside the callback act on the same kind even if
    // an edit lands between them.
    const int kindNow = interfaceKind.load();
    if (kindNow != oscKind && kindNow != midiKind)
        return;

    auto* manager = InterfaceManager::getInstanceWithoutCreating();
    if (manager == nullptr)
        return;

    // The stored pointer is only handed over here; the callback works on the reference it is given
    // while the interface is listed.
    manager->withListedInterface (targetInterface.load(), [&] (Interface& target)
    {
        if (kindNow == oscKind)
        {
            // Kind and interface are separate atomics, so an edit can be caught between the two
            // stores. The cast then gives null and this value is dropped.
            auto* osc = dynamic_cast<OSCInterface*> (&target);
            const String pattern = address->stringValue();
            // An address the codec refuses is not sent: the engine cycle goes on.
            if (osc == nullptr || ! OSCCodec::isValidAddress (pattern))
                return;

            osc->sendOSC (OSCMessageData (pattern, { OSCArg::fromFloat ((float) remap (oscOutputRange->getValue(), value)) }));
            return;
        }

        auto* midi = dynamic_cast<MIDIInterface*> (&target);
        auto* device = midi != nullptr ? midi->getOutputDevice() : nullptr;
        if (device == nullptr)
            return;

        const int channel = midiChannel->intValue();
        switch ((int) midiType->getValueData())
        {
            case NOTE:
                // The cast cuts the fraction: [0, 127] at 0.5 gives 63. At 0 the velocity is 0,
                // which MIDI receivers take as a note-off.
                device->sendNoteOn (channel, midiPitchOrNumber->intValue(), (int) remap (midiOutputRange->getValue(), value));
                break;
            case CONTROL_CHANGE:
                device->sendControlChange (channel, midiPitchOrNumber->intValue(), (int) remap (midiOutputRange->getValue(), value));
                break;
            case PITCH_WHEEL:
                // Needs the 14-bit range: [0, 16383] at 0.5 gives 8191.
                device->sendPitchWheel (channel, (int) remap (midiOutputRange14b->getValue(), value));
                break;
            default:
                break;
        }
    });
}

void FixtureMapping::onOwnParameterChangedInternal (Parameter* p)
{
        // The three atomics are worked out again whichever parameter changed, so they follow the
        // links as they stand now.
        matchedType = dynamic_cast<ChannelType*> (channelType->getLinkedContainer());

    auto* target = dynamic_cast<Interface*> (outputInterface->getLinkedContainer());
    targetInterface = target;
    interfaceKind = target == nullptr ? noInterface
                  : dynamic_cast<OSCInterface*> (target) != nullptr ? oscKind
                  : dynamic_cast<MIDIInterface*> (target) != nullptr ? midiKind
                  : otherKind;

    // Only these two parameters decide which fields show; the others must not cost an editor
    // rebuild.
    if (p == outputInterface || p == midiType)
        refreshVisibility();
}

void FixtureMapping::refreshVisibility()
{
    // Exactly one MIDI range shows for a MIDI interface: the 14-bit one for the pitch wheel, which
    // has no pitch or number, else the 7-bit one. Without an interface all seven fields are
    // hidden.
    const int k = interfaceKind.load();
    const bool isMidi = k == midiKind, isOsc = k == oscKind;
    const bool wheel = (int) midiType->getValueData() == PITCH_WHEEL;

    midiType->hideInEditor = ! isMidi;
    midiChannel->hideInEditor = ! isMidi;
    midiPitchOrNumber->hideInEditor = ! isMidi || wheel;
    midiOutputRange->hideInEditor = ! isMidi || wheel;
    midiOutputRange14b->hideInEditor = ! isMidi || ! wheel;
    address->hideInEditor = ! isOsc;
    oscOutputRange->hideInEditor = ! isOsc;

    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}
