#pragma once

namespace juce
{

/** An ordered list of items of one type, itself a container of the object
    tree: it adds, removes, moves and sorts its items, saves and loads them,
    pastes them from the clipboard, offers them to scripts and tells its
    listeners of every change.

    Every list change has an undoable form, which only builds actions and
    hands them to the UndoMaster, and a direct form, which the actions call
    back. The undoable form is used only when it can really be recorded: an
    engine exists and is neither loading nor clearing, and the UndoMaster
    exists and is neither performing nor undoing or redoing (JUCE's undo
    manager discards actions handed to it during an undo or redo).

    The items lock (the critical section of items) is held only while the list
    is searched or changed; hooks, listeners, events and deletion run without
    it. Where the child-container list is locked as well, the items lock comes
    first.

    Only what needs the item type lives here; the rest is BaseManagerCore. */
template <class T>
class BaseManager : public BaseManagerCore
{
public:
    static_assert (std::is_base_of<BaseItem, T>::value, "a manager holds BaseItems");

    //==============================================================================
    /** What the queued listeners receive after each change of the list. */
    class ManagerEvent
    {
    public:
        enum Kind { addedOne = 0, removedOne = 1, reordered = 2, addedSeveral = 3, removedSeveral = 4, refreshView = 6 };

        ManagerEvent (Kind k, T* item = nullptr) : kind (k)
        {
            targets.add (WeakReference<Inspectable> (item));
        }

        ManagerEvent (Kind k, const Array<T*>& list) : kind (k)
        {
            for (auto* i : list)
                targets.add (WeakReference<Inspectable> (i));
        }

        /** The first target while it lives. */
        T* getItem() const
        {
            return targets.isEmpty() ? nullptr : dynamic_cast<T*> (targets.getReference (0).get());
        }

        Array<T*> getItems() const
        {
            Array<T*> result;
            for (auto& ref : targets)
                if (auto* i = dynamic_cast<T*> (ref.get()))
                    result.add (i);
            return result;
        }

        Kind kind;
        Array<WeakReference<Inspectable>> targets;
    };

    using AsyncListener = typename QueuedNotifier<ManagerEvent>::Listener;

    //==============================================================================
    class ManagerBaseAction;
    class ItemBaseAction;
    class AddItemAction;
    class RemoveItemAction;
    class MoveItemAction;
    class ItemsBaseAction;
    class AddItemsAction;
    class RemoveItemsAction;

    //==============================================================================
    explicit BaseManager (const String& name)
        : BaseManagerCore (name)
    {
        // The inspector's editor: found at instantiation, once the editor's
        // template (at the end of the module header) is known.
        useGenericManagerEditor (*this);
    }

    ~BaseManager() override
    {
        clear();
    }

    //==============================================================================
    OwnedArray<T, CriticalSection> items;

    /** Not owned; set by subclasses whose items come in kinds. */
    Factory<T>* factory = nullptr;

    /** Set by the few managers that make their items themselves. */
    LazyFunction<T*()> createItemFunction;

    /** Called on the changing thread; the lock keeps calls from two threads
        that change the list at once from corrupting the list's iteration. */
    SafeListenerList<BaseManagerListener<T>> managerListeners;
    QueuedNotifier<ManagerEvent> asyncNotifier { 50, true };

    struct Comparator
    {
        /** Negative puts the first argument first; most managers have none. */
        LazyFunction<int (T*, T*)> compareFunction;
    };

    Comparator sortComparator;

    //==============================================================================
    // Listeners
    void addManagerListener (BaseManagerListener<T>* l)        { if (l != nullptr) managerListeners.add (l); }
    void removeManagerListener (BaseManagerListener<T>* l)     { managerListeners.remove (l); }

    void addAsyncManagerListener (AsyncListener* l)
    {
        if (l != nullptr && ! asyncNotifier.isBeingDestroyed())
            asyncNotifier.addListener (l);
    }

    void removeAsyncManagerListener (AsyncListener* l)
    {
        if (! asyncNotifier.isBeingDestroyed())
            asyncNotifier.removeListener (l);
    }

    //==============================================================================
    // Lookups
    /** Exact short name (or nice name when asked), then short name ignoring case. */
    T* getItemWithName (const String& name, bool searchNiceNameToo = false)
    {
        return static_cast<T*> (findItemWithName (name, searchNiceNameToo));
    }

    Array<T*> getItemsArray()
    {
        const ScopedLock sl (items.getLock());
        Array<T*> result;
        for (auto* i : items)
            if (i != nullptr)
                result.add (i);
        return result;
    }

    /** Compares addresses only: safe with an item that may already be deleted. */
    int indexOf (T* item)
    {
        const ScopedLock sl (items.getLock());
        return items.indexOf (item);
    }

    /** Compares addresses only, like indexOf, without a walk of the list. */
    bool containsItem (T* item)
    {
        const ScopedLock sl (items.getLock());
        return listsItem (item);
    }

