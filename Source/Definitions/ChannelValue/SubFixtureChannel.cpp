#include "SubFixtureChannel.h"
#include "ChannelArena.h"
#include "ChannelOutput.h"
#include "FixtureOutputPlan.h"
#include "SubFixture.h"
#include "SubFixturePhysicalChannel.h"
#include "Brain.h"
#include "Definitions/Cuelist/CuelistInPhase.h"
#include "UI/InputPanel.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"

using namespace juce;

LUMIVAR_ARENA_ALLOCATED (SubFixtureChannel)

namespace
{
    /** 0..1, a value that is not a number counting as 0. */
    float clampUnit (float v)
    {
        if (! (v > 0.0f))
            return 0.0f;
        return v > 1.0f ? 1.0f : v;
    }

    template <class T>
    void copyInto (Array<T>& target, const Array<T>& source)
    {
        target.clearQuick();
        target.addArray (source);
    }

    template <class S>
    void collectLayers (Array<int>& layers, const Array<S*>& sources)
    {
        for (auto* s : sources)
            layers.addIfNotAlreadyThere (s->getLayer());
    }
}

namespace
{
    std::atomic<uint64> channelsCreated { 0 };
}

struct SubFixtureChannel::Sources
{
    // The lists, under the channel's lock.
    Array<CuelistChannelSource*> cuelists;
    /** Per entry of cuelists, the slot the cuelist gave the channel. */
    Array<int> cuelistSlots;
    Array<ProgrammerChannelSource*> programmers;
    Array<int> programmerSlots;
    Array<RunningChannelSource*> effects;
    Array<int> effectSlots;
    Array<RunningChannelSource*> stamps;
    Array<int> stampSlots;
    Array<RunningChannelSource*> carousels;
    Array<int> carouselSlots;
    Array<MapperChannelSource*> mappers;
    Array<int> mapperSlots;
    Array<TrackerChannelSource*> trackers;
    Array<int> trackerSlots;
    Array<SelectionMasterChannelSource*> selectionMasters;
    Array<int> selectionMasterSlots;

    // Working copies of the lists, read by the computing thread alone;
    // refreshed when sourcesChanged is set.
    Array<CuelistChannelSource*> cuelistsScratch;
    Array<int> cuelistSlotsScratch;
    Array<ProgrammerChannelSource*> programmersScratch;
    Array<int> programmerSlotsScratch;
    Array<RunningChannelSource*> effectsScratch;
    Array<int> effectSlotsScratch;
    Array<RunningChannelSource*> stampsScratch;
    Array<int> stampSlotsScratch;
    Array<RunningChannelSource*> carouselsScratch;
    Array<int> carouselSlotsScratch;
    Array<MapperChannelSource*> mappersScratch;
    Array<int> mapperSlotsScratch;
    Array<TrackerChannelSource*> trackersScratch;
    Array<int> trackerSlotsScratch;
    Array<SelectionMasterChannelSource*> selectionMastersScratch;
    Array<int> selectionMasterSlotsScratch;

    /** See contributingValuesInComputation and droppedValuesInComputation. */
    Array<ChannelValuePtr> contributingValues;
    Array<ChannelValuePtr> droppedValues;
};

namespace
{
    /** What a channel without source lists answers. */
    template <class L>
    const L& emptyList()
    {
        static const L empty;
        return empty;
    }

    /** The layers present in a computation, lowest first: the computing
        thread's own, grown once and reused by every channel it computes. */
    Array<int>& layersOfComputation()
    {
        static thread_local Array<int> layers;
        return layers;
    }
}

SubFixtureChannel::Sources& SubFixtureChannel::sourcesUnderLock()
{
    if (auto* s = sources.load (std::memory_order_relaxed))
        return *s;
    auto* s = new Sources();
    // Published before numSources, which a computation reads with acquire.
    sources.store (s, std::memory_order_release);
    return *s;
}

#define LUMIVAR_SOURCE_LIST_GETTER(Getter, Type, member) \
    const Array<Type*>& SubFixtureChannel::Getter() const noexcept \
    { \
        auto* s = sources.load (std::memory_order_acquire); \
        return s != nullptr ? s->member : emptyList<Array<Type*>>(); \
    }
LUMIVAR_SOURCE_LIST_GETTER (getCuelists, CuelistChannelSource, cuelists)
LUMIVAR_SOURCE_LIST_GETTER (getProgrammers, ProgrammerChannelSource, programmers)
LUMIVAR_SOURCE_LIST_GETTER (getEffects, RunningChannelSource, effects)
LUMIVAR_SOURCE_LIST_GETTER (getStamps, RunningChannelSource, stamps)
LUMIVAR_SOURCE_LIST_GETTER (getCarousels, RunningChannelSource, carousels)
LUMIVAR_SOURCE_LIST_GETTER (getMappers, MapperChannelSource, mappers)
LUMIVAR_SOURCE_LIST_GETTER (getTrackers, TrackerChannelSource, trackers)
LUMIVAR_SOURCE_LIST_GETTER (getSelectionMasters, SelectionMasterChannelSource, selectionMasters)
#undef LUMIVAR_SOURCE_LIST_GETTER

