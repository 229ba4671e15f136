#pragma once

namespace juce
{

/* The undo actions of BaseManager. They own neither the manager nor the
   items: each step finds the manager again through a weak reference, else
   its control address from the engine root, and its items through weak
   references, else their short names. perform and undo always answer true, so
   a transaction is never dropped because an object has gone.

   The name lookup only serves steps that remove or move items. A step that
   brings items back after this action removed them always re-creates them
   from the JSON saved at the removal: an item that took the same name in the
   meantime is never re-added nor mistaken for one of ours. */

//==============================================================================
template <class T>
class BaseManager<T>::ManagerBaseAction : public UndoableAction
{
public:
    ManagerBaseAction (BaseManager<T>* manager, var creatorData = var())
        : managerControlAddress (manager->getControlAddress()),
          data (creatorData.clone()),
          managerRef (manager)
    {
    }

    BaseManager<T>* getManager()
    {
        if (auto* i = managerRef.get())
            return dynamic_cast<BaseManager<T>*> (i);

        if (auto* root = Engine::mainEngine)
            if (managerControlAddress.isNotEmpty())
                return dynamic_cast<BaseManager<T>*> (root->getContainerForAddress (managerControlAddress, true, false, true));

        return nullptr;
    }

    String managerControlAddress;
    var data;
    WeakReference<Inspectable> managerRef;
};

//==============================================================================
template <class T>
class BaseManager<T>::ItemBaseAction : public BaseManager<T>::ManagerBaseAction
{
public:
    ItemBaseAction (BaseManager<T>* manager, T* item, var creatorData = var())
        : ManagerBaseAction (manager, creatorData), itemRef (item)
    {
        if (auto* i = getItem())
        {
            itemShortName = i->shortName;
            auto* d = this->data.getDynamicObject();
            itemIndex = d != nullptr && d->hasProperty ("index") ? (int) d->getProperty ("index")
                                                                  : manager->indexOf (i);
        }
    }

    /** The live item, else the item of the manager with the saved short name. */
    T* getItem()
    {
        if (auto* i = itemRef.get())
            return dynamic_cast<T*> (i);

        if (itemShortName.isEmpty())
            return nullptr;

        if (auto* m = this->getManager())
            return m->getItemWithName (itemShortName, false);

        return nullptr;
    }

protected:
    /** Saves the item's JSON with its position and removes it; nothing when
        the item is not in the manager's list. False when the list refused
        (it says why): the item and this action stay as they were. */
    bool removeItemAndKeepData()
    {
        // Still holding the item a refused step kept from coming back: it is
        // in no list, and an item of the same name is someone else's.
        if (holdsRemovedItem)
            return true;

        auto* item = getItem();
        auto* m = this->getManager();
        if (item == nullptr || m == nullptr || ! m->containsItem (item))
            return true;

        var json = item->getJSONData();
        if (auto* d = json.getDynamicObject())
            d->setProperty ("index", itemIndex);

        m->removeItem (item, false, true, false);
        if (m->containsItem (item))
            return false;

        this->data = json;
        itemRef = nullptr;
        holdsRemovedItem = true;
        return true;
    }

    /** Re-creates the item this action removed, from its saved JSON. */
    void recreateRemovedItem()
    {
        auto* m = this->getManager();
        if (m == nullptr || ! holdsRemovedItem)
            return;

        // Brought back only where the project can still be saved; refused,
        // the step stays where it was and the item stays held here.
        if (m->refusesItemsOfDepth ([this] { return SafeJSON::depthOf (this->data); }, "Not brought back"))
        {
            UndoMaster::refuseCurrentStep();
            return;
        }

        holdsRemovedItem = false;
        if (auto* added = m->addItemFromJSON (this->data, false))
        {
            itemRef = added;
            itemShortName = added->shortName;
        }
    }

public:
    WeakReference<Inspectable> itemRef;
    String itemShortName;
    int itemIndex = 0;