    /** The item at the index, read under the items lock; null outside the
        list. For walks that must not hold the lock while they work on each
        item: `for (int i = 0; auto* item = getItemAt (i); ++i)`. */
    T* getItemAt (int index)
    {
        const ScopedLock sl (items.getLock());
        return isPositiveAndBelow (index, items.size()) ? items.getUnchecked (index) : nullptr;
    }

    /** Calls fn on each item in list order, holding the items lock only to
        fetch the next one: fn may change the list, and the walk goes on from
        the next index. */
    template <class Fn>
    void forEachItem (Fn&& fn)
    {
        for (int i = 0; auto* item = getItemAt (i); ++i)
            fn (item);
    }

    //==============================================================================
    // Creating and adding
    virtual T* createItem()
    {
        if (factory != nullptr && factory->definitions.size() == 1)
            return factory->create (factory->definitions.getFirst());

        if (createItemFunction)
            return createItemFunction();

        if constexpr (std::is_constructible<T, var>::value)
            return new T (var());
        else if constexpr (std::is_default_constructible<T>::value)
            return new T();
        else
            return nullptr;
    }

    /** Adds one item (a new one from createItem when null). Data may hold
        "index", the wanted position. Returns the item, or null when none
        could be made or it could not be added (an item of no list is then
        deleted): an item whose data would nest the project too deep is
        refused (refusesItemsOfDepth). */
    T* addItem (T* item = nullptr, var data = var(), bool addToUndo = true, bool notify = true)
    {
        if (item == nullptr)
            item = createItem();

        if (item == nullptr)
            return nullptr;

        if (refusesItemsOfDepth ([&data] { return data.isVoid() ? 1 : SafeJSON::depthOf (data); }, "Not added"))
        {
            if (item->parentContainer.get() == nullptr)
                delete item;
            return nullptr;
        }

        if (addToUndo)
        {
            if (auto* um = getUndoMasterForUndoableForm())
            {
                WeakReference<Inspectable> ref (item);
                const String name = "Add " + item->niceName;
                um->performAction (name, new AddItemAction (this, item, data));

                // An action the undo master refused leaves the item in no list:
                // it is ours to delete then, never reported as added.
                if (ref.get() == nullptr)
                    return nullptr;

                if (! containsItem (item))
                {
                    if (item->parentContainer.get() == nullptr)
                        delete item;
                    return nullptr;
                }

                return item;
            }
        }

        return addItemDirect (item, data, notify);
    }

    /** Adds several items as one change. Data is an array whose entry i is
        the data of item i. Data that would nest the project too deep adds
        none of them (those of no list are deleted). */
    Array<T*> addItems (Array<T*> newItems, var data = var(), bool addToUndo = true)
    {
        return addItemsWithData (std::move (newItems), data, addToUndo, false);
    }

    /** Null while the project loads, or when the item's data would nest the
        project too deep (as addItem counts it); a given item stays the
        caller's then. */
    virtual UndoableAction* makeAddItemAction (T* item = nullptr, var data = var())
    {
        if (mainEngineIsLoadingFile())
            return nullptr;

        if (refusesItemsOfDepth ([&data] { return data.isVoid() ? 1 : SafeJSON::depthOf (data); }, "Not added"))
            return nullptr;

        if (item == nullptr)
            item = createItem();

        return new AddItemAction (this, item, data);
    }

    /** Null while the project loads, for no items, or when the items' data
        (their own forms when data is void) would nest the project too deep;
        the items stay the caller's then. */
    virtual UndoableAction* makeAddItemsAction (Array<T*> newItems, var data = var())
    {
        if (mainEngineIsLoadingFile() || newItems.isEmpty())
            return nullptr;

        if (refusesItemsOfDepth ([&] { return data.isArray() ? SafeJSON::depthOf (data) - 1 : deepestFormOf (newItems); }, "Not added"))
            return nullptr;

        return new AddItemsAction (this, newItems, data);
    }

    /** How deep the deepest of the items' saved forms nests (SafeJSON::depthOf). */
    static int deepestFormOf (const Array<T*>& list)
    {
        int deepest = 1;
        for (auto* i : list)
            if (i != nullptr)
                deepest = jmax (deepest, SafeJSON::depthOf (i->getJSONData()));
        return deepest;
    }

    //==============================================================================
    // Removing and moving
    virtual Array<UndoableAction*> makeRemoveItemActions (T* item)
    {
        if (mainEngineIsLoadingFile())
            return { nullptr };
        return { new RemoveItemAction (this, item) };
    }

    virtual Array<UndoableAction*> makeRemoveItemsActions (Array<T*> list)
    {
        if (mainEngineIsLoadingFile())
            return { nullptr };
        return { new RemoveItemsAction (this, list) };
    }

    virtual Array<UndoableAction*> makeMoveItemActions (T* item, int index)
    {
        if (mainEngineIsLoadingFile())
            return { nullptr };
        return { new MoveItemAction (this, item, indexOf (item), index) };
    }

