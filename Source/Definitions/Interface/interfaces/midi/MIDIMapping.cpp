/*
 * Takes each message down one path: the three public handlers go to handle(), which serves
 * learning first, then filters by kind, channel and number, scales the value by the input range to
 * 0..1 and calls processValue(). Linear mode passes that level to the actions as it is, while
 * Encoder mode matches it against the up and down zones and sends signed, relative steps. Changes
 * of mode, type and "Learn range" come in through onOwnParameterChangedInternal(), which updates
 * the fields shown or arms range learning.
 */
#include "MIDIMapping.h"
#include "MIDIMappingEditor.h"
#include "../../LearnSwitches.h"

using namespace juce;

namespace
{
    Point2DParameter* addRange (ControllableContainer& cc, const String& name, const String& description,
                                float x, float y, float maxValue)
    {
        auto* p = static_cast<Point2DParameter*> (cc.addControllable (new Point2DParameter (name, description)));
        p->setBounds (0.0f, 0.0f, maxValue, maxValue);
        p->setDefaultPoint (x, y);
        return p;
    }

    /** a at the zone's first bound, b at its second, linear between; single precision. */
    float interpolate (float n, float first, float second, float a, float b)
    {
        // Callers must rule out equal bounds, which would divide by zero. Reversed bounds work:
        // with first 75 and second 64, n = 75 gives a and n = 64 gives b.
        return a + (b - a) * (n - first) / (second - first);
    }
}

MIDIMapping::MIDIMapping()
    : BaseItem ("MIDI Mapping")
{
    saveAndLoadRecursiveData = true;

    mode = static_cast<EnumParameter*> (addControllable (new EnumParameter ("Mode", "Set the mode of this mapping.")));
    mode->addOption ("Linear", (int) LINEAR)->addOption ("Encoder", (int) ENCODER);

    type = static_cast<EnumParameter*> (addControllable (new EnumParameter ("Type", "Sets the type to check")));
    type->addOption ("Note", (int) NOTE)->addOption ("Control Change", (int) CONTROL_CHANGE)->addOption ("Pitch wheel", (int) PITCH_WHEEL);

    channel = static_cast<IntParameter*> (addControllable (new IntParameter ("Channel", "The channel to use for this mapping. 0 means all channels.", 1, 0, 16)));
    pitchOrNumber = static_cast<IntParameter*> (addControllable (new IntParameter ("Pitch Or Number", "The pitch (for notes) or number (for controlChange) to use for this mapping.", 0, 0, 127)));

    inputRange = addRange (*this, "Input Range", "The range to get from input", 0, 127, 127);
    inputRange14b = addRange (*this, "Input Range 14b", "The range to get from input", 0, 16383, 16383);
    upRange = addRange (*this, "Up range", "Values considered as up value for the encoder", 0, 10, 127);
    downRange = addRange (*this, "Down range", "Values considered as down value for the encoder", 64, 75, 127);
    valueRange = addRange (*this, "Value range", "Delta value for the target element", 0.0f, 0.1f, 1);

    strictMode = addBoolParameter ("Strict mode", "if checked, the mapping will ignore input that are out of range, if not, values will be constrained to input range.", true);

    learn = LearnSwitches::addLearn (*this);

    learnRange = LearnSwitches::addLearnRange (*this);

    addChildContainer (&actionManager, false);
    // Has to come after the parameters are created, because it reads mode and type and sets flags
    // on the ranges and learnRange, which are null until then.
    refreshParameterVisibility();
}

MIDIMapping::~MIDIMapping()
{
    // The manager is a member and so dies before the BaseItem base; taking it out here keeps the
    // base from holding a pointer to a destroyed child.
    removeChildContainer (&actionManager);
}

bool MIDIMapping::handleNote (int ch, int pitch, int velocity, const String& origin, int count)
{
    return handle (NOTE, ch, pitch, velocity, origin, count);
}

bool MIDIMapping::handleControlChange (int ch, int number, int value, const String& origin, int count)
{
    return handle (CONTROL_CHANGE, ch, number, value, origin, count);
}

bool MIDIMapping::handlePitchWheel (int ch, int value, const String& origin, int count)
{
    // The wheel has no number: -1 is a filler that handle() neither learns nor compares.
    return handle (PITCH_WHEEL, ch, -1, value, origin, count);
}

