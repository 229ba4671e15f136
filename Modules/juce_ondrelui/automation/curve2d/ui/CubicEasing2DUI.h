#pragma once
#include "Easing2DUI.h"
#include "../CubicEasing2D.h"

namespace juce
{

/** A Bezier segment with its two anchors as handles. Dragging a handle moves
    its anchor, dragging the segment bends it towards the mouse (both anchors
    by half); each drag is one "Move anchors" undo step. */
class CubicEasing2DUI : public Easing2DUI
{
public:
    explicit CubicEasing2DUI (Easing2D* easing);
    ~CubicEasing2DUI() override;

    CubicEasing2D* cubic;
    Easing2DHandle handle1, handle2;
    /** Whether a moved anchor is mirrored into the neighbouring segment; kept from the last drag. */
    bool mirrorAnchors = false;
    Point<float> anchor1AtPress, anchor2AtPress;

    void setAnchorHandlesVisible (bool first, bool last) override;
    void onEasingControllableChanged (Controllable* c) override;
    void buildCurvePath() override;
    void paintOverlay (Graphics& g) override;
    void resized() override;
    bool hitTest (int x, int y) override;

    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;

    /** The drawn line's greatest step along the control polygon, in pixels, and its most points. */
    static constexpr float curvePathStep = 0.5f;
    static constexpr int maxCurvePathPoints = 8192;

private:
    CubicEasing2D* getCubic() const     { return getEasing() != nullptr ? cubic : nullptr; }

    JUCE_DECLARE_NON_COPYABLE (CubicEasing2DUI)
};

} // namespace juce
