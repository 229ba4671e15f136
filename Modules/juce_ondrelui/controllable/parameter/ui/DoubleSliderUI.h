#pragma once

namespace juce
{

/** A 2D point's row: its name, an X and a Y number widget, and, for a point
    with a range, a triangle that opens the point's pad (a width × width
    canvas) below the row. The pad's state is the point's own and saved with it. */
class DoubleSliderUI : public PointSlidersUI
{
public:
    explicit DoubleSliderUI (Array<Point2DParameter*> parameters);
    ~DoubleSliderUI() override;

    Array<Point2DParameter*> pointParameters;
    Point2DParameter* pointParameter;
    FloatParameter& xParam;
    FloatParameter& yParam;
    ParameterUI* xUI;
    ParameterUI* yUI;
    std::unique_ptr<P2DUI> extendedEditorUI;
    Rectangle<float> extendedEditorToggleRect;
    /** The pad may be offered at all; dashboards turn it off. */
    bool canShowExtendedEditor;

    void mouseDownInternal (const MouseEvent& e) override;
    void refreshStateInternal() override;

    /** Opens or closes the pad as the point says. */
    void updateExtendedEditor();

protected:
    int getRowHeight() override;
    void layoutSliders (Rectangle<int> r) override;
    void paintAfterLabel (Graphics& g) override;
    void displaySettingChanged() override       { updateExtendedEditor(); }
    void customRangeChanged() override;

private:
    bool offersToggle() const;

    JUCE_DECLARE_NON_COPYABLE (DoubleSliderUI)
};

} // namespace juce