const Array<ChannelValuePtr>& SubFixtureChannel::getContributingValues() const noexcept
{
    auto* s = sources.load (std::memory_order_acquire);
    return s != nullptr ? s->contributingValues : emptyList<Array<ChannelValuePtr>>();
}

Array<ChannelValuePtr>& SubFixtureChannel::contributingValuesInComputation() noexcept
{
    return sources.load (std::memory_order_relaxed)->contributingValues;
}

Array<ChannelValuePtr>& SubFixtureChannel::droppedValuesInComputation() noexcept
{
    return sources.load (std::memory_order_relaxed)->droppedValues;
}

SubFixtureChannel::SubFixtureChannel() : creationOrder (++channelsCreated)
{
    // The cycle fetches two cache lines per channel: what a channel without
    // sources, or with a cuelist alone on the short path, reads must lie in
    // them. (Here, where the private members are in reach.)
   #pragma GCC diagnostic push
   #pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert (offsetof (SubFixtureChannel, direct) + sizeof (SubFixtureChannel::DirectOutput) <= 64);
    static_assert (offsetof (SubFixtureChannel, sourcesChanged) == 64);
    // A chaser step reads the first line alone (Cuelist::startValueFor, the dirty flag).
    static_assert (offsetof (SubFixtureChannel, quickKind) < 64 && offsetof (SubFixtureChannel, isHTP) < 64);
    static_assert (offsetof (SubFixtureChannel, directTarget) + sizeof (void*) <= 128);
    static_assert (offsetof (SubFixtureChannel, quickSources) + sizeof (void*) + 2 * sizeof (int) <= 128);
    static_assert (offsetof (SubFixtureChannel, numQuickRunning) < 192);
   #pragma GCC diagnostic pop

    // Whether it or a neighbour on its DMX channel writes directly is read
    // at the next cycle.
    FixtureOutputPlan::markAllStale();
    if (auto* brain = Brain::getInstance())
        brain->addChannel (this);
}

SubFixtureChannel::~SubFixtureChannel()
{
    // The whole unhooking is one structural change: no cycle sees the
    // channel half gone.
    const BrainStructureLock structure;

    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->removeChannel (this);

    if (auto* pc = physicalChannel)
    {
        const ScopedLock sl (pc->lock);
        pc->writingChannels.removeAllInstancesOf (this);
        pc->writersChanged();
    }

    std::unique_ptr<Sources> gone;
    {
        const ScopedLock sl (lock);
        gone.reset (sources.exchange (nullptr, std::memory_order_acq_rel));
        updateNumSources();
    }
    gone.reset();   // outside the lock: releasing a value takes the value's lock

    // The holders take their own locks: never under this channel's lock.
    ChannelDataHolder::notifyChannelDeleted (this);
    DMXInterface::forgetHeldSlots (this);

    if (virtualMaster != nullptr)
        virtualMaster->removeVirtualChild (this);
    for (auto* child : virtualChildren)
        if (child->virtualMaster == this)
            child->virtualMaster = nullptr;
}

void SubFixtureChannel::addVirtualChild (SubFixtureChannel* child)
{
    if (child == nullptr)
        return;
    virtualChildren.add (child);
    hasVirtualChildren = true;
}

void SubFixtureChannel::removeVirtualChild (SubFixtureChannel* child)
{
    virtualChildren.removeAllInstancesOf (child);
    hasVirtualChildren = ! virtualChildren.isEmpty();
}

//==============================================================================
void SubFixtureChannel::updateVal (double now, bool underOutputLock)
{
    bool again = false;
    compute (now, underOutputLock, again);
    if (again)
        isDirty = true;
}

forcedinline void SubFixtureChannel::startValue (float& v, bool& active) const
{
    // A test value beats direct input, which beats the default preset,
    // which beats the channel's own default.
    v = defaultValue;
    active = hasDefaultValue;
    if (defaultPresetValue >= 0)
    {
        v = defaultPresetValue;
        active = true;
    }
    if (hasDirectInput.load (std::memory_order_acquire))
    {
        v = (float) directInputValue.load (std::memory_order_relaxed);
        active = true;
    }
    if (hasTestValue.load (std::memory_order_relaxed))
    {
        v = (float) testValue.load (std::memory_order_relaxed);
        active = true;
    }
}

