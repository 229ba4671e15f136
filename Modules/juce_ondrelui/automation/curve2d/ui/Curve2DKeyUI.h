#pragma once
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseItemMinimalUI.h>
#include "Curve2DKeyHandle.h"
#include "Easing2DUI.h"

namespace juce
{

/** The view of one key in a curve view: its handle, and its segment to the
    next key, over a rectangle that covers both. Empty parts of the rectangle
    let clicks through. */
class Curve2DKeyUI : public BaseItemMinimalUI<Curve2DKey>
{
public:
    explicit Curve2DKeyUI (Curve2DKey* key);
    ~Curve2DKeyUI() override;

    Curve2DKeyHandle handle;
    /** The curve-unit rectangle this view's pixels show. */
    Rectangle<float> curveArea;
    std::unique_ptr<Easing2DUI> easingUI;

    class KeyUIListener
    {
    public:
        virtual ~KeyUIListener() = default;
        virtual void anchorMovedInKeyUI (Curve2DKeyUI*, bool /*mirrorAnchors*/, bool /*isFirst*/) {}
    };

    void addKeyUIListener (KeyUIListener* l)        { keyUIListeners.add (l); }
    void removeKeyUIListener (KeyUIListener* l)     { keyUIListeners.remove (l); }

    void rebuildEasingUI();
    void setCurveArea (Rectangle<float> area);
    void applyFocus (float relativePosition, float range);
    void setEasingHandlesVisible (bool first, bool last);
    Curve2DKey* getKey() const                      { return isItemAlive() ? item : nullptr; }

    void paint (Graphics&) override {}
    void resized() override;
    bool hitTest (int x, int y) override;
    void itemParameterChanged (Controllable* c) override;
    bool isInterestedInDrag (const MouseEvent& e) override;
    Point<int> getItemSizeFromUI() override         { return {}; }
    void mouseDown (const MouseEvent& e) override;
    void mouseDoubleClick (const MouseEvent& e) override;

private:
    ListenerList<KeyUIListener> keyUIListeners;
    bool listeningToEasing = false;

    JUCE_DECLARE_NON_COPYABLE (Curve2DKeyUI)
};

} // namespace juce
