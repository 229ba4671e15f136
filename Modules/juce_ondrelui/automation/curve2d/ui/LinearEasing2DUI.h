/*
 * Overrides how the segment's path is built and leaves the rest to Easing2DUI.
 */
#pragma once
#include "Easing2DUI.h"

namespace juce
{

/** A straight segment. */
class LinearEasing2DUI : public Easing2DUI
{
public:
    explicit LinearEasing2DUI (Easing2D* easing);
    void buildCurvePath() override;

    JUCE_DECLARE_NON_COPYABLE (LinearEasing2DUI)
};

} // namespace juce
