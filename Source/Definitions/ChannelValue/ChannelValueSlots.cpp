/*
 * Hands channels indexes into a flat array and collects replacement values beside it until they
 * are committed. Slots are made in slotFor and freed by erase, and both keep spare, once it
 * exists, in step with entries. A staging runs from beginStaging through stagingSlotFor and
 * stageAt to commitStaged, which moves the values into their slots. stagingGeneration tells the
 * marks of the current staging from older ones, while layout and heldChanges let a reader notice
 * changes by comparing counts.
 */
#include "ChannelValueSlots.h"
#include <stdexcept>

ChannelValueSlots::iterator ChannelValueSlots::find (SubFixtureChannel* channel) noexcept
{
    const auto it = slots.find (channel);
    if (it == slots.end())
        return end();
    ++heldChanges;
    return { entries.data() + it->second, entries.data() + entries.size() };
}

ChannelValueSlots::const_iterator ChannelValueSlots::find (SubFixtureChannel* channel) const noexcept
{
    const auto it = slots.find (channel);
    if (it == slots.end())
        return end();
    return { entries.data() + it->second, entries.data() + entries.size() };
}

ChannelValuePtr& ChannelValueSlots::operator[] (SubFixtureChannel* channel)
{
    ++heldChanges;
    bool made = false;
    // The reference points into entries, so it lasts only until a new channel makes the array
    // grow.
    return entries[(size_t) slotFor (channel, made)].second;
}

int ChannelValueSlots::slotFor (SubFixtureChannel* channel, bool& made)
{
    // The -1 is a placeholder until the slot is known below; inserting it at once finds or adds
    // the channel with a single hash lookup.
    const auto [it, isNew] = slots.try_emplace (channel, -1);
    made = isNew;
    if (! isNew)
        return it->second;
    ++layout;
    ++heldChanges;

    int slot;
    if (! freeSlots.empty())
    {
        // The slot freed last is reused first. Its value is already null, since erase cleared it,
        // so only the channel is written, in spare too because tradeWithSpare swaps the whole
        // arrays.
        slot = freeSlots.back();
        freeSlots.pop_back();
        entries[(size_t) slot].first = channel;
        if (! spare.empty())
            spare[(size_t) slot].first = channel;
    }
    else
    {
        slot = (int) entries.size();
        entries.emplace_back (channel, nullptr);
        if (! spare.empty())
            spare.emplace_back (channel, nullptr);
    }
    it->second = slot;
    return slot;
}

const ChannelValuePtr& ChannelValueSlots::at (SubFixtureChannel* channel) const
{
    const auto it = slots.find (channel);
    if (it == slots.end())
        throw std::out_of_range ("channel holds no value");
    return entries[(size_t) it->second].second;
}

void ChannelValueSlots::erase (SubFixtureChannel* channel)
{
    const auto it = slots.find (channel);
    if (it == slots.end())
        return;
    auto& e = entries[(size_t) it->second];
    // A null channel marks the slot as free: iteration skips it, and valueAt no longer matches it
    // against the channel that held it.
    e.first = nullptr;
    e.second = nullptr;
    if (! spare.empty())
        spare[(size_t) it->second] = { nullptr, nullptr };
    freeSlots.push_back (it->second);
    slots.erase (it);
    ++layout;
    ++heldChanges;
}

void ChannelValueSlots::clear() noexcept
{
    entries.clear();
    // Swapping with a temporary gives the memory back as well; an empty spare also means that no
    // spare values have been made.
    std::vector<Entry>().swap (spare);
    slots.clear();
    freeSlots.clear();
    ++layout;
    ++heldChanges;
}

void ChannelValueSlots::makeSpare()
{
    if (! spare.empty() || entries.empty())
        return;
    spare.reserve (entries.capacity());
    for (const auto& e : entries)
        spare.emplace_back (e.first, nullptr);
}

int ChannelValueSlots::slotOf (SubFixtureChannel* channel) const noexcept
{
    const auto it = slots.find (channel);
    return it != slots.end() ? it->second : -1;
}

const ChannelValuePtr* ChannelValueSlots::lookUp (SubFixtureChannel* channel) const noexcept
{
    const auto it = slots.find (channel);
    return it != slots.end() ? &entries[(size_t) it->second].second : nullptr;
}

//==============================================================================
void ChannelValueSlots::beginStaging()
{
    // Raising the generation outdates every mark in stagedIn at once, without walking the array.
    ++stagingGeneration;
    staged.clear();
    madeForStaging.clear();
}

int ChannelValueSlots::stagingSlotFor (SubFixtureChannel* channel)
{
    bool made = false;
    const int slot = slotFor (channel, made);
    if (made)
        madeForStaging.push_back (slot);
    return slot;
}

void ChannelValueSlots::stageAt (int slot, ChannelValuePtr value)
{
    if (stagedIn.size() < entries.size())
    {
        // New places get generation 0, which no staging uses as the count starts at 1, so they
        // read as not staged.
        stagedIn.resize (entries.size(), 0);
        stagedAt.resize (entries.size(), -1);
    }
    const auto s = (size_t) slot;
    // In generation 5, staging slot 3 first writes stagedIn[3] = 5 and its place in staged;
    // staging slot 3 again finds the 5 and replaces the value there, so a slot is listed once and
    // keeps its first position.
    if (stagedIn[s] == stagingGeneration)
    {
        staged[(size_t) stagedAt[s]].second = std::move (value);
        return;
    }
    stagedIn[s] = stagingGeneration;
    stagedAt[s] = (int) staged.size();
    staged.emplace_back (slot, std::move (value));
}

bool ChannelValueSlots::isStagedAt (int slot) const noexcept
{
    // stagedIn grows only in stageAt, so a slot made since then can lie beyond its end and counts
    // as not staged.
    return slot >= 0 && (size_t) slot < stagedIn.size() && stagedIn[(size_t) slot] == stagingGeneration;
}

const ChannelValuePtr* ChannelValueSlots::stagedValue (SubFixtureChannel* channel) const noexcept
{
    const int slot = slotOf (channel);
    return isStagedAt (slot) ? &staged[(size_t) stagedAt[(size_t) slot]].second : nullptr;
}

void ChannelValueSlots::clearStaged() noexcept
{
    // madeForStaging stays filled: with the generation raised, those slots no longer count as
    // staged, and the next commitStaged erases them.
    ++stagingGeneration;
    staged.clear();
}
