/*
 * Adds a sine wave to the straight line, with its period and amplitude read together as one pair
 * so that an edit can't mix old and new.
 */
namespace juce
{

SineEasing::SineEasing()
    : Easing (SINE)
{
    freqAmp = addPointParameter ("Frequency Amplitude", "Frequency and amplitude of the sine wave");
    freqAmp->setDefaultPoint (1.0f, 0.25f);
}

void SineEasing::updateKeysInternal (bool stretch)
{
    // Stretching from 4 to 6 turns (1, 0.25) into (1.5, 0.375), which keeps four periods in the
    // segment.
    if (length == 0.0f || ! stretch)
        return;

    if (previousLength != 0.0f)
        scaleWithLength (freqAmp);
}

float SineEasing::getValue (const float& weight)
{
    const auto fa = readPoint (freqAmp);
    return evaluate (weight, start.y, end.y, length, fa.x, fa.y);
}

double SineEasing::getValueBetween (double weight, double s, double e, double segmentLength)
{
    const auto fa = readPoint (freqAmp);
    return evaluate (weight, s, e, segmentLength, (double) fa.x, (double) fa.y);
}

Rectangle<float> SineEasing::getBounds (bool)
{
    const float a = std::abs (readPoint (freqAmp).y);
    return boundsOf ({ { start.x, start.y - a }, { start.x, start.y + a }, { end.x, end.y - a }, { end.x, end.y + a } });
}

} // namespace juce
