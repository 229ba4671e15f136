#include "Brain.h"
#include "Definitions/Group/Group.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/Cue.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/CurvePreset/CurvePreset.h"
#include "Definitions/TimingPreset/TimingPreset.h"
#include "Definitions/LVPathPreset/LVPathPreset.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Stamp/Stamp.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Mapper/Mapper.h"
#include "Definitions/Tracker/Tracker.h"
#include "Definitions/SelectionMaster/SelectionMaster.h"
#include "Definitions/Layout/Layout.h"
#include "Definitions/Bundle/Bundle.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/ChannelValue/SubFixturePhysicalChannel.h"
#include "Common/DMX/device/DMXArtNetDevice.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON_HOLDER (Brain)

Brain* Brain::getInstance()
{
    // The thread starts once the object is whole and reachable.
    return BrainHolder().get ([] (Brain& b) { b.startEngine (Thread::Priority::high); });
}

void Brain::deleteInstance()
{
    BrainHolder().deleteInstance();
}


// Set while the calling thread runs a job of a computation phase.
static thread_local juce::Array<SubFixturePhysicalChannel*>* currentJobOutputQueue = nullptr;

//==============================================================================
Brain::Brain()
    : Thread ("ZIRovuz"),
      groups (structureLock, registryLock, ObjectRegistry<Group>::Rule::slide, true),
      fixtures (structureLock, registryLock, ObjectRegistry<Fixture>::Rule::slide, true),
      presets (structureLock, registryLock, ObjectRegistry<Preset>::Rule::slide, true),
      cuelists (structureLock, registryLock, ObjectRegistry<Cuelist>::Rule::swap, false),
      programmers (structureLock, registryLock, ObjectRegistry<Programmer>::Rule::swap, false),
      curvePresets (structureLock, registryLock, ObjectRegistry<CurvePreset>::Rule::swap, false),
      timingPresets (structureLock, registryLock, ObjectRegistry<TimingPreset>::Rule::swap, true),
      pathPresets (structureLock, registryLock, ObjectRegistry<LVPathPreset>::Rule::swap, true),
      effects (structureLock, registryLock, ObjectRegistry<Effect>::Rule::swap, false),
      stamps (structureLock, registryLock, ObjectRegistry<Stamp>::Rule::swap, false),
      carousels (structureLock, registryLock, ObjectRegistry<Carousel>::Rule::swap, false),
      mappers (structureLock, registryLock, ObjectRegistry<Mapper>::Rule::swap, false),
      trackers (structureLock, registryLock, ObjectRegistry<Tracker>::Rule::swap, false),
      selectionMasters (structureLock, registryLock, ObjectRegistry<SelectionMaster>::Rule::swap, false),
      layouts (structureLock, registryLock, ObjectRegistry<Layout>::Rule::swap, false),
      bundles (structureLock, registryLock, ObjectRegistry<Bundle>::Rule::swap, false),
      // In PendingKind order; a cuelist is queued without the kind check.
      pending { { { listLock, "Cue" }, { listLock }, { listLock, "Effect" }, { listLock, "Stamp" },
                  { listLock, "Carousel" }, { listLock, "Mapper" }, { listLock, "Tracker" }, { listLock, "Programmer" } } }
{
    pool = std::make_unique<ThreadPool> (8, 0, Thread::Priority::high);

    // Kinds whose (un)registration other objects follow through registryChangeTime.
    auto touchTime = [this] (auto*) { touchRegistryChangeTime(); };
    auto touchTimeAndPages = [this] (auto*)
    {
        touchRegistryChangeTime();
        virtualPagesChanged = true;
    };

    trackers.onRegistered = touchTime;
    stamps.onRegistered = touchTime;
    selectionMasters.onRegistered = touchTime;
    mappers.onRegistered = touchTime;
    effects.onRegistered = touchTime;
    cuelists.onRegistered = touchTime;
    carousels.onRegistered = touchTime;

    trackers.onUnregistered = touchTime;
    selectionMasters.onUnregistered = touchTime;
    stamps.onUnregistered = touchTimeAndPages;
    // Removed objects leave their pool grid (not one by one while clearing).
    auto leaveGrid = [this] (const char* kind)
    {
        if (! isClearing && gridCellsChanged)
            gridCellsChanged (kind);
    };
    mappers.onUnregistered = [=] (Mapper* m)     { touchTimeAndPages (m); leaveGrid ("Mapper"); };
    effects.onUnregistered = [=] (Effect* e)     { touchTimeAndPages (e); leaveGrid ("Effect"); };
    cuelists.onUnregistered = [=] (Cuelist* c)   { touchTimeAndPages (c); leaveGrid ("Cuelist"); };
    carousels.onUnregistered = [=] (Carousel* c) { touchTimeAndPages (c); leaveGrid ("Carousel"); };
    presets.onUnregistered = [=] (Preset*)       { leaveGrid ("Preset"); };
    groups.onUnregistered = [=] (Group*)         { leaveGrid ("Group"); };
    fixtures.onUnregistered = [=] (Fixture*)     { leaveGrid ("Fixture"); };

    presets.onIdMoved = [this] (int oldId, int newId)  { updatePresetReferences (oldId, newId); };
    groups.onIdMoved = [this] (int oldId, int newId)   { updateGroupReferences (oldId, newId); };
    fixtures.onIdMoved = [this] (int oldId, int newId) { updateFixtureReferences (oldId, newId); };
}

