#pragma once
#include <juce_ondrelui/juce_ondrelui.h>
#include "../Easing2D.h"

namespace juce
{

/** Draws one segment of a two-dimensional curve inside its key's view, takes
    clicks only within a 10-pixel band around the drawn line (and never within
    16 pixels of its ends, which belong to the key handles), and fades the
    segment around the curve's focus. Kinds add their own path and handles. */
class Easing2DUI : public InspectableContentComponent,
                   public ControllableContainer::AsyncContainerListener
{
public:
    explicit Easing2DUI (Easing2D* easing);
    ~Easing2DUI() override;

    /** The small circle that stands for an anchor. */
    class Easing2DHandle : public Component
    {
    public:
        Easing2DHandle();
        void paint (Graphics& g) override;
        void mouseEnter (const MouseEvent&) override   { repaint(); }
        void mouseExit (const MouseEvent&) override    { repaint(); }
    };

    WeakReference<Easing2D> easing;
    Path segmentPath;
    Path clickBand;
    bool firstAnchorVisible = false, lastAnchorVisible = false;
    int clickBandSamples = 10;
    /** The curve-unit rectangle this view's pixels show. */
    Rectangle<float> curveArea;
    float focusPosition = 0.0f, focusSpan = 0.0f;

    virtual void paintOverlay (Graphics&) {}
    virtual void buildCurvePath();
    virtual void setAnchorHandlesVisible (bool first, bool last);
    virtual void onEasingControllableChanged (Controllable*) {}

    void setCurveArea (Rectangle<float> area);
    void updatePath();
    void applyFocus (float relativePosition, float range);

    Point<int> getLocalPosForCurve (Point<float> p) const;
    /** The same without truncation, for drawing: the halves of a split segment
        then draw exactly over the former segment. */
    Point<float> getLocalPointForCurve (Point<float> p) const;
    Point<float> getCurvePosForLocal (Point<int> p) const;
    Easing2D* getEasing() const         { return inspectable.get() != nullptr ? easing.get() : nullptr; }

    void resized() override;
    bool hitTest (int x, int y) override;
    void paint (Graphics& g) override;
    void mouseEnter (const MouseEvent& e) override;
    void mouseExit (const MouseEvent& e) override;
    void newMessage (const ContainerAsyncEvent& e) override;
    using InspectableContentComponent::newMessage;

    static Colour segmentColour (bool selected, bool hovered);

private:
    void buildClickBand();

    JUCE_DECLARE_NON_COPYABLE (Easing2DUI)
};

} // namespace juce