    /** Set while the item is gone because of this action and data holds it. */
    bool holdsRemovedItem = false;
};

//==============================================================================
template <class T>
class BaseManager<T>::AddItemAction : public BaseManager<T>::ItemBaseAction
{
public:
    AddItemAction (BaseManager<T>* manager, T* item, var creatorData = var())
        : ItemBaseAction (manager, item, creatorData)
    {
    }

    bool perform() override
    {
        auto* m = this->getManager();
        if (m == nullptr)
            return true;

        if (this->holdsRemovedItem)
        {
            this->recreateRemovedItem();
            return true;
        }

        T* added = nullptr;
        if (auto* live = dynamic_cast<T*> (this->itemRef.get()))
        {
            // Already in the list: never add an item twice.
            added = m->containsItem (live) ? live : m->addItem (live, this->data, false, true);
        }
        else if (this->itemRef.get() == nullptr && ! this->data.isVoid())
        {
            added = m->addItemFromJSON (this->data, false);
            this->itemRef = added;
        }

        if (added != nullptr)
            this->itemShortName = added->shortName;

        return true;
    }

    bool undo() override
    {
        if (! this->removeItemAndKeepData())
            UndoMaster::refuseCurrentStep();
        return true;
    }
};

//==============================================================================
template <class T>
class BaseManager<T>::RemoveItemAction : public BaseManager<T>::ItemBaseAction
{
public:
    RemoveItemAction (BaseManager<T>* manager, T* item)
        : ItemBaseAction (manager, item, var())
    {
    }

    bool perform() override
    {
        this->removeItemAndKeepData();
        return true;
    }

    bool undo() override
    {
        this->recreateRemovedItem();
        return true;
    }
};

//==============================================================================
template <class T>
class BaseManager<T>::MoveItemAction : public BaseManager<T>::ItemBaseAction
{
public:
    MoveItemAction (BaseManager<T>* manager, T* item, int previousIndex, int targetIndex)
        : ItemBaseAction (manager, item, var()), prevIndex (previousIndex), newIndex (targetIndex)
    {
    }

    bool perform() override     { moveTo (newIndex); return true; }
    bool undo() override        { moveTo (prevIndex); return true; }

    int prevIndex, newIndex;

private:
    void moveTo (int index)
    {
        if (auto* m = this->getManager())
            if (auto* item = this->getItem())
                m->moveItemToIndex (item, index, false);
    }
};

//==============================================================================
template <class T>
class BaseManager<T>::ItemsBaseAction : public BaseManager<T>::ManagerBaseAction
{
public:
    ItemsBaseAction (BaseManager<T>* manager, Array<T*> list, var creatorData = var())
        : ManagerBaseAction (manager, creatorData)
    {
        if (this->data.isVoid())
        {
            std::stable_sort (list.begin(), list.end(), [manager] (T* a, T* b)
            {
                return manager->indexOf (a) < manager->indexOf (b);
            });
        }

        for (auto* i : list)
        {
            itemsRef.add (WeakReference<Inspectable> (i));
            itemsShortName.add (i != nullptr ? i->shortName : String());
        }
    }

    /** The items still reachable, by reference or else by short name. */
    Array<T*> getItems()
    {
        Array<T*> result;
        auto* m = this->getManager();

        for (int i = 0; i < itemsRef.size(); ++i)
        {
            if (auto* live = dynamic_cast<T*> (itemsRef.getReference (i).get()))
            {
                result.addIfNotAlreadyThere (live);
                continue;
            }

            const String& name = itemsShortName[i];
            if (m != nullptr && name.isNotEmpty())
                if (auto* found = m->getItemWithName (name, false))
                    result.addIfNotAlreadyThere (found);
        }

        return result;
    }

protected:
    /** Saves the JSON of the items found in the list, each with its position,
        and removes them together. */
    /** False when the list refused to remove some of them. */
    bool removeItemsAndKeepData()
    {
        if (holdsRemovedItems)
            return true;

        auto* m = this->getManager();
        if (m == nullptr)
        {
            itemsRef.clear();
            return true;
        }

        Array<T*> found;
        for (auto* i : getItems())
            if (m->containsItem (i))
                found.add (i);

        if (found.isEmpty())
            return true;

        // Ascending positions: inserting them back in this order restores each one.
        std::stable_sort (found.begin(), found.end(), [m] (T* a, T* b) { return m->indexOf (a) < m->indexOf (b); });

        Array<var> saved;
        for (auto* i : found)
        {
            var json = i->getJSONData();
            if (auto* d = json.getDynamicObject())
                d->setProperty ("index", m->indexOf (i));
            saved.add (json);
        }

        m->removeItems (found, false);

        // The list may keep some (it says why): only what went is held.
        Array<var> removed;
        for (int i = 0; i < found.size(); ++i)
            if (! m->containsItem (found.getUnchecked (i)))
                removed.add (saved.getReference (i));

        this->data = removed;
        holdsRemovedItems = true;
        return removed.size() == found.size();
    }