Brain::~Brain()
{
    clear();
    stopEngine (100);
    pool.reset();
}

//==============================================================================
void Brain::stopEngine (int timeoutMs)
{
    signalThreadShouldExit();
    notify();

    if (Thread::getCurrentThreadId() == getThreadId())
        return;

    if (! waitForThreadToExit (timeoutMs))
    {
        Logger::writeToLog ("Brain::!! the engine cycle outlasts " + String (timeoutMs) + " ms; waiting for it to end");
        waitForThreadToExit (-1);
    }
}

void Brain::startEngine (Thread::Priority priority)
{
    if (! isThreadRunning())
        startThread (priority);
}

double Brain::getWaitAfterCycle (double d)
{
    return d < 20.0 ? 20.0 - d : 5.0;
}

void Brain::runLoopTurn (const std::function<double()>& clockMs, const std::function<void()>& cycle,
                         const std::function<void (int)>& waitMs)
{
    const double start = clockMs();
    cycle();
    waitMs (roundToInt (getWaitAfterCycle (clockMs() - start)));
}

void Brain::run()
{
    const auto clock = [] { return Time::getMillisecondCounterHiRes(); };
    const auto cycle = [this] { runCycle(); };
    const auto pause = [this] (int ms) { wait (ms); };

    while (! threadShouldExit())
        runLoopTurn (clock, cycle, pause);
}

void Brain::runCycle()
{
    if (suspendCycle)
        return;

    const double cycleStart = Time::getMillisecondCounterHiRes();
    now = cycleStart;
    lastCycleStart = cycleStart;

    {
        // From the pending updates to the end of the output nothing structural
        // changes: every object the cycle reaches stays alive.
        const ScopedLock structure (structureLock);

        processPendingLists();
        lockPlaybackObjects();
        computeChannels();
        unlockPlaybackObjects();
    }

    DMXArtNetDevice::sendArtSyncsForCycle();

    ++cycleCount;
}

void Brain::processPendingLists()
{
    const double t = now;
    for (auto& list : pending)
    {
        list.takeIncoming();
        list.processWorking ([t] (BrainCycleClient* o) { o->updateFromCycle (t); });
    }
}

void Brain::lockPlaybackObjects()
{
    // structureLock is held: the registries cannot change until the unlock.
    lockedForCycle.clearQuick();
    auto lockAll = [this] (const auto& registry)
    {
        for (BrainCycleClient* o : registry.getAll())
        {
            o->lockForCycle();
            lockedForCycle.add (o);
        }
    };

    lockAll (stamps);
    lockAll (cuelists);
    lockAll (programmers);
    lockAll (effects);
    lockAll (carousels);
    lockAll (mappers);
    lockAll (trackers);
    lockAll (selectionMasters);
}