void SubFixtureChannel::compute (double now, bool underOutputLock, bool& again)
{
    float v;
    bool active;
    startValue (v, active);

    // Most channels a cue drives: one cuelist alone, the phase's common
    // value, bytes written here. The steps below would come to the same.
    if (underOutputLock && hadSources && computeAloneInPhase (v, active, now, again))
        return;

    currentValue.store (v, std::memory_order_relaxed);

    // Snapshot: sources may come and go while the channel is computed. The
    // working copies are refreshed only when a list changed (sourcesChanged,
    // set under the lock by every add and remove); otherwise a channel with
    // sources takes no lock and copies nothing. Most channels have none and
    // skip all of it, unless the last computation had sources whose
    // contributions must be cleared.
    const bool hasSources = numSources.load (std::memory_order_acquire) > 0;
    bool dropping = false;
    if (hasSources || hadSources)
    {
        // Read before it is cleared: an exchange would write the third line
        // at every computation, and a running source's channel only reads it.
        const bool refreshed = sourcesChanged.load (std::memory_order_acquire)
                               && sourcesChanged.exchange (false, std::memory_order_acquire);
        if (refreshed)
            refreshScratchLists();

        // Only this thread touches contributingValues while the channel is
        // computed, and without the lock: a GO, which reads it, holds its
        // cuelist's lock, which the cycle holds around the channel phase.
        // Last computation's values wait in droppedValues, where a cuelist
        // applying one of them again takes it back (no count changes); the
        // rest is released at the end. Only cuelists add to the list: with
        // running sources alone it stays empty once emptied here, and a
        // cuelist alone keeps the stack itself.
        dropping = refreshed || quickKind == QuickKind::none;
        // The block is read only then: a running source's channel would
        // fetch one more cache line at every computation for its pointer.
        if (dropping)
            if (auto& lists = *sources.load (std::memory_order_relaxed); ! lists.contributingValues.isEmpty())
                lists.droppedValues.swapWith (lists.contributingValues);
        hadSources = hasSources;
        if (! hasSources && lastCommand != nullptr)
            lastCommand = nullptr;
    }

    // A channel without sources (most of them) touches nothing of the
    // source machinery: its lists and scratch copies lie beyond the cache
    // lines the cycle fetches for it. One driven by effects, carousels or
    // stamps alone reads its third line and the sources' own arrays.
    float excluded = 0.0f;
    if (hadSources)
    {
        if (quickKind == QuickKind::running)
            v = applyRunningOnly (v, now, active, again);
        else if (quickKind == QuickKind::oneMapper)
            v = applyOneMapper (v, active, again);
        else if (quickKind == QuickKind::oneCuelist)
            v = applyOneCuelist (v, now, active, excluded, again);
        else
            v = applySources (v, now, active, excluded, again);
    }
    if (dropping)
        if (auto& dropped = sources.load (std::memory_order_relaxed)->droppedValues; ! dropped.isEmpty())
            dropped.clearQuick();   // what no source applied again

    finish (v, active, excluded, now, underOutputLock);
}

template <bool plainDirect>
forcedinline void SubFixtureChannel::finish (float v, bool active, float excluded, double now, bool underOutputLock)
{
    isActive.store (active, std::memory_order_relaxed);

    // Grand master and blackout, only for the types that react to them.
    if (reactsToGrandMaster)
    {
        float gm = 1.0f;
        bool blackout = false;
        if (auto* panel = InputPanel::getInstanceWithoutCreating())
        {
            gm = panel->getGrandMasterLevel();
            blackout = panel->isBlackOut();
        }

        if (blackout)
            v = 0.0f;

        v = isHTP ? jmax (excluded, gm * v) : (v - excluded) * gm + excluded;
    }

    writeOutValue<plainDirect> (v, now, underOutputLock);
}

forcedinline bool SubFixtureChannel::writesPlainDirect() const noexcept
{
    return directTarget != nullptr && virtualMaster == nullptr && ! feedsMappings && ! hasVirtualChildren
           && ! invertOutput && activeOutCurve == nullptr && fullDmxRange;
}

forcedinline bool SubFixtureChannel::computeAloneInPhase (float v, bool active, double now, bool& again)
{
    // compute's steps for this case: no list to refresh or drop (the lists
    // stand as the last computation took them), applyOneCuelist on the
    // cuelist's common value, its bytes as writeDirect finds them.
    if (quickKind != QuickKind::oneCuelist || ! quickSources[0].shortPath || sourcesChanged.load (std::memory_order_acquire) || numSources.load (std::memory_order_acquire) == 0
        || ! writesPlainDirect())
        return false;

    auto* cuelist = static_cast<Cuelist*> (static_cast<CuelistChannelSource*> (quickSources[0].source));
    if (killedBySwop)
        if (auto* brain = Brain::getInstanceWithoutCreating(); brain != nullptr && brain->swopActive
                                                               && ! cuelist->isSwopping() && ! cuelist->isExcludedFromSwop())
            return false;

    auto* p = cuelist->plainSlotInPhase (this, quickSources[0].slot, now);
    if (p == nullptr || cuelist->isExcludedFromGrandMasterInPhase())
        return false;

    CuelistApplication applied;
    v = cuelist->applyPlainInPhase (isHTP, *p, v, applied);
    active = active || applied.active;
    again = again || applied.again;
    Command* command = applied.active ? applied.command : nullptr;
    if (lastCommand != command)
        lastCommand = command;
    currentValue.store (v, std::memory_order_relaxed);

    finish<true> (v, active, 0.0f, now, true);
    ++shortComputations;
    return true;
}

