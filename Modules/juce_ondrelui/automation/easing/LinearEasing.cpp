/*
 * Interpolates in proportion to the weight, so the two keys are opposite corners of the bounds.
 */
namespace juce
{

float LinearEasing::getValue (const float& weight)
{
    return start.y + (end.y - start.y) * weight;
}

double LinearEasing::getValueBetween (double weight, double s, double e, double)
{
    return s + (e - s) * weight;
}

Rectangle<float> LinearEasing::getBounds (bool)
{
    return boundsOf ({ start, end });
}

} // namespace juce