void Brain::unlockPlaybackObjects()
{
    for (auto* o : lockedForCycle)
        o->unlockAfterCycle();
    lockedForCycle.clearQuick();
}

void Brain::computeChannel (SubFixtureChannel* c, Array<SubFixtureChannel*>& results)
{
    if (c == nullptr || ! c->isDirty)
        return;

    c->isDirty = false;
    c->updateVal (now);
    results.add (c);
}

void Brain::outputPhysicalChannel (SubFixturePhysicalChannel* c)
{
    if (c == nullptr || ! c->queuedForOutput)
        return;

    c->writeValue();
    c->queuedForOutput = false;
}

void Brain::computeChannels()
{
    const int jobs = multiThreadJobs.load();
    juce::ThreadPool* p = jobs > 1 ? pool.get() : nullptr;
    const int t = p != nullptr ? jlimit (2, BrainPhaseRunner::maxJobs, jobs) : 1;

    auto& results = jobResults;
    for (auto& r : results)
        r.clearQuick();

    // The lists do not change during the phases: every edit takes structureLock.
    for (auto* list : { &virtualTypeChannels, &logicalTypeChannels })
    {
        const int n = list->size();
        phaseRunner.run (p, t, n, [this, list, &results] (int job, int index)
        {
            currentJobOutputQueue = &jobOutputQueues[(size_t) job];
            computeChannel (list->getUnchecked (index), results[(size_t) job]);
            currentJobOutputQueue = nullptr;
        });
    }

    recomputedChannels.clearQuick();
    removedSinceCycle.clear();
    for (int j = 0; j < t; ++j)
        recomputedChannels.addArray (results[(size_t) j]);

    const ScopedLock ol (outputLock);
    for (int j = 0; j < t; ++j)
    {
        physicalOutputQueue.addArray (jobOutputQueues[(size_t) j]);
        jobOutputQueues[(size_t) j].clearQuick();
    }
    phaseRunner.run (p, t, physicalOutputQueue.size(), [this] (int, int index)
    {
        outputPhysicalChannel (physicalOutputQueue.getUnchecked (index));
    });
    physicalOutputQueue.clear();
}

Array<SubFixtureChannel*> Brain::getLastRecomputedChannels()
{
    const ScopedLock structure (structureLock);
    dropRemovedFromRecomputed();
    return recomputedChannels;
}

//==============================================================================
void Brain::setMultiThreadJobs (int jobs)
{
    multiThreadJobs = jobs <= 0 ? 0 : jlimit (2, BrainPhaseRunner::maxJobs, jobs);
}

void Brain::setDefaultPresetId (int id)
{
    defaultPresetId = jmax (0, id);
    defaultPresetChanged = true;
}

void Brain::touchRegistryChangeTime()
{
    registryChangeTime = Time::getMillisecondCounterHiRes();
}

//==============================================================================
void Brain::clear()
{
    const ScopedLock structure (structureLock);
    isClearing = true;

    groups.clear(); fixtures.clear(); presets.clear(); cuelists.clear(); programmers.clear();
    curvePresets.clear(); timingPresets.clear(); pathPresets.clear(); effects.clear(); stamps.clear();
    carousels.clear(); mappers.clear(); trackers.clear(); selectionMasters.clear(); layouts.clear(); bundles.clear();

    clearPendingLists();
    {
        const ScopedLock cl (channelListLock);
        swopKilledChannels.clear();
    }

    isClearing = false;
}

void Brain::clearPendingLists()
{
    for (auto& list : pending)
        list.clear();
}

void Brain::markAllChannelsDirty()
{
    const ScopedLock structure (structureLock);
    for (auto* f : fixtures.getAll())
        for (auto* sf : f->subFixtureList)
            for (auto* c : sf->channelsList)
                c->isDirty = true;
}

