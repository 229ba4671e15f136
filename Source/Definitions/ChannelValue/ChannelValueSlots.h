#pragma once

#include "CacheLine.h"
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
    template <typename E>
    class basic_iterator
    {
    public:
        basic_iterator (E* p, E* e) noexcept : at (p), end (e)     { skipFree(); }
        E& operator*() const noexcept                              { return *at; }
        E* operator->() const noexcept                             { return at; }
        basic_iterator& operator++() noexcept                      { ++at; skipFree(); return *this; }
        bool operator== (const basic_iterator& o) const noexcept   { return at == o.at; }
        bool operator!= (const basic_iterator& o) const noexcept   { return at != o.at; }

    private:
        void skipFree() noexcept                                   { while (at != end && at->first == nullptr) ++at; }
        E* at;
        E* end;
    };
    using iterator = basic_iterator<Entry>;
    using const_iterator = basic_iterator<const Entry>;

    // The walks and lookups that hand out a value to write count as a
    // change of the held values (getHeldChanges); the const ones do not.
    iterator begin() noexcept    { ++heldChanges; return { entries.data(), entries.data() + entries.size() }; }
    iterator end() noexcept      { return { entries.data() + entries.size(), entries.data() + entries.size() }; }
    const_iterator begin() const noexcept   { return { entries.data(), entries.data() + entries.size() }; }
    const_iterator end() const noexcept     { return { entries.data() + entries.size(), entries.data() + entries.size() }; }

    iterator find (SubFixtureChannel* channel) noexcept;
    const_iterator find (SubFixtureChannel* channel) const noexcept;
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
    /** The slot of a held entry this container's iteration gave. */
    int slotOf (const Entry& e) const noexcept                  { return (int) (&e - entries.data()); }

    //==============================================================================
    // Staging: a GO collects the values it gives while the held ones are
    // still read, then commits them at once. One lookup per staged channel,
    // no allocation per value once the lists have grown.

    /** Starts an empty staging (the previous one is forgotten). */
    void beginStaging();
    /** The channel's slot, made when it has none (holding null until the
        commit), for heldAt and stageAt. */
    int stagingSlotFor (SubFixtureChannel* channel);
    /** What the slot holds now, staged values aside. */
    const ChannelValuePtr& heldAt (int slot) const noexcept    { return entries[(size_t) slot].second; }
    /** Stages the value for the slot's channel; a later one replaces it. */
    void stageAt (int slot, ChannelValuePtr value);
    void stage (SubFixtureChannel* channel, ChannelValuePtr value) { stageAt (stagingSlotFor (channel), std::move (value)); }
    bool isStagedAt (int slot) const noexcept;
    bool isStaged (SubFixtureChannel* channel) const noexcept  { const int s = slotOf (channel); return s >= 0 && isStagedAt (s); }
    /** The staged value of the channel, null when none is staged. */
    const ChannelValuePtr* stagedValue (SubFixtureChannel* channel) const noexcept;
    /** Forgets what was staged (slots made for it go at the commit). */
    void clearStaged() noexcept;
    void reserveStaging (size_t n)                              { staged.reserve (n); }
    /** Writes the staged values into their slots, in staging order, and
        frees the slots made for values no longer staged; given (channel,
        slot, same) is called for each value written, same when the slot
        held that very value already. */
    template <typename Given>
    void commitStaged (Given&& given)
    {
        if (! staged.empty())
            ++heldChanges;
        for (auto& [slot, value] : staged)
        {
            auto& e = entries[(size_t) slot];
            const bool same = e.second == value;
            e.second = std::move (value);
            given (e.first, slot, same);
        }
        staged.clear();
        for (int slot : madeForStaging)
            if (! isStagedAt (slot))
                erase (entries[(size_t) slot].first);
        madeForStaging.clear();
        ++stagingGeneration;
    }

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

    /** Counts every slot made or freed: equal counts, the same channels in the same slots. */
    juce::uint64 getLayout() const noexcept                     { return layout; }
    /** Slots made so far, free ones included: every slot is below it. */
    int getNumSlots() const noexcept                            { return (int) entries.size(); }
    /** The channel the slot holds, null for a free slot. */
    SubFixtureChannel* channelAt (int slot) const noexcept      { return entries[(size_t) slot].first; }
    /** Starts fetching the slot's entry (below getNumSlots()). */
    void prefetch (int slot) const noexcept                     { cache_line::fetch (entries.data() + slot); }
    //==============================================================================
    // A second value per slot, set aside: a playback whose values take turns
    // (a chaser's steps) trades its held and spare values back, slot by slot
    // or all at once, without touching any value's count (each a cache miss
    // of its own). The spare values are made on first use and go with the
    // slot that holds them.

    /** Makes the spare values (null) when there are none. */
    void makeSpare();
    /** The value set aside in the slot (below getNumSlots(), makeSpare first). */
    const ChannelValuePtr& spareAt (int slot) const noexcept    { return spare[(size_t) slot].second; }
    /** The slot's held and spare values trade places. */
    void swapWithSpareAt (int slot) noexcept                   { entries[(size_t) slot].second.swap (spare[(size_t) slot].second); }
    /** The slot's value replaced by value outside a staging (true: it held that very value). */
    bool holdAt (int slot, const ChannelValuePtr& value) noexcept
    {
        auto& held = entries[(size_t) slot].second;
        const bool same = held == value;
        held = value;
        return same;
    }
    /** Every slot's held and spare values trade places at once. */
    void tradeWithSpare() noexcept                             { entries.swap (spare); }
    // holdAt and swapWithSpareAt run for slots apart on several threads at
    // once, and count no change: their caller knows what it wrote.

    /** Counts the changes of held values by any other means: a staging's
        commit, a slot made or freed, a walk or lookup that hands out a value
        to write. */
    juce::uint64 getHeldChanges() const noexcept                { return heldChanges; }

    /** The slot that holds the channel: the given one while it still does,
        else the lookup's; -1 when none. */
    int heldSlot (SubFixtureChannel* channel, int slot) const noexcept
    {
        if (slot >= 0 && (size_t) slot < entries.size() && entries[(size_t) slot].first == channel)
            return slot;
        return slotOf (channel);
    }

private:
    const ChannelValuePtr* lookUp (SubFixtureChannel* channel) const noexcept;
    /** The channel's slot, one lookup; made (holding null) when it had none. */
    int slotFor (SubFixtureChannel* channel, bool& made);

    std::vector<Entry> entries;
    /** The spare values, with the same channel in every slot as entries (empty until made). */
    std::vector<Entry> spare;
    juce::uint64 heldChanges = 0;
    std::unordered_map<SubFixtureChannel*, int> slots;
    std::vector<int> freeSlots;
    juce::uint64 layout = 0;

    // Per slot: the staging that listed it and its place in staged.
    std::vector<unsigned long long> stagedIn;
    std::vector<int> stagedAt;
    std::vector<std::pair<int, ChannelValuePtr>> staged;
    std::vector<int> madeForStaging;
    unsigned long long stagingGeneration = 1;
};
