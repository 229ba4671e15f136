#pragma once
#include "Easing2D.h"

namespace juce
{

/** A straight segment. */
class LinearEasing2D : public Easing2D
{
public:
    LinearEasing2D();

    /** Not clamped: t outside 0..1 extends the line. */
    Point<float> getValue (float t) override;
    void updateLength() override;
    Rectangle<float> getBounds (bool includeHandles) override;
    Point<float> getClosestPointForPos (Point<float> p) override;
    Easing2DUI* createUI() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearEasing2D)
};

} // namespace juce