    /** Removes the items as one change; items not in the list are skipped. */
    virtual void removeItems (Array<T*> list, bool addToUndo = true)
    {
        const bool wasHandling = handlingSeveralItems;
        handlingSeveralItems = true;

        if (addToUndo)
        {
            if (auto* um = getUndoMasterForUndoableForm())
            {
                const int n = list.size();
                um->performActions ("Remove " + String (n) + " items", makeRemoveItemsActions (list));
                handlingSeveralItems = wasHandling;
                return;
            }
        }

        Array<T*> removed;
        for (auto* i : list)
            if (auto* r = removeItem (i, false, false, true))
                removed.add (r);

        onItemsRemoved (removed);
        managerListeners.call ([&removed] (BaseManagerListener<T>& l) { l.itemsWereRemoved (removed); });
        asyncNotifier.addMessage (new ManagerEvent (ManagerEvent::removedSeveral));

        for (auto* r : removed)
        {
            r->prepareForRemoval();
            delete r;
        }

        handlingSeveralItems = wasHandling;
    }

    /** Takes the item out of the list, if it is there, in one holding of the
        items lock: an item that is not (or no longer) in the list is left
        alone. With returnItem the caller owns the removed item. */
    virtual T* removeItem (T* item, bool addToUndo = true, bool notify = true, bool returnItem = false)
    {
        if (item == nullptr)
            return nullptr;

        if (addToUndo)
        {
            if (auto* um = getUndoMasterForUndoableForm())
            {
                if (! containsItem (item))
                    return nullptr;

                const String name = "Remove " + item->getTypeString();
                um->performActions (name, makeRemoveItemActions (item));
                return nullptr;
            }
        }

        {
            const ScopedLock sl (items.getLock());
            if (! listsItem (item))
                return nullptr;

            items.removeObject (item, false);
            if (itemSet != nullptr)
                itemSet->erase (item);
        }
        item->listedIn = nullptr;

        onItemRemoved (item);
        item->removeBaseItemListener (this);
        removeChildContainer (item);

        if (notify)
        {
            managerListeners.call ([item] (BaseManagerListener<T>& l) { l.itemWasRemoved (item); });
            asyncNotifier.addMessage (new ManagerEvent (ManagerEvent::removedOne, item));
        }

        if (returnItem)
            return item;

        item->prepareForRemoval();
        delete item;
        return nullptr;
    }

    /** Index is clamped to the list; an item not in the list does not move. */
    virtual void moveItemToIndex (T* item, int index, bool addToUndo = true)
    {
        if (item == nullptr)
            return;

        if (addToUndo)
        {
            if (auto* um = getUndoMasterForUndoableForm())
            {
                const String name = "Move " + item->getTypeString();
                um->performActions (name, makeMoveItemActions (item, index));
                return;
            }
        }

        int target = 0;
        {
            const ScopedLock sl (items.getLock());
            const int current = items.indexOf (item);
            target = index < 0 ? 0 : jmin (index, items.size() - 1);
            if (current < 0 || current == target)
                return;

            items.move (current, target);
            itemsInOrder = false;
        }

        {
            const ScopedLock sl (controllableContainers.getLock());
            const int current = indexOfChild (item);
            if (current >= 0)
                controllableContainers.move (current, jmin (target, controllableContainers.size() - 1));
        }
        // The list saves its items in their order.
        noteSavedFormChanged();

        managerListeners.call ([] (BaseManagerListener<T>& l) { l.itemsWereReordered(); });
        asyncNotifier.addMessage (new ManagerEvent (ManagerEvent::reordered));

        if (! isCurrentlyLoadingData && isEngineOrChildOfEngine (this))
            if (auto* remote = OSCRemoteControl::getInstanceWithoutCreating())
                remote->sendPathChangedFeedback (getControlAddress());
    }

    /** Sorts by the comparator when there is one; tells the listeners in any case. */
    void reorderItems() override
    {
        if (sortComparator.compareFunction)
        {
            const ScopedLock sl (items.getLock());
            if (items.size() >= 2)
            {
                auto& compare = sortComparator.compareFunction;
                std::stable_sort (items.begin(), items.end(), [&compare] (T* a, T* b) { return compare (a, b) < 0; });
            }

            const ScopedLock csl (controllableContainers.getLock());
            controllableContainers.clear();
            for (auto* i : items)
                controllableContainers.add (i);

            itemsInOrder = true;
            noteSavedFormChanged();
        }

        managerListeners.call ([] (BaseManagerListener<T>& l) { l.itemsWereReordered(); });
        asyncNotifier.addMessage (new ManagerEvent (ManagerEvent::reordered));
    }

    /** After a change of the one item's sort key: the same result and
        notifications as reorderItems, but the item alone moves to its place
        by binary search while the rest of the list is known to be in order. */
    void reorderItem (T* item)
    {
        if (! sortComparator.compareFunction)
        {
            reorderItems();
            return;
        }

        bool placed = false;
        {
            const ScopedLock sl (items.getLock());
            const ScopedLock csl (controllableContainers.getLock());
            const int from = items.indexOf (item);

            // Sorted adds and full sorts keep both lists in order and alike;
            // anything else (a move, an indexed add) needs the full sort.
            if (itemsInOrder && from >= 0 && controllableContainers.size() == items.size()
                && controllableContainers.getReference (from).get() == item)
            {
                items.remove (from, false);
                const int to = getStableInsertionIndex (item, from);
                items.insert (to < 0 ? from : to, item);

                if (to >= 0 && isInOrderAt (to))
                {
                    if (to != from)
                        controllableContainers.move (from, to);
                    placed = true;
                }
            }
        }

        if (! placed)
        {
            reorderItems();
            return;
        }

        noteSavedFormChanged();
        managerListeners.call ([] (BaseManagerListener<T>& l) { l.itemsWereReordered(); });
        asyncNotifier.addMessage (new ManagerEvent (ManagerEvent::reordered));
    }

