#pragma once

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
class AutomationUIKeys : public Component,
                         public ControllableContainer::AsyncContainerListener,
                         public Automation::AsyncListener,
                         public AutomationKey::AsyncKeyListener,
                         public AutomationKeyUI::KeyUIListener
{
public:
    AutomationUIKeys (Automation* automation, AutomationUI& owner);
    ~AutomationUIKeys() override;

    WeakReference<ControllableContainer> managerRef;
    Automation* getAutomation() const   { return dynamic_cast<Automation*> (managerRef.get()); }
    AutomationUI& automationUI;

    OwnedArray<AutomationKeyUI> itemsUI;

    float visibleStart = 0.0f, visibleEnd = 0.0f, visibleLength = 0.0f;
    bool followsLength = false;

    bool isDrawing = false;
    Array<Point<float>> drawnPoints;
    Point<float> lastDrawnPoint;
    Point<float> rangeAtPress;

    bool transparentBackground = true;
    Colour bgColor { (uint8) 34, (uint8) 34, (uint8) 34 };

    /** "Add Item" is entry 1 of the add menu; the easing names follow. */
    static constexpr int addItemMenuId = 1;
    static constexpr int firstEasingMenuId = 2;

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
    void refreshItemUIs();
    void updateHandleVisibility (AutomationKeyUI* ui, bool alsoNeighbours);

    void paintOverlay (Graphics& g);
    void paintBackground (Graphics& g);
    void paintValueGrid (Graphics& g);

    //==============================================================================
    AutomationKeyUI* createItemUI (AutomationKey* key);
    /** A new key at the pixel, with undo. */
    AutomationKey* addItemFromUI (Point<int> pixel);
    /** The part of a key view that lasso selection and ordering use: its handle. */
    Component* getItemUIComponent (AutomationKeyUI* ui)     { return ui != nullptr ? &ui->handle : nullptr; }
    void addExtraAddMenuEntries (PopupMenu& menu, int firstId);
    void handleExtraAddMenuChoice (int result, int firstId);
    void onItemUIAdded (AutomationKeyUI* ui);
    void onItemUIRemoving (AutomationKeyUI* ui);

    AutomationKeyUI* getUIForItem (AutomationKey* key) const;
    /** Makes the key views follow the automation's keys: one per key, in key order. */
    void syncItemUIs();

    /** The background's add menu: "Add Item" and the "Change all easings" submenu. */
    PopupMenu createAddMenu();
    void handleAddMenuResult (int result, Point<int> pixel);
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
    void easingAnchorChanged (AutomationKeyUI* keyUI, bool syncNeighbour, bool isFirstAnchor) override;
    void keySelectionChanged (AutomationKeyUI* keyUI) override     { updateHandleVisibility (keyUI, true); }

private:
    Point<float> getViewRange() const;
    void moveKeyFromDrag (AutomationKeyUI* ui, const MouseEvent& e);
    void addItemUI (AutomationKey* key);
    void removeItemUI (AutomationKeyUI* ui);

    JUCE_DECLARE_NON_COPYABLE (AutomationUIKeys)
};

} // namespace juce
