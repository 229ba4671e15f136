/*
 * Turns a report about one console element into a MIDI message or a display text. processFeedback
 * filters the report by key, value type and page, then either remaps a level or looks up a button
 * state, and skips what the output already holds. What remains is offered to the interface, which
 * may hold it back and send it later, and otherwise goes out at once. Texts take their own path
 * through sendMCUText and sendDisplayRow, straight to the device. The constructor creates every
 * parameter first, because the visibility pass reads and marks them without null checks.
 */
#include "MIDIFeedback.h"
#include "MIDIInterface.h"
#include "../../LearnSwitches.h"

using namespace juce;

namespace
{
    const String midiFeedbackLogSource ("MIDIFeedback");

    IntParameter* addInt (ControllableContainer& cc, const String& name, const String& description, int value, int min, int max)
    {
        return static_cast<IntParameter*> (cc.addControllable (new IntParameter (name, description, value, min, max)));
    }

    // The default point is the full span, so an untouched range maps 0 to 0 and 1 to maxValue.
    Point2DParameter* addRange (ControllableContainer& cc, const String& name, float maxValue)
    {
        auto* p = static_cast<Point2DParameter*> (cc.addControllable (new Point2DParameter (name, "The range to remap the value to.")));
        p->setBounds (0.0f, 0.0f, maxValue, maxValue);
        p->setDefaultPoint (0.0f, maxValue);
        p->stringDecimals = 2;
        return p;
    }

    /** round (x + (y - x) * v), halves away from zero. */
    int remap (const var& range, double v)
    {
        // With the range 0 to 127, 0.5 gives 63.5 and so 64. A range may run backwards: from 127
        // to 0, 0.25 gives 95.25 and so 95.
        const double x = (double) range[0], y = (double) range[1];
        return roundToInt (std::round (x + (y - x) * v));
    }

    /** The pages a feedback may follow: the surfaces' grids come with their panels; until then the console
        has one page of each. */
    int currentFaderPage()      { return 1; }
    int currentButtonPage()     { return 1; }
}

MIDIFeedback::MIDIFeedback()
    : BaseItem ("MIDI Feedback")
{
    saveAndLoadRecursiveData = true;
    source.addParameters (*this);

    midiType = static_cast<EnumParameter*> (addControllable (new EnumParameter ("Midi Type", "Sets the type to send")));
    // The option data are the MidiType values; processFeedback and the visibility pass read them
    // back as int, so the two must stay in step.
    midiType->addOption ("Note", (int) NOTE)->addOption ("Control Change", (int) CONTROL_CHANGE)
            ->addOption ("Pitch wheel", (int) PITCH_WHEEL)->addOption ("Text", (int) TEXT);
    midiChannel = addInt (*this, "Midi Channel", "The channel to use for this feedback.", 1, 1, 16);
    pitchOrNumber = addInt (*this, "Midi Pitch Or Number", "The pitch (for notes) or number (for controlChange) to use for this feedback.", 0, 0, 127);
    outputRange = addRange (*this, "Midi Output Range", 127);
    outputRange14b = addRange (*this, "Midi Output Range 14b", 16383);
    differentChannels = addBoolParameter ("Different Channels", "use different channels for each value", false);

    struct StateSpec { StateOutput& out; const char* name; const char* when; };
    // Each entry refers to a member, so the loop below fills the members themselves. This is the
    // order in which the parameters are added, not the order of the state codes: selectState has
    // its own table, where the generic action comes fifth, before the current and loaded cue.
    const StateSpec states[] = {
        { onState, "On", "the target is on" },
        { offState, "Off", "the target is off" },
        { onLoadedState, "On Loaded", "the cuelist is on and has a loaded cue" },
        { offLoadedState, "Off Loaded", "the cuelist is off and has a loaded cue" },
        { currentCueState, "Current Cue", "the current cue of the cuelist is the one selected in the button" },
        { loadedCueState, "Loaded Cue", "the loaded cue of the cuelist is the one selected in the button" },
        { genericActionState, "Generic Action", "the target is on" },
    };
    for (auto& s : states)
    {
        s.out.channel = addInt (*this, String (s.name) + " Channel", "Channel to send when " + String (s.when), 1, 1, 16);
        s.out.value = addInt (*this, String (s.name) + " Value", "Value to send when " + String (s.when), 0, 0, 127);
    }

    textMode = static_cast<EnumParameter*> (addControllable (new EnumParameter ("Text mode", String())));
    // Modes 0 to 2 and 3 to 5 are the same three layouts for two kinds of display. sendMCUText
    // relies on these numbers for both the layout and the device byte.
    textMode->addOption ("MCU Encoder", 0)->addOption ("MCU Fader", 1)->addOption ("MCU Encoder then Fader", 2)
            ->addOption ("Xtouch Extender Encoder", 3)->addOption ("Xtouch Extender Fader", 4)
            ->addOption ("Xtouch Extender Encoder then Fader", 5);
    mcuColumn = addInt (*this, "MCU column", String(), 1, 1, 8);

    learn = LearnSwitches::addLearn (*this);

    // Must stay last: it sets flags on every parameter created above.
    refreshParameterVisibility();
}

