#pragma once

#include "ConsoleItem.h"

/** The list of one kind of console object: a manager with its name and item
    type name, optionally kept in ascending "ID" order. */
template <class T>
class ConsoleManager : public juce::BaseManager<T>
{
public:
    ConsoleManager (const juce::String& name, const juce::String& itemType, bool orderedById = false)
        : juce::BaseManager<T> (name)
    {
        this->itemTypeName = itemType;
        if (orderedById)
            this->sortComparator.compareFunction = [] (T* a, T* b)
            {
                const int ia = a->getID(), ib = b->getID();
                return ia < ib ? -1 : (ia > ib ? 1 : 0);
            };
    }

    /** Outside an undoable add, each item is made just before it loads: made
        ahead, it would hold an interim ID that the saved ID of an earlier
        entry claims, and that entry's holder would slide to it (two saved
        3s would give "2 - A", "3 - B" instead of "1 - A", "3 - B"). The
        batch's announcement and its single sort come from addItems, which
        finds the items already listed. */
    juce::Array<T*> addItemsFromJSON (juce::var data, bool addToUndo = true) override
    {
        if (addToUndo && juce::BaseManagerCore::getUndoMasterForUndoableForm() != nullptr)
            return juce::BaseManager<T>::addItemsFromJSON (data, addToUndo);

        const bool wasLoading = this->isCurrentlyLoadingData;
        const bool wasHandling = this->handlingSeveralItems;
        this->isCurrentlyLoadingData = true;
        this->handlingSeveralItems = true;

        // The entries of a document being read are let go of as their items
        // are built, as every list does (BaseManager::addItemsFromJSON).
        auto* entries = juce::BaseManagerCore::readsDocument() ? data.getArray() : nullptr;

        juce::Array<T*> loaded;
        for (int i = 0; data.isArray() && i < data.size(); ++i)
        {
            const juce::var entry = data[i];
            if (entries != nullptr)
                entries->getReference (i) = juce::var();

            if (auto* item = this->createItemFromJSON (entry))
                if (this->addItem (item, entry, false, false) != nullptr)
                    loaded.add (item);
        }

        this->isCurrentlyLoadingData = wasLoading;
        this->handlingSeveralItems = wasHandling;
        return this->addItems (loaded, juce::var(), false);
    }

    /** The first item whose "ID" is id, else null. */
    T* getItemWithID (int id)
    {
        const juce::ScopedLock sl (this->items.getLock());
        for (auto* i : this->items)
            if (i->getID() == id)
                return i;
        return nullptr;
    }
};
