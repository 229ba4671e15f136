/*
 * Evaluates the bounce by scaling shape(), which stays within 0..1 for such weights, so the two
 * keys alone bound it.
 */
namespace juce
{

float BounceEasing::getValue (const float& weight)
{
    return start.y + (end.y - start.y) * shape (weight);
}

double BounceEasing::getValueBetween (double weight, double s, double e, double)
{
    return s + (e - s) * shape (weight);
}

Rectangle<float> BounceEasing::getBounds (bool)
{
    return boundsOf ({ { start.x, jmin (start.y, end.y) }, { end.x, jmax (start.y, end.y) } });
}

} // namespace juce