    /** Removes every item, first to last, each announced; no undo. */
    void clear() override
    {
        isClearing.exchange (true);

        for (;;)
        {
            T* first = nullptr;
            {
                const ScopedLock sl (items.getLock());
                first = items.getFirst();
            }

            if (first == nullptr)
                break;

            removeItem (first, false, true, false);
        }

        isClearing.exchange (false);

        if (notifyRemoteControlOnClear && ! isCurrentlyLoadingData && isEngineOrChildOfEngine (this))
            if (auto* remote = OSCRemoteControl::getInstanceWithoutCreating())
                remote->sendPathChangedFeedback (getControlAddress());
    }

    //==============================================================================
    // Hooks: on the changing thread, after the list changed, before the listeners.
    virtual void onItemAdded (T*, var) {}
    virtual void onItemsAdded (Array<T*>, var) {}
    virtual void onItemRemoved (T*) {}
    virtual void onItemsRemoved (Array<T*>) {}

    //==============================================================================
    // Saved form
    /** Makes, without adding, the item an entry describes: by "extendedType",
        else "type" through the factory, else the manager's one kind. */
    virtual T* createItemFromJSON (var data)
    {
        if (factory == nullptr)
            return createItem();

        const String extendedType = data.getProperty ("extendedType", var()).toString();
        if (extendedType.isNotEmpty())
        {
            if (auto* def = factory->getDefinitionForMenuPath (extendedType))
                return factory->create (def);

            NLOGWARNING (niceName, "Could not find definition for extendedType \"" << extendedType << "\" in factory.");
            return nullptr;
        }

        const String type = data.getProperty ("type", var()).toString();
        if (type.isEmpty())
            return nullptr;

        return factory->createByType (type);
    }

    virtual T* addItemFromJSON (var data, bool addToUndo = true)
    {
        auto* item = createItemFromJSON (data);
        if (item == nullptr)
            return nullptr;

        return addItem (item, data, addToUndo, true);
    }

    virtual Array<T*> addItemsFromJSON (var data, bool addToUndo = true)
    {
        // The entries of a document being read are read once: each is let go
        // as soon as its item has loaded, so that the next items reuse its
        // memory instead of the parsed document staying whole beside the show
        // it becomes. Any other list (a paste, an undo step's copy) is left whole.
        auto* entries = readsDocument() ? data.getArray() : nullptr;

        Array<T*> newItems;
        Array<var> newData;

        for (int i = 0; data.isArray() && i < data.size(); ++i)
        {
            const var entry = data[i];
            if (entries != nullptr)
                entries->getReference (i) = var();
            if (auto* item = createItemFromJSON (entry))
            {
                newItems.add (item);
                newData.add (entry);
            }
        }

        const var listData = newData.isEmpty() ? var() : var (std::move (newData));
        return addItemsWithData (std::move (newItems), listData, addToUndo, entries != nullptr);
    }

    Array<BaseItem*> addBaseItemsFromJSON (var entries, bool addToUndo) override
    {
        Array<BaseItem*> added;
        if (! userCanAdd)
            return added;
        for (auto* i : addItemsFromJSON (entries, addToUndo))
            added.add (i);
        return added;
    }

    Array<BaseItem*> pasteBaseItemsFromData (var data, bool showWarning) override
    {
        Array<BaseItem*> pasted;
        for (auto* i : pasteItemsFromData (data, showWarning))
            pasted.add (i);
        return pasted;
    }

    void loadItemsList (var data) override
    {
        const var list = data.getProperty ("items", var());
        if (list.isVoid())
            return;

        if (! list.isArray())
        {
            NLOGWARNING (niceName, whyNotASavedList (list));
            if (auto* engine = Engine::mainEngine)
                engine->noteLoadLoss (niceName + "'s items");
        }

        addItemsFromJSON (list, false);
    }

    //==============================================================================
    // OSCQuery
    void fillOSCQueryData (var data) override
    {
        auto* d = data.getDynamicObject();
        if (d == nullptr)
            return;

        d->setProperty ("TYPE", "Manager");

        Array<var> kinds;
        if (factory != nullptr)
        {
            for (auto* def : factory->definitions)
                kinds.add (def->menuPath + "/" + def->type);
        }
        else
        {
            kinds.add (itemTypeName);
        }

        d->setProperty ("EXTENDED_TYPE", kinds);
        d->setProperty ("BASE_TYPE", itemTypeName);
    }

    void onOwnParameterChanged (Parameter* p) override
    {
        if (p != nullptr && (p == showSnapGrid || p == snapGridSize))
            asyncNotifier.addMessage (new ManagerEvent (ManagerEvent::refreshView));
    }