std::atomic<bool> SubFixtureChannel::shortPathsEnabled { true };
thread_local juce::uint64 SubFixtureChannel::shortComputations = 0;
juce::uint64 SubFixtureChannel::getShortComputationsOnThisThread() noexcept     { return shortComputations; }

void SubFixtureChannel::setShortPathsEnabled (bool enabled)
{
    // Read when a channel's working copies are taken: every channel takes them anew.
    shortPathsEnabled.store (enabled);
    if (auto* brain = Brain::getInstanceWithoutCreating())
        for (auto* sf : brain->getAllSubFixtures())
            for (auto* c : sf->channelsList)
            {
                const ScopedLock sl (c->lock);
                c->sourcesChanged.store (true, std::memory_order_release);
                c->isDirty = true;
            }
}

float SubFixtureChannel::applySources (float v, double now, bool& active, float& excluded, bool& again)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    const bool swopKilled = killedBySwop && brain != nullptr && brain->swopActive;
    auto& lists = *sources.load (std::memory_order_relaxed);
    auto& cuelistsScratch = lists.cuelistsScratch;
    auto& cuelistSlotsScratch = lists.cuelistSlotsScratch;
    auto& programmersScratch = lists.programmersScratch;
    auto& programmerSlotsScratch = lists.programmerSlotsScratch;
    auto& mappersScratch = lists.mappersScratch;
    auto& mapperSlotsScratch = lists.mapperSlotsScratch;
    auto& trackersScratch = lists.trackersScratch;
    auto& trackerSlotsScratch = lists.trackerSlotsScratch;
    auto& carouselsScratch = lists.carouselsScratch;
    auto& carouselSlotsScratch = lists.carouselSlotsScratch;
    auto& stampsScratch = lists.stampsScratch;
    auto& stampSlotsScratch = lists.stampSlotsScratch;
    auto& effectsScratch = lists.effectsScratch;
    auto& effectSlotsScratch = lists.effectSlotsScratch;
    auto& selectionMastersScratch = lists.selectionMastersScratch;
    auto& selectionMasterSlotsScratch = lists.selectionMasterSlotsScratch;

    // Applies cuelist j of the scratch lists (its level and the grand-master
    // exclusion's); whether its value has ended, when it is active.
    auto applyCuelist = [&] (int j) -> bool
    {
        auto* c = cuelistsScratch.getUnchecked (j);
        if (swopKilled && ! (c->isSwopping() || c->isExcludedFromSwop()))
            return false;

        const int slot = cuelistSlotsScratch.getUnchecked (j);
        CuelistApplication applied;
        v = c->applyToChannelAt (this, slot, v, now, applied);
        active = active || applied.active;
        again = again || applied.again;

        if (applied.excludedFromGrandMaster)
        {
            CuelistApplication ignored;
            excluded = c->applyToChannelAt (this, slot, excluded, now, ignored);
            again = again || ignored.again;
        }

        if (! applied.active)
            return false;
        lastCommand = applied.command;
        return applied.ended;
    };

    // The layers present, lowest first.
    auto& layersScratch = layersOfComputation();
    layersScratch.clearQuick();
    collectLayers (layersScratch, cuelistsScratch);
    collectLayers (layersScratch, programmersScratch);
    collectLayers (layersScratch, mappersScratch);
    collectLayers (layersScratch, trackersScratch);
    collectLayers (layersScratch, carouselsScratch);
    collectLayers (layersScratch, stampsScratch);
    collectLayers (layersScratch, effectsScratch);
    collectLayers (layersScratch, selectionMastersScratch);
    if (layersScratch.size() > 1)
        layersScratch.sort();

    // SWOP and the grand-master exclusion are decided afresh each time: a
    // SWOP or a cuelist's exclusion may have changed since the last cycle.
    lastCommand = nullptr;

    // Layer by layer, lowest first, so a higher layer has the last word.
    for (const int layer : layersScratch)
    {
        int last = -1;
        for (int j = 0; j < cuelistsScratch.size(); ++j)
        {
            auto* c = cuelistsScratch.getUnchecked (j);
            if (c->getLayer() != layer)
                continue;

            if (applyCuelist (j) && ! c->isFlashing())
                last = j - 1;
        }

        // A later cuelist of the layer has completed its fade here: the
        // earlier ones holding the channel are told once per value.
        for (int j = 0; j <= last; ++j)
        {
            auto* c = cuelistsScratch.getUnchecked (j);
            if (c->getLayer() != layer)
                continue;
            // The value is this channel's alone, and the cycle holds every
            // cuelist's lock: nothing else writes it meanwhile.
            if (c->markOverwrittenAt (this, cuelistSlotsScratch.getUnchecked (j)))
                c->queueUpdate();
        }

        if (! swopKilled)
        {
            for (int j = 0; j < programmersScratch.size(); ++j)
            {
                auto* p = programmersScratch.getUnchecked (j);
                if (p->getLayer() != layer)
                    continue;
                bool programmerActive = false;
                v = p->applyToChannelAt (this, programmerSlotsScratch.getUnchecked (j), v, now, programmerActive);
                active = active || programmerActive;
            }

            for (int j = 0; j < mappersScratch.size(); ++j)
            {
                auto* m = mappersScratch.getUnchecked (j);
                if (m->getLayer() != layer)
                    continue;
                v = m->applyToChannelAt (this, mapperSlotsScratch.getUnchecked (j), v, again);
                active = true;
            }

            for (int j = 0; j < trackersScratch.size(); ++j)
            {
                auto* t = trackersScratch.getUnchecked (j);
                if (t->getLayer() != layer)
                    continue;
                active = true;
                float target = 0;
                if (t->getTargetForChannelAt (this, trackerSlotsScratch.getUnchecked (j), target) && ! t->isComputing())
                    v = v + (target - v) * t->getSize();
            }
        }

        currentValue.store (v, std::memory_order_relaxed);

        for (auto* list : { &carouselsScratch, &stampsScratch, &effectsScratch })
        {
            const auto* slots = list == &effectsScratch ? &effectSlotsScratch
                              : list == &carouselsScratch ? &carouselSlotsScratch : &stampSlotsScratch;
            for (int j = 0; j < list->size(); ++j)
            {
                auto* r = list->getUnchecked (j);
                if (r->getLayer() != layer || (swopKilled && ! r->isSwopping()))
                    continue;
                active = true;
                v = r->applyToChannelAt (this, slots->getUnchecked (j), v, now);
                if (r->isRunning())
                    again = true;
            }
        }

        for (int j = 0; j < selectionMastersScratch.size(); ++j)
        {
            auto* s = selectionMastersScratch.getUnchecked (j);
            if (s->getLayer() != layer)
                continue;
            active = true;
            if (s->containsChannelAt (this, selectionMasterSlotsScratch.getUnchecked (j)) && ! s->isComputing())
            {
                const float size = s->getSize();
                switch (s->getMasterMode())
                {
                    case SelectionMasterChannelSource::SCALE:   v = size * v; break;
                    case SelectionMasterChannelSource::INHIBIT: v = jmin (v, size); break;
                    case SelectionMasterChannelSource::OFFSET:  v = v + size; break;
                    default: break;
                }
            }
            v = jlimit (0.0f, 1.0f, v);
        }
    }

    return v;
}

