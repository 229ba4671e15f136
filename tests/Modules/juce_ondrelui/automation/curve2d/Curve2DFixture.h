/*
 * Helpers for the 2D curve tests: one builds a key completely before adding it, so the curve
 * measures it with its final position and easing, and the others read easings and points.
 */
#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/automation/curve2d/Curve2D.h>
#include <juce_ondrelui/automation/curve2d/CubicEasing2D.h>
#include <juce_ondrelui/automation/curve2d/LinearEasing2D.h>

namespace lumivar::test
{

/** Adds a key at p with the given easing type (0 linear, 1 Bezier), without undo. */
inline juce::Curve2DKey* addCurveKey (juce::Curve2D& curve, juce::Point<float> p, int type = juce::Easing2D::LINEAR)
{
    auto* k = curve.createItem();
    k->setViewUIPosition (p);
    k->easingType->setValueWithData (type);
    return curve.addItem (k, juce::var(), false);
}

inline juce::CubicEasing2D* cubicOf (juce::Curve2DKey* k)
{
    // Null for a missing key and for one with another easing.
    return k != nullptr ? dynamic_cast<juce::CubicEasing2D*> (k->easing.get()) : nullptr;
}

inline juce::Point<float> pointOf (juce::Point2DParameter* p)
{
    return juce::Easing::readPoint (p);
}

} // namespace lumivar::test
