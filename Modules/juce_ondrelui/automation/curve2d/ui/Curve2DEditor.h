#pragma once
#include <juce_ondrelui/juce_ondrelui.h>
#include "Curve2DUI.h"

namespace juce
{

/** The inspector editor of a two-dimensional curve: "Focus" and "Value" in
    its header, and the curve's plane below. */
class Curve2DEditor : public GenericControllableContainerEditor
{
public:
    Curve2DEditor (Curve2D* curve, bool isRoot);
    ~Curve2DEditor() override;

    Curve2D* curve;
    std::unique_ptr<Curve2DUI> curveView;
    std::unique_ptr<ControllableUI> focusWidget;
    std::unique_ptr<ControllableUI> valueWidget;

    void resizedHeader (Rectangle<int>& r) override;
    void placeChildEditors (Rectangle<int>& r) override;

    JUCE_DECLARE_NON_COPYABLE (Curve2DEditor)
};

} // namespace juce
