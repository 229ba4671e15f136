#pragma once

#include <juce_ondrelui/detective/ParameterDetectiveWatcher.h>

namespace juce
{

/** The step graph of a watched value, one curve per component of the value,
    newest at the right. It paints from a copy of the watcher's samples, so
    the thread that records values never waits for a paint. */
class DetectiveGraph
{
public:
    /** The bounds of each component; unknown ones come from the samples. */
    struct Range
    {
        bool known = false;
        var minimum, maximum;
    };

    /** Paints history over the window ending at now into area. Nothing is
        drawn when a component's bounds are equal. */
    static void paint (Graphics& g, Rectangle<int> area, const ControllableDetectiveWatcher::History& history,
                       double now, double window, int numComponents, const Range& range);

    /** The watcher's graph at now: its parameter's range and components,
        its samples copied under its lock and painted outside it. Nothing
        without a live parameter. */
    static void paintWatcher (Graphics& g, Rectangle<int> area, ParameterDetectiveWatcher& watcher, double now);

    /** Grey for a single curve, else hue k x 0.3 + 0.03. */
    static Colour getCurveColour (int component, int numComponents);

    /** Component k of a value: an element of an array, else the value itself. */
    static double getComponent (const var& value, int component);

    /** Curves for a value: its number of elements when it is an array, else one. */
    static int getNumComponents (const var& value);
};

} // namespace juce