namespace
{
    /** Whether a SWOP kills a channel it may kill now: the Brain is looked
        up only for such a channel. */
    forcedinline bool swopKillsNow (bool killedBySwop) noexcept
    {
        if (! killedBySwop)
            return false;
        auto* brain = Brain::getInstanceWithoutCreating();
        return brain != nullptr && brain->swopActive;
    }
}

float SubFixtureChannel::applyRunningOnly (float v, double now, bool& active, bool& again)
{
    // Tested first: a store would write the third line back at every computation.
    if (lastCommand != nullptr)
        lastCommand = nullptr;
    const int n = numQuickRunning;
    if (n == 0)
        return v;

    const bool swopKilled = swopKillsNow (killedBySwop);

    if (n == 1)
    {
        // One source (most channels): its layer decides nothing.
        currentValue.store (v, std::memory_order_relaxed);
        auto* r = static_cast<RunningChannelSource*> (quickSources[0].source);
        if (swopKilled && ! r->isSwopping())
            return v;
        active = true;
        v = r->applyToChannelAt (this, quickSources[0].slot, v, now);
        if (r->isRunning())
            again = true;
        return v;
    }

    // As applySources: lower layer first, then in list order; the value
    // before a layer's running sources is the channel's current value.
    int layers[maxQuickRunning];
    int order[maxQuickRunning];
    for (int i = 0; i < n; ++i)
    {
        layers[i] = quickSources[i].source->getLayer();
        order[i] = i;
    }
    if (n == 2 && layers[1] < layers[0])
        std::swap (order[0], order[1]);

    for (int k = 0; k < n; ++k)
    {
        const int i = order[k];
        if (k == 0 || layers[i] != layers[order[k - 1]])
            currentValue.store (v, std::memory_order_relaxed);

        auto* r = static_cast<RunningChannelSource*> (quickSources[i].source);
        if (swopKilled && ! r->isSwopping())
            continue;
        active = true;
        v = r->applyToChannelAt (this, quickSources[i].slot, v, now);
        if (r->isRunning())
            again = true;
    }
    return v;
}

