#pragma once

#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include <unordered_set>
#include <vector>

/** The channels a source joined, each told its slot: the index of its entry
    in the source's installed entries, so the channel phase finds its share
    without a lookup. An entry is anything with a `channel` field, null once
    that channel is deleted.

    Joining and leaving run under the Brain's structure lock, so no channel
    dies meanwhile (each tells its sources under it). */
class ChannelSlots
{
public:
    /** Joins each live channel of entries with its slot (join moves the source
        to the end of the channel's list) and leaves the joined channels that
        no entry holds any more; every channel touched is marked dirty. */
    template <class Entry, class Join, class Leave>
    void joinEntries (const std::vector<Entry>& entries, Join&& join, Leave&& leave)
    {
        juce::Array<SubFixtureChannel*> now;
        std::unordered_set<SubFixtureChannel*> driven;
        for (int slot = 0; slot < (int) entries.size(); ++slot)
            if (auto* ch = entries[(size_t) slot].channel)
            {
                join (ch, slot);
                ch->isDirty = true;
                now.add (ch);
                driven.insert (ch);
            }
        for (auto* ch : joined)
            if (driven.count (ch) == 0)
            {
                leave (ch);
                ch->isDirty = true;
            }
        joined.swapWith (now);
    }

    template <class Leave>
    void leaveAll (Leave&& leave)
    {
        for (auto* ch : joined)
        {
            leave (ch);
            ch->isDirty = true;
        }
        joined.clearQuick();
    }

    void markDirty()
    {
        for (auto* ch : joined)
            ch->isDirty = true;
    }

    /** The channel is being deleted: it has left the source's list itself. */
    void forget (SubFixtureChannel* channel)   { joined.removeAllInstancesOf (channel); }

    /** The entry of slot when it still belongs to channel; a slot from before
        a computation is refused rather than misread. */
    template <class Entry>
    static const Entry* entryAt (const std::vector<Entry>& entries, SubFixtureChannel* channel, int slot)
    {
        if (channel == nullptr || slot < 0 || slot >= (int) entries.size())
            return nullptr;
        const auto& e = entries[(size_t) slot];
        return e.channel == channel ? &e : nullptr;
    }

    /** The first entry of channel, by search (the path without a slot). */
    template <class Entry>
    static const Entry* entryFor (const std::vector<Entry>& entries, SubFixtureChannel* channel)
    {
        if (channel != nullptr)
            for (auto& e : entries)
                if (e.channel == channel)
                    return &e;
        return nullptr;
    }

    /** How many entries still hold a live channel. */
    template <class Entry>
    static int countLive (const std::vector<Entry>& entries) noexcept
    {
        int n = 0;
        for (auto& e : entries)
            n += e.channel != nullptr ? 1 : 0;
        return n;
    }

    /** Clears channel out of every entry that holds it; whether any did. */
    template <class Entry>
    static bool clearChannel (std::vector<Entry>& entries, SubFixtureChannel* channel)
    {
        bool changed = false;
        for (auto& e : entries)
            if (e.channel == channel)
            {
                e.channel = nullptr;
                changed = true;
            }
        return changed;
    }

private:
    juce::Array<SubFixtureChannel*> joined;
};
