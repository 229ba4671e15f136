/*
 * Turns a matching message into a value for the action list. processMessage stops at the first
 * test that fails: the switch, the exact address, the presence of an argument, then whether that
 * argument can serve as a number. Only then does it read the ranges and call mapValue. The range
 * learning switch is mirrored in an atomic flag.
 */
#include "OSCMapping.h"
#include "../../LearnSwitches.h"

using namespace juce;

OSCMapping::OSCMapping()
    : BaseItem ("OSC Mapping")
{
    saveAndLoadRecursiveData = true;

    address = static_cast<StringParameter*> (addControllable (new StringParameter ("Address", "Input address", String())));

    // A reset returns the ranges to what a new mapping has.
    inputRange = static_cast<Point2DParameter*> (addControllable (new Point2DParameter ("Input Range", "The range to get from input")));
    inputRange->setDefaultPoint (0.0f, 1.0f);

    outputRange = static_cast<Point2DParameter*> (addControllable (new Point2DParameter ("Output Range", "The range to remap the value to.")));
    outputRange->setBounds (0.0f, 0.0f, 1.0f, 1.0f);
    outputRange->setDefaultPoint (0.0f, 1.0f);

    learn = LearnSwitches::addLearn (*this);

    learnRange = LearnSwitches::addLearnRange (*this);

    addChildContainer (&actionManager, false);
}

OSCMapping::~OSCMapping()
{
    removeChildContainer (&actionManager);
}

float OSCMapping::mapValue (float x, float inLow, float inHigh, float outLow, float outHigh) noexcept
{
    // Tested first, because equal ends would make the divisor below zero.
    if (inHigh == inLow)
        return outLow;
    // Ends may run backwards: with 0 to 10 mapped to 1 to 0, 2.5 gives 0.75 and 20 gives -1.
    return outLow + (outHigh - outLow) * (x - inLow) / (inHigh - inLow);
}

void OSCMapping::processMessage (const OSCMessageData& message)
{
    if (! enabled->boolValue() || message.address != address->stringValue())
        return;

    if (message.args.isEmpty())
    {
        // These go past both ranges: an "Output Range" of 0 to 0.5 still gives a press of 1.
        actionManager.setValueAll (1, String(), 0, false);
        actionManager.setValueAll (0, String(), 0, false);
        return;
    }

    // A text that is no number (or a blob) drives nothing: it is no 0.
    const auto& first = message.args.getReference (0);
    if (! RemoteValueCheck::accepts (Controllable::FLOAT, "OSC mapping " + address->stringValue(), OSCHelpers::argumentAsValue (first), "OSCInterface"))
        return;

    const auto in = inputRange->getValue();
    const auto out = outputRange->getValue();
    const float value = mapValue (OSCHelpers::getFloatArg (first),
                                  (float) in[0], (float) in[1], (float) out[0], (float) out[1]);
    actionManager.setValueAll ((double) value, String(), 0, false);
}

void OSCMapping::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == learnRange)
        learnRangeActive = learnRange->boolValue();
}