forcedinline float SubFixtureChannel::applyOneCuelist (float v, double now, bool& active, float& excluded, bool& again)
{
    // As applySources for one layer with one cuelist: no layers to collect,
    // no lists of values to keep (the cuelist keeps its stack on the channel).
    auto* c = static_cast<CuelistChannelSource*> (quickSources[0].source);
    const int slot = quickSources[0].slot;
    Command* command = nullptr;
    const bool swopKilled = swopKillsNow (killedBySwop);

    if (! swopKilled || c->isSwopping() || c->isExcludedFromSwop())
    {
        CuelistApplication applied;
        v = c->applyAloneAt (this, slot, v, now, applied);
        active = active || applied.active;
        again = again || applied.again;
        if (applied.active)
            command = applied.command;

        if (applied.excludedFromGrandMaster)
        {
            CuelistApplication ignored;
            excluded = c->applyAloneAt (this, slot, excluded, now, ignored);
            again = again || ignored.again;
        }
    }

    // Tested first: a store would write the third line back at every computation.
    if (lastCommand != command)
        lastCommand = command;
    currentValue.store (v, std::memory_order_relaxed);
    return v;
}

forcedinline float SubFixtureChannel::applyOneMapper (float v, bool& active, bool& again)
{
    // As applySources for one layer with one mapper: no layers to collect,
    // no lists to walk; what it reads lies in the first two lines.
    if (lastCommand != nullptr)
        lastCommand = nullptr;
    const bool swopKilled = swopKillsNow (killedBySwop);

    if (! swopKilled)
    {
        auto* m = static_cast<MapperChannelSource*> (quickSources[0].source);
        v = m->applyToChannelAt (this, quickSources[0].slot, v, again);
        active = true;
    }
    currentValue.store (v, std::memory_order_relaxed);
    ++shortComputations;
    return v;
}

void SubFixtureChannel::refreshScratchLists()
{
    // A source leaves the lists before it is deleted, and deletion happens
    // under the structure lock, outside any computation: the copies never
    // outlive a source by more than the flag that says they are stale.
    const ScopedLock sl (lock);
    auto& l = *sources.load (std::memory_order_relaxed);
    copyInto (l.cuelistsScratch, l.cuelists);
    copyInto (l.cuelistSlotsScratch, l.cuelistSlots);
    copyInto (l.programmersScratch, l.programmers);
    copyInto (l.programmerSlotsScratch, l.programmerSlots);
    copyInto (l.mappersScratch, l.mappers);
    copyInto (l.mapperSlotsScratch, l.mapperSlots);
    copyInto (l.trackersScratch, l.trackers);
    copyInto (l.trackerSlotsScratch, l.trackerSlots);
    copyInto (l.carouselsScratch, l.carousels);
    copyInto (l.carouselSlotsScratch, l.carouselSlots);
    copyInto (l.stampsScratch, l.stamps);
    copyInto (l.stampSlotsScratch, l.stampSlots);
    copyInto (l.effectsScratch, l.effects);
    copyInto (l.effectSlotsScratch, l.effectSlots);
    copyInto (l.selectionMastersScratch, l.selectionMasters);
    copyInto (l.selectionMasterSlotsScratch, l.selectionMasterSlots);

    // The order applySources gives them within a layer: carousels, stamps, effects.
    const int running = l.carousels.size() + l.stamps.size() + l.effects.size();
    const bool noneButMappers = l.programmers.isEmpty() && l.trackers.isEmpty() && l.selectionMasters.isEmpty();
    const bool othersEmpty = noneButMappers && l.mappers.isEmpty();
    numQuickRunning = 0;
    quickKind = QuickKind::none;
    if (othersEmpty && l.cuelists.isEmpty() && running <= maxQuickRunning)
    {
        quickKind = QuickKind::running;
        auto addQuick = [this] (const Array<RunningChannelSource*>& list, const Array<int>& slots)
        {
            for (int j = 0; j < list.size(); ++j)
                quickSources[numQuickRunning++] = { list.getUnchecked (j), slots[j] };
        };
        addQuick (l.carousels, l.carouselSlots);
        addQuick (l.stamps, l.stampSlots);
        addQuick (l.effects, l.effectSlots);
    }
    else if (othersEmpty && running == 0 && l.cuelists.size() == 1)
    {
        quickKind = QuickKind::oneCuelist;
        auto* c = l.cuelists.getUnchecked (0);
        quickSources[0] = { c, l.cuelistSlots[0], shortPathsEnabled.load() && dynamic_cast<Cuelist*> (c) != nullptr };
    }
    else if (noneButMappers && running == 0 && l.cuelists.isEmpty() && l.mappers.size() == 1 && shortPathsEnabled.load())
    {
        quickKind = QuickKind::oneMapper;
        quickSources[0] = { l.mappers.getUnchecked (0), l.mapperSlots[0], true };
    }
}

