#pragma once

#include "EasingUI.h"

namespace juce
{

/** The sampled curve with up to two handles (an offset from the start key, one
    from the end key) and a row of widgets for the easing's other settings:
    the view of the steps, noise and Perlin kinds. */
class GenericEasingUI : public EasingUI
{
public:
    GenericEasingUI (Easing* e, Point2DParameter* firstPoint, Point2DParameter* secondPoint, Array<Parameter*> widgetParameters = {});
    ~GenericEasingUI() override;

    std::unique_ptr<EasingHandle> firstHandle, secondHandle;
    OwnedArray<ControllableUI> widgets;
    Point<float> firstAtPress, secondAtPress;

    /** The widest cell a widget of the row takes. */
    static constexpr int widgetCellWidth = 100;

    void resized() override;
    void paintInternal (Graphics& g) override;
    void setShowEasingHandles (bool showFirst, bool showLast) override;
    void easingParameterChanged (Parameter* p) override;
    bool hitTest (int x, int y) override;

    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE (GenericEasingUI)
};

} // namespace juce