MIDIInterface* MIDIFeedback::getInterface()
{
    return FeedbackSource::owningInterface (*this, midi);
}

// Codes run from 1 to 7: code 2 picks the Off pair, code 5 the generic action. channel is both
// input and output: it keeps the caller's "Midi Channel" unless "Different Channels" is on and the
// code is valid.
void MIDIFeedback::selectState (double code, int& value, int& channel)
{
    StateOutput* const byCode[] = { &onState, &offState, &onLoadedState, &offLoadedState, &genericActionState, &currentCueState, &loadedCueState };
    const int c = (int) code;
    // The cast drops fractions, so 2.5 becomes 2 and no longer equals its code. Such a code, like
    // 0 or 8, gives the value 0 on the caller's channel.
    if ((double) c != code || c < 1 || c > 7)
    {
        value = 0;
        return;
    }

    value = byCode[c - 1]->value->intValue();
    if (differentChannels->boolValue())
        channel = byCode[c - 1]->channel->intValue();
}

void MIDIFeedback::processFeedback (const String& key, const var& value, const String&, bool log)
{
    if (! enabled->boolValue())
        return;

    auto* interface = getInterface();
    if (interface == nullptr || getLookupKey() != key)
        return;

    const int type = (int) midiType->getValueData();
    // A text feedback takes strings only and the other types take numbers only, so one element can
    // report both and each feedback picks its own.
    if (value.isString() != (type == TEXT))
        return;

    int channel = midiChannel->intValue();
    const bool pageOnly = source.onlyIfCurrentPage->boolValue();
    const int page = source.sourcePage->intValue();
    // Page 0 stands for whichever page is current. With "only if current page" on, pages 0 and 1
    // pass here and page 2 does not, as the current page is 1.
    const bool faderPage = ! pageOnly || page == 0 || page == currentFaderPage();
    const bool buttonPage = ! pageOnly || page == 0 || page == currentButtonPage();

    const auto kind = source.getKind();
    const bool stateKind = FeedbackSource::isButtonKind (kind);
    if ((kind == FeedbackSource::virtualFader || kind == FeedbackSource::virtualRotary
         || kind == FeedbackSource::virtualFaderAbove || kind == FeedbackSource::virtualFaderBelow) && ! faderPage)
        return;
    if (kind == FeedbackSource::virtualButton && ! buttonPage)
        return;

    if (value.isString())
    {
        // Texts go to a display; the global sources have none.
        if (kind != FeedbackSource::grandMaster && kind != FeedbackSource::blackOut && kind != FeedbackSource::midiLock
            && kind != FeedbackSource::blind && kind != FeedbackSource::highlight)
            sendMCUText (value.toString());
        return;
    }

    const double v = (double) value;
    auto* device = interface->getOutputDevice();
    if (device == nullptr)
        return;

    const int number = pitchOrNumber->intValue();
    int out = 0;
    // A button reports a state code, not a level, so it is looked up instead of remapped; both
    // ranges are ignored for it.
    if (stateKind)
        selectState (v, out, channel);
    else
        out = remap (type == PITCH_WHEEL ? outputRange14b->getValue() : outputRange->getValue(), v);

    // The key must be spelled exactly as MIDIInterface spells it for incoming messages, such as
    // "CC-1-7" for channel 1, number 7. Otherwise holdBackFeedback would not find when the control
    // was last moved.
    String messageKey;
    int remembered = 0;
    if (type == NOTE)
    {
        messageKey = "Note-" + String (channel) + "-" + String (number);
        remembered = device->getLastNoteVelocity (channel, number);
    }
    else if (type == CONTROL_CHANGE)
    {
        messageKey = "CC-" + String (channel) + "-" + String (number);
        remembered = device->getLastControlValue (channel, number);
    }
    else
    {
        messageKey = "PW-" + String (channel);
        remembered = device->getLastPitchWheel (channel);
    }

    // The device's memory and this feedback's own last value and channel must all agree before a
    // message is skipped. lastChannel starts at -1, which no channel parameter can hold, so the
    // first evaluation goes on to the interface.
    const bool unchanged = remembered == out && lastChannel.load() == channel && lastValue.load() == out;
    lastValue = out;
    lastChannel = channel;
    if (unchanged)
        return;

    // True means the interface has queued the value and will send it itself; sending it here as
    // well would move the control under the user's hand.
    if (interface->holdBackFeedback (messageKey, out, channel, number, log))
        return;

    interface->sendFeedbackMessage (type, channel, number, out, log);
}

