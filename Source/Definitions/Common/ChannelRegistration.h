#pragma once

#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include <algorithm>
#include <unordered_set>

/** The channels a playback source is registered on, in its kind's list on
    each channel. The source keeps one flat entry per driven channel (a
    struct with a `channel` field, null once the channel is deleted); the
    entry's index is the slot the channel hands back to it each computation.

    Used under the structure lock: no channel dies meanwhile, since each
    tells the source's channelDeleted under it. */
template <class Source>
class ChannelRegistration
{
public:
    using Add = void (SubFixtureChannel::*) (Source*, int);
    using Remove = void (SubFixtureChannel::*) (Source*);

    ChannelRegistration (Source& s, Add a, Remove r) : source (s), add (a), remove (r) {}

    /** Each entry's channel joins with its slot (moving to the end of the
        channel's list: the latest start wins); the channels no longer driven leave. */
    template <class Entries>
    void attach (const Entries& entries)
    {
        juce::Array<SubFixtureChannel*> now;
        std::unordered_set<SubFixtureChannel*> driven;
        now.ensureStorageAllocated ((int) entries.size());
        driven.reserve (entries.size());
        for (int slot = 0; slot < (int) entries.size(); ++slot)
            if (auto* ch = entries[(size_t) slot].channel)
            {
                (ch->*add) (&source, slot);
                ch->isDirty = true;
                now.add (ch);
                driven.insert (ch);
            }
        for (auto* ch : attached)
            if (driven.count (ch) == 0)
            {
                (ch->*remove) (&source);
                ch->isDirty = true;
            }
        attached.swapWith (now);
    }

    /** Leaves every channel. */
    void detachAll()
    {
        for (auto* ch : attached)
        {
            (ch->*remove) (&source);
            ch->isDirty = true;
        }
        attached.clearQuick();
    }

    /** A deleted channel, already out of its lists. */
    void forget (SubFixtureChannel* channel)     { attached.removeAllInstancesOf (channel); }

    //==============================================================================
    /** The entry of the channel, found by a linear search (views, tests, the
        channels without a slot); null when the source does not drive it. */
    template <class Entries>
    static const typename Entries::value_type* find (const Entries& entries, SubFixtureChannel* channel) noexcept
    {
        for (auto& entry : entries)
            if (entry.channel == channel && channel != nullptr)
                return &entry;
        return nullptr;
    }

    /** The channel phase's entry at the channel's slot; null for a slot from
        before a computation, which is refused rather than misread. */
    template <class Entries>
    static const typename Entries::value_type* at (const Entries& entries, SubFixtureChannel* channel, int slot) noexcept
    {
        if (slot < 0 || slot >= (int) entries.size())
            return nullptr;
        const auto& entry = entries[(size_t) slot];
        return entry.channel == channel && channel != nullptr ? &entry : nullptr;
    }

    template <class Entries>
    static int countDriven (const Entries& entries) noexcept
    {
        return (int) std::count_if (entries.begin(), entries.end(), [] (const auto& e) { return e.channel != nullptr; });
    }

    /** Clears the deleted channel from the entries: they stop playing it. */
    template <class Entries>
    static void clear (Entries& entries, SubFixtureChannel* channel) noexcept
    {
        for (auto& entry : entries)
            if (entry.channel == channel)
                entry.channel = nullptr;
    }

private:
    Source& source;
    Add add;
    Remove remove;
    juce::Array<SubFixtureChannel*> attached;

    JUCE_DECLARE_NON_COPYABLE (ChannelRegistration)
};
