/*
 * Keeps one list of all live holders, so that the deletion of a channel or sub-fixture can be
 * announced to each of them, and gives cuelists default slot-based calls built on their lookup by
 * channel. Holders join the list when constructed and leave it when destroyed, under the same lock
 * the announcements hold.
 */
#include "ChannelSource.h"

using namespace juce;

namespace
{
    struct HolderRegistry
    {
        CriticalSection lock;
        Array<ChannelDataHolder*> holders;
    };

    HolderRegistry& registry()
    {
        // Built on first use, so a holder constructed during static initialisation finds it ready.
        static HolderRegistry r;
        return r;
    }
}

ChannelDataHolder::ChannelDataHolder()
{
    auto& r = registry();
    const ScopedLock sl (r.lock);
    holderIndex = r.holders.size();
    r.holders.add (this);
}

ChannelDataHolder::~ChannelDataHolder()
{
    // The last holder takes the place: a show's tens of thousands of
    // commands go without a search of the list each.
    auto& r = registry();
    const ScopedLock sl (r.lock);
    if (! isPositiveAndBelow (holderIndex, r.holders.size()) || r.holders.getUnchecked (holderIndex) != this)
        return;
    auto* last = r.holders.getLast();
    // With holders A, B, C, D, deleting B puts D at index 1 and leaves A, D, C. When the last
    // holder itself goes, it is set onto its own place and then dropped.
    r.holders.set (holderIndex, last);
    last->holderIndex = holderIndex;
    r.holders.removeLast();
}

void ChannelDataHolder::notifyChannelDeleted (SubFixtureChannel* channel)
{
    // Held across the calls so that no holder is deleted while it is told.
    auto& r = registry();
    const ScopedLock sl (r.lock);
    for (int i = 0; i < r.holders.size(); ++i)
        r.holders.getUnchecked (i)->channelDeleted (channel);
}

void ChannelDataHolder::notifySubFixtureDeleted (SubFixture* subFixture)
{
    auto& r = registry();
    const ScopedLock sl (r.lock);
    for (int i = 0; i < r.holders.size(); ++i)
        r.holders.getUnchecked (i)->subFixtureDeleted (subFixture);
}

//==============================================================================
float CuelistChannelSource::applyToChannelAt (SubFixtureChannel* channel, int, float value, double now, CuelistApplication& applied)
{
    // The slot is ignored here, and again stays false: applyToChannel marks a moving channel dirty
    // itself.
    applied = {};
    applied.excludedFromGrandMaster = isExcludedFromGrandMaster();
    const float r = applyToChannel (channel, value, now, applied.active);
    // Looked up after applyToChannel, so endReached is read as that computation left it.
    if (auto v = getChannelValueForChannel (channel))
    {
        applied.ended = v->endReached;
        applied.command = v->parentCommand;
    }
    return r;
}

bool CuelistChannelSource::markOverwrittenAt (SubFixtureChannel* channel, int)
{
    // Only the call that changes the mark returns true; repeated calls return false.
    auto v = getChannelValueForChannel (channel);
    if (v == nullptr || v->overridden)
        return false;
    v->overridden = true;
    return true;
}