    void recreateRemovedItems()
    {
        auto* m = this->getManager();
        if (m == nullptr || ! holdsRemovedItems)
            return;

        if (m->refusesItemsOfDepth ([this] { return SafeJSON::depthOf (this->data) - 1; }, "Not brought back"))
        {
            UndoMaster::refuseCurrentStep();
            return;
        }

        holdsRemovedItems = false;
        setItems (m->addItemsFromJSON (this->data, false));
    }

    void setItems (const Array<T*>& list)
    {
        itemsRef.clearQuick();
        itemsShortName.clearQuick();
        for (auto* i : list)
        {
            itemsRef.add (WeakReference<Inspectable> (i));
            itemsShortName.add (i->shortName);
        }
    }

public:
    Array<WeakReference<Inspectable>> itemsRef;
    StringArray itemsShortName;
    bool holdsRemovedItems = false;
};

//==============================================================================
template <class T>
class BaseManager<T>::AddItemsAction : public BaseManager<T>::ItemsBaseAction
{
public:
    AddItemsAction (BaseManager<T>* manager, Array<T*> list, var creatorData = var())
        : ItemsBaseAction (manager, list, creatorData)
    {
    }

    bool perform() override
    {
        auto* m = this->getManager();
        if (m == nullptr)
            return true;

        const bool wasSelecting = m->selectItemOnAdd;
        if (skipItemSelection)
            m->selectItemOnAdd = false;

        if (this->holdsRemovedItems)
        {
            this->recreateRemovedItems();
        }
        else
        {
            // First perform: each live item with its own data entry; an entry
            // whose item is gone is made anew from that entry.
            Array<T*> toAdd;
            Array<var> toAddData;
            for (int i = 0; i < this->itemsRef.size(); ++i)
            {
                const var entry = this->data.isArray() && i < this->data.size() ? this->data[i] : var();

                if (auto* live = dynamic_cast<T*> (this->itemsRef.getReference (i).get()))
                {
                    if (! m->containsItem (live))
                    {
                        toAdd.add (live);
                        toAddData.add (entry);
                    }
                }
                else if (entry.isObject())
                {
                    if (auto* created = m->createItemFromJSON (entry))
                    {
                        toAdd.add (created);
                        toAddData.add (entry);
                    }
                }
            }

            if (! toAdd.isEmpty())
                this->setItems (m->addItems (toAdd, var (toAddData), false));
        }

        m->selectItemOnAdd = wasSelecting;
        return true;
    }

    bool undo() override
    {
        if (! this->removeItemsAndKeepData())
            UndoMaster::refuseCurrentStep();
        return true;
    }

    bool skipItemSelection = false;
};

//==============================================================================
template <class T>
class BaseManager<T>::RemoveItemsAction : public BaseManager<T>::ItemsBaseAction
{
public:
    RemoveItemsAction (BaseManager<T>* manager, Array<T*> list)
        : ItemsBaseAction (manager, list, var())
    {
    }

    bool perform() override
    {
        this->removeItemsAndKeepData();
        return true;
    }

    bool undo() override
    {
        this->recreateRemovedItems();
        return true;
    }
};

} // namespace juce