// Inlined into writeOutValue: it runs for every changed byte of a cycle.
template <bool plainDirect>
inline void SubFixtureChannel::writeDirect()
{
    // What the physical channel would write with this channel as its only
    // writer, without reaching it.
    const bool active = isActive.load (std::memory_order_relaxed);
    int bytes[2] {};
    int count = 0;
    if (plainDirect || (! invertOutput && activeOutCurve == nullptr && fullDmxRange))
    {
        // Not inverted, curved nor ranged (most channels): the value is
        // converted as it is, which is what those steps would leave of it
        // (toBytes takes a negative or not-a-number value as 0, as levelOf does).
        count = ChannelOutput::toBytes (active ? outputValue.load (std::memory_order_relaxed) : 0.0f, direct.fineOffset != 0, bytes);
    }
    else
    {
        auto* winner = active ? this : nullptr;
        count = ChannelOutput::toBytes (ChannelOutput::inRange (winner, (float) ChannelOutput::levelOf (winner)),
                                        direct.fineOffset != 0, bytes);
    }
    directTarget->sendDMXValueFromEngine (direct.channel, bytes[0]);
    if (count > 1)
        directTarget->sendDMXValueFromEngine (direct.channel + direct.fineOffset, bytes[1]);
}

template <bool plainDirect>
forcedinline void SubFixtureChannel::writeOutValue (float x, double now, bool underOutputLock)
{
    // plainDirect: writesPlainDirect() holds, and the caller has the output lock.
    float v = clampUnit (x);

    if (! plainDirect)
        if (auto* master = virtualMaster)
            v *= master->outputValue.load (std::memory_order_relaxed);

    // The computing thread owns these values during the phase; the barrier
    // that ends it orders them for the output. No fence per store.
    if (v == outputValue.load (std::memory_order_relaxed) && ! forceOutput.load (std::memory_order_relaxed))
    {
        // Another logical channel may have written the physical channel meanwhile.
        if (plainDirect || directTarget != nullptr)
            return;
        auto* pc = physicalChannel;
        if (pc == nullptr || pc->numWriters.load (std::memory_order_relaxed) < 2)
            return;
    }

    outputValue.store (v, std::memory_order_relaxed);
    forceOutput.store (false, std::memory_order_relaxed);

    if (! plainDirect && feedsMappings && parentFixture != nullptr)
        parentFixture->forwardToMappings (subId, channelType, v);

    if (! plainDirect && hasVirtualChildren)
    {
        for (auto* child : virtualChildren)
            child->isDirty = true;
    }
    else if (auto* pc = physicalChannel)
    {
        // The winner is chosen by write time, not by list order: the list
        // needs this channel only once, and its lock only that once.
        lastWriteTime.store (now, std::memory_order_relaxed);
        if (! isWriterOfPhysical)
        {
            pc->moveToEnd (this);
            isWriterOfPhysical = true;
        }

        if (plainDirect || (underOutputLock && directTarget != nullptr))
            writeDirect<plainDirect>();
        else
            pc->queueOutput();
    }
}


bool SubFixtureChannel::wroteAfter (const SubFixtureChannel& other) const
{
    const double mine = lastWriteTime.load (std::memory_order_relaxed), theirs = other.lastWriteTime.load (std::memory_order_relaxed);
    if (mine != theirs)
        return mine > theirs;
    return creationOrder > other.creationOrder;
}

//==============================================================================
void SubFixtureChannel::setTestValue (double value)
{
    testValue = value;
    hasTestValue = true;
    isDirty = true;
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->virtualFadersChanged = true;
}

void SubFixtureChannel::clearTestValue()
{
    testValue = 0;
    hasTestValue = false;
    isDirty = true;
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->virtualFadersChanged = true;
}

void SubFixtureChannel::setDirectInput (double value)
{
    // The value first: a cycle that sees the flag reads this value or a later one.
    directInputValue.store (value, std::memory_order_relaxed);
    hasDirectInput.store (true, std::memory_order_release);
    isDirty = true;
}

void SubFixtureChannel::clearDirectInput()
{
    hasDirectInput.store (false, std::memory_order_release);
    directInputValue.store (0, std::memory_order_relaxed);
    isDirty = true;
}

