/*
 * Gives items their view state, clipboard form and requests to whatever manages them. An item does
 * not change its list itself: remove, duplicate, paste and the moves go to baseItemListeners, and
 * BaseManager, which registers there when it adds an item, does the work. The view parameters are
 * made from the specs on first need, and the read methods answer with defaults until then. A drag
 * has a fixed order: store the references, apply offsets to them as often as needed, then commit
 * once, which records the way from reference to current value as a single undo step.
 */
#include "ui/BaseItemEditor.h"

namespace juce
{

namespace
{
    // Every spec below passes its new parameter through here before returning it, so the flags are
    // already set when the slot receives it. The result is the base pointer, whatever the
    // parameter's type.
    template <class P>
    Controllable* hiddenViewParameter (P* p)
    {
        p->hideInEditor = true;
        p->hideInRemoteControl = true;
        p->defaultHideInRemoteControl = true;
        return p;
    }

    // The value is an array of two entries: x at 0, y at 1.
    Point<float> pointOf (Point2DParameter* p)
    {
        const var v = p->getValue();
        return { (float) (double) v[0], (float) (double) v[1] };
    }

    // What the views read while the parameters are not made.
    constexpr float defaultListSize = 24.0f;
    constexpr Point<float> defaultViewUISize { 200.0f, 200.0f };
}

const LazyControllableSlot::Spec BaseItem::miniModeSpec { "MiniMode",
    [] { return hiddenViewParameter (new BoolParameter ("MiniMode", "Set the mini mode", false)); }, true };
const LazyControllableSlot::Spec BaseItem::listSizeSpec { "ListSize",
    [] { return hiddenViewParameter (new FloatParameter ("ListSize", "Size in list", defaultListSize, 0, 5000)); }, true };
const LazyControllableSlot::Spec BaseItem::viewUIPositionSpec { "ViewUIPosition",
    [] { return hiddenViewParameter (new Point2DParameter ("ViewUIPosition", "Position the view")); }, true };
const LazyControllableSlot::Spec BaseItem::viewUISizeSpec { "ViewUISize",
    []
    {
        auto* p = new Point2DParameter ("ViewUISize", "Size in the view");
        // Silently: a parameter made on a worker would post the change, and
        // the message thread would deliver it while it is still being added.
        p->setDefaultValue (Array<var> { defaultViewUISize.x, defaultViewUISize.y }, false);
        p->resetValue (true);
        return hiddenViewParameter (p);
    }, true };
const LazyControllableSlot::Spec BaseItem::lockedSpec { "Locked",
    [] { return hiddenViewParameter (new BoolParameter ("Locked", "if checked, item is locked in UI", false)); }, true };

BaseItem::BaseItem (const String& name, bool canBeDisabled)
    : EnablingControllableContainer (name.isEmpty() ? String ("BaseItem") : name, canBeDisabled)
{
    userCanRename = true;
    saveAndLoadName = true;
    canBeCopiedAndPasted = true;

    // The inspector edits items with their remove, duplicate and colour header.
    customEditorMaker = [this] (bool isRoot, Array<ControllableContainer*> edited) -> InspectableEditor*
    {
        // Containers that are not items are dropped and repeated ones kept once. With nothing left
        // the editor gets this item alone, so its list is not empty.
        Array<BaseItem*> list;
        for (auto* c : edited)
            if (auto* i = dynamic_cast<BaseItem*> (c))
                list.addIfNotAlreadyThere (i);
        if (list.isEmpty())
            list.add (this);
        return new BaseItemEditor (list, isRoot);
    };
}

void BaseItem::initScriptObject (DynamicObject& d)
{
    ControllableContainer::initScriptObject (d);
    d.setMethod ("getType", [] (const var::NativeFunctionArgs& a) -> var
    {
        // The item is found from the call's own arguments instead of being captured, so the script
        // method holds no pointer to it. An object that is no item gives undefined.
        if (auto* item = dynamic_cast<BaseItem*> (ScriptTarget::getObjectFromJS<ControllableContainer> (a)))
            return item->getTypeString();
        return var::undefined();
    });
}

BaseItem::~BaseItem()
{
    baseItemListeners.clear();
}

//==============================================================================
void BaseItem::addBaseItemListener (BaseItemListener* l)
{
    if (l != nullptr)
        baseItemListeners.add (l);
}

void BaseItem::removeBaseItemListener (BaseItemListener* l)
{
    // Once prepareForRemoval has run, the listeners stay until the destructor clears them. A
    // manager must therefore unregister first, as BaseManager::removeItem does.
    if (isClearing)
        return;

    baseItemListeners.remove (l);
}

void BaseItem::enableItemColor()
{
    if (colorParameter != nullptr)
        return;

    colorParameter = new ColorParameter (getUniqueNameForNewMember ("Color"), "The color of the item",
                                         Colour::fromFloatRGBA (0.4f, 0.4f, 0.4f, 1.0f));
    addControllable (colorParameter);
    colorParameter->hideInEditor = true;
}

//==============================================================================
void BaseItem::remove()
{
    if (! removableByUser)
        return;

    // The item may be deleted before the message thread gets to this.
    WeakReference<ControllableContainer> ref (this);
    MessageManager::callAsync ([ref]
    {
        // An expired reference gives null, which the cast passes on, and the request is dropped.
        // removableByUser was tested when remove was called and is not tested again here.
        if (auto* item = dynamic_cast<BaseItem*> (ref.get()))
            item->baseItemListeners.call ([item] (BaseItemListener& l) { l.requestRemoveItem (item); });
    });
}

var BaseItem::getJSONData (bool includeNonOverriden)
{
    var data = EnablingControllableContainer::getJSONData (includeNonOverriden);
    // A manager with a factory picks the kind of item to make from this entry when it loads or
    // pastes (createItemFromJSON).
    if (auto* d = data.getDynamicObject())
        d->setProperty ("type", getTypeString());
    return data;
}

void BaseItem::loadJSONDataInternal (var data)
{
    // Subclasses read their own data in the hook, which is empty here.
    loadItemData (data);
}

void BaseItem::onOwnParameterChanged (Parameter* p)
{
    onOwnParameterChangedInternal (p);
}

void BaseItem::onDescendantControllableChanged (ControllableContainer* cc, Controllable* c)
{
    onDescendantControllableChangedInternal (cc, c);
}

String BaseItem::getScriptTargetString()
{
    return "[" + niceName + " : " + getTypeString() + "]";
}

//==============================================================================
void BaseItem::prepareForRemoval()
{
    // Called by BaseManager just before it deletes an item. From here on removeBaseItemListener
    // does nothing.
    isClearing.exchange (true);
}

void BaseItem::duplicate()
{
    // Unlike remove, this asks at once, on the calling thread.
    baseItemListeners.call ([this] (BaseItemListener& l) { l.requestDuplicateItem (this); });
}

var BaseItem::getCopyData()
{
    var data = getJSONData();
    // Pasting compares "itemType" with what the target manager accepts. An item of type "BaseItem"
    // in a list whose itemTypeName is "Cue" gets the dataType "Cue" when added, so its copy says
    // "Cue" here while "type" still says "BaseItem".
    if (auto* d = data.getDynamicObject())
        d->setProperty ("itemType", dataType.isNotEmpty() ? dataType : getTypeString());
    return data;
}

void BaseItem::copy()
{
    SystemClipboard::copyTextToClipboard (JSON::toString (getCopyData()));
    NLOG (niceName, "Copied to clipboard");
}

bool BaseItem::paste()
{
    baseItemListeners.call ([] (BaseItemListener& l) { l.requestPaste(); });
    // True means only that the request was sent: the listeners report nothing back.
    return true;
}

void BaseItem::selectAll (bool addToSelection)
{
    baseItemListeners.call ([addToSelection] (BaseItemListener& l) { l.requestSelectAll (addToSelection); });
}

void BaseItem::selectPrevious (bool addToSelection)
{
    baseItemListeners.call ([this, addToSelection] (BaseItemListener& l) { l.requestSelectPrevious (this, addToSelection); });
}

void BaseItem::selectNext (bool addToSelection)
{
    baseItemListeners.call ([this, addToSelection] (BaseItemListener& l) { l.requestSelectNext (this, addToSelection); });
}

void BaseItem::moveBefore()
{
    baseItemListeners.call ([this] (BaseItemListener& l) { l.requestMoveBefore (this); });
}

void BaseItem::moveAfter()
{
    baseItemListeners.call ([this] (BaseItemListener& l) { l.requestMoveAfter (this); });
}

//==============================================================================
void BaseItem::storeViewUIPosition()                      { movePositionReference = getViewUIPosition(); positionWasOverridden = viewUIPosition->valueOverridden; }
void BaseItem::setViewUIPosition (Point<float> position)  { viewUIPosition->setPoint (position.x, position.y); }
// The flag is taken together with the size, before the drag writes to the parameter, because the
// undo action needs both as they were.
void BaseItem::storeViewUISize()                          { sizeReference = getViewUISize(); sizeWasOverridden = viewUISize->valueOverridden; }
void BaseItem::setViewUISize (Point<float> size)          { viewUISize->setPoint (size.x, size.y); }

// The list and view sizes fall back to the same constants their specs use as defaults, 24 and 200
// by 200, so making the parameter does not change what a view reads. Keep the two in step.
Point<float> BaseItem::getViewUIPosition()    { return viewUIPosition.readIfMade (Point<float>(), pointOf); }
Point<float> BaseItem::getViewUISize()        { return viewUISize.readIfMade (defaultViewUISize, pointOf); }
bool BaseItem::isMiniMode() const             { return miniMode.isOnIfMade(); }
float BaseItem::getListSize() const           { return listSize.readIfMade (defaultListSize, [] (FloatParameter* p) { return p->floatValue(); }); }

// By the time this runs the drag has already written the new point, so the old one must come from
// the stored reference. A point that ended exactly where it began gives null, which the callers
// add to their list as it is.
UndoableAction* BaseItem::makePointUndoAction (Point2DParameter* p, Point<float> from, bool wasOverridden)
{
    const Point<float> to = pointOf (p);
    if (to == from)
        return nullptr;

    auto* a = p->setValueUndoable (Array<var> { (double) from.x, (double) from.y },
                                   Array<var> { (double) to.x, (double) to.y }, true);
    if (a != nullptr)
        a->overriddenBefore = wasOverridden;
    return a;
}

void BaseItem::addViewUIPositionUndoAction (Array<UndoableAction*>& actions)
{
    // Relies on storeViewUIPosition having run at the start of this drag; an older reference would
    // make undo jump back too far.
    actions.add (makePointUndoAction (viewUIPosition, movePositionReference, positionWasOverridden));
}

void BaseItem::addViewUISizeUndoAction (Array<UndoableAction*>& actions)
{
    actions.add (makePointUndoAction (viewUISize, sizeReference, sizeWasOverridden));
}

//==============================================================================
Array<BaseItem*> BaseItem::getSelectedItems()
{
    if (auto* selection = InspectableSelectionManager::mainSelectionManager)
        return selection->getSelectedBaseItems();
    return {};
}

bool BaseItem::isLocked() const
{
    return locked.isOnIfMade();
}

void BaseItem::setMovePositionReference (bool alsoOtherSelected)
{
    storeViewUIPosition();
    // The others are called with false so that each stores only its own reference. With true, two
    // selected items would keep calling each other without end.
    if (alsoOtherSelected)
        for (auto* i : getSelectedItems())
            if (i != this && ! i->isLocked())
                i->setMovePositionReference (false);
}

void BaseItem::setSizeReference (bool alsoOtherSelected)
{
    storeViewUISize();
    if (alsoOtherSelected)
        for (auto* i : getSelectedItems())
            if (i != this && ! i->isLocked())
                i->setSizeReference (false);
}

void BaseItem::movePosition (Point<float> offset, bool alsoOtherSelected)
{
    // The offset is the whole distance since the drag began, not the last step. From a reference x
    // of 100, offsets of 5 and then 8 give 105 and then 108, not 113.
    setViewUIPosition (movePositionReference + offset);
    if (alsoOtherSelected)
        for (auto* i : getSelectedItems())
            if (i != this && ! i->isLocked())
                i->movePosition (offset, false);
}

void BaseItem::resizeFromReference (Point<float> offset, bool alsoOtherSelected)
{
    // Each item grows by the same amount, not in proportion: with an offset of (20, 10), 200 by
    // 100 becomes 220 by 110 and 50 by 50 becomes 70 by 60.
    setViewUISize (sizeReference + offset);
    if (alsoOtherSelected)
        for (auto* i : getSelectedItems())
            if (i != this && ! i->isLocked())
                i->resizeFromReference (offset, false);
}

void BaseItem::scaleSelectedPositions (Point<float> offset)
{
    // Everything below is computed from the stored references, not the current positions, so
    // repeated calls during one drag do not add up.
    const auto items = getSelectedItems();
    if (items.size() < 2)
        return;

    auto* first = items.getFirst();
    float minX = first->movePositionReference.x, maxX = minX;
    float minY = first->movePositionReference.y, maxY = minY;
    BaseItem* minXItem = first;
    BaseItem* minYItem = first;

    for (auto* i : items)
    {
        if (i->isLocked())
            continue;

        const auto r = i->movePositionReference;
        // The else is enough because both limits start at the same value: a position below the
        // minimum cannot also be above the maximum.
        if (minX > r.x)      { minX = r.x; minXItem = i; }
        else if (r.x > maxX) { maxX = r.x; }

        if (minY > r.y)      { minY = r.y; minYItem = i; }
        else if (r.y > maxY) { maxY = r.y; }
    }

    // The anchor is the side that stays. It is the minimum, unless the dragged item is itself the
    // minimum; then it is the maximum.
    const float anchorX = minXItem == this ? maxX : minX;
    const float anchorY = minYItem == this ? maxY : minY;
    const float spanX = movePositionReference.x - anchorX;
    const float spanY = movePositionReference.y - anchorY;

    if (spanX == 0.0f && spanY == 0.0f)
        return;

    for (auto* i : items)
    {
        const auto r = i->movePositionReference;
        // With references at 0, 100 and 200, dragging the last by 50 gives anchor 0 and span 200,
        // so they land at 0, 125 and 250. A zero span, as for items in one column, leaves that
        // axis alone and avoids a division by zero.
        const float x = spanX == 0.0f ? r.x : r.x + (r.x - anchorX) / spanX * offset.x;
        const float y = spanY == 0.0f ? r.y : r.y + (r.y - anchorY) / spanY * offset.y;
        i->setViewUIPosition ({ x, y });
    }
}

void BaseItem::commitSelectionUndo (bool positions)
{
    // Works on the whole selection, so every item in it needs its reference stored first, which
    // setMovePositionReference and setSizeReference do when called with true.
    const auto items = getSelectedItems();

    Array<UndoableAction*> actions;
    for (auto* i : items)
    {
        if (i->isLocked())
            continue;

        if (positions)
            i->addViewUIPositionUndoAction (actions);
        else
            i->addViewUISizeUndoAction (actions);
    }

    const int n = items.size();
    UndoMaster::getInstance()->performActions ((positions ? "Move " : "Resize ") + String (n) + " item" + (n > 1 ? "s" : ""),
                                               actions);
}

void BaseItem::commitSelectionMoveUndo()      { commitSelectionUndo (true); }
void BaseItem::commitSelectionResizeUndo()    { commitSelectionUndo (false); }

void BaseItem::removeSelectedItems()
{
    Array<BaseItem*> candidates;
    for (auto* cc : getSelectedEquivalents())
        if (auto* item = dynamic_cast<BaseItem*> (cc))
            if (item->removableByUser)
                candidates.addIfNotAlreadyThere (item);

    Array<UndoableAction*> actions;
    Array<ControllableContainer*> seenParents;

    for (auto* candidate : candidates)
    {
        // Items are grouped by parent so that each manager is asked once for all of its own. With
        // A and B in one manager and C in another, A asks for A and B, B is skipped, and C asks
        // for itself.
        auto* parent = candidate->parentContainer.get();
        if (seenParents.contains (parent))
            continue;
        seenParents.add (parent);

        Array<BaseItem*> group;
        for (auto* other : candidates)
            if (other->parentContainer.get() == parent)
                group.add (other);

        // Any item of the group can ask for the rest, since their manager listens to each of them.
        // The answers are only collected here; nothing is removed until all groups have been
        // asked.
        candidate->baseItemListeners.call ([&] (BaseItemListener& l) { actions.addArray (l.requestRemoveItems (group)); });
    }

    UndoMaster::getInstance()->performActions ("Remove selected items", actions);
}

} // namespace juce
