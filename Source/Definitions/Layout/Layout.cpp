#include "Layout.h"
#include "Brain.h"

using namespace juce;

const ConsoleItemKind Layout::kind { "Layout", "ID of this layout", "Name of this layout", "New layout" };

Layout::Layout (var params)
    : ConsoleItem (params, kind)
{
    dimensionsX = new Point2DParameter ("From To X", "");
    dimensionsX->setDefaultPoint (-10, 10);
    addControllable (dimensionsX);
    dimensionsY = new Point2DParameter ("From To Y", "");
    dimensionsY->setDefaultPoint (-10, 10);
    addControllable (dimensionsY);

    if (auto* brain = Brain::getInstance())
        brain->registerLayout (this, id->intValue(), false);
}

Layout::~Layout()
{
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->unregisterLayout (this);
}

void Layout::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == id)
        if (auto* brain = Brain::getInstance())
            brain->registerLayout (this, id->intValue(), true);
}

void Layout::computeData (bool)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr || brain->isLoading || brain->isClearing)
        return;
    // The positions are those placed on the plan; nothing here derives them yet.
}

Layout::Values Layout::spread (float minStart, float maxStart, bool normalise, bool keepRawWhenEqual,
                               const std::function<double (Point<float>)>& raw)
{
    auto result = std::make_shared<HashMap<SubFixture*, float>>();
    computeData (true);

    float mn = minStart, mx = maxStart;
    {
        const ScopedLock sl (layoutLock);
        for (HashMap<SubFixture*, Point<float>>::Iterator it (subFixturePositions); it.next();)
        {
            const auto v = (float) raw (it.getValue());
            result->set (it.getKey(), v);
            if (std::isfinite (v))
            {
                mn = jmin (mn, v);
                mx = jmax (mx, v);
            }
        }
    }

    const bool equal = ! (mx > mn);
    for (HashMap<SubFixture*, float>::Iterator it (*result); it.next();)
    {
        float v = it.getValue();
        if (normalise && ! (equal && keepRawWhenEqual))
            v = equal ? 0.0f : (v - mn) / (mx - mn);
        result->set (it.getKey(), std::isfinite (v) ? v : 0.0f);
    }
    return result;
}

Layout::Values Layout::getDirectionValues (float angle)
{
    const double t = (-angle / 360.0) * 2.0 * 3.1415927;
    const float c = (float) std::cos (t), s = (float) std::sin (t);
    return spread (2147483648.0f, -2147483648.0f, true, false,
                   [=] (Point<float> p) { return (double) (p.x * c + p.y * s); });
}

Layout::Values Layout::getWakeValues (Point<float> anchor, float angle, float wakeAngle)
{
    const float t = angle * 0.017453292f, phi = wakeAngle * 0.017453292f;
    const float c = std::cos (t), s = std::sin (t), tanPhi = std::tan (phi);
    return spread (3.4028235e38f, -3.4028235e38f, true, true, [=] (Point<float> p)
    {
        const float dx = p.x - anchor.x, dy = p.y - anchor.y;
        return (double) (std::abs (dy * c - dx * s) / tanPhi + (dx * c + dy * s));
    });
}

Layout::Values Layout::getCircleValues (Point<float> origin, float startAngle, bool normalise, bool invert)
{
    const float twoPi = 6.2831855f;
    const float s = std::fmod ((float) (startAngle / 360.0 * 6.2831854820251465) + 12.566371f, twoPi);
    auto result = spread (1.0f, 0.0f, normalise, false, [=] (Point<float> p)
    {
        const float dx = p.x - origin.x, dy = p.y - origin.y;
        float a = std::acos (dx / std::hypot (dx, dy));   // no angle at the origin: NaN, then 0
        if (dy > 0)
            a = -a;
        return (double) (std::fmod (a - s + 12.566371f, twoPi) / twoPi);
    });

    if (invert)
        for (HashMap<SubFixture*, float>::Iterator it (*result); it.next();)
            result->set (it.getKey(), (float) (1.0 - it.getValue()));
    return result;
}

Layout::Values Layout::getDropletValues (Point<float> origin)
{
    return spread (65535.0f, 0.0f, true, false, [=] (Point<float> p)
    {
        const float dx = p.x - origin.x, dy = p.y - origin.y;
        return (double) std::sqrt (dx * dx + dy * dy);
    });
}

Layout::Values Layout::getPerlinValues (float scale, int seed)
{
    PerlinNoise noise;
    uint32 s = (uint32) seed;
    if (seed == 0)
        if (auto* brain = Brain::getInstance())
            s = (uint32) brain->withRandom ([] (Random& r) { return r.nextInt(); }) + 1;
    noise.reseed (s);

    const float fx0 = dimensionsX->x, fx1 = dimensionsX->y, fy0 = dimensionsY->x, fy1 = dimensionsY->y;
    return spread (65535.0f, 0.0f, true, false, [&] (Point<float> p)
    {
        // Equal extents divide by 0: the value is not finite and becomes 0.
        const double nx = (p.x * scale - fx0) / (double) (fx1 - fx0);
        const double ny = (p.y * scale - fy0) / (double) (fy1 - fy0);
        return noise.octaveNoise3D (nx, ny, 0.0);
    });
}
