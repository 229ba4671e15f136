#pragma once

namespace juce
{

/** The base of every object a user creates and a manager lists: cues,
    fixtures, presets, interfaces, dashboard items... It adds the hidden
    parameters of list and 2D views, the flags saying what the user may do
    with it, requests to its manager, clipboard copy, and the moves and
    resizes of the selected items of a 2D view as single undo steps. */
class BaseItem : public EnablingControllableContainer
{
public:
    explicit BaseItem (const String& name = {}, bool canBeDisabled = true);
    ~BaseItem() override;

    /** The hidden state of list and 2D views ("MiniMode", "ListSize",
        "ViewUIPosition", "ViewUISize", "Locked"), made when first needed:
        most items of a large show never leave their defaults. */
    LazyParameter<BoolParameter> miniMode { *this, miniModeSpec };
    LazyParameter<FloatParameter> listSize { *this, listSizeSpec };
    LazyParameter<Point2DParameter> viewUIPosition { *this, viewUIPositionSpec };
    LazyParameter<Point2DParameter> viewUISize { *this, viewUISizeSpec };
    LazyParameter<BoolParameter> locked { *this, lockedSpec };
    ColorParameter* colorParameter = nullptr;

    /** The views' state, read without making the parameters: their defaults while not made. */
    bool isMiniMode() const;
    float getListSize() const;
    bool isLocked() const;

    bool handlesArrowKeys = false;
    bool removableByUser = true;
    bool duplicableByUser = true;
    bool confirmBeforeRemove = true;
    bool savedWithManager = true;
    bool draggableInEditor = true;

    /** The item's saved text, kept while its saved form stays as it was
        (getSavedFormStamp): the text of a list or of the project reuses it.
        The message thread's. */
    SavedText::Slot savedText;
    /** The list whose saved form holds the item, set when it is listed (its
        data loads before it becomes the list's child). */
    WeakReference<ControllableContainer> listedIn;
    ControllableContainer* getListSavingThis() const override     { return listedIn.get(); }

    /** The clipboard's "itemType" when not empty, and the type of a drag. */
    String dataType;

    /** The view position and size at the start of a drag. */
    Point<float> movePositionReference, sizeReference;

    //==============================================================================
    void addBaseItemListener (BaseItemListener* l);
    void removeBaseItemListener (BaseItemListener* l);

    /** Adds the "Color" parameter once. */
    void enableItemColor();

    //==============================================================================
    /** Asks the managers later, on the message thread; nothing happens when the
        item is gone by then or the user may not remove it. */
    void remove() override;
    var getJSONData (bool includeNonOverriden = false) override;
    void loadJSONDataInternal (var data) override;
    void onOwnParameterChanged (Parameter* p) override;
    void onDescendantControllableChanged (ControllableContainer* cc, Controllable* c) override;
    String getScriptTargetString() override;
    void initScriptObject (DynamicObject& d) override;

    virtual void prepareForRemoval();
    virtual void duplicate();
    virtual void copy();
    virtual bool paste();
    virtual void selectAll (bool addToSelection = false);
    virtual void selectPrevious (bool addToSelection = false);
    virtual void selectNext (bool addToSelection = false);
    virtual void moveBefore();
    virtual void moveAfter();

    virtual void storeViewUIPosition();
    virtual void setViewUIPosition (Point<float> position);
    virtual Point<float> getViewUIPosition();
    virtual void addViewUIPositionUndoAction (Array<UndoableAction*>& actions);
    virtual void storeViewUISize();
    virtual void setViewUISize (Point<float> size);
    virtual Point<float> getViewUISize();
    virtual void addViewUISizeUndoAction (Array<UndoableAction*>& actions);

    virtual void onOwnParameterChangedInternal (Parameter*) {}
    virtual void onDescendantControllableChangedInternal (ControllableContainer*, Controllable*) {}
    virtual void loadItemData (var) {}
    virtual String getTypeString() const        { return "BaseItem"; }

    /** The saved form as the clipboard gets it, with its "itemType". */
    var getCopyData();

    //==============================================================================
    // Edits on the selection of a 2D view; locked items follow only when they
    // are the one being dragged.
    void setMovePositionReference (bool alsoOtherSelected);
    void setSizeReference (bool alsoOtherSelected);
    void movePosition (Point<float> offset, bool alsoOtherSelected);
    void resizeFromReference (Point<float> offset, bool alsoOtherSelected);
    /** Spreads the selection: the dragged item moves by offset, the items at
        the far side stay, the others move in proportion. */
    void scaleSelectedPositions (Point<float> offset);
    static void commitSelectionMoveUndo();
    static void commitSelectionResizeUndo();

    /** This item and its selected equivalents, asked of their managers in one undo step. */
    void removeSelectedItems();

    static Array<BaseItem*> getSelectedItems();

protected:
    SafeListenerList<BaseItemListener> baseItemListeners;

private:
    static const LazyControllableSlot::Spec miniModeSpec, listSizeSpec, viewUIPositionSpec, viewUISizeSpec, lockedSpec;
    static UndoableAction* makePointUndoAction (Point2DParameter* p, Point<float> from, bool wasOverridden);

    // Undo gives back whether the point was overridden at the start of the drag.
    bool positionWasOverridden = false, sizeWasOverridden = false;
    static void commitSelectionUndo (bool positions);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseItem)
};

} // namespace juce
