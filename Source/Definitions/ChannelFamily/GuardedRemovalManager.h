#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** A list that may refuse to delete some of its items (it says why in the
    log): every way of removing an item, direct or undoable, single or
    several, asks refusesRemoval first. Clearing the list removes everything. */
template <class T>
class GuardedRemovalManager : public juce::BaseManager<T>
{
public:
    using Base = juce::BaseManager<T>;
    using Base::Base;

    /** True when the item must stay; logs the reason. */
    virtual bool refusesRemoval (T* item) = 0;

    T* removeItem (T* item, bool addToUndo = true, bool notify = true, bool returnItem = false) override
    {
        if (! this->isClearing && refusesRemoval (item))
            return nullptr;
        return Base::removeItem (item, addToUndo, notify, returnItem);
    }

    void removeItems (juce::Array<T*> list, bool addToUndo = true) override
    {
        if (! this->isClearing)
            list.removeIf ([this] (T* i) { return refusesRemoval (i); });
        if (! list.isEmpty())
            Base::removeItems (list, addToUndo);
    }

    juce::Array<juce::UndoableAction*> makeRemoveItemActions (T* item) override
    {
        if (refusesRemoval (item))
            return {};
        return Base::makeRemoveItemActions (item);
    }

    juce::Array<juce::UndoableAction*> makeRemoveItemsActions (juce::Array<T*> list) override
    {
        list.removeIf ([this] (T* i) { return refusesRemoval (i); });
        if (list.isEmpty())
            return {};
        return Base::makeRemoveItemsActions (list);
    }
};
