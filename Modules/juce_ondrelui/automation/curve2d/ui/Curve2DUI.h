#pragma once
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerViewUI.h>
#include "../Curve2D.h"
#include "Curve2DKeyUI.h"

namespace juce
{

/** The plane of a two-dimensional curve: one view per key, placed so that it
    covers the key's handle and its segment. Keys are dragged by their
    handles, a double-click adds a key (on a segment, splitting it without
    changing its shape), Ctrl+Shift and a drag on the empty plane draws keys
    freehand, and the curve's "Value" is marked. With a "Focus Range" only the
    stretch of path around the position is shown. */
class Curve2DUI : public BaseManagerViewUI<Curve2D, Curve2DKey, Curve2DKeyUI>,
                  public Curve2DKey::AsyncKeyListener,
                  public Curve2DKeyUI::KeyUIListener,
                  public ControllableContainer::AsyncContainerListener
{
public:
    explicit Curve2DUI (Curve2D* curve);
    ~Curve2DUI() override;

    bool isDrawingPath = false;
    Array<Point<float>> drawnPoints;

    void managerUIHook31 (Curve2DKeyUI* ui) override;
    void managerUIHook33 (Curve2DKeyUI* ui) override;
    Component* getItemUIComponent (Curve2DKeyUI* ui) override;
    void placeItemUI (Curve2DKeyUI* ui) override      { placeItemUIInView (ui); }
    void placeItemUIInView (Curve2DKeyUI* ui);
    bool checkItemUIIsVisible (Curve2DKeyUI* ui) override   { return isItemUIAllowed (ui); }
    bool isItemUIAllowed (Curve2DKeyUI* ui);
    void refreshAnchorHandles (Curve2DKeyUI* ui, bool checkSideItems);
    Curve2DKeyUI* getUIForKey (Curve2DKey* key);

    void paintOverChildren (Graphics& g) override;
    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    void mouseDoubleClick (const MouseEvent& e) override;

    void newMessage (const Curve2DKey::Curve2DKeyEvent& e) override;
    void newMessage (const ContainerAsyncEvent& e) override;
    using BaseManagerViewUI<Curve2D, Curve2DKey, Curve2DKeyUI>::newMessage;
    void anchorMovedInKeyUI (Curve2DKeyUI* ui, bool mirrorAnchors, bool isFirst) override;

    /** Adds a key at p after the key of the segment shown by easingUI (at the end for none), keeping a Bezier's shape. */
    Curve2DKey* insertKeyOnSegment (Easing2DUI* easingUI, Point<float> p);

private:
    bool isOwnHandle (Component* c);

    JUCE_DECLARE_NON_COPYABLE (Curve2DUI)
};

} // namespace juce
