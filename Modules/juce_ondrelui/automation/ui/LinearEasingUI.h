#pragma once

#include "EasingUI.h"

namespace juce
{

/** A straight line to the end key. */
class LinearEasingUI : public EasingUI
{
public:
    explicit LinearEasingUI (Easing* e) : EasingUI (e) {}

    void generatePathInternal() override    { drawPath.lineTo (pixelForValuePoint (getEasing()->end).toFloat()); }

private:
    JUCE_DECLARE_NON_COPYABLE (LinearEasingUI)
};

} // namespace juce
