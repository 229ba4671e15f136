/*
 * Turns a console report into one OSC message with a single argument. processFeedback() lets
 * buildMessage() check the report against this item's key, data type and address, and sends the
 * result only if it passes and an interface is found. The source decides which key is matched and
 * which fields the editor shows.
 */
#include "OSCFeedback.h"
#include "OSCInterface.h"

using namespace juce;

namespace
{
    IntParameter* addStateValue (ControllableContainer& cc, const String& name, const String& description)
    {
        return static_cast<IntParameter*> (cc.addControllable (new IntParameter (name, description, 0, 0, 127)));
    }

    // OSC addresses are printable ASCII after a leading slash.
    bool isSendableAddress (const String& a)
    {
        if (! a.startsWithChar ('/'))
            return false;

        // One character outside 32..126, such as an inner tab, refuses the whole address.
        for (auto p = a.getCharPointer(); ! p.isEmpty(); ++p)
            if (*p < 32 || *p > 126)
                return false;

        return true;
    }
}

OSCFeedback::OSCFeedback()
    : BaseItem ("OSC Feedback")
{
    saveAndLoadRecursiveData = true;
    valueKind = static_cast<EnumParameter*> (addControllable (new EnumParameter ("Data type", "Do you wanna feedback the text or the value ?")));
    valueKind->addOption ("Value", 0)->addOption ("Text", 1);
    source.addParameters (*this);

    address = static_cast<StringParameter*> (addControllable (new StringParameter ("Address", "Output address.", String())));
    outputRange = static_cast<Point2DParameter*> (addControllable (new Point2DParameter ("OSC Output Range", "The range to remap the value to.")));
    outputRange->setDefaultPoint (0.0f, 1.0f);
    outputRange->stringDecimals = 2;

    onValue = addStateValue (*this, "On Value", "Value to send when the target is on");
    offValue = addStateValue (*this, "Off Value", "Value to send when the target is off");
    onLoadedValue = addStateValue (*this, "On Loaded Value", "Value to send when the cuelist is on and has a loaded cue");
    offLoadedValue = addStateValue (*this, "Off Loaded Value", "Value to send when the cuelist is off and has a loaded cue");
    currentCueValue = addStateValue (*this, "Current Cue Value", "Value to send when the current cue of the cuelist is the one selected in the button");
    loadedCueValue = addStateValue (*this, "Loaded Cue Value", "Value to send when the loaded cue of the cuelist is the one selected in the button");
    genericActionValue = addStateValue (*this, "Generic Action Value", "Value to send when the target is on");

    // Runs once the parameters above exist, since it sets a flag on each state value and on the
    // output range.
    refreshParameterVisibility();
}

OSCInterface* OSCFeedback::getInterface()
{
    return FeedbackSource::owningInterface (*this, osc);
}

bool OSCFeedback::buildMessage (const String& key, const var& value, OSCMessageData& out)
{
    if (! enabled->boolValue() || getLookupKey() != key)
        return false;

    const bool wantsText = (int) valueKind->getValueData() == 1;
    // Strings go out only as "Text" and everything else only as "Value"; a mismatch is refused,
    // not converted.
    if (value.isString() != wantsText)
        return false;

    const String target = address->stringValue().trim();
    if (target.isEmpty() || ! isSendableAddress (target))
        return false;

    // Every refusal comes before this line, so a false return leaves the caller's message
    // untouched.
    out = OSCMessageData (target);

    if (wantsText)
    {
        out.add (OSCArg::fromString (value.toString()));
    }
    else
    {
        const auto range = outputRange->getValue();
        const float x = (float) range[0], y = (float) range[1];
        // Linear and without clamping: a range of 0..255 turns 0.5 into 127.5, and 1..0 inverts,
        // turning 0.25 into 0.75. A value beyond 0..1 lands outside the range.
        out.add (OSCArg::fromFloat (x + (y - x) * (float) value));
    }

    return true;
}

void OSCFeedback::processFeedback (const String& key, const var& value, const String&)
{
    OSCMessageData m;
    if (! buildMessage (key, value, m))
        return;

    // Without an interface the built message is dropped silently.
    if (auto* i = getInterface())
        i->sendOSC (m, {}, 0);
}

void OSCFeedback::refreshParameterVisibility()
{
    source.refreshVisibility();

    // The state values and the output range are shown in turn: button kinds get the seven values,
    // other kinds the range.
    const bool button = FeedbackSource::isButtonKind (source.getKind());
    for (auto* p : { onValue, offValue, onLoadedValue, offLoadedValue, currentCueValue, loadedCueValue, genericActionValue })
        p->hideInEditor = ! button;

    outputRange->hideInEditor = button;
}

void OSCFeedback::onOwnParameterChangedInternal (Parameter* p)
{
    // The source knows which of its parameters affect the layout, so other edits do not trigger a
    // refresh.
    if (source.changesVisibility (p))
        refreshParameterVisibility();
}
