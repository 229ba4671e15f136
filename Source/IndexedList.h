#pragma once

#include <juce_core/juce_core.h>
#include <unordered_map>

/** A list of distinct pointers that knows each one's position: adding,
    finding and removing cost O(1) however long the list is. Removing moves
    the last entry into the hole, so the order is the order of addition only
    until the first removal. Not thread-safe: the owner locks. */
template <typename T>
class IndexedList
{
public:
    /** False when o is null or already in the list. */
    bool add (T* o)
    {
        if (o == nullptr || positions.count (o) != 0)
            return false;

        positions.emplace (o, items.size());
        items.add (o);
        return true;
    }

    /** False when o is not in the list. */
    bool remove (T* o)
    {
        const auto found = positions.find (o);
        if (found == positions.end())
            return false;

        const int index = found->second;
        positions.erase (found);

        auto* last = items.removeAndReturn (items.size() - 1);
        if (index < items.size())
        {
            items.setUnchecked (index, last);
            positions[last] = index;
        }
        return true;
    }

    bool contains (T* o) const          { return positions.count (o) != 0; }
    int size() const noexcept           { return items.size(); }
    bool isEmpty() const noexcept       { return items.isEmpty(); }
    T* getUnchecked (int i) const       { return items.getUnchecked (i); }

    void clear()
    {
        items.clear();
        positions.clear();
    }

    T* const* begin() const noexcept    { return items.begin(); }
    T* const* end() const noexcept      { return items.end(); }

    const juce::Array<T*>& getArray() const noexcept    { return items; }
    operator juce::Array<T*>() const                     { return items; }

private:
    juce::Array<T*> items;
    std::unordered_map<T*, int> positions;
};
