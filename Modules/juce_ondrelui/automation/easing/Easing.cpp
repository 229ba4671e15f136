/*
 * Holds what the easing kinds share: creation by type, the segment's two keys and helpers for
 * point parameters. updateKeys() stores the new segment and then calls the kind's
 * updateKeysInternal(), which adapts its parameters using length and previousLength.
 */
namespace juce
{

Easing::Easing (int t)
    : ControllableContainer ("Easing"),
      type (t)
{
}

Easing::~Easing()
{
    isBeingDestroyed = true;
}

const StringArray& Easing::getTypeNames()
{
    // The order must follow the Type enum, as the names are looked up by type.
    static const StringArray names { "Linear", "Bezier", "Hold", "Sine", "Elastic", "Bounce", "Steps", "Noise", "Perlin" };
    return names;
}

Easing* Easing::create (int t)
{
    switch (t)
    {
        case LINEAR:  return new LinearEasing();
        case BEZIER:  return new CubicEasing();
        case HOLD:    return new HoldEasing();
        case SINE:    return new SineEasing();
        case ELASTIC: return new ElasticEasing();
        case BOUNCE:  return new BounceEasing();
        case STEPS:   return new StepEasing();
        case NOISE:   return new NoiseEasing();
        case PERLIN:  return new PerlinEasing();
        default:      return nullptr;
    }
}

void Easing::updateKeys (Point<float> newStart, Point<float> newEnd, bool stretch)
{
    // Both early returns leave previousLength alone, so it still describes the last accepted
    // change.
    if (newStart == start && newEnd == end)
        return;

    if (newStart.x > newEnd.x)
        return;

    start = newStart;
    end = newEnd;
    // Saved before length is overwritten. Moving the end from 4 to 6 with the start at 0 gives 4
    // and 6, a scale of 1.5. On the first update it is 0, which is why the kinds test it before
    // dividing.
    previousLength = length;
    length = end.x - start.x;

    updateKeysInternal (stretch);
}

// Fallback for a kind without its own version: the passed values are ignored and the easing's own
// keys are used.
double Easing::getValueBetween (double weight, double, double, double)
{
    return getValue ((float) weight);
}

Point2DParameter* Easing::addPointParameter (const String& name, const String& description)
{
    auto* p = new Point2DParameter (getUniqueNameForNewMember (name), description);
    addControllable (p);
    return p;
}

Point<float> Easing::readPoint (Point2DParameter* p)
{
    const SpinLock::ScopedLockType sl (p->valueLock);
    return { p->x, p->y };
}

bool Easing::isUnchanged (Parameter* p)
{
    return ! p->valueOverridden.load();
}

// previousLength must not be 0 here; the callers check it.
void Easing::scaleWithLength (Point2DParameter* p)
{
    const float r = length / previousLength;
    const auto v = readPoint (p);
    p->setPoint (v.x * r, v.y * r);
}

Rectangle<float> Easing::boundsOf (std::initializer_list<Point<float>> points)
{
    if (points.size() == 0)
        return {};

    auto it = points.begin();
    float minX = it->x, maxX = it->x, minY = it->y, maxY = it->y;
    for (++it; it != points.end(); ++it)
    {
        minX = jmin (minX, it->x);  maxX = jmax (maxX, it->x);
        minY = jmin (minY, it->y);  maxY = jmax (maxY, it->y);
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

} // namespace juce