//==============================================================================
// Registries
#define LUMIVAR_BRAIN_REGISTRY(Type, Name, member) \
    void Brain::register##Name (Type* o, int id, bool swap)  { member.registerObject (o, id, swap); } \
    void Brain::unregister##Name (Type* o)                   { member.unregisterObject (o); } \
    Type* Brain::get##Name##ById (int id)                    { return member.get (id); }

#define LUMIVAR_BRAIN_FOLLOWING_REGISTRY(Type, Name, member) \
    void Brain::register##Name (Type* o, int id, bool swap)  { member.registerObject (o, id, swap); } \
    void Brain::unregister##Name (Type* o)                   { member.unregisterObject (o); } \
    Type* Brain::get##Name##ById (int id, bool follow)       { return member.get (id, follow); }

#define LUMIVAR_BRAIN_SLIDING_REGISTRY(Type, Name, member) \
    void Brain::register##Name (Type* o, int id)             { member.registerObject (o, id); } \
    void Brain::unregister##Name (Type* o)                   { member.unregisterObject (o); } \
    Type* Brain::get##Name##ById (int id, bool follow)       { return member.get (id, follow); }

LUMIVAR_BRAIN_SLIDING_REGISTRY (Group, Group, groups)
LUMIVAR_BRAIN_SLIDING_REGISTRY (Fixture, Fixture, fixtures)
LUMIVAR_BRAIN_SLIDING_REGISTRY (Preset, Preset, presets)
LUMIVAR_BRAIN_REGISTRY (Cuelist, Cuelist, cuelists)
LUMIVAR_BRAIN_REGISTRY (Programmer, Programmer, programmers)
LUMIVAR_BRAIN_REGISTRY (CurvePreset, CurvePreset, curvePresets)
LUMIVAR_BRAIN_FOLLOWING_REGISTRY (TimingPreset, TimingPreset, timingPresets)
LUMIVAR_BRAIN_FOLLOWING_REGISTRY (LVPathPreset, PathPreset, pathPresets)
LUMIVAR_BRAIN_REGISTRY (Effect, Effect, effects)
LUMIVAR_BRAIN_REGISTRY (Stamp, Stamp, stamps)
LUMIVAR_BRAIN_REGISTRY (Carousel, Carousel, carousels)
LUMIVAR_BRAIN_REGISTRY (Mapper, Mapper, mappers)
LUMIVAR_BRAIN_REGISTRY (Tracker, Tracker, trackers)
LUMIVAR_BRAIN_REGISTRY (SelectionMaster, SelectionMaster, selectionMasters)
LUMIVAR_BRAIN_REGISTRY (Layout, Layout, layouts)
LUMIVAR_BRAIN_REGISTRY (Bundle, Bundle, bundles)

#undef LUMIVAR_BRAIN_REGISTRY
#undef LUMIVAR_BRAIN_FOLLOWING_REGISTRY
#undef LUMIVAR_BRAIN_SLIDING_REGISTRY

//==============================================================================
// Pending lists
#define LUMIVAR_BRAIN_PENDING(Type, Name, kind) \
    void Brain::queue##Name##Update (Type* o)      { pendingList (PendingKind::kind).queue (o); } \
    void Brain::removeFromPendingLists (Type* o)   { pendingList (PendingKind::kind).remove (o); }

LUMIVAR_BRAIN_PENDING (Cue, Cue, cue)
LUMIVAR_BRAIN_PENDING (Cuelist, Cuelist, cuelist)
LUMIVAR_BRAIN_PENDING (Effect, Effect, effect)
LUMIVAR_BRAIN_PENDING (Stamp, Stamp, stamp)
LUMIVAR_BRAIN_PENDING (Carousel, Carousel, carousel)
LUMIVAR_BRAIN_PENDING (Mapper, Mapper, mapper)
LUMIVAR_BRAIN_PENDING (Tracker, Tracker, tracker)
LUMIVAR_BRAIN_PENDING (Programmer, Programmer, programmer)

#undef LUMIVAR_BRAIN_PENDING

