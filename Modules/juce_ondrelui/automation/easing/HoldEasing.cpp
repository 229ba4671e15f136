/*
 * Switches from start to end value at weight 1 exactly, with no blending in between.
 */
namespace juce
{

float HoldEasing::getValue (const float& weight)
{
    return weight < 1.0f ? start.y : end.y;
}

double HoldEasing::getValueBetween (double weight, double s, double e, double)
{
    return weight < 1.0 ? s : e;
}

Rectangle<float> HoldEasing::getBounds (bool)
{
    return boundsOf ({ start, end });
}

} // namespace juce