    //==============================================================================
    // Clipboard and drops
    /** Reads the clipboard and pastes it (see pasteItemsFromData). */
    virtual Array<T*> pasteItemsFromClipboard (bool showWarning = true)
    {
        if (! userCanAdd)
            return {};

        return pasteItemsFromData (SafeJSON::parse (SystemClipboard::getTextFromClipboard()), showWarning);
    }

    /** Pastes parsed clipboard data: the list form {"itemType", "items"}, one
        item's object with "itemType", an object with only "items", or one
        item's object. Typed data of a type this manager does not hold is
        refused with a warning; so is, whole, data an ADD would refuse
        (refusesPastedItems): one entry refused pastes none. Pasted items
        follow the selected item of this manager, in clipboard order, as one
        undo step. */
    Array<T*> pasteItemsFromData (var data, bool showWarning = true)
    {
        if (! userCanAdd || data.isVoid())
            return {};

        // Each form is checked before the copy that the load works on: the
        // copy recurses, the check does not.
        auto* d = data.getDynamicObject();
        if (d != nullptr && d->hasProperty ("itemType"))
        {
            const String type = d->getProperty ("itemType").toString();
            if (! acceptsItemType (type))
            {
                if (showWarning)
                    NLOGWARNING (niceName, "Can't paste data from clipboard : data is of wrong type (\"" << type << "\").");
                return {};
            }

            var entries = d->getProperty ("items");
            if (! entries.isArray())
                entries = Array<var> { data };

            if (refusesPastedItems (entries))
                return {};

            // Positions are written into the entries: work on a copy of the caller's data.
            entries = entries.clone();
            int position = -1;
            if (auto* active = InspectableSelectionManager::activeSelectionManager)
                if (auto* selected = active->template getFirstSelectedAs<T>())
                    position = indexOf (selected);

            if (position >= 0)
                for (int i = 0; i < entries.size(); ++i)
                    if (auto* entry = entries[i].getDynamicObject())
                        entry->setProperty ("index", position + 1 + i);

            auto result = addItemsFromJSON (entries, true);

            if (pasteOffset != Point<float>())
                for (auto* i : result)
                    i->setViewUIPosition (i->getViewUIPosition() + pasteOffset);

            return result;
        }

        const var list = data.getProperty ("items", var());
        if (list.isArray())
            return refusesPastedItems (list) ? Array<T*>() : addItemsFromJSON (list.clone(), true);

        if (refusesPastedItems (Array<var> { data }))
            return {};

        if (auto* item = addItemFromJSON (data.clone(), true))
            return { item };

        return {};
    }

    virtual bool acceptsItemType (const String& type)
    {
        if (type == itemTypeName)
            return true;

        if (factory != nullptr)
            for (auto* def : factory->definitions)
                if (def->type == type)
                    return true;

        return false;
    }

    void acceptDataDrop (var data) override
    {
        if (userCanAdd)
            addItemFromJSON (data, true);
    }

    /** Moves an item of this manager to a gap index, or takes over an item of
        another manager of the same type. */
    bool acceptDroppedItem (ControllableContainer* container, bool addToUndo, int index) override
    {
        auto* item = dynamic_cast<T*> (container);
        if (item == nullptr)
            return false;

        auto* source = dynamic_cast<BaseManager*> (item->parentContainer.get());
        if (source == nullptr || ! acceptsItemType (item->getTypeString()))
            return false;

        if (source == this)
        {
            if (index < 0)
                return false;

            int current = -1, count = 0;
            {
                const ScopedLock sl (items.getLock());
                current = items.indexOf (item);
                count = items.size();
            }

            if (current < 0)
                return false;

            const int target = jmin (current >= index ? index : index - 1, count - 1);
            if (target != current)
                moveItemToIndex (item, target, addToUndo);
            return true;
        }

        if (static_cast<ControllableContainer*> (item) == static_cast<ControllableContainer*> (this) || item->isAncestorOf (this))
            return false;

        // Refused before the item leaves its list: a move that cannot land keeps it where it is.
        var data;
        if (refusesItemsOfDepth ([&] { data = item->getJSONData(); return SafeJSON::depthOf (data); }, "Not moved"))
            return false;

        if (addToUndo)
        {
            if (auto* um = getUndoMasterForUndoableForm())
            {
                if (data.isVoid())
                    data = item->getJSONData();
                auto* d = data.getDynamicObject();
                if (d == nullptr)
                    return false;

                if (index >= 0)
                    d->setProperty ("index", jmin (index, items.size()));

                auto* newItem = createItemFromJSON (data);
                if (newItem == nullptr)
                    return false;

                auto* add = makeAddItemAction (newItem, data);
                if (add == nullptr)
                {
                    delete newItem;
                    return false;
                }

                Array<UndoableAction*> actions;
                actions.add (add);
                actions.addArray (source->makeRemoveItemActions (item));
                um->performActions ("Move " + item->niceName, actions);
                return true;
            }
        }

        auto* removed = source->removeItem (item, false, true, true);
        if (removed == nullptr)
            return false;

        auto* added = addItem (removed, var(), false, true);
        if (added != nullptr && index >= 0)
            moveItemToIndex (added, jmin (index, items.size() - 1), false);

        return added != nullptr;
    }

