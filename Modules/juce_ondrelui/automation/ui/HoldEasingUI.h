#pragma once

#include "EasingUI.h"

namespace juce
{

/** Holds the start value to the end key's position, then jumps. */
class HoldEasingUI : public EasingUI
{
public:
    explicit HoldEasingUI (Easing* e) : EasingUI (e) {}

    void generatePathInternal() override
    {
        auto* easing = getEasing();
        drawPath.lineTo (pixelForValuePoint ({ easing->end.x, easing->start.y }).toFloat());
        drawPath.lineTo (pixelForValuePoint (easing->end).toFloat());
    }

private:
    JUCE_DECLARE_NON_COPYABLE (HoldEasingUI)
};

} // namespace juce
