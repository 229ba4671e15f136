#pragma once

namespace juce
{

/** A 2D point as a pad: a canvas standing for the range (its aspect kept
    unless stretched), a 9-pixel dot, and relative drags that set the point
    live and record one undoable step on release. */
class P2DUI : public ParameterUI
{
public:
    explicit P2DUI (Array<Point2DParameter*> parameters);
    ~P2DUI() override = default;

    Array<Point2DParameter*> pointParameters;
    Point2DParameter* pointParameter;
    var mouseDownNormalizedValue;
    var mouseDownValue;
    Rectangle<float> canvasRect;

    enum PadMenuIds { stretchModeId = -100, invertXId = -101, invertYId = -102 };

    void mouseDrag (const MouseEvent& e) override;
    void paint (Graphics& g) override;
    void resized() override;
    void mouseDownInternal (const MouseEvent& e) override;
    void mouseUpInternal (const MouseEvent& e) override;
    void handleMenuChoice (int id) override;
    void showEditWindowInternal() override;
    void showEditRangeWindow() override;
    void addPopupMenuItems (PopupMenu* menu) override;
    void valueChanged (const var&) override;
    void rangeChanged (Parameter*) override;

    /** The canvas for a widget of the given size, range and stretch flag. */
    static Rectangle<float> canvasFor (int width, int height, var minimum, var maximum, bool stretch);
    /** The dot's centre in the widget. */
    Point<float> dotCentre();

private:
    JUCE_DECLARE_NON_COPYABLE (P2DUI)
};

} // namespace juce
