#pragma once

#include "ChannelValue.h"
#include <unordered_map>
#include <utility>
#include <vector>

/** A playback's values by channel, kept as a flat array: each channel holds
    a slot, handed to the channel when the playback registers on it, so the
    channel phase finds its value by index (valueAt) instead of a hash
    lookup. The channel-to-slot map is used only by edits (go, release,
    update), under the owner's lock, which the cycle holds around the
    channel phase; the phase only reads. A freed slot is reused: valueAt
    checks the slot still holds the channel and otherwise looks it up.
    Reads like the std::unordered_map it replaces (find, count, [], erase,
    iteration over the held entries). */
class ChannelValueSlots
{
public:
    using Entry = std::pair<SubFixtureChannel*, ChannelValuePtr>;

    /** Walks the held entries, skipping freed slots. */
    class iterator
    {
    public:
        iterator (Entry* p, Entry* e) noexcept : at (p), end (e)   { skipFree(); }
        Entry& operator*() const noexcept                          { return *at; }
        Entry* operator->() const noexcept                         { return at; }
        iterator& operator++() noexcept                            { ++at; skipFree(); return *this; }
        bool operator== (const iterator& o) const noexcept         { return at == o.at; }
        bool operator!= (const iterator& o) const noexcept         { return at != o.at; }

    private:
        void skipFree() noexcept                                   { while (at != end && at->first == nullptr) ++at; }
        Entry* at;
        Entry* end;
    };

    iterator begin() noexcept    { return { entries.data(), entries.data() + entries.size() }; }
    iterator end() noexcept      { return { entries.data() + entries.size(), entries.data() + entries.size() }; }

    iterator find (SubFixtureChannel* channel) noexcept;
    size_t count (SubFixtureChannel* channel) const noexcept    { return slots.count (channel); }
    /** The channel's value, made (null) in a free slot when it has none. */
    ChannelValuePtr& operator[] (SubFixtureChannel* channel);
    /** Throws std::out_of_range when the channel holds no slot. */
    const ChannelValuePtr& at (SubFixtureChannel* channel) const;
    void erase (SubFixtureChannel* channel);
    void erase (iterator it)                                    { if (it != end()) erase (it->first); }
    void clear() noexcept;

    size_t size() const noexcept                                { return slots.size(); }
    bool empty() const noexcept                                 { return slots.empty(); }

    /** The channel's slot, -1 when it holds none. */
    int slotOf (SubFixtureChannel* channel) const noexcept;

    /** The channel phase's read: the value the slot holds for the channel, or
        null. A slot of -1 or one since given to another channel falls back to
        the lookup. */
    const ChannelValuePtr* valueAt (SubFixtureChannel* channel, int slot) const noexcept
    {
        if (slot >= 0 && (size_t) slot < entries.size())
        {
            const auto& e = entries[(size_t) slot];
            if (e.first == channel)
                return &e.second;
        }
        return lookUp (channel);
    }

private:
    const ChannelValuePtr* lookUp (SubFixtureChannel* channel) const noexcept;

    std::vector<Entry> entries;
    std::unordered_map<SubFixtureChannel*, int> slots;
    std::vector<int> freeSlots;
};