    /** Pastes the clipboard into this manager and every manager selected with
        it, as one undo step; data that one of them refuses (refusesPastedItems)
        is pasted into none. */
    void pasteItemsToSelectedManagers()
    {
        pasteDataToSelectedManagers (SafeJSON::parse (SystemClipboard::getTextFromClipboard()));
    }

    void pasteDataToSelectedManagers (var data)
    {
        const auto managers = getSelectedEquivalents();
        if (managers.size() <= 1)
        {
            if (userCanAdd)
                pasteItemsFromData (data, true);
            return;
        }

        if (data.isVoid())
            return;

        auto* d = data.getDynamicObject();
        var entries = data.getProperty ("items", var());
        if (! entries.isArray())
            entries = Array<var> { data };

        // Every manager that would take the items checks them before any is
        // made (the depth differs from one to the next): one refusal, and the
        // paste, one step, changes nothing anywhere.
        Array<BaseManager*> targets;
        for (auto* cc : managers)
        {
            auto* m = dynamic_cast<BaseManager*> (cc);
            if (m == nullptr || ! m->userCanAdd)
                continue;

            if (d != nullptr && d->hasProperty ("itemType") && ! m->acceptsItemType (d->getProperty ("itemType").toString()))
                continue;

            if (m->refusesPastedItems (entries))
                return;

            targets.add (m);
        }

        Array<UndoableAction*> actions;
        for (auto* m : targets)
        {
            Array<T*> newItems;
            Array<var> newData;
            for (int i = 0; i < entries.size(); ++i)
            {
                const var copy = entries[i].clone();
                if (auto* item = m->createItemFromJSON (copy))
                {
                    newItems.add (item);
                    newData.add (copy);
                }
            }

            if (! newItems.isEmpty())
            {
                auto* a = new AddItemsAction (m, newItems, newData);
                a->skipItemSelection = true;
                actions.add (a);
            }
        }

        if (! actions.isEmpty())
            performOrDiscard ("Paste items to selected managers", actions);
    }

    /** Adds the item here and a copy of it to every manager selected with
        this one, as one undo step. */
    T* addItemToSelectedManagers (T* item = nullptr, var data = var())
    {
        if (item == nullptr)
            item = createItem();
        if (item == nullptr)
            return nullptr;

        const auto managers = getSelectedEquivalents();
        if (managers.size() <= 1)
        {
            if (userCanAdd)
                return addItem (item, data, true, true);

            delete item;
            return nullptr;
        }

        const var itemData = data.isVoid() ? item->getJSONData() : data;
        int itemDepth = -1;   // measured once, by the first manager that checks it
        auto depthOfItem = [&] { if (itemDepth < 0) itemDepth = SafeJSON::depthOf (itemData); return itemDepth; };
        Array<UndoableAction*> actions;

        for (auto* cc : managers)
        {
            auto* m = dynamic_cast<BaseManager*> (cc);
            if (m == nullptr || ! m->userCanAdd || m->refusesItemsOfDepth (depthOfItem, "Not added"))
                continue;

            T* target = m == this ? item : m->createItemFromJSON (itemData);
            if (target == nullptr)
                continue;

            auto* a = new AddItemsAction (m, Array<T*> { target }, Array<var> { itemData.clone() });
            a->skipItemSelection = true;
            actions.add (a);
        }

        WeakReference<Inspectable> ref (item);
        performOrDiscard ("Add items to selected managers", actions);

        if (ref.get() == nullptr)
            return nullptr;

        // Not taken here (this manager may not add): it must not be left without an owner.
        if (! containsItem (item))
        {
            delete item;
            return nullptr;
        }

        return item;
    }

    //==============================================================================
    // Requests of the items
    void requestRemoveItem (BaseItem* item) override
    {
        if (auto* t = dynamic_cast<T*> (item))
            removeItem (t, true, true, false);
    }

    Array<UndoableAction*> requestRemoveItems (Array<BaseItem*> list) override
    {
        Array<T*> typed;
        for (auto* i : list)
            if (auto* t = dynamic_cast<T*> (i))
                typed.add (t);
        return makeRemoveItemsActions (typed);
    }

    void requestDuplicateItem (BaseItem* item) override
    {
        auto* t = dynamic_cast<T*> (item);
        if (! userCanAdd || t == nullptr)
            return;

        const int index = indexOf (t);
        if (index < 0)
            return;

        var data = t->getJSONData();
        if (auto* d = data.getDynamicObject())
            d->setProperty ("index", index + 1);
        addItemFromJSON (data, true);
    }

    void requestPaste() override
    {
        pasteItemsFromClipboard (true);
    }

    void requestMoveBefore (BaseItem* item) override
    {
        if (auto* t = dynamic_cast<T*> (item))
        {
            const int index = indexOf (t);
            if (index >= 0)
                moveItemToIndex (t, jmax (index - 1, 0), true);
        }
    }

