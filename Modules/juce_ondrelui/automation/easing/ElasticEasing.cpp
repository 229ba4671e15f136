/*
 * Passes either the easing's own keys or the caller's values to evaluate(), with only the x of the
 * parameter shaping the oscillation.
 */
namespace juce
{

ElasticEasing::ElasticEasing()
    : Easing (ELASTIC)
{
    freqAmp = addPointParameter ("Frequency Amplitude", "Frequency and amplitude of the sine wave");
}

void ElasticEasing::updateKeysInternal (bool)
{
    if (length == 0.0f)
        return;

    if (isUnchanged (freqAmp))
        freqAmp->setPoint (0.75f * length, 0.0f);

    // Equal lower and upper limits hold y at 0.
    freqAmp->setBounds (0.0f, 0.0f, length, 0.0f);

    if (previousLength != 0.0f)
        scaleWithLength (freqAmp);
}

float ElasticEasing::getValue (const float& weight)
{
    return evaluate (weight, start.y, end.y, length, readPoint (freqAmp).x);
}

double ElasticEasing::getValueBetween (double weight, double s, double e, double segmentLength)
{
    return evaluate (weight, s, e, segmentLength, (double) readPoint (freqAmp).x);
}

Rectangle<float> ElasticEasing::getBounds (bool)
{
    // Reaches as far past the end value as the start lies before it: 0 to 10 gives 0 to 20.
    return boundsOf ({ { start.x, start.y }, { end.x, 2.0f * end.y - start.y } });
}

} // namespace juce