//==============================================================================
// SWOP
template <typename T>
void Brain::addSwopped (Array<T*>& list, T* o)
{
    if (o == nullptr)
        return;
    {
        const ScopedLock sl (listLock);
        list.addIfNotAlreadyThere (o);
        swopActive = true;
    }
    // After the flag: a channel computed from now on sees the new state.
    markSwopKilledChannelsDirty();
}

template <typename T>
void Brain::removeSwopped (Array<T*>& list, T* o)
{
    if (o == nullptr)
        return;
    {
        const ScopedLock sl (listLock);
        list.removeAllInstancesOf (o);
        refreshSwopActive();
    }
    markSwopKilledChannelsDirty();
}

void Brain::refreshSwopActive()
{
    swopActive = ! (swoppedCuelists.isEmpty() && swoppedEffects.isEmpty()
                    && swoppedStamps.isEmpty() && swoppedCarousels.isEmpty());
}

#define LUMIVAR_BRAIN_SWOP(Type, Name, list) \
    void Brain::addSwopped##Name (Type* o)     { addSwopped (list, o); } \
    void Brain::removeSwopped##Name (Type* o)  { removeSwopped (list, o); } \
    bool Brain::isSwopped (Type* o)            { const ScopedLock sl (listLock); return list.contains (o); }

LUMIVAR_BRAIN_SWOP (Cuelist, Cuelist, swoppedCuelists)
LUMIVAR_BRAIN_SWOP (Effect, Effect, swoppedEffects)
LUMIVAR_BRAIN_SWOP (Stamp, Stamp, swoppedStamps)
LUMIVAR_BRAIN_SWOP (Carousel, Carousel, swoppedCarousels)

#undef LUMIVAR_BRAIN_SWOP

//==============================================================================
// Channels
void Brain::markChannelDirty (SubFixtureChannel* c)
{
    if (c != nullptr)
        c->isDirty = true;
}

void Brain::markSwopKilledChannelsDirty()
{
    // The live list, under its lock: a channel being deleted leaves it first.
    const ScopedLock cl (channelListLock);
    for (auto* c : swopKilledChannels)
        c->isDirty = true;
}

void Brain::grandMasterChanged()
{
    virtualFadersChanged = true;
    const ScopedLock cl (channelListLock);
    for (auto* c : grandMasterChannels)
        c->isDirty = true;
}

void Brain::queuePhysicalChannelOutput (SubFixturePhysicalChannel* c)
{
    if (c == nullptr)
        return;

    if (auto* jobQueue = currentJobOutputQueue)
    {
        // A computation job: the flag alone de-duplicates (the output phase,
        // which clears it, does not run concurrently with the jobs).
        if (! c->queuedForOutput.exchange (true))
            jobQueue->add (c);
        return;
    }

    const ScopedLock ol (outputLock);
    if (! c->queuedForOutput.exchange (true))
        physicalOutputQueue.add (c);
}

void Brain::addSubFixture (SubFixture* s)
{
    if (s == nullptr)
        return;
    const ScopedLock structure (structureLock);
    const ScopedLock cl (channelListLock);
    allSubFixtures.add (s);
}

void Brain::removeSubFixture (SubFixture* s)
{
    const ScopedLock structure (structureLock);
    const ScopedLock cl (channelListLock);
    allSubFixtures.remove (s);
}

#define LUMIVAR_BRAIN_CHANNEL_LIST(Name, list) \
    void Brain::add##Name (SubFixtureChannel* c) \
    { \
        if (c == nullptr) return; \
        const ScopedLock structure (structureLock); \
        const ScopedLock cl (channelListLock); \
        list.add (c); \
    } \
    Array<SubFixtureChannel*> Brain::get##Name##s() \
    { \
        const ScopedLock cl (channelListLock); \
        return list; \
    }

LUMIVAR_BRAIN_CHANNEL_LIST (VirtualTypeChannel, virtualTypeChannels)
LUMIVAR_BRAIN_CHANNEL_LIST (LogicalTypeChannel, logicalTypeChannels)
LUMIVAR_BRAIN_CHANNEL_LIST (GrandMasterChannel, grandMasterChannels)
LUMIVAR_BRAIN_CHANNEL_LIST (SwopKilledChannel, swopKilledChannels)