//==============================================================================
void SubFixtureChannel::updateNumSources()
{
    sourcesChanged.store (true, std::memory_order_release);
    auto* l = sources.load (std::memory_order_relaxed);
    numSources.store (l == nullptr ? 0
                                   : l->cuelists.size() + l->programmers.size() + l->effects.size() + l->stamps.size()
                                       + l->carousels.size() + l->mappers.size() + l->trackers.size() + l->selectionMasters.size(),
                      std::memory_order_release);
}

template <class S, class L, class Slots>
bool SubFixtureChannel::addSlotted (L listMember, Slots slotsMember, S* source, int slot)
{
    if (source == nullptr)
        return false;
    const ScopedLock sl (lock);
    auto& lists = sourcesUnderLock();
    auto& list = lists.*listMember;
    auto& slots = lists.*slotsMember;
    // Already last with the same slot (a chaser's next step): nothing moves,
    // and the working copies stay valid.
    if (! list.isEmpty() && list.getLast() == source && slots.getLast() == slot)
        return false;
    if (const int i = list.indexOf (source); i >= 0)
    {
        list.remove (i);
        slots.remove (i);
    }
    list.add (source);
    slots.add (slot);
    updateNumSources();
    return true;
}

template <class S, class L, class Slots>
void SubFixtureChannel::removeSlotted (L listMember, Slots slotsMember, S* source)
{
    const ScopedLock sl (lock);
    auto* lists = sources.load (std::memory_order_relaxed);
    if (lists == nullptr)
        return;
    auto& list = lists->*listMember;
    auto& slots = lists->*slotsMember;
    for (int i = list.size(); --i >= 0;)
        if (list.getUnchecked (i) == source)
        {
            list.remove (i);
            slots.remove (i);
        }
    updateNumSources();
}

std::atomic<uint64> SubFixtureChannel::cuelistListChanges { 0 };

void SubFixtureChannel::addCuelist (CuelistChannelSource* c, int slot)
{
    if (addSlotted (&Sources::cuelists, &Sources::cuelistSlots, c, slot))
        ++cuelistListChanges;
}

void SubFixtureChannel::removeCuelist (CuelistChannelSource* c)
{
    removeSlotted (&Sources::cuelists, &Sources::cuelistSlots, c);
    ++cuelistListChanges;
}

void SubFixtureChannel::addProgrammer (ProgrammerChannelSource* p, int slot)     { addSlotted (&Sources::programmers, &Sources::programmerSlots, p, slot); }
void SubFixtureChannel::removeProgrammer (ProgrammerChannelSource* p)            { removeSlotted (&Sources::programmers, &Sources::programmerSlots, p); }
void SubFixtureChannel::addEffect (RunningChannelSource* e, int slot)           { addSlotted (&Sources::effects, &Sources::effectSlots, e, slot); }
void SubFixtureChannel::removeEffect (RunningChannelSource* e)                  { removeSlotted (&Sources::effects, &Sources::effectSlots, e); }
void SubFixtureChannel::addStamp (RunningChannelSource* s, int slot)            { addSlotted (&Sources::stamps, &Sources::stampSlots, s, slot); }
void SubFixtureChannel::removeStamp (RunningChannelSource* s)                    { removeSlotted (&Sources::stamps, &Sources::stampSlots, s); }
void SubFixtureChannel::addCarousel (RunningChannelSource* c, int slot)          { addSlotted (&Sources::carousels, &Sources::carouselSlots, c, slot); }
void SubFixtureChannel::removeCarousel (RunningChannelSource* c)                 { removeSlotted (&Sources::carousels, &Sources::carouselSlots, c); }
void SubFixtureChannel::addMapper (MapperChannelSource* m, int slot)             { addSlotted (&Sources::mappers, &Sources::mapperSlots, m, slot); }
void SubFixtureChannel::removeMapper (MapperChannelSource* m)                    { removeSlotted (&Sources::mappers, &Sources::mapperSlots, m); }
void SubFixtureChannel::addTracker (TrackerChannelSource* t, int slot)           { addSlotted (&Sources::trackers, &Sources::trackerSlots, t, slot); }
void SubFixtureChannel::removeTracker (TrackerChannelSource* t)                  { removeSlotted (&Sources::trackers, &Sources::trackerSlots, t); }
void SubFixtureChannel::addSelectionMaster (SelectionMasterChannelSource* s, int slot)  { addSlotted (&Sources::selectionMasters, &Sources::selectionMasterSlots, s, slot); }
void SubFixtureChannel::removeSelectionMaster (SelectionMasterChannelSource* s)          { removeSlotted (&Sources::selectionMasters, &Sources::selectionMasterSlots, s); }

int SubFixtureChannel::countChannelsOfType (ChannelType* type)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr || type == nullptr)
        return 0;

    // Sub-fixtures and their channels are built and deleted on the message
    // thread, which is where this runs.
    int count = 0;
    for (auto* sf : brain->getAllSubFixtures())
        for (auto* c : sf->channelsList)
            if (c->channelType == type)
                ++count;
    return count;
}