bool MIDIMapping::handle (MessageKind kind, int ch, int number, int value, const String& origin, int count)
{
    // Learning precedes the enabled test, so a disabled mapping can still be taught. It learns the
    // exact channel of the message, not 0 for all.
    if (learn->boolValue())
    {
        type->setValueWithData ((int) kind);
        channel->setValue (ch);
        if (kind != PITCH_WHEEL)
            pitchOrNumber->setValue (number);
        learn->setValue (false);

        // A control change only teaches; a note or the wheel is played at once.
        if (kind == CONTROL_CHANGE)
            return true;
    }

    if (! enabled->boolValue() || (int) type->getValueData() != (int) kind)
        return false;

    if (channel->intValue() != 0 && channel->intValue() != ch)
        return false;

    if (kind != PITCH_WHEEL && pitchOrNumber->intValue() != number)
        return false;

    auto* range = kind == PITCH_WHEEL ? inputRange14b : inputRange;
    const auto r = range->getValue();
    const float x = (float) r[0], y = (float) r[1];

    // Tested before strict mode, so that values outside the present range can widen it. The first
    // value collapses the range to a point and later ones stretch it: 40, 90, 30 give 40..40,
    // 40..90, 30..90. Nothing is sent to the actions meanwhile.
    if (learnRange->boolValue())
    {
        if (rangeLearnFirstValue.exchange (false))
            range->setPoint ((float) value, (float) value);
        else
            range->setPoint ((float) jmin (value, (int) x), (float) jmax (value, (int) y));
        return true;
    }

    if (strictMode->boolValue() && ((float) value < x || (float) value > y))
        return false;

    // With strict mode off, values outside the range get this far and end at 0 or 1. On a range of
    // 20..100, 60 gives 40 / 80 = 0.5 and 110 gives 1.
    float v = (float) value;
    if (kind == PITCH_WHEEL)
        v = v < x ? x : (v > y ? y : v);

    // Equal ends give the low end rather than a division by zero.
    const float n = y == x ? 0.0f : jlimit (0.0f, 1.0f, (v - x) / (y - x));

    String fullOrigin = origin + " " + String (ch);
    if (kind == NOTE)
        fullOrigin << " note" << number;
    else if (kind == CONTROL_CHANGE)
        fullOrigin << " cc" << number;
    else
        fullOrigin << " pw";

    processValue (n, fullOrigin, count);
    // The message counts as taken even when an encoder value lay in neither zone and no action was
    // called.
    return true;
}

void MIDIMapping::processValue (float n, const String& origin, int count)
{
    if ((int) mode->getValueData() == LINEAR)
    {
        sendValue (n, origin, count, false);
        return;
    }

    // Zone bounds are set in raw MIDI units but n runs 0..1, so they are divided by the top value
    // of the kind: 10 becomes about 0.079. Both scales agree as long as the input range spans 0 to
    // that top value.
    const float s = (int) type->getValueData() == PITCH_WHEEL ? 16383.0f : 127.0f;
    const auto up = upRange->getValue(), down = downRange->getValue(), values = valueRange->getValue();
    const float upFirst = (float) up[0] / s, upSecond = (float) up[1] / s;
    const float downFirst = (float) down[0] / s, downSecond = (float) down[1] / s;
    const float a = (float) values[0], b = (float) values[1];

    // A zone of zero width holds one value: its step is a.
    auto step = [&] (float first, float second)
    {
        return second == first ? a : interpolate (n, first, second, a, b);
    };

    // With the default ranges, 5 is halfway through the up zone 0..10 and sends 0.05; 75 ends the
    // down zone 64..75 and sends -0.1. The zones are tested independently, so where they overlap
    // both steps are sent.
    if (n >= upFirst && n <= upSecond)
        sendValue (step (upFirst, upSecond), origin, count, true);
    if (n >= downFirst && n <= downSecond)
        sendValue (-step (downFirst, downSecond), origin, count, true);
    // A zone entered backwards, such as 127 to 117, can never pass the tests above, so no zone
    // sends twice. Its first bound still gives a and its second b.
    if (upSecond < upFirst && n >= upSecond && n <= upFirst)
        sendValue (step (upFirst, upSecond), origin, count, true);
    if (downSecond < downFirst && n >= downSecond && n <= downFirst)
        sendValue (-step (downFirst, downSecond), origin, count, true);
}

void MIDIMapping::sendValue (float value, const String& origin, int count, bool isRelative)
{
    actionManager.setValueAll ((double) value, origin, count, isRelative);
}

void MIDIMapping::refreshParameterVisibility()
{
    const bool linear = (int) mode->getValueData() == LINEAR;
    const bool wheel = (int) type->getValueData() == PITCH_WHEEL;

    for (auto* p : { upRange, downRange, valueRange })
        p->hideInEditor = linear;
    pitchOrNumber->hideInEditor = wheel;
    inputRange->hideInEditor = ! (linear && ! wheel);
    inputRange14b->hideInEditor = ! (linear && wheel);
    learnRange->hideInEditor = ! linear;

    // The flags are only set above; this event asks for the editor to be rebuilt with them.
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void MIDIMapping::onOwnParameterChangedInternal (Parameter* p)
{
    // Switching "Learn range" off also clears the flag, so an unused first-value mark does not
    // linger.
    if (p == mode || p == type)
        refreshParameterVisibility();
    else if (p == learnRange)
        rangeLearnFirstValue = learnRange->boolValue();
}

InspectableEditor* MIDIMapping::createEditor (bool isRoot, Array<Inspectable*>)
{
    return new MIDIMappingEditor (this, isRoot);
}
