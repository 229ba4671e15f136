/*
 * Passes the x of the step parameter to evaluate(), along with either the easing's own keys or the
 * caller's values.
 */
namespace juce
{

StepEasing::StepEasing()
    : Easing (STEPS)
{
    stepSize = addPointParameter ("Step Size", "Size of each step");
}

void StepEasing::updateKeysInternal (bool)
{
    if (length == 0.0f)
        return;

    if (isUnchanged (stepSize))
        stepSize->setPoint (0.75f * length, 0.0f);

    // The lower limit keeps x above 0, and equal limits hold y at 0.
    stepSize->setBounds (0.01f, 0.0f, length, 0.0f);

    if (previousLength != 0.0f)
        scaleWithLength (stepSize);
}

float StepEasing::getValue (const float& weight)
{
    return evaluate (weight, start.y, end.y, length, readPoint (stepSize).x);
}

double StepEasing::getValueBetween (double weight, double s, double e, double segmentLength)
{
    return evaluate (weight, s, e, segmentLength, (double) readPoint (stepSize).x);
}

Rectangle<float> StepEasing::getBounds (bool)
{
    // Mirrors the start value about the end value, so 0 to 10 covers 0 to 20.
    return boundsOf ({ { start.x, start.y }, { end.x, 2.0f * end.y - start.y } });
}

} // namespace juce
