/*
 * Turns a watcher's history into one curve per component of its value. The paintWatcher method
 * gathers the range, a copy of the history and the component count, then paint builds each path
 * from the newest sample back to the oldest. Paths are stroked only after all are built, so a flat
 * component leaves the whole graph empty.
 */
namespace juce
{

double DetectiveGraph::getComponent (const var& value, int component)
{
    // A component the array lacks reads as 0, while a plain number gives the same value for each
    // index.
    if (auto* a = value.getArray())
        return isPositiveAndBelow (component, a->size()) ? (double) a->getReference (component) : 0.0;
    return (double) value;
}

int DetectiveGraph::getNumComponents (const var& value)
{
    if (auto* a = value.getArray())
        return jmax (1, a->size());
    return 1;
}

Colour DetectiveGraph::getCurveColour (int component, int numComponents)
{
    if (numComponents <= 1)
        return Colour (204, 204, 204);
    // Hues lie 0.3 apart: 0.03, 0.33 and 0.63 for the first three components.
    return Colour::fromHSV ((float) component * 0.3f + 0.03f, 1.0f, 1.0f, 1.0f);
}

void DetectiveGraph::paintWatcher (Graphics& g, Rectangle<int> area, ParameterDetectiveWatcher& watcher, double now)
{
    auto* p = watcher.parameter.get();
    if (p == nullptr)
        return;

    Range range;
    range.known = p->hasRange();
    if (range.known)
    {
        const var bounds = p->getRangeVar();
        range.minimum = bounds[0];
        range.maximum = bounds[1];
    }

    // The count comes from the present value, so an older sample with fewer components reads 0 for
    // the rest.
    paint (g, area, watcher.getHistory(), now, watcher.getWindowSeconds(), getNumComponents (p->getValue()), range);
}

void DetectiveGraph::paint (Graphics& g, Rectangle<int> r, const ControllableDetectiveWatcher::History& history,
                            double now, double window, int numComponents, const Range& range)
{
    if (r.isEmpty() || window <= 0.0)
        return;

    const auto& samples = history.samples;
    const float bottom = (float) r.getBottom();
    const float top = (float) r.getY();
    const int right = r.getRight();

    Array<Path> paths;
    for (int k = 0; k < numComponents; ++k)
    {
        // The limits start crossed so that the first sample replaces both. With no range and no
        // samples they stay crossed, and a value near 0 lands at about mid-height.
        double minV = 2147483648.0, maxV = -2147483648.0;
        if (range.known)
        {
            minV = getComponent (range.minimum, k);
            maxV = getComponent (range.maximum, k);
        }
        else
        {
            for (auto& s : samples)
            {
                const double v = getComponent (s.value, k);
                minV = jmin (minV, v);
                maxV = jmax (maxV, v);
            }
        }

        // A flat component gives no scale: nothing is drawn at all.
        if (minV == maxV)
            return;

        auto map = [&] (const var& v)
        {
            // Screen y grows downwards, so the minimum maps to the bottom. With bottom 100, top 0
            // and a range of 0 to 10, the value 5 gives 50.
            return (float) (bottom + (getComponent (v, k) - minV) * (top - bottom) / (maxV - minV));
        };

        const var& current = samples.isEmpty() ? history.valueBeforeWindow : samples.getLast().value;
        Path path;
        // Starts at the right edge, since the newest value still holds now.
        path.startNewSubPath ((float) right, map (current));

        int lastX = right;
        for (int i = samples.size(); --i >= 0;)
        {
            const auto& s = samples.getReference (i);
            // Age sets the column: in an area 300 wide starting at 0, a sample 1.5 s old in a 3 s
            // window falls at 150.
            const int x = (int) (r.getX() + (1.0 - (now - s.time) / window) * r.getWidth());
            // Samples sharing a column are skipped after the newest one.
            if (x == lastX)
                continue;

            const float y = map (s.value);
            // A value holds until the next change, so it is first drawn level up to the later
            // column; between adjacent columns that step would not show.
            if (lastX - x >= 2)
                path.lineTo ((float) lastX, y);
            path.lineTo ((float) x, y);
            lastX = x;
        }

        // From the left edge to the oldest drawn sample, the value from before the window held.
        const float before = map (history.valueBeforeWindow);
        path.lineTo ((float) lastX, before);
        path.lineTo ((float) r.getX(), before);
        paths.add (path);
    }

    Graphics::ScopedSaveState state (g);
    // A sample that has aged out but is not yet pruned falls left of the area and is cut off here.
    g.reduceClipRegion (r);
    for (int k = 0; k < paths.size(); ++k)
    {
        g.setColour (getCurveColour (k, numComponents));
        g.strokePath (paths.getReference (k), PathStrokeType (0.5f));
    }
}

} // namespace juce