    void requestMoveAfter (BaseItem* item) override
    {
        if (auto* t = dynamic_cast<T*> (item))
        {
            const int index = indexOf (t);
            if (index >= 0)
                moveItemToIndex (t, jmin (index + 1, items.size() - 1), true);
        }
    }

    //==============================================================================
    // Script functions that need the item type
    var addItemFromScript (const var::NativeFunctionArgs& a) override
    {
        if (isBeingDestroyed)
            return var();

        const var data = a.numArguments >= 2 && a.arguments[1].isObject() ? a.arguments[1] : var();
        if (const auto r = LoadCheck::asNewItem (*this, data); r.failed())
        {
            NLOGWARNING (niceName, "Not added: " << r.getErrorMessage());
            return var();
        }

        if (factory != nullptr && factory->definitions.size() != 1)
        {
            if (a.numArguments == 0)
            {
                String text = "Add item needs at least one parameter for this manager.\nValid options are :";
                for (auto* def : factory->definitions)
                    text << "\n" << def->type;
                NLOGWARNING (niceName, text);
                return var();
            }

            // An unknown type adds nothing: the factory has logged why.
            auto* created = factory->createByType (a.arguments[0].toString());
            if (created == nullptr)
                return var();

            auto* added = addItem (created, data, true, true);
            return added != nullptr ? added->getScriptObject() : var();
        }

        auto* added = addItem (nullptr, data, true, true);
        return added != nullptr ? added->getScriptObject() : var();
    }

    var removeItemFromScript (const var::NativeFunctionArgs& a) override
    {
        if (a.numArguments == 0)
        {
            NLOGWARNING (niceName, "Needs at least one argument to remove an item from this manager");
            return var();
        }

        T* item = nullptr;
        if (a.arguments[0].isObject())
            item = getItemForScriptObject (a.arguments[0]);
        else if (a.arguments[0].isString())
            item = getItemWithName (a.arguments[0].toString(), true);

        if (item != nullptr)
            removeItem (item, true, true, false);
        else
            NLOGWARNING (niceName, "Remove item : item not found in manager");

        return var();
    }

    /** The item of this manager whose script object this is; null for any
        other value, whatever properties it carries. */
    T* getItemForScriptObject (const var& object)
    {
        return static_cast<T*> (findItemForScriptObject (object));
    }

protected:
    const CriticalSection& getItemsLock() override       { return items.getLock(); }
    int getNumItemsUnderLock() override                  { return items.size(); }
    BaseItem* getItemUnderLock (int index) override      { return items.getUnchecked (index); }

    /** The items are saved under "items" alone, never again as children. */
    bool savesAsChild (ControllableContainer& child) override
    {
        if (auto* item = dynamic_cast<T*> (&child))
        {
            const ScopedLock sl (items.getLock());
            if (listsItem (item))
                return false;
        }
        return BaseManagerCore::savesAsChild (child);
    }

private:
    /** letGoOfData: data is a list of this call's own, whose entries are let
        go of as their items load (the listeners then get no data). */
    Array<T*> addItemsWithData (Array<T*> newItems, var data, bool addToUndo, bool letGoOfData)
    {
        newItems.removeAllInstancesOf (nullptr);

        if (refusesItemsOfDepth ([&data] { return data.isArray() ? SafeJSON::depthOf (data) - 1 : 1; }, "Not added"))
        {
            for (auto* i : newItems)
                if (i->parentContainer.get() == nullptr)
                    delete i;
            return {};
        }

        const bool wasLoading = isCurrentlyLoadingData;
        const bool wasHandling = handlingSeveralItems;
        isCurrentlyLoadingData = true;
        handlingSeveralItems = true;

        if (addToUndo)
        {
            if (auto* um = getUndoMasterForUndoableForm())
            {
                um->performAction ("Add " + String (newItems.size()) + " items", new AddItemsAction (this, newItems, data));
                isCurrentlyLoadingData = wasLoading;
                handlingSeveralItems = wasHandling;

                Array<T*> added;
                for (auto* i : newItems)
                    if (containsItem (i))
                        added.add (i);
                return added;
            }
        }

        Array<T*> added;
        for (int i = 0; i < newItems.size(); ++i)
        {
            const var itemData = data.isArray() && i < data.size() ? data[i] : var();
            if (letGoOfData && ! itemData.isVoid())
                data.getArray()->getReference (i) = var();
            if (auto* a = addItemDirect (newItems.getUnchecked (i), itemData, false))
                added.add (a);
        }
        if (letGoOfData)
            data = var();

        announceStructureChange();
        managerListeners.call ([&added] (BaseManagerListener<T>& l) { l.itemsWereAdded (added); });
        asyncNotifier.addMessage (new ManagerEvent (ManagerEvent::addedSeveral, added));

        reorderItems();

        isCurrentlyLoadingData = wasLoading;
        handlingSeveralItems = wasHandling;

        if (selectItemOnAdd && ! isCurrentlyLoadingData && ! handlingSeveralItems && isMessageThreadOrLocked())
        {
            if (auto* selection = InspectableSelectionManager::mainSelectionManager)
            {
                Array<Inspectable*> list;
                for (auto* i : added)
                    list.add (i);
                selection->selectInspectables (list, true);
            }
        }

        onItemsAdded (added, data);
        return added;
    }

