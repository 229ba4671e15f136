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
