#pragma once

#include <juce_ondrelui/manager/ui/BaseManagerUI.h>
#include "AutomationKeyUI.h"

namespace juce
{

class AutomationUI;

/** The key area of the automation timeline: one key view per key, the
    mapping between (position, value) and pixels, the gestures on the
    background (add, draw, pan, zoom, menu) and the drags of key handles.

    Message thread only: changes made elsewhere (the play thread moves
    "Position" and "Value") arrive as queued events and only ask the timeline
    for a refresh on its next UI tick. */
class AutomationUIKeys : public BaseManagerUI<Automation, AutomationKey, AutomationKeyUI>,
                         public ControllableContainer::AsyncContainerListener,
                         public AutomationKey::AsyncKeyListener,
                         public AutomationKeyUI::KeyUIListener
{
public:
    using ManagerUI = BaseManagerUI<Automation, AutomationKey, AutomationKeyUI>;

    AutomationUIKeys (Automation* automation, AutomationUI& owner);
    ~AutomationUIKeys() override;

    WeakReference<ControllableContainer> managerRef;
    Automation* getAutomation() const   { return dynamic_cast<Automation*> (managerRef.get()); }
    AutomationUI& automationUI;

    float visibleStart = 0.0f, visibleEnd = 0.0f, visibleLength = 0.0f;
    bool followsLength = false;

    bool isDrawing = false;
    Array<Point<float>> drawnPoints;
    Point<float> lastDrawnPoint;
    Point<float> rangeAtPress;

    //==============================================================================
    ValuePixelMapping getMapping() const;
    int xForPosition (float p) const                                { return getMapping().xForPosition (p); }
    float positionForX (int x, bool relative = false) const         { return getMapping().positionForX (x, relative); }
    int yForValue (float v) const                                   { return getMapping().yForValue (v); }
    float valueForY (int y, bool relative = false) const            { return getMapping().valueForY (y, relative); }
    Point<int> pixelForPoint (Point<float> p) const                 { return getMapping().pixelForPoint (p); }
    Point<float> pointForPixel (Point<int> p, bool relative = false) const { return getMapping().pointForPixel (p, relative); }
    Rectangle<int> pixelBoundsFor (Rectangle<float> r) const        { return getMapping().pixelBoundsFor (r); }
    Rectangle<float> valueBoundsFor (Rectangle<int> r) const        { return getMapping().valueBoundsFor (r); }

    void setVisibleRange (float start, float end);
    void placeKeyUI (AutomationKeyUI* ui);
    void refreshItemUIs() override;
    void updateHandleVisibility (AutomationKeyUI* ui, bool alsoNeighbours);

    void paintOverlay (Graphics& g);
    void paintBackground (Graphics& g);
    void paintValueGrid (Graphics& g);

    //==============================================================================
    AutomationKeyUI* createItemUI (AutomationKey* key) override;
    /** A new key at the pixel, with undo; the template's item is not used. */
    AutomationKey* addItemFromUI (AutomationKey* item, bool fromAddButton, Point<int> pixel) override;
    AutomationKey* addItemFromUI (Point<int> pixel)          { return addItemFromUI (nullptr, false, pixel); }
    /** The part of a key view that lasso selection and ordering use: its handle. */
    Component* getItemUIComponent (AutomationKeyUI* ui) override     { return ui != nullptr ? &ui->handle : nullptr; }
    void addExtraAddMenuEntries (PopupMenu& menu, int firstId);
    void handleExtraAddMenuChoice (int result, int firstId);
    void managerUIHook25 (PopupMenu& menu, int firstId) override    { addExtraAddMenuEntries (menu, firstId); }
    void managerUIHook26 (int result, int firstId) override         { handleExtraAddMenuChoice (result, firstId); }
    void onItemUIAdded (AutomationKeyUI* ui);
    void onItemUIRemoving (AutomationKeyUI* ui);
    void managerUIHook31 (AutomationKeyUI* ui) override             { onItemUIAdded (ui); }
    void managerUIHook33 (AutomationKeyUI* ui) override             { onItemUIRemoving (ui); }

    AutomationKeyUI* getUIAt (int index)                            { return itemViews[index]; }

    /** Every key's easing type set to that name as one undo step. */
    void changeAllEasings (const String& easingName);

    /** The drawing gesture's point at the pixel, replacing what it sweeps back over. */
    void addDrawnPoint (Point<int> pixel);

    //==============================================================================
    void paint (Graphics& g) override;
    void resized() override;
    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    void mouseDoubleClick (const MouseEvent& e) override;

    void newMessage (const ContainerAsyncEvent& e) override;
    void newMessage (const Automation::ManagerEvent& e) override;
    void newMessage (const AutomationKey::AutomationKeyEvent& e) override;
    using ManagerUI::newMessage;
    void easingAnchorChanged (AutomationKeyUI* keyUI, bool syncNeighbour, bool isFirstAnchor) override;
    void keySelectionChanged (AutomationKeyUI* keyUI) override     { updateHandleVisibility (keyUI, true); }

private:
    Point<float> getViewRange() const;
    void moveKeyFromDrag (AutomationKeyUI* ui, const MouseEvent& e);

    JUCE_DECLARE_NON_COPYABLE (AutomationUIKeys)
};

} // namespace juce