void MIDIFeedback::sendMCUText (const String& text)
{
    const int c = mcuColumn->intValue();
    // Each column is seven characters wide and the lower row starts 56 after the upper one: column
    // 1 gives 0 and 56, column 8 gives 49 and 105.
    const int upper = (7 * c - 7) % 256, lower = (7 * c + 49) % 256;
    const int mode = (int) textMode->getValueData();
    const int deviceByte = mode >= 3 && mode <= 5 ? 0x15 : 0x14;

    switch (mode)
    {
        case 1: case 4:
            sendDisplayRow (deviceByte, lower, text);
            break;
        case 2: case 5:
            sendDisplayRow (deviceByte, upper, text);
            // The lower row continues at the eighth character: "MASTERFADER" shows "MASTERF" above
            // "ADER". A text of seven characters or fewer still writes the lower row, as blanks,
            // so an earlier text does not linger there.
            sendDisplayRow (deviceByte, lower, text.length() >= 8 ? text.substring (7) : String());
            break;
        default:
            sendDisplayRow (deviceByte, upper, text);
            break;
    }
}

void MIDIFeedback::sendDisplayRow (int deviceByte, int position, const String& text)
{
    auto* interface = getInterface();
    auto* device = interface != nullptr ? interface->getOutputDevice() : nullptr;
    if (device == nullptr)
        return;

    Array<uint8> bytes { 0x00, 0x00, 0x66, (uint8) deviceByte, 0x12, (uint8) position };
    // Seven characters are written whatever the length: a shorter text is padded with spaces,
    // which overwrite the old one, and a longer text is cut.
    for (int i = 0; i < 7; ++i)
    {
        // SysEx data are 7-bit: what a display cannot show goes as "?".
        const juce_wchar ch = i < text.length() ? text[i] : (juce_wchar) ' ';
        bytes.add ((uint8) (ch >= 0x20 && ch <= 0x7E ? ch : '?'));
    }
    device->sendSysEx (bytes);
}

void MIDIFeedback::refreshParameterVisibility()
{
    source.refreshVisibility();

    const int type = (int) midiType->getValueData();
    const auto kind = source.getKind();
    // Narrower than in processFeedback: a text feedback has no use for the state values, even on a
    // button.
    const bool stateKind = FeedbackSource::isButtonKind (kind) && type != TEXT;
    const bool different = differentChannels->boolValue();

    // With "Different Channels" on, a button's channel comes from its state, so the common one is
    // hidden.
    midiChannel->hideInEditor = type == TEXT || (stateKind && different);
    pitchOrNumber->hideInEditor = type == PITCH_WHEEL || type == TEXT;
    differentChannels->hideInEditor = ! stateKind;
    outputRange->hideInEditor = ! (! stateKind && (type == NOTE || type == CONTROL_CHANGE));
    outputRange14b->hideInEditor = ! (! stateKind && type == PITCH_WHEEL);

    onState.value->hideInEditor = ! (stateKind || kind == FeedbackSource::blackOut);
    offState.value->hideInEditor = ! (stateKind || kind == FeedbackSource::blackOut);
    for (auto* s : { &onLoadedState, &offLoadedState, &currentCueState, &loadedCueState, &genericActionState })
        s->value->hideInEditor = ! stateKind;
    for (auto* s : { &onState, &offState, &onLoadedState, &offLoadedState, &currentCueState, &loadedCueState, &genericActionState })
        s->channel->hideInEditor = ! (stateKind && different);

    textMode->hideInEditor = type != TEXT;
    mcuColumn->hideInEditor = type != TEXT;
    learn->hideInEditor = true;

    // The flags alone do not redraw an open editor, so a rebuild is requested.
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

// Only parameters that decide what is shown lead here to a rebuild; editing a range or a value
// leaves the editor as it is.
void MIDIFeedback::onOwnParameterChangedInternal (Parameter* p)
{
    if (source.changesVisibility (p) || p == midiType || p == differentChannels)
        refreshParameterVisibility();
}
