#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** Asks the column manager, when there is one, to rebuild its element maps. */
void rebuildVirtualFaderElementMap();

/** One element list of a virtual fader column (rotaries, above or below
    buttons). An element's number is its position in the list plus 1, so every
    addition, removal and move renumbers the elements after it: each rebuilds
    the column manager's address maps at once. New elements are not selected. */
template <class T>
class VirtualFaderElementList : public juce::BaseManager<T>
{
public:
    explicit VirtualFaderElementList (const juce::String& name)
        : juce::BaseManager<T> (name)
    {
        this->selectItemOnAdd = false;
    }

    void moveItemToIndex (T* item, int index, bool addToUndo = true) override
    {
        juce::BaseManager<T>::moveItemToIndex (item, index, addToUndo);
        rebuildVirtualFaderElementMap();
    }

    void onItemAdded (T*, juce::var) override   { rebuildVirtualFaderElementMap(); }
    void onItemRemoved (T*) override            { rebuildVirtualFaderElementMap(); }

    /** The element's number in this list (from 1), 0 when it is not in it. */
    int numberOf (const T* item) const
    {
        const juce::ScopedLock sl (this->items.getLock());
        return this->items.indexOf (const_cast<T*> (item)) + 1;
    }
};
