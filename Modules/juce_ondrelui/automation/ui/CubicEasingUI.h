#pragma once

#include "EasingUI.h"

namespace juce
{

/** The Bezier segment with a handle for each anchor: "Anchor 1" an offset
    from the start key, "Anchor 2" one from the end key. syncHandles tells the
    key view whether the neighbouring segment's tangent should follow. */
class CubicEasingUI : public EasingUI
{
public:
    explicit CubicEasingUI (CubicEasing* e);
    ~CubicEasingUI() override;

    EasingHandle handle1, handle2;
    bool syncHandles = false;
    Point<float> anchor1AtPress, anchor2AtPress;

    CubicEasing* getCubic() const   { return dynamic_cast<CubicEasing*> (getEasing()); }

    void resized() override;
    void generatePathInternal() override;
    void paintInternal (Graphics& g) override;
    void setShowEasingHandles (bool showFirst, bool showLast) override;
    void easingParameterChanged (Parameter* p) override;
    bool hitTest (int x, int y) override;

    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE (CubicEasingUI)
};

} // namespace juce
