/*
 * Keeps the list of selected objects and announces its changes. A select call passes its guards,
 * quietly empties the old list if asked, then adds objects through addToSelection, which flags
 * each one and listens for its end; at most one notification closes the call. Entries are weak
 * references, so readers filter out objects that are gone or being destroyed. Two static pointers,
 * shared by the instances, name the main manager and the one used last.
 */
#include "InspectableSelector.h"

namespace juce
{

InspectableSelectionManager* InspectableSelectionManager::mainSelectionManager = nullptr;
InspectableSelectionManager* InspectableSelectionManager::activeSelectionManager = nullptr;

// Both pointers go to the first comer: a second manager made with the default argument leaves the
// main one in place.
InspectableSelectionManager::InspectableSelectionManager (bool isMainSelectionManager)
{
    if (isMainSelectionManager && mainSelectionManager == nullptr)
        mainSelectionManager = this;

    if (activeSelectionManager == nullptr)
        activeSelectionManager = this;
}

InspectableSelectionManager::~InspectableSelectionManager()
{
    // Quiet, because a notification would queue an event carrying a raw pointer to this manager
    // while it is being destroyed.
    clearSelection (false);

    // The lasso only ever fills the main selection: it goes with it.
    if (mainSelectionManager == this)
    {
        InspectableSelector::deleteInstance();
        mainSelectionManager = nullptr;
    }

    // Must come after the main pointer is reset: when the main manager itself dies, the active
    // pointer then becomes null instead of pointing back at it.
    if (activeSelectionManager == this)
        activeSelectionManager = mainSelectionManager;
}

static bool engineIsLoadingFile()
{
    return Engine::mainEngine != nullptr && Engine::mainEngine->isLoadingFile;
}

/** Whether the object lies inside an item that is in no list: one still being
    made, whose constructor adds its default children. The user cannot reach
    it, and the selection must not move there: the inspector would rebuild in
    the middle of the item's making, under the editor whose menu made it. */
static bool selectionTargetIsInsideALooseItem (Inspectable* i)
{
    ControllableContainer* parent = nullptr;
    if (auto* cc = dynamic_cast<ControllableContainer*> (i))
        parent = cc->parentContainer.get();
    else if (auto* c = dynamic_cast<Controllable*> (i))
        parent = c->parentContainer.get();

    // Climbs to the topmost ancestor and answers true only if that is a BaseItem. A parameter in a
    // container of a parentless item gives true; the parentless item itself has no ancestor to
    // test and gives false.
    for (; parent != nullptr; parent = parent->parentContainer.get())
        if (parent->parentContainer.get() == nullptr && dynamic_cast<BaseItem*> (parent) != nullptr)
            return true;
    return false;
}

void InspectableSelectionManager::addToSelection (Inspectable* i)
{
    // The isSelected test also covers duplicates within one list: {a, a} adds a once, with one
    // listener registration.
    if (i == nullptr || ! i->isSelectable || i->isBeingDestroyed || isSelected (i))
        return;

    i->setSelected (true);
    i->addInspectableListener (this);
    currentInspectables.add (i);
}

void InspectableSelectionManager::selectInspectable (Inspectable* i, bool clearFirst, bool notify)
{
    if (! enabled || engineIsLoadingFile() || selectionTargetIsInsideALooseItem (i))
        return;

    // Set after the guards, so a refused call does not change which manager is active.
    activeSelectionManager = this;

    if (clearFirst)
        clearSelection (false);

    // Stops a null or, when clearFirst is false, an object that is already in the list.
    if (i == nullptr || isSelected (i))
        return;

    addToSelection (i);

    if (notify)
        notifySelectionChanged();
}

void InspectableSelectionManager::selectInspectables (Array<Inspectable*> list, bool clearFirst, bool notify)
{
    if (! enabled || engineIsLoadingFile())
        return;

    // A list that was empty from the start goes on and can clear the selection. A list emptied by
    // the filter counts as refused: {child of a loose item} leaves the current selection as it is.
    const bool asked = ! list.isEmpty();
    list.removeIf ([] (Inspectable* i) { return selectionTargetIsInsideALooseItem (i); });
    if (asked && list.isEmpty())
        return;

    activeSelectionManager = this;

    if (clearFirst)
        clearSelection (false);

    for (auto* i : list)
        addToSelection (i);

    // One notification for the whole batch, sent even if addToSelection turned down every object.
    if (notify)
        notifySelectionChanged();
}

void InspectableSelectionManager::deselectInspectable (Inspectable* i, bool notify)
{
    if (i == nullptr)
        return;

    bool removed = false;
    // Runs backwards, so that removing entry n does not shift the entries still to be visited.
    for (int n = currentInspectables.size(); --n >= 0;)
    {
        if (currentInspectables.getReference (n).get() == i)
        {
            currentInspectables.remove (n);
            removed = true;
        }
    }

    // An object that was not in the list is left untouched and nobody is notified.
    if (! removed)
        return;

    i->removeInspectableListener (this);
    i->setSelected (false);
    if (notify)
        notifySelectionChanged();
}

void InspectableSelectionManager::clearSelection (bool notify)
{
    // The list is copied and emptied before any object is told. Whatever setSelected sets off then
    // finds an empty selection and cannot disturb the loop, which walks the copy.
    const auto previous = currentInspectables;
    currentInspectables.clear();

    for (auto& ref : previous)
    {
        if (auto* i = ref.get())
        {
            i->removeInspectableListener (this);
            i->setSelected (false);
        }
    }

    if (notify)
        notifySelectionChanged();
}

void InspectableSelectionManager::setEnabled (bool value)
{
    // Only the select calls test this flag, so the clearing below still works once it is false.
    enabled = value;
    if (! value)
        clearSelection (true);
}

void InspectableSelectionManager::onInspectableGone (Inspectable*)
{
    // The object's weak references already read null.
    const int before = currentInspectables.size();
    // Drops all dead entries at once. If two objects went together, the second call finds nothing
    // to remove and sends no further notification.
    currentInspectables.removeIf ([] (const WeakReference<Inspectable>& r) { return r.get() == nullptr; });
    if (currentInspectables.size() != before)
        notifySelectionChanged();
}

int InspectableSelectionManager::getNumSelected() const
{
    return getSelectedInspectables().size();
}

bool InspectableSelectionManager::isSelected (Inspectable* i) const
{
    return i != nullptr && getSelectedInspectables().contains (i);
}

Array<Inspectable*> InspectableSelectionManager::getSelectedInspectables() const
{
    // An object under destruction may still be reachable through its weak reference, so it is left
    // out here. The result can therefore be shorter than currentInspectables.
    Array<Inspectable*> result;
    for (auto& ref : currentInspectables)
        if (auto* i = ref.get())
            if (! i->isBeingDestroyed)
                result.add (i);
    return result;
}

Array<ControllableContainer*> InspectableSelectionManager::getSelectedContainers() const
{
    return getInspectablesAs<ControllableContainer>();
}

Array<BaseItem*> InspectableSelectionManager::getSelectedBaseItems() const
{
    return getInspectablesAs<BaseItem>();
}

BaseItem* InspectableSelectionManager::getFirstSelectedBaseItem() const
{
    // Looks at the first entry alone: with a plain container selected first and an item second,
    // this gives null although getSelectedBaseItems returns the item.
    return getFirstSelectedAs<BaseItem>();
}

void InspectableSelectionManager::notifySelectionChanged()
{
    // Direct listeners are called before this returns and before the event is handed to the
    // notifier; the event says which manager changed, not what is selected.
    selectionListeners.call ([] (Listener& l) { l.inspectablesSelectionChanged(); });
    selectionNotifier.addMessage (new SelectionEvent (SelectionEvent::selectionChanged, this));
}

} // namespace juce