    /** Every item of the list, for membership checks without a walk, once
        the list has been this long; a shorter one (most managers', such as a
        fixture's patches) is searched. Under the items lock. */
    static constexpr int itemsToHash = 16;
    std::unique_ptr<std::unordered_set<T*>> itemSet;

    /** Under the items lock. */
    bool listsItem (T* item)
    {
        return itemSet != nullptr ? itemSet->find (item) != itemSet->end() : items.contains (item);
    }

    /** Whether the list (and the child list with it) stands in the
        comparator's order, so one item can be put back in place alone. */
    bool itemsInOrder = false;

    T* addItemDirect (T* item, const var& data, bool notify)
    {
        int index = -1;
        if (auto* d = data.getDynamicObject())
            if (d->hasProperty ("index"))
                index = (int) d->getProperty ("index");

        int position = -1;
        {
            const ScopedLock sl (items.getLock());
            if (listsItem (item))
                return item;

            if (index != -1)
                position = (index < 0 || index >= items.size()) ? items.size() : index;
            else if (sortOnAdd && ! isCurrentlyLoadingData && sortComparator.compareFunction)
                position = getSortedInsertionIndex (item);
            else
                position = items.size();

            items.insert (position, item);
            if (itemSet != nullptr)
                itemSet->insert (item);
            else if (items.size() >= itemsToHash)
                itemSet = std::make_unique<std::unordered_set<T*>> (items.begin(), items.end());
        }
        // Saved with the list from now on, its data loading or not.
        item->listedIn = this;
        noteSavedFormChanged();

        // An item of the plain "BaseItem" type copies as this list's kind,
        // so that its own list takes the copy back.
        if (item->dataType.isEmpty() && itemTypeName.isNotEmpty() && item->getTypeString() == "BaseItem")
            item->dataType = itemTypeName;

        item->addBaseItemListener (this);

        if (! data.isVoid())
            item->loadJSONData (data, false);

        {
            // Loading the data may have moved the item or changed its sort key.
            const ScopedLock sl (items.getLock());
            if (items[position] != item)
                position = items.indexOf (item);

            if (position >= 0 && sortComparator.compareFunction)
                itemsInOrder = items.size() == 1 || (itemsInOrder && isInOrderAt (position));
        }

        addChildContainer (item, false, position, notify);

        onItemAdded (item, data);

        if (notify)
        {
            managerListeners.call ([item] (BaseManagerListener<T>& l) { l.itemWasAdded (item); });
            asyncNotifier.addMessage (new ManagerEvent (ManagerEvent::addedOne, item));
        }

        if (selectItemOnAdd && ! isCurrentlyLoadingData && ! handlingSeveralItems && isMessageThreadOrLocked())
            if (auto* selection = InspectableSelectionManager::mainSelectionManager)
                selection->selectInspectable (item, true, true);

        return item;
    }

    /** Whether the item at the index stands in order with its neighbours.
        With the items lock held. */
    bool isInOrderAt (int index)
    {
        auto& compare = sortComparator.compareFunction;
        auto* item = items.getUnchecked (index);
        return (index == 0 || compare (items.getUnchecked (index - 1), item) <= 0)
            && (index == items.size() - 1 || compare (item, items.getUnchecked (index + 1)) <= 0);
    }

    /** Where std::stable_sort would put the item, which stood at `from`, in
        the list without it: after the items that sort before it, and among
        its equals in its old order. -1 when the list without it is not in
        order around the old place. With the items lock held. */
    int getStableInsertionIndex (T* item, int from)
    {
        auto& compare = sortComparator.compareFunction;
        const int n = items.size();

        if (from > 0 && from < n && compare (items.getUnchecked (from - 1), items.getUnchecked (from)) > 0)
            return -1;

        int lo = 0, hi = n;
        while (lo < hi)
        {
            const int mid = (lo + hi) / 2;
            if (compare (items.getUnchecked (mid), item) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }

        int upper = lo;
        hi = n;
        while (upper < hi)
        {
            const int mid = (upper + hi) / 2;
            if (compare (item, items.getUnchecked (mid)) < 0)
                hi = mid;
            else
                upper = mid + 1;
        }

        return jlimit (lo, upper, from);
    }

    /** Binary search; an equal item goes right after the one it meets. Called
        with the items lock held. */
    int getSortedInsertionIndex (T* item)
    {
        auto& compare = sortComparator.compareFunction;
        int first = 0, last = items.size();

        while (first < last)
        {
            if (compare (item, items.getUnchecked (first)) == 0)
            {
                ++first;
                break;
            }

            const int half = (first + last) / 2;
            if (half == first)
            {
                if (compare (item, items.getUnchecked (half)) >= 0)
                    ++first;
                break;
            }

            if (compare (item, items.getUnchecked (half)) >= 0)
                first = half;
            else
                last = half;
        }

        return first;
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseManager)
};

} // namespace juce
