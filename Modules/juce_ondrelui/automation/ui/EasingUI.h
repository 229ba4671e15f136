#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "ValuePixelMapping.h"

namespace juce
{

class DoubleSliderUI;

/** The view of one easing: draws its segment from the key to the next key as
    a curve and decides whether a mouse position hits it, so the timeline's
    background stays clickable around the curve and near the keys.

    Message thread only; parameter changes from other threads arrive through
    the easing's queued container events and repaint on the shared UI timer. */
class EasingUI : public InspectableContentComponent,
                 public ControllableContainer::AsyncContainerListener,
                 public UITimerTarget
{
public:
    explicit EasingUI (Easing* easing);
    ~EasingUI() override;

    /** The view of that easing's kind; null for none. */
    static std::unique_ptr<EasingUI> create (Easing* easing);

    //==============================================================================
    /** A small round draggable handle for one point parameter of the easing,
        an offset from the segment's start or end key. */
    class EasingHandle : public Component
    {
    public:
        explicit EasingHandle (Point2DParameter* point);

        WeakReference<Controllable> parameter;
        Point2DParameter* getPoint() const      { return dynamic_cast<Point2DParameter*> (parameter.get()); }

        static constexpr int size = 16;

        void paint (Graphics& g) override;
        void mouseEnter (const MouseEvent&) override    { repaint(); }
        void mouseExit (const MouseEvent&) override     { repaint(); }
        void mouseDown (const MouseEvent&) override     { repaint(); }
        void mouseUp (const MouseEvent&) override       { repaint(); }
        void mouseDoubleClick (const MouseEvent&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE (EasingHandle)
    };

    /** Edits a handle's point numerically: its two number fields only. */
    class HandleEditCalloutComponent : public Component
    {
    public:
        explicit HandleEditCalloutComponent (Point2DParameter* point);
        ~HandleEditCalloutComponent() override;

        std::unique_ptr<DoubleSliderUI> editor;

        void resized() override;

    private:
        JUCE_DECLARE_NON_COPYABLE (HandleEditCalloutComponent)
    };

    //==============================================================================
    WeakReference<ControllableContainer> easingRef;
    Easing* getEasing() const               { return dynamic_cast<Easing*> (easingRef.get()); }

    Path drawPath, hitPath;
    bool showFirstHandle = false, showLastHandle = false;
    int hitPathPrecision = 10;
    Rectangle<float> valueBounds;

    /** Half the hit band's width, and the radius around each key that never hits the curve. */
    static constexpr float hitBandHalfWidth = 5.0f;
    static constexpr int keyExclusionRadius = 16;

    virtual void paintInternal (Graphics&) {}
    virtual void generatePathInternal();
    virtual void setShowEasingHandles (bool showFirst, bool showLast);
    virtual void easingParameterChanged (Parameter*) {}

    void generatePath();
    void buildHitPath();
    void setValueBounds (Rectangle<float> bounds);
    ValuePixelMapping getMapping() const    { return { valueBounds, getWidth(), getHeight() }; }
    Point<int> pixelForValuePoint (Point<float> p) const;
    Point<float> valuePointForPixel (Point<int> p) const;

    /** The stroke colour: orange when the easing is selected, grey otherwise, brighter under the mouse. */
    Colour getCurveColour() const;
    /** The colour of the guide lines to shown handles. */
    Colour getGuideColour() const;
    /** A 1-pixel line from a key's pixel to a handle's centre. */
    void drawGuide (Graphics& g, Point<float> keyPoint, const Component& handle) const;
    /** Places a handle centred on the pixel of key + its point. */
    void placeHandle (EasingHandle& h, Point<float> keyPoint) const;
    /** Whether p (view coordinates) lies in a visible child handle or widget. */
    static bool hitsVisibleChild (const Component& child, int x, int y);

    /** Records p's change from its value at the press as one undo step of its own. */
    static void setUndoablePoint (Point2DParameter* p, Point<float> from);
    /** The undoable change of p since the press (action only); null when it did not change. */
    static UndoableAction* pointChangeAction (Point2DParameter* p, Point<float> from);

    void paint (Graphics& g) override;
    void resized() override;
    bool hitTest (int x, int y) override;
    void mouseEnter (const MouseEvent& e) override;
    void mouseExit (const MouseEvent& e) override;
    void mouseDown (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;

    void newMessage (const ContainerAsyncEvent& e) override;
    void newMessage (const Inspectable::InspectableEvent& e) override  { InspectableContentComponent::newMessage (e); }
    void repaintTarget() override   { repaint(); }

private:
    JUCE_DECLARE_NON_COPYABLE (EasingUI)
};

} // namespace juce
