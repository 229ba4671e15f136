/*
 * Plays a keyed curve into a number parameter. Position and value are the curve's own parameters,
 * but the length the player reads is this item's "Length", which setLength keeps equal to the
 * curve's.
 */
namespace juce
{

ParameterNumberAutomation::ParameterNumberAutomation (Parameter* p, bool addDefaultKeys)
    : ParameterAutomation (p),
      automation ("Automation")
{
    // The minimum of 0.1 keeps the length that looping divides by above zero.
    length = new FloatParameter (getUniqueNameForNewMember ("Length"), "Length of this parameter animation",
                                 automation.length->doubleValue(), 0.1, (double) Parameter::noMaximum);
    length->defaultUI = FloatParameter::TIME;
    length->hideInEditor = true;
    addControllable (length);

    curveContainer = &automation;
    positionParameter = automation.position;
    lengthParameter = length;
    valueParameter = automation.value;

    attachCurveAndPlay();

    if (p != nullptr && p->hasRange())
    {
        var mn, mx;
        {
            // Both bounds are read under one lock so that they form a matching pair.
            const SpinLock::ScopedLockType sl (p->valueLock);
            mn = p->minimumValue;
            mx = p->maximumValue;
        }
        automation.range->setPoint ((float) (double) mn, (float) (double) mx);
    }
    else
        automation.range->setEnabled (false);

    if (addDefaultKeys)
    {
        if (auto* first = automation.addItem (nullptr, var(), false))
            first->setEasing (Easing::BEZIER);

        // The closing key sits at the curve's end and holds the parameter's present value.
        automation.addKey (automation.length->floatValue(), p != nullptr ? p->floatValue() : 0.0f, false);
    }
}

ParameterNumberAutomation::~ParameterNumberAutomation()
{
    // The thread reads the automation: it stops before the automation goes.
    stopPlaying();
}

void ParameterNumberAutomation::setLength (float newLength, bool stretch, bool stickToEnd)
{
    // Both lengths get the same number, whether the change came from a caller or from an edit of
    // "Length".
    automation.setLength (newLength, stretch, stickToEnd);
    length->setValue (newLength);
}

void ParameterNumberAutomation::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == length)
        setLength (length->floatValue(), true, false);
}

} // namespace juce