#undef LUMIVAR_BRAIN_CHANNEL_LIST

void Brain::addChannel (SubFixtureChannel* c)
{
    if (c == nullptr)
        return;
    const ScopedLock structure (structureLock);
    const ScopedLock cl (channelListLock);
    allChannels.add (c);
}

void Brain::removeChannel (SubFixtureChannel* c)
{
    if (c == nullptr)
        return;
    const ScopedLock structure (structureLock);
    const ScopedLock cl (channelListLock);
    for (auto* list : { &allChannels, &virtualTypeChannels, &logicalTypeChannels, &swopKilledChannels, &grandMasterChannels })
        list->remove (c);

    // The last cycle's result list is filtered in one pass once as many
    // channels went as it holds: no scan of it per deleted channel.
    if (! recomputedChannels.isEmpty())
    {
        removedSinceCycle.insert (c);
        if ((int) removedSinceCycle.size() >= recomputedChannels.size())
            dropRemovedFromRecomputed();
    }
}

void Brain::dropRemovedFromRecomputed()
{
    if (! removedSinceCycle.empty())
        recomputedChannels.removeIf ([this] (SubFixtureChannel* c) { return removedSinceCycle.count (c) != 0; });
    removedSinceCycle.clear();
}

void Brain::removePhysicalChannel (SubFixturePhysicalChannel* c)
{
    if (c == nullptr)
        return;
    const ScopedLock structure (structureLock);
    const ScopedLock ol (outputLock);
    // Only a queued channel is in the queue, and only once.
    if (c->queuedForOutput.exchange (false))
        physicalOutputQueue.removeFirstMatchingValue (c);
}

Array<SubFixture*> Brain::getAllSubFixtures()
{
    const ScopedLock cl (channelListLock);
    return allSubFixtures;
}

int Brain::getNumQueuedPhysicalChannels()
{
    const ScopedLock ol (outputLock);
    return physicalOutputQueue.size();
}

//==============================================================================
// Commands
void Brain::addCommand (Command* c)                       { const ScopedLock s (structureLock); allCommands.addIfNotAlreadyThere (c); }
void Brain::removeCommand (Command* c)                    { const ScopedLock s (structureLock); allCommands.removeAllInstancesOf (c); }
void Brain::addCommandSelection (CommandSelection* c)     { const ScopedLock s (structureLock); allCommandSelections.addIfNotAlreadyThere (c); }
void Brain::removeCommandSelection (CommandSelection* c)  { const ScopedLock s (structureLock); allCommandSelections.removeAllInstancesOf (c); }
void Brain::addCommandValue (CommandValue* c)             { const ScopedLock s (structureLock); allCommandValues.addIfNotAlreadyThere (c); }
void Brain::removeCommandValue (CommandValue* c)          { const ScopedLock s (structureLock); allCommandValues.removeAllInstancesOf (c); }

void Brain::updatePresetReferences (int oldId, int newId)
{
    const ScopedLock s (structureLock);
    if (movePresetReference)
        for (auto* v : Array<CommandValue*> (allCommandValues))
            movePresetReference (v, oldId, newId);
}

void Brain::updateGroupReferences (int oldId, int newId)
{
    const ScopedLock s (structureLock);
    if (moveSelectionReference)
        for (auto* sel : Array<CommandSelection*> (allCommandSelections))
            moveSelectionReference (sel, "group", oldId, newId);
}

void Brain::updateFixtureReferences (int oldId, int newId)
{
    const ScopedLock s (structureLock);
    if (moveSelectionReference)
        for (auto* sel : Array<CommandSelection*> (allCommandSelections))
            moveSelectionReference (sel, "fixture", oldId, newId);
}

//==============================================================================
BrainStructureLock::BrainStructureLock()
    : brain (Brain::getInstanceWithoutCreating())
{
    if (brain != nullptr)
        brain->structureLock.enter();
}

BrainStructureLock::~BrainStructureLock()
{
    if (brain != nullptr)
        brain->structureLock.exit();
}
