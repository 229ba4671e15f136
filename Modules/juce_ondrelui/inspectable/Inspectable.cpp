/*
 * Keeps the selected, preselected and highlighted flags of an object and tells others when they
 * change. select and deselect only ask the selection manager; the flag itself changes in
 * setSelected, which can also light up the linked objects. Each flag setter ignores a value
 * already set, then calls the synchronous listeners and queues an event for the asynchronous ones.
 * The listener list and the rarely used extras are made on first use and held in atomic pointers,
 * so readers must accept null.
 */
#include "../helpers/MadeOnce.h"

namespace juce
{

Inspectable::Inspectable()
    : selectionManager (InspectableSelectionManager::mainSelectionManager)
{
}

Inspectable::~Inspectable()
{
    // Unlinking comes while weak references to this object still resolve, since the others look
    // for a matching reference in their lists.
    if (auto* e = getExtrasIfMade())
    {
        for (auto& ref : e->linkedInspectables)
        {
            if (auto* other = ref.get())
            {
                if (isHighlighted)
                    other->setHighlighted (false);
                // The false keeps the other object from calling back and changing the list being
                // walked here.
                other->removeLinkedInspectable (this, false);
            }
        }
    }

    isBeingDestroyed = true;
    // Cleared before the listeners are called, so that none of them can reach the half-destroyed
    // object through a weak reference.
    masterReference.clear();

    // Taking the list out of the member first means that a listener removing itself from inside
    // the callback finds null and does nothing. The list is freed after the call.
    if (std::unique_ptr<InspectableListeners> l { inspectableListeners.exchange (nullptr) })
        l->call ([this] (InspectableListener& listener) { listener.onInspectableGone (this); });

    delete extras.exchange (nullptr, std::memory_order_acq_rel);
}

Inspectable::InspectableListeners& Inspectable::getInspectableListeners()
{
    // Two threads may add the first listener at once: one list wins.
    return madeOnce (inspectableListeners, [this] { return std::make_unique<InspectableListeners> (isBeingDestroyed, 10); });
}

InspectableSelectionManager* Inspectable::getSelectionManagerToUse() const
{
    // Objects made before the main manager existed (the engine's own
    // children) still select through it.
    return selectionManager != nullptr ? selectionManager : InspectableSelectionManager::mainSelectionManager;
}

void Inspectable::select (bool addToSelection, bool notify)
{
    // An object that is already selected stops here, so a call with addToSelection false does not
    // reduce a larger selection to this object.
    auto* manager = getSelectionManagerToUse();
    if (manager == nullptr || ! isSelectable || isSelected)
        return;

    manager->selectInspectable (this, ! addToSelection, notify);
}

void Inspectable::deselect (bool notify)
{
    auto* manager = getSelectionManagerToUse();
    if (manager == nullptr || ! isSelectable || ! isSelected)
        return;

    manager->deselectInspectable (this, notify);
}

void Inspectable::setSelected (bool value)
{
    if (! isSelectable || value == isSelected)
        return;

    // The flags are set before anything is called, so the hook and the listeners see the new
    // state. The preselected flag is cleared on selecting and on deselecting, without an event of
    // its own.
    isSelected = value;
    isPreselected = false;
    if (highlightLinkedInspectablesOnSelect)
        highlightLinkedInspectables (value);

    onSelectionStateChanged (value);
    // Null means that no listener was ever added, and then no event is built.
    if (auto* l = inspectableListeners.load (std::memory_order_acquire))
    {
        l->call ([this] (InspectableListener& listener) { listener.inspectableEvent1 (this); });
        l->notifier.addMessage (new InspectableEvent (InspectableEvent::selectionChanged, this));
    }
}

void Inspectable::setPreselected (bool value)
{
    if (! isSelectable || value == isPreselected)
        return;

    isPreselected = value;
    if (auto* l = inspectableListeners.load (std::memory_order_acquire))
    {
        l->call ([this] (InspectableListener& listener) { listener.inspectableEvent2 (this); });
        l->notifier.addMessage (new InspectableEvent (InspectableEvent::preselectionChanged, this));
    }
}

void Inspectable::setHighlighted (bool value)
{
    // Unlike the other two setters, this one does not look at isSelectable: an object that cannot
    // be selected still lights up with its links.
    if (value == isHighlighted)
        return;

    isHighlighted = value;
    if (auto* l = inspectableListeners.load (std::memory_order_acquire))
    {
        l->call ([this] (InspectableListener& listener) { listener.inspectableEvent3 (this); });
        l->notifier.addMessage (new InspectableEvent (InspectableEvent::highlightChanged, this));
    }
}

void Inspectable::highlightLinkedInspectables (bool value)
{
    // The highlight goes one link far, because setHighlighted does not pass it on. Two objects
    // linked to each other therefore do not call each other without end.
    if (auto* e = getExtrasIfMade())
        for (auto& ref : e->linkedInspectables)
            if (auto* other = ref.get())
                other->setHighlighted (value);
}

void Inspectable::addLinkedInspectable (WeakReference<Inspectable> other, bool setAlsoInOther)
{
    auto* o = other.get();
    if (o == nullptr)
        return;

    auto& linked = getOrMakeExtras().linkedInspectables;
    if (! linked.contains (other))
        linked.add (other);

    // Runs even when the link was already here, so a one-sided link gets its other half. The false
    // ends the exchange after one step: a.addLinkedInspectable (b) adds b to a, then a to b.
    if (setAlsoInOther)
        o->addLinkedInspectable (this, false);
}

void Inspectable::removeLinkedInspectable (WeakReference<Inspectable> other, bool setAlsoInOther)
{
    // A reference to a deleted object reads null and cannot be told from other dead ones, so all
    // dead links are removed at once.
    if (other.wasObjectDeleted())
    {
        removeDeadLinkedInspectables();
        return;
    }

    if (auto* e = getExtrasIfMade())
        e->linkedInspectables.removeAllInstancesOf (other);
    if (setAlsoInOther)
        if (auto* o = other.get())
            o->removeLinkedInspectable (this, false);
}

void Inspectable::removeDeadLinkedInspectables()
{
    if (auto* e = getExtrasIfMade())
        e->linkedInspectables.removeIf ([] (const WeakReference<Inspectable>& r) { return r.get() == nullptr; });
}

Array<WeakReference<Inspectable>> Inspectable::getLinkedInspectables() const
{
    auto* e = getExtrasIfMade();
    // The caller gets a copy and may change the links while walking it. An object linked from one
    // side only can die without leaving the list, so entries may read null.
    return e != nullptr ? e->linkedInspectables : Array<WeakReference<Inspectable>>();
}

var Inspectable::getCustomData() const
{
    auto* e = getExtrasIfMade();
    return e != nullptr ? e->customData : var();
}

bool Inspectable::hasCustomData() const noexcept
{
    auto* e = getExtrasIfMade();
    return e != nullptr && ! e->customData.isVoid();
}

void Inspectable::setCustomData (const var& data)
{
    // Clearing what was never set makes nothing.
    if (data.isVoid() && getExtrasIfMade() == nullptr)
        return;
    getOrMakeExtras().customData = data;
    // Data that is not saved leaves the saved form as it was, so the containers have nothing to
    // renew.
    if (saveCustomData)
        noteSavedFormChanged();
}

Inspectable::Extras& Inspectable::getOrMakeExtras()
{
    return madeOnce (extras, [] { return std::make_unique<Extras>(); });
}

void Inspectable::setSelectionManager (InspectableSelectionManager* manager)
{
    if (manager != nullptr)
        selectionManager = manager;
    else if (InspectableSelectionManager::mainSelectionManager != nullptr)
        selectionManager = InspectableSelectionManager::mainSelectionManager;
}

InspectableEditor* Inspectable::createEditor (bool, Array<Inspectable*>)
{
    return nullptr;
}

InspectableEditor* Inspectable::getEditor (bool isRoot, Array<Inspectable*> inspectables)
{
    // The list is a copy, so the caller's own stays empty. The result may be null, as the base
    // createEditor makes no editor.
    if (inspectables.isEmpty())
        inspectables.add (this);

    return customEditorFunction ? customEditorFunction (isRoot, inspectables) : createEditor (isRoot, inspectables);
}

} // namespace juce
