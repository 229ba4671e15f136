/*
 * Runs the engine of the show: a thread that about every 20 ms applies queued updates, recomputes
 * the channels marked dirty, writes their output and sends the universes that changed. Around it
 * stand the registries of numbered objects, whose changes of ID are carried over to the commands
 * that refer to them, and the solo pools, which start, stop and adjust playback objects as a
 * group. The structure lock ties this together: the cycle holds it from the pending updates to the
 * last send, and adding or removing channels and commands waits for it, so pointers stay valid in
 * between. Work meant for panels is only flagged in the cycle and later run on the message thread.
 */
#include "Brain.h"

#include <algorithm>
#include "Definitions/ChannelValue/CacheLine.h"
#include "Definitions/Group/Group.h"
#include "Definitions/Common/IdTitle.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/Command/ShowContentStamp.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cue/Cue.h"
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
#include "Definitions/Command/CommandSelection.h"
#include "Definitions/Command/CommandValue.h"
#include "Definitions/Command/Command.h"
#include "UserInputManager.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/ChannelValue/SubFixturePhysicalChannel.h"
#include "Common/DMX/device/DMXArtNetDevice.h"
#include "Common/DMX/device/DMXCycleOutput.h"
#include "Definitions/ChannelValue/FixtureOutputPlan.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/Encoders/Encoders.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColGrid.h"
#include "Definitions/VirtualButton/VirtualButtonGrid.h"
#include "UI/CuelistGridView.h"
#include "UI/CarouselGridView.h"
#include "UI/EffectGridView.h"
#include "UI/MapperGridView.h"
#include <set>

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


/** The two cache lines of a channel that a computation without sources reads. */
static inline void prefetchChannel (const SubFixtureChannel* c)
{
    // List slots can be null, so callers pass their entries on without a test of their own.
    if (c != nullptr)
    {
        cache_line::fetch (c);
        cache_line::fetch (reinterpret_cast<const char*> (c) + 64);
    }
}

// Set while the calling thread runs a job of a computation phase.
static thread_local juce::Array<SubFixturePhysicalChannel*>* currentJobOutputQueue = nullptr;

static_assert (DMXCycleOutput::maxJobs >= BrainPhaseRunner::maxJobs, "every job of a phase has its own list of devices to send");

struct Brain::RefreshPoster : private AsyncUpdater
{
    /** The jobs of the flags in bits run on the message thread, in flag
        order; jobs posted again before they ran run once. */
    void post (uint32 bits)
    {
        // The bits are set before the trigger, so the callback that follows from it finds them.
        pending.fetch_or (bits);
        triggerAsyncUpdate();
    }

private:
    void handleAsyncUpdate() override
    {
        // Taking and clearing are one step. A bit set afterwards stays in pending, and its own
        // trigger brings another callback. With bits 1 and 4 set, job 1 runs before job 4.
        const uint32 bits = pending.exchange (0);
        for (int i = 0; i < numRefreshFlags; ++i)
            if ((bits & (1u << i)) != 0)
                runRefreshJob (i);
    }

    std::atomic<uint32> pending { 0 };
};

//==============================================================================
Brain::Brain()
    : Thread ("ZIRovuz"),
      dmxOutput (std::make_unique<DMXCycleOutput>()),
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
                  { listLock, "Carousel" }, { listLock, "Mapper" }, { listLock, "Tracker" }, { listLock, "Programmer" } } },
      allSubFixtures ([] (SubFixture* o) -> int& { return o->brainSlot; }),
      allChannels ([] (SubFixtureChannel* o) -> int& { return o->allChannelsSlot; }),
      swopKilledChannels ([] (SubFixtureChannel* o) -> int& { return o->swopKilledSlot; }),
      grandMasterChannels ([] (SubFixtureChannel* o) -> int& { return o->grandMasterSlot; }),
      allCommands ([] (Command* o) -> int& { return o->brainSlot; }),
      allCommandSelections ([] (CommandSelection* o) -> int& { return o->brainSlot; }),
      allCommandValues ([] (CommandValue* o) -> int& { return o->brainSlot; })
{
    // The poster and the workers have to exist before the first cycle, which uses both. The engine
    // thread is started by getInstance only after this constructor has ended.
    refreshPoster = std::make_unique<RefreshPoster>();
    phaseRunner.startWorkers();
    // Every change that reaches the top of a tree counts for the cues' kept values.
    ControllableContainer::treeChangeObserver = &ShowContentStamp::treeChanged;

    // Kinds whose (un)registration other objects follow through registryChangeTime.
    auto touchTime = [this] (auto*) { touchRegistryChangeTime(); };
    // For objects that a fader or button page may still show: the flag makes the next cycle post a
    // rebuild of both kinds of pages.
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
    // The hook is tested at each call and not here, so it may be set later or stay empty.
    cuelists.onRegistered = [=] (Cuelist* c)
    {
        touchTime (c);
        if (cuelistRegistryChanged)
            cuelistRegistryChanged();
    };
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
    cuelists.onUnregistered = [=] (Cuelist* c)
    {
        touchTimeAndPages (c);
        leaveGrid ("Cuelist");
        if (cuelistRegistryChanged)
            cuelistRegistryChanged();
    };
    carousels.onUnregistered = [=] (Carousel* c) { touchTimeAndPages (c); leaveGrid ("Carousel"); };
    presets.onUnregistered = [=] (Preset*)       { leaveGrid ("Preset"); };
    groups.onUnregistered = [=] (Group*)         { leaveGrid ("Group"); };
    fixtures.onUnregistered = [=] (Fixture*)     { leaveGrid ("Fixture"); };

    // Each registry gets the address of isLoading and not its present value, so a load that starts
    // later is seen as well.
    auto followProjectLoad = [this] (auto&... registries) { ((registries.projectLoading = &isLoading), ...); };
    followProjectLoad (groups, fixtures, presets, cuelists, programmers, curvePresets, timingPresets, pathPresets,
                       effects, stamps, carousels, mappers, trackers, selectionMasters, layouts, bundles);

    // The two move hooks are the only way references are rewritten. The update and exchange
    // methods test them first, so an empty hook leaves all references as they are.
    moveSelectionReference = [] (CommandSelection* s, const String& type, int oldId, int newId)
    {
        s->moveReference (type, oldId, newId);
    };
    movePresetReference = [] (CommandValue* v, int oldId, int newId)
    {
        v->movePresetReference (oldId, newId);
    };

    // A moved ID needs one rewrite from old to new. An exchange has its own path, because two
    // moves in a row would merge the references: with 3 to 5 and then 5 to 3, those of both
    // objects would end at 3.
    presets.onIdMoved = [this] (int oldId, int newId)  { updatePresetReferences (oldId, newId); };
    groups.onIdMoved = [this] (int oldId, int newId)   { updateGroupReferences (oldId, newId); };
    fixtures.onIdMoved = [this] (int oldId, int newId) { updateFixtureReferences (oldId, newId); };
    presets.onIdsExchanged = [this] (int a, int b)      { exchangeReferences ("preset", a, b); };
    groups.onIdsExchanged = [this] (int a, int b)       { exchangeReferences ("group", a, b); };
    fixtures.onIdsExchanged = [this] (int a, int b)     { exchangeReferences ("fixture", a, b); };
}

Brain::~Brain()
{
    // This waits for a running cycle through the structure lock. Cycles that still start before
    // the thread has stopped find the registries empty.
    clear();
    stopEngine (100);
    // The workers go last, since a cycle that is still running hands them its phases.
    phaseRunner.stopWorkers();
}

//==============================================================================
void Brain::stopEngine (int timeoutMs)
{
    // The exit flag comes before the wake-up: a thread woken from its pause then sees at once that
    // it should end.
    signalThreadShouldExit();
    notify();

    // On the engine thread itself a wait for that thread's end would never return, so only the
    // request is left behind.
    if (Thread::getCurrentThreadId() == getThreadId())
        return;

    if (! waitForThreadToExit (timeoutMs))
    {
        Logger::writeToLog ("Brain::!! the engine cycle outlasts " + String (timeoutMs) + " ms; waiting for it to end");
        // The timeout only decides when the log entry is written. This second wait has no limit,
        // because the cycle must not go on using objects that the caller deletes next.
        waitForThreadToExit (-1);
    }
}

void Brain::startEngine (Thread::Priority priority)
{
    // A call while the thread runs changes nothing, not even its priority.
    if (! isThreadRunning())
        startThread (priority);
}

double Brain::getWaitAfterCycle (double d)
{
    // A cycle of 7 ms is followed by 13 ms of pause, which gives 50 cycles a second. From 20 ms on
    // the pause is 5 ms, so cycles of 32 ms follow each other every 37 ms.
    return d < 20.0 ? 20.0 - d : 5.0;
}

void Brain::runLoopTurn (const std::function<double()>& clockMs, const std::function<void()>& cycle,
                         const std::function<void (int)>& waitMs)
{
    // A single turn: it starts without lateness and drops what its own pause overran.
    double late = 0.0;
    runLoopTurn (clockMs, cycle, waitMs, late);
}

// One turn of the loop: the cycle, then the rest of the 20 ms. Clock, cycle and wait are passed
// in, so the timing does not depend on a real thread. lateMs brings in how far the last pause
// missed its length and takes out the same for this one.
void Brain::runLoopTurn (const std::function<double()>& clockMs, const std::function<void()>& cycle,
                         const std::function<void (int)>& waitMs, double& lateMs)
{
    const double start = clockMs();
    cycle();
    const double d = clockMs() - start;
    // An overrun keeps its fixed pause.
    const double wanted = d < 20.0 ? jmax (0.0, getWaitAfterCycle (d) - lateMs) : getWaitAfterCycle (d);
    // With a cycle of 7.4 ms and no lateness, 12.6 ms are wanted and 13 asked for. If that takes
    // 13.2 ms, 0.6 ms are carried and the next pause is shorter by as much. After a stall of 80 ms
    // only 5 ms are carried, so one bad turn does not squeeze the pauses after it.
    const double before = clockMs();
    waitMs (roundToInt (wanted));
    // Rounding to whole milliseconds is carried too, so the rate holds on average.
    lateMs = jlimit (-1.0, 5.0, clockMs() - before - wanted);
}

void Brain::run()
{
    const auto clock = [] { return Time::getMillisecondCounterHiRes(); };
    const auto cycle = [this] { runCycle(); };
    // Thread's own wait ends early on notify, so stopEngine need not sit out the pause.
    const auto pause = [this] (int ms) { wait (ms); };

    // Lives across the turns: it is what carries the error of one pause into the next.
    double late = 0.0;
    while (! threadShouldExit())
        runLoopTurn (clock, cycle, pause, late);
}

void Brain::runCycle()
{
    // The loop keeps turning while suspended, but the clock fields, the cycle count and all queued
    // work stay as they are until cycles run again.
    if (suspendCycle)
        return;

    // The encoders follow a recomputed channel of the main programmer's
    // current command.
    const auto checkEncoders = [this]
    {
        if (isLoading || encodersChanged)
            return;

        // The main programmer straight from the registry: the user input
        // singleton may be going on the message thread meanwhile.
        auto* programmer = getProgrammerById (1);
        if (programmer == nullptr)
            return;

        // A quick look without locks of its own comes first: the programmer and the selection are
        // locked only in cycles that recomputed something.
        bool any = false;
        for (int k = 0; k < lastNumChunks && ! any; ++k)
            any = ! chunkResults[(size_t) k].recomputed.isEmpty();
        if (! any)
            return;

        // The order is structure lock (held by the caller), programmer, selection. Code that takes
        // more than one of them has to keep it.
        const ScopedLock pl (programmer->lock);
        auto* command = programmer->getCurrentCommand();
        if (command == nullptr)
            return;

        // The selection as the command last computed it.
        const ScopedLock sl (CommandSelectionManager::getSelectionLock());
        const auto& selected = command->selection.computedSelectedSubFixtures;
        for (int k = 0; k < lastNumChunks; ++k)
            for (auto* c : chunkResults[(size_t) k].recomputed)
                if (c != nullptr && selected.contains (c->parentSubFixture))
                {
                    // One hit is enough, since the flag asks for the same single refresh however
                    // many selected channels were recomputed.
                    encodersChanged = true;
                    return;
                }
    };

    const double cycleStart = Time::getMillisecondCounterHiRes();
    // The one time stamp of the cycle: pending updates, channels and running tasks all compute for
    // the same instant, even if the cycle itself takes several milliseconds.
    now = cycleStart;
    lastCycleStart = cycleStart;

    {
        // From the pending updates to the end of the output nothing structural
        // changes: every object the cycle reaches stays alive.
        const ScopedLock structure (structureLock);

        // The updates come first, so what they change is computed and sent in this same cycle.
        // They also run before the playback locks are taken as a block.
        processPendingLists();
        // Held over the whole computation, so no object changes between two channels that read it,
        // and the jobs need not lock it for each channel.
        lockPlaybackObjects();
        computeChannels();
        unlockPlaybackObjects();
        // The recomputed channels live only as long as the structure lock.
        checkEncoders();
    }

    // Running tasks: each record's value, its exact end value once.
    runningTasks.step (now);

    // Panels refresh on the message thread, one post per flag set: after the
    // tasks, so what a task changed is shown from this cycle.
    postRefreshJobs();

    // The flag is cleared before the work: a setting changed meanwhile raises it again for the
    // next cycle. The computation of this cycle is over, so the channels marked here show the new
    // preset one cycle later.
    if (defaultPresetChanged.exchange (false))
    {
        const ScopedLock structure (structureLock);
        applyDefaultPreset();
    }

    DMXArtNetDevice::sendArtSyncsForCycle();

    ++cycleCount;
}

// Brings each channel's defaultPresetValue in line with the chosen preset. The caller holds the
// structure lock, which also covers the walk over allSubFixtures. If no preset is registered under
// the ID, every channel goes back to -1.
void Brain::applyDefaultPreset()
{
    // "Use another" is not followed: the setting names the preset itself.
    Preset* preset = presets.get (defaultPresetId.load());
    if (preset != nullptr)
        preset->computeValues();

    for (auto* sf : allSubFixtures.items)
    {
        if (sf == nullptr)
            continue;

        const auto values = preset != nullptr ? preset->getSubFixtureValues (sf) : nullptr;
        for (auto* c : sf->channelsList)
        {
            // -1 stands for a channel the preset says nothing about. One that had 0.5 from the old
            // preset and is missing from the new one therefore returns to -1.
            float v = -1.0f;
            if (values != nullptr)
                if (auto found = values->find (c->channelType); found != values->end())
                    v = found->second;

            // Only a real change makes a channel dirty, so switching between similar presets does
            // not recompute the whole rig.
            if (c->defaultPresetValue != v)
            {
                c->defaultPresetValue = v;
                c->isDirty = true;
            }
        }
    }
}

void Brain::processPendingLists()
{
    // The kinds are worked through in a fixed order, from cues to programmers, and every object is
    // given the same time.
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
    // Within a kind, by address: IDs change and swap, addresses do not, so every
    // cycle takes the locks of two objects in the same order.
    auto lockAll = [this] (const auto& registry)
    {
        // A member used again for each kind. clearQuick keeps the storage, so a cycle normally
        // allocates nothing here.
        lockingKind.clearQuick();
        registry.appendAll (lockingKind);
        // std::less gives a total order for pointers to unrelated objects, which the plain
        // operator does not promise.
        std::sort (lockingKind.begin(), lockingKind.end(), std::less<>());
        for (auto* o : lockingKind)
        {
            o->lockForCycle();
            // The unlock goes by this list, so exactly what was locked is released.
            lockedForCycle.add (o);
        }
    };

    // The order of the kinds is part of the lock order. Code elsewhere that holds locks of two
    // kinds at once must take them in this order too, or it can deadlock with the cycle.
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
    // Must run while the structure lock is still held: after that an object in the list could be
    // deleted before its unlock.
    for (auto* o : lockedForCycle)
        o->unlockAfterCycle();
    lockedForCycle.clearQuick();
}

void Brain::outputPhysicalChannel (SubFixturePhysicalChannel* c)
{
    // An entry whose flag is already down has been dealt with and is passed over.
    if (c == nullptr || ! c->queuedForOutput.load (std::memory_order_relaxed))
        return;

    // The flag is lowered after the write. No request can slip in between, because queueing from
    // other threads needs outputLock, which computeChannels holds through the output phase.
    c->writeValue();
    c->queuedForOutput.store (false, std::memory_order_relaxed);
}

void Brain::computeChannels()
{
    const int jobs = multiThreadJobs.load();
    // 0 and 1 both mean that the phases run as one job. From 2 up the number is held to what the
    // phase runner can take.
    const int t = jobs > 1 ? jlimit (2, BrainPhaseRunner::maxJobs, jobs) : 1;
    const double cycleNow = now;

    // What the output reads of patches, corrections and type channels is
    // re-read only when one of them changed.
    FixtureOutputPlan::resolveStale ([this] { return fixtures.getAll(); });

    // Held once for the computation and the output, for every job: no
    // interface, device or pass-through list changes while bytes are written.
    const std::shared_lock<std::shared_mutex> dmx (DMXInterface::getOutputLock());
    // And the frame lock, to the end of the cycle's sends: the shared sender
    // reads no frame while this cycle writes it, so none leaves half of this
    // cycle and half of the last.
    auto* sends = dmxOutput.get();
    const DMXCycleOutput::Cycle dmxCycle (*sends);

    // Virtual channels first: a logical channel of the next phase may read
    // one as its master. The lists do not change meanwhile (structureLock).
    const int virtualChunks = (virtualTypeChannels.getNumWords() + wordsPerChunk - 1) / wordsPerChunk;
    // Both divisions round up, so a last chunk that is only partly filled counts. If a chunk had 4
    // words, 9 words would make 3 chunks.
    const int logicalChunks = (logicalTypeChannels.getNumWords() + wordsPerChunk - 1) / wordsPerChunk;
    // The array only grows, and only here: the jobs work through pointers into it, so it must not
    // be resized while a phase runs.
    if ((int) chunkResults.size() < virtualChunks + logicalChunks)
        chunkResults.resize ((size_t) (virtualChunks + logicalChunks));

    // Virtual and logical chunks share one result array, with the logical ones behind. After 2
    // virtual chunks, logical chunk 0 uses entry 2.
    int firstChunk = 0;
    for (auto* list : { &virtualTypeChannels, &logicalTypeChannels })
    {
        const int words = list->getNumWords();
        const int chunks = (words + wordsPerChunk - 1) / wordsPerChunk;
        auto* results = chunkResults.data() + firstChunk;

        // A job is worth its wake-up only with enough channels to compute.
        const int phaseJobs = t > 1 ? jobsFor (t, list->countDirtyBits()) : 1;

        phaseRunner.run (phaseJobs, chunks, [list, words, results, cycleNow, firstChunk, sends] (int job, int chunk)
        {
            const DMXCycleOutput::JobWrites deferred (*sends, job);
            const int chunkIndex = firstChunk + chunk;
            auto& r = results[chunk];
            // A chunk is computed by one job, so its two result lists need no lock. They still
            // hold the last cycle's entries until here.
            r.recomputed.clearQuick();
            r.queued.clearQuick();
            // From here on queuePhysicalChannelOutput, called on this thread, adds to this chunk's
            // list. It is set back to null at the end of the chunk, so that later calls on the
            // thread use the shared queue again.
            currentJobOutputQueue = &r.queued;
            // The chunk's dirty channels, each fetched from memory a few
            // channels ahead of its computation (across words, so the
            // fetching never stalls): scattered channels would otherwise
            // cost a full memory latency each.
            int indices[channelsPerChunk];
            int count = 0;
            const int endWord = jmin (words, (chunk + 1) * wordsPerChunk);
            // Each step takes the lowest set bit and then clears it. If word 3 has bits 2 and 4
            // set, the indices are 194 and 196. Taking a word also empties it, so a channel that
            // must run again needs its bit put back below.
            for (int w = chunk * wordsPerChunk; w < endWord; ++w)
                for (auto bits = list->takeWord (w); bits != 0; bits &= bits - 1)
                    indices[count++] = w * 64 + __builtin_ctzll (bits);

            // A channel's physical channel (unless it writes its bytes
            // itself) is fetched once the channel's own lines, which point
            // to it, have had time to arrive.
            constexpr int ahead = 16, physicalAhead = ahead / 2;
            // The main loop only fetches the channel 16 places ahead, so the first 16 are fetched
            // here.
            for (int k = 0; k < jmin (ahead, count); ++k)
                prefetchChannel (list->getUnchecked (indices[k]));

            // Channels that stay dirty (a running effect's) get their bits
            // back a word at a time: the indices rise.
            int againWord = -1;
            // The pair starts as word -1 without bits. orBits is called with it when the first
            // channel is kept, or at the end of the chunk if none is, so it has to accept that
            // pair.
            uint64 againBits = 0;

            for (int k = 0; k < count; ++k)
            {
                if (k + ahead < count)
                    prefetchChannel (list->getUnchecked (indices[k + ahead]));
                if (k + physicalAhead < count)
                    if (auto* next = list->getUnchecked (indices[k + physicalAhead]); next != nullptr)
                    {
                        if (next->directTarget == nullptr)
                            cache_line::fetch (next->physicalChannel);
                        // A channel with sources reads its third line too.
                        if (next->readsThirdLine())
                            cache_line::fetch (reinterpret_cast<const char*> (next) + 128);
                    }

                auto* c = list->getUnchecked (indices[k]);
                bool wasKept = false;
                // A set bit alone does not get a channel computed: the slot may be empty by now,
                // and the channel's own flag has to be taken as well.
                if (c != nullptr && c->isDirty.takeForCycle (wasKept))
                {
                    // True means that the value is still moving: the channel stays dirty and is
                    // computed again in the next cycle without anyone setting it.
                    const bool again = c->updateValInCycle (cycleNow);
                    if (again)
                        c->isDirty.keepForCycle();
                    // A kept flag let go of while a setter came: the setter left the bit to the cycle.
                    if (again || (wasKept && ! c->isDirty.releaseFromCycle()))
                    {
                        // The reverse of the index above: channel 200 is bit 8 of word 3.
                        const int w = indices[k] / 64;
                        // Because the indices rise, a change of word means the former word is
                        // complete, and it is written back once with all of its bits.
                        if (w != againWord)
                        {
                            list->orBits (againWord, againBits);
                            againWord = w;
                            againBits = 0;
                        }
                        // The cast comes before the shift, which needs 64 bits for positions above
                        // 31.
                        againBits |= (uint64) 1 << (indices[k] % 64);
                    }
                    // Where a deleted channel finds itself to leave the list.
                    c->recomputedSlot = chunkIndex * channelsPerChunk + r.recomputed.size();
                    r.recomputed.add (c);
                }
            }
            // Writes back the last word, which no change of word has done. Without it, the
            // channels kept last in the chunk would stop being computed.
            list->orBits (againWord, againBits);
            currentJobOutputQueue = nullptr;
        });

        firstChunk += chunks;
    }

    // Nothing is merged: the chunks' lists, in order, are the result.
    const int numChunks = virtualChunks + logicalChunks;
    // Entries from this number on belong to an earlier cycle that had more chunks, so readers of
    // the results stop here.
    lastNumChunks = numChunks;

    // The output phase: the physical channels queued from outside the
    // computation, then each chunk's, in order.
    const ScopedLock ol (outputLock);
    // The order follows the chunk numbers and not which job finished first, so it is the same for
    // any number of threads.
    outputRun.clearQuick();
    outputRun.addArray (physicalOutputQueue);
    for (int k = 0; k < numChunks; ++k)
        outputRun.addArray (chunkResults[(size_t) k].queued);

    const int n = outputRun.size();
    // Rounds up as well; with nothing queued there are no chunks and nothing is written.
    const int outputChunks = (n + physicalChannelsPerChunk - 1) / physicalChannelsPerChunk;
    phaseRunner.run (jobsFor (t, n), outputChunks, [this, n, sends] (int job, int chunk)
    {
        const DMXCycleOutput::JobWrites deferred (*sends, job);
        const int end = jmin (n, (chunk + 1) * physicalChannelsPerChunk);
        for (int i = chunk * physicalChannelsPerChunk; i < end; ++i)
            outputPhysicalChannel (outputRun.getUnchecked (i));
    });

    // Nothing can have been added since the queue was copied into outputRun, because outputLock
    // has been held all along.
    physicalOutputQueue.clearQuick();

    // Each universe the cycle changed leaves once, with all of its values,
    // not once per byte; the jobs send side by side, still under the DMX
    // output lock, and all of it has gone before the cycle's ArtSync.
    const int sendChunks = sends->prepareSends();
    // With fewer devices than one chunk holds the division gives 0, which the limit lifts to one
    // job.
    const int sendJobs = jlimit (1, t, sends->getNumToSend() / DMXCycleOutput::devicesPerChunk);
    phaseRunner.run (sendJobs, sendChunks, [sends] (int job, int chunk) { sends->sendChunk (job, chunk); });
}

int Brain::jobsFor (int jobs, int work) const noexcept
{
    // One job for each full minWorkPerJob, but at least one and at most the given number. If the
    // minimum were 500, 300 channels would get 1 job, 1200 would get 2, and 5000 with 4 jobs
    // allowed would get 4. The minimum is a divisor and must not be 0.
    return jlimit (1, jmax (1, jobs), work / minWorkPerJob.load (std::memory_order_relaxed));
}

// Copies the channels the last cycle computed, without the null entries that removeChannel leaves
// behind. A caller that goes on to use the pointers has to hold the structure lock itself, or a
// channel may be deleted under it.
Array<SubFixtureChannel*> Brain::getLastRecomputedChannels()
{
    const ScopedLock structure (structureLock);
    Array<SubFixtureChannel*> result;
    for (int k = 0; k < lastNumChunks; ++k)
        for (auto* c : chunkResults[(size_t) k].recomputed)
            if (c != nullptr)
                result.add (c);
    return result;
}

//==============================================================================
void Brain::setMultiThreadJobs (int jobs)
{
    // 0 and negative numbers switch the extra jobs off, and 1 becomes 2. A running cycle keeps the
    // number it read at its start.
    multiThreadJobs = jobs <= 0 ? 0 : jlimit (2, BrainPhaseRunner::maxJobs, jobs);
}

void Brain::setDefaultPresetId (int id)
{
    // The ID is stored before the flag, so a cycle that sees the flag reads the new ID. Negative
    // IDs become 0.
    defaultPresetId = jmax (0, id);
    defaultPresetChanged = true;
}

void Brain::touchRegistryChangeTime()
{
    // On the same clock as now and lastCycleStart, so the times can be compared.
    registryChangeTime = Time::getMillisecondCounterHiRes();
}

//==============================================================================
void Brain::clear()
{
    const ScopedLock structure (structureLock);
    // Keeps the unregister hooks from reporting each removed object to its grid while whole
    // registries are emptied.
    isClearing = true;

    groups.clear(); fixtures.clear(); presets.clear(); cuelists.clear(); programmers.clear();
    curvePresets.clear(); timingPresets.clear(); pathPresets.clear(); effects.clear(); stamps.clear();
    carousels.clear(); mappers.clear(); trackers.clear(); selectionMasters.clear(); layouts.clear(); bundles.clear();

    clearPendingLists();
    // No record of the cleared project may act in the next one.
    runningTasks.clear();
    {
        const ScopedLock cl (channelListLock);
        // The channels keep their index in themselves, so it is reset before the list forgets
        // them.
        for (auto* c : swopKilledChannels.items)
            if (c != nullptr)
                c->swopKilledSlot = -1;
        swopKilledChannels.items.clear();
        // holes counts the null entries in items and must go back to 0 with them: getAll subtracts
        // it from the size to reserve its storage.
        swopKilledChannels.holes = 0;
    }

    isClearing = false;
}

void Brain::clearPendingLists()
{
    for (auto& list : pending)
        list.clear();
}

// Reaches the channels through the registered fixtures and not through allChannels. The structure
// lock keeps fixtures and their lists in place during the walk.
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
    void Brain::register##Name (Type* o, int id, bool swap)  { member.registerObject (o, id, swap); ShowContentStamp::bump(); } \
    void Brain::unregister##Name (Type* o)                   { member.unregisterObject (o); ShowContentStamp::bump(); } \
    Type* Brain::get##Name##ById (int id)                    { return member.get (id); }

// For kinds whose lookup can also be told whether to follow on from the object found; the choice
// is left to the registry.
#define LUMIVAR_BRAIN_FOLLOWING_REGISTRY(Type, Name, member) \
    void Brain::register##Name (Type* o, int id, bool swap)  { member.registerObject (o, id, swap); ShowContentStamp::bump(); } \
    void Brain::unregister##Name (Type* o)                   { member.unregisterObject (o); ShowContentStamp::bump(); } \
    Type* Brain::get##Name##ById (int id, bool follow)       { return member.get (id, follow); }

// For the registries built with the slide rule: registering takes no swap argument, while the
// lookup has the follow choice.
#define LUMIVAR_BRAIN_SLIDING_REGISTRY(Type, Name, member) \
    void Brain::register##Name (Type* o, int id)             { member.registerObject (o, id); ShowContentStamp::bump(); } \
    void Brain::unregister##Name (Type* o)                   { member.unregisterObject (o); ShowContentStamp::bump(); } \
    Type* Brain::get##Name##ById (int id, bool follow)       { return member.get (id, follow); }

// In every registry method the stamp is bumped after the change, so what is kept under the new
// stamp was read from the changed registry.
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
        // List and flag change under the same lock, so a thread that holds it never sees a swopped
        // object with the flag down. The lock is let go before the channels are marked, which
        // takes another one.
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
        // The flag is worked out anew and not simply lowered: other objects, perhaps of another
        // kind, may still be swopped.
        refreshSwopActive();
    }
    markSwopKilledChannelsDirty();
}

void Brain::refreshSwopActive()
{
    // Reads all four lists, so the caller has to hold listLock.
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
    for (auto* c : swopKilledChannels.items)
        if (c != nullptr)
            c->isDirty = true;
}

// Only channels on the grand master list are marked, so a move of the master does not recompute
// the others.
void Brain::grandMasterChanged()
{
    virtualFadersChanged = true;
    const ScopedLock cl (channelListLock);
    for (auto* c : grandMasterChannels.items)
        if (c != nullptr)
            c->isDirty = true;
}

// Has two routes. Called during a computation job it writes at once or uses the chunk's own list,
// without a lock; called from anywhere else it adds to the shared queue, which the next output
// phase takes first.
void Brain::queuePhysicalChannelOutput (SubFixturePhysicalChannel* c)
{
    if (c == nullptr)
        return;

    if (auto* jobQueue = currentJobOutputQueue)
    {
        // A computation chunk. A physical channel with one writer shows that
        // writer whatever the other channels compute, so it is written at
        // once, while its data is at hand (the cycle holds the DMX output
        // lock); one shared by several waits for the output phase, when all
        // of them are computed. The flag alone de-duplicates (the output
        // phase, which clears it, does not run concurrently with the jobs).
        if (c->numWriters.load (std::memory_order_acquire) == 1)
            if (auto* w = c->soleWriter.load (std::memory_order_acquire))
            {
                // A sole writer that is not active counts as no writer, so the value is written
                // without one. If soleWriter is null although the count is 1, the channel falls
                // through to the queue below.
                c->writeValueWith (w->isActive.load (std::memory_order_relaxed) ? w : nullptr);
                return;
            }
        // The plain read spares the costlier exchange when the channel is already queued. The
        // exchange then decides between jobs that arrive together: only the one that gets false
        // adds the channel.
        if (! c->queuedForOutput.load (std::memory_order_relaxed) && ! c->queuedForOutput.exchange (true))
            jobQueue->add (c);
        return;
    }

    const ScopedLock ol (outputLock);
    // The flag stays up until the output phase has written the channel or the channel is removed,
    // so fifty requests between two cycles make one entry.
    if (! c->queuedForOutput.exchange (true))
        physicalOutputQueue.add (c);
}

//==============================================================================
template <typename T>
void Brain::SlotList<T>::add (T* o)
{
    // Every object carries its own index, so neither adding nor removing has to search. The index
    // counts only if the object really stands there, which makes a leftover index harmless and a
    // second add do nothing.
    int& slot = slotOf (o);
    if (slot >= 0 && slot < items.size() && items.getUnchecked (slot) == o)
        return;
    // New objects go to the end and holes are not filled, so the list keeps the order of adding.
    slot = items.size();
    items.add (o);
}

template <typename T>
void Brain::SlotList<T>::remove (T* o)
{
    int& slot = slotOf (o);
    if (slot < 0 || slot >= items.size() || items.getUnchecked (slot) != o)
        return;

    // The entry becomes null and nothing moves up, because the other objects' indices have to stay
    // right.
    items.set (slot, nullptr);
    slot = -1;
    ++holes;

    // Holes at the end cost nothing to drop. From A, null, C, removing C leaves two holes at the
    // end; both go, the list is just A and holes is back at 0.
    while (! items.isEmpty() && items.getLast() == nullptr)
    {
        items.removeLast();
        --holes;
    }

    // Packing is worth its pass only when the holes are many and more than half of the list: 1025
    // holes in 2000 entries are packed, 1025 in 5000 are not.
    if (holes > 1024 && holes * 2 > items.size())
    {
        // One pass: Array's own removals move the tail once per hole.
        auto* first = items.begin();
        // std::remove keeps the order of the remaining objects and moves each at most once.
        const int kept = (int) (std::remove (first, items.end(), nullptr) - first);
        items.removeRange (kept, items.size() - kept);
        holes = 0;
        // The objects have moved up, so each gets its new index. Without this, a later remove
        // would not recognise them.
        for (int i = 0; i < items.size(); ++i)
            slotOf (items.getUnchecked (i)) = i;
    }
}

template <typename T>
Array<T*> Brain::SlotList<T>::getAll() const
{
    Array<T*> result;
    result.ensureStorageAllocated (items.size() - holes);
    for (auto* o : items)
        if (o != nullptr)
            result.add (o);
    return result;
}

void Brain::addSubFixture (SubFixture* s)
{
    if (s == nullptr)
        return;
    // Changes take both locks, so a reader needs just one: the cycle walks the lists under the
    // structure lock, and getters copy them under the list lock. The structure lock comes first
    // here and in the other add and remove methods; the reverse order could deadlock with them.
    const ScopedLock structure (structureLock);
    const ScopedLock cl (channelListLock);
    ShowContentStamp::bump();   // a cue's values point at sub-fixtures and channels
    allSubFixtures.add (s);
}

void Brain::removeSubFixture (SubFixture* s)
{
    if (s == nullptr)
        return;
    const ScopedLock structure (structureLock);
    const ScopedLock cl (channelListLock);
    ShowContentStamp::bump();   // a cue's values point at sub-fixtures and channels
    allSubFixtures.remove (s);
}

// The plain lists and the compute lists differ only in how they list theirs.
#define LUMIVAR_BRAIN_CHANNEL_LIST(Name, list, listAll) \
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
        return list.listAll(); \
    }

// These lists have an add and a getter but no remove of their own: removeChannel takes a channel
// out of all of them together.
LUMIVAR_BRAIN_CHANNEL_LIST (GrandMasterChannel, grandMasterChannels, getAll)
LUMIVAR_BRAIN_CHANNEL_LIST (SwopKilledChannel, swopKilledChannels, getAll)
LUMIVAR_BRAIN_CHANNEL_LIST (VirtualTypeChannel, virtualTypeChannels, getChannels)
LUMIVAR_BRAIN_CHANNEL_LIST (LogicalTypeChannel, logicalTypeChannels, getChannels)

#undef LUMIVAR_BRAIN_CHANNEL_LIST

void Brain::addChannel (SubFixtureChannel* c)
{
    if (c == nullptr)
        return;
    const ScopedLock structure (structureLock);
    const ScopedLock cl (channelListLock);
    ShowContentStamp::bump();   // a cue's values point at sub-fixtures and channels
    allChannels.add (c);
}

// Takes the channel out of every place that could hand out its pointer: the lists and the results
// of the last cycle. The structure lock makes it wait for a running cycle, so no job is computing
// the channel meanwhile.
void Brain::removeChannel (SubFixtureChannel* c)
{
    if (c == nullptr)
        return;
    const ScopedLock structure (structureLock);
    const ScopedLock cl (channelListLock);
    ShowContentStamp::bump();   // a cue's values point at sub-fixtures and channels
    allChannels.remove (c);
    swopKilledChannels.remove (c);
    grandMasterChannels.remove (c);
    virtualTypeChannels.remove (c);
    logicalTypeChannels.remove (c);

    // Undoes the numbering from computeChannels. If a chunk held 256 channels, slot 520 would be
    // position 8 of chunk 2. A channel that was not recomputed has -1 and is sorted out by the
    // test below.
    const int r = c->recomputedSlot;
    const int chunk = r / channelsPerChunk, pos = r % channelsPerChunk;
    if (r >= 0 && chunk < lastNumChunks)
    {
        // The slot may date from an earlier cycle whose results have since been replaced, so the
        // entry is compared before it is touched. It is set to null and not taken out, since the
        // channels behind it keep their positions.
        auto& list = chunkResults[(size_t) chunk].recomputed;
        if (pos < list.size() && list.getUnchecked (pos) == c)
            list.set (pos, nullptr);
    }
    c->recomputedSlot = -1;
}

void Brain::removePhysicalChannel (SubFixturePhysicalChannel* c)
{
    if (c == nullptr)
        return;
    // Waits for a running cycle to finish its output. The pointers left in outputRun and in the
    // chunks' lists need no care, because both are built anew before they are read again.
    const ScopedLock structure (structureLock);
    const ScopedLock ol (outputLock);
    // The search through the queue is needed only if the flag says that the channel may be in it.
    if (c->queuedForOutput)
        physicalOutputQueue.removeAllInstancesOf (c);
    c->queuedForOutput = false;
}

Array<SubFixture*> Brain::getAllSubFixtures()
{
    const ScopedLock cl (channelListLock);
    return allSubFixtures.getAll();
}

int Brain::getNumQueuedPhysicalChannels()
{
    const ScopedLock ol (outputLock);
    return physicalOutputQueue.size();
}

//==============================================================================
// Commands
void Brain::addCommand (Command* c)                       { const ScopedLock s (structureLock); allCommands.add (c); ShowContentStamp::bump(); }
void Brain::removeCommand (Command* c)                    { const ScopedLock s (structureLock); allCommands.remove (c); ShowContentStamp::bump(); }
void Brain::addCommandSelection (CommandSelection* c)     { const ScopedLock s (structureLock); allCommandSelections.add (c); ShowContentStamp::bump(); }
void Brain::removeCommandSelection (CommandSelection* c)  { const ScopedLock s (structureLock); allCommandSelections.remove (c); ShowContentStamp::bump(); }
void Brain::addCommandValue (CommandValue* c)             { const ScopedLock s (structureLock); allCommandValues.add (c); ShowContentStamp::bump(); }
void Brain::removeCommandValue (CommandValue* c)          { const ScopedLock s (structureLock); allCommandValues.remove (c); ShowContentStamp::bump(); }

void Brain::updatePresetReferences (int oldId, int newId)
{
    const ScopedLock s (structureLock);
    // getAll hands out a copy without holes, so the loop is not disturbed if moving a reference
    // changes the list.
    if (movePresetReference)
        for (auto* v : allCommandValues.getAll())
            movePresetReference (v, oldId, newId);
}

void Brain::updateGroupReferences (int oldId, int newId)
{
    const ScopedLock s (structureLock);
    if (moveSelectionReference)
        for (auto* sel : allCommandSelections.getAll())
            moveSelectionReference (sel, "group", oldId, newId);
}

void Brain::updateFixtureReferences (int oldId, int newId)
{
    const ScopedLock s (structureLock);
    if (moveSelectionReference)
        for (auto* sel : allCommandSelections.getAll())
            moveSelectionReference (sel, "fixture", oldId, newId);
}

void Brain::exchangeReferences (const String& kind, int a, int b)
{
    // Each reference is read before it moves, so the two sets never mix.
    const ScopedLock s (structureLock);
    if (kind == "preset")
    {
        if (movePresetReference)
            for (auto* v : allCommandValues.getAll())
            {
                // A range is left as it stands, since it names all numbers between its ends and
                // not two objects. If 3 and 10 were exchanged in 3 thru 7, it would turn into 10
                // thru 7.
                if (v->getKind() != "preset" || v->thru.boolValueIfMade())
                    continue;
                const int id = v->presetIdFrom.intValueIfMade();
                // With a = 3 and b = 5, a reference to 3 moves to 5 and one to 5 moves to 3. Each
                // is visited once, so none is moved back.
                if (id == a || id == b)
                    movePresetReference (v, id, id == a ? b : a);
            }
        return;
    }

    if (moveSelectionReference)
        for (auto* sel : allCommandSelections.getAll())
        {
            // The same rule for selections, which can refer to several kinds: only those whose
            // target type is the exchanged kind are touched, and ranges are left alone.
            if (sel->targetType.getValueDataAsStringIfMade() != kind || sel->thru.boolValueIfMade())
                continue;
            const int id = sel->valueFrom->intValue();
            if (id == a || id == b)
                moveSelectionReference (sel, kind, id, id == a ? b : a);
        }
}

namespace
{
    /** Both "ID" values change before either is announced, and b's title
        is out of the way while a takes it: "ID - Name" titles that met would
        fight for one name without end. The registry then finds each value
        already set, and the announcements ask for registrations that are
        already there. */
    template <typename T>
    bool exchangeRegistered (ObjectRegistry<T>& registry, T* a, T* b)
    {
        if (a == nullptr || b == nullptr || a == b || a->id == nullptr || b->id == nullptr)
            return false;
        // Both objects must be the ones registered under the numbers they show. If one is not,
        // nothing has been changed yet and the call ends.
        const int ka = a->id->intValue(), kb = b->id->intValue();
        if (registry.get (ka) != a || registry.get (kb) != b)
            return false;

        // With a at 3 and b at 5, both values are swapped silently first, so no listener sees two
        // objects with the same ID.
        a->id->setValue (kb, true);
        b->id->setValue (ka, true);
        if (! registry.exchange (a, b))
        {
            // The registry did not exchange them, so both numbers go back, again silently: no
            // listener has noticed the attempt.
            a->id->setValue (ka, true);
            b->id->setValue (kb, true);
            return false;
        }
        // Where a's new title is b's old one (equal names), b waits under a
        // parked name, renamed through its list like any rename: the list's
        // name index then files it where it is.
        if (idtitle::compute (*a) == b->niceName)
        {
            const idtitle::Parked parked;
            b->setNiceName (b->niceName + " (moving)");
        }
        // The values have been in place since the exchange, so these calls only announce them. a
        // comes first, while b's old title is free.
        a->id->setValue (kb, false, true);
        b->id->setValue (ka, false, true);
        return true;
    }
}

bool Brain::exchangeIds (Group* a, Group* b)          { return exchangeRegistered (groups, a, b); }
bool Brain::exchangeIds (Fixture* a, Fixture* b)      { return exchangeRegistered (fixtures, a, b); }
bool Brain::exchangeIds (Preset* a, Preset* b)        { return exchangeRegistered (presets, a, b); }
bool Brain::exchangeIds (Cuelist* a, Cuelist* b)      { return exchangeRegistered (cuelists, a, b); }
bool Brain::exchangeIds (Effect* a, Effect* b)        { return exchangeRegistered (effects, a, b); }
bool Brain::exchangeIds (Carousel* a, Carousel* b)    { return exchangeRegistered (carousels, a, b); }
bool Brain::exchangeIds (Mapper* a, Mapper* b)        { return exchangeRegistered (mappers, a, b); }

//==============================================================================
BrainStructureLock::BrainStructureLock()
    : brain (Brain::getInstanceWithoutCreating())
{
    // Without a Brain there is nothing to lock and none is created for it. The guard keeps the
    // pointer, so the Brain has to outlive it.
    if (brain != nullptr)
        brain->structureLock.enter();
}

BrainStructureLock::~BrainStructureLock()
{
    if (brain != nullptr)
        brain->structureLock.exit();
}

//==============================================================================
// SOLO POOLS AND GLOBAL OPERATIONS
//
// Everything they collect is collected and used under BrainStructureLock:
// playback objects are deleted under it, so what was collected stays alive
// until its use has ended. registryLock (a leaf) is held only to read the
// maps; the objects' own operations, which take their locks and queue
// themselves, run after it is released.

namespace
{
    // How each kind plays in a pool, written once; a kind differs only where
    // an overload for it stands.
    template <typename T> bool inPool (T* o, int pool)     { return o->soloPool != nullptr && o->soloPool->intValue() == pool; }
    // For a Cuelist* the plain function is chosen over the template of the same name. The pool
    // methods can therefore call one name for all kinds.
    bool isRunning (Cuelist* c)                             { return c->isOn->boolValue(); }
    template <typename T> bool isRunning (T* o)             { return o->isOn.load(); }

    /** Seconds, -1 for the object's own time, as a cuelist's forced milliseconds. */
    float toForcedMs (float seconds)                        { return seconds == -1.0f ? -1.0f : seconds * 1000.0f; }

    void stopMember (Cuelist* c, float fadeSeconds)
    {
        // A cuelist is switched off through go() without a cue, and wannaOff has to be set before
        // that call. A fade of 1.5 s is passed as 1500 ms, and -1 stays -1.
        c->wannaOff = true;
        c->go (nullptr, -1, toForcedMs (fadeSeconds));
    }
    template <typename T> void stopMember (T* o, float fadeSeconds)       { o->stop (fadeSeconds); }

    void startMember (Cuelist* c, float fadeSeconds)                      { c->goNext (-1, toForcedMs (fadeSeconds)); }
    template <typename T> void startMember (T* o, float fadeSeconds)      { o->start (fadeSeconds); }

    void randomStartMember (Cuelist* c)                                   { c->userGo(); }
    template <typename T> void randomStartMember (T* o)                   { o->start (-1); }

    void flashMember (Cuelist* c, bool on, bool timed, bool swop)         { c->flash (on, timed, swop); }
    // The unnamed argument is the timed choice, which has an effect for cuelists only.
    template <typename T> void flashMember (T* o, bool on, bool, bool swop) { o->flash (on, swop); }

    /** Set to v, or moved by v; the parameter keeps to its range. */
    void changeValue (juce::FloatParameter* p, float v, bool relative)
    {
        // A parameter the object does not have is skipped. With v = 0.1, a value of 0.5 becomes
        // 0.6 when relative and 0.1 otherwise.
        if (p != nullptr)
            p->setValue (relative ? p->floatValue() + v : v);
    }

    /** Speed and its beat factor: cuelists count steps per tap hit, effects and carousels taps per cycle. */
    juce::FloatParameter* speedOf (Cuelist* c)                            { return c->chaserSpeed; }
    template <typename T> juce::FloatParameter* speedOf (T* o)            { return o->speed; }
    // Used as it is, while the factor of the other kinds is a reciprocal: here more steps per tap
    // mean a higher speed.
    float beatFactorOf (Cuelist* c)                                       { return c->chaserStepPerTap->floatValue(); }
    template <typename T> float beatFactorOf (T* o)
    {
        // At 4 beats per cycle the factor is 0.25, so a tempo of 120 becomes a speed of 30. A
        // missing or zero beat count gives 1 and leaves the speed unscaled.
        const float b = o->beatPerCycle != nullptr ? o->beatPerCycle->floatValue() : 1.0f;
        return b != 0 ? 1.0f / b : 1.0f;
    }

    template <typename T> void changeSpeed (T* o, float v, bool relative, bool adaptToBeat)
    {
        // The beat factor scales v itself, so in a relative change it is the step that is scaled
        // and not the present speed.
        changeValue (speedOf (o), v * (adaptToBeat ? beatFactorOf (o) : 1.0f), relative);
    }
}

// A snapshot of plain pointers that holds no lock itself: it may be used only while the caller
// keeps the BrainStructureLock it was taken under.
struct Brain::SoloPoolMembers
{
    Array<Cuelist*> cuelists;
    Array<Effect*> effects;
    Array<Carousel*> carousels;
    Array<Stamp*> stamps;
};

Brain::SoloPoolMembers Brain::collectRunning (int pool)
{
    SoloPoolMembers m;
    collectSoloPoolMembers (pool, m.cuelists, m.effects, m.carousels, m.stamps);
    return m;
}

void Brain::collectSoloPoolMembers (int pool, Array<Cuelist*>& cuelistsOut, Array<Effect*>& effectsOut,
                                    Array<Carousel*>& carouselsOut, Array<Stamp*>& stampsOut)
{
    // Pools count from 1. Zero and negative numbers name no pool, here and in the methods below,
    // which then do nothing.
    if (pool <= 0)
        return;

    const auto collect = [pool] (auto&& all, auto& out)
    {
        for (auto* o : all)
            if (inPool (o, pool) && isRunning (o))
                out.add (o);
    };
    const ScopedLock rl (registryLock);
    collect (cuelists.getAll(), cuelistsOut);
    collect (effects.getAll(), effectsOut);
    collect (carousels.getAll(), carouselsOut);
    collect (stamps.getAll(), stampsOut);
}

// Gives the kind and ID of the element started last in the pool, or an empty kind and 0 if none is
// noted. soloPoolStop leaves the note in place, so soloPoolStart can start the same element again.
std::pair<String, int> Brain::getSoloPoolCurrent (int pool)
{
    const ScopedLock rl (registryLock);
    if (! soloPoolKinds.contains (pool))
        return { {}, 0 };
    return { soloPoolKinds[pool], soloPoolIds[pool] };
}

Array<int> Brain::getSoloPoolsBetween (int lo, int hi)
{
    // The set sorts the pools and drops repeats: objects in pools 4, 2 and 4, asked for between 1
    // and 10, give 2 and 4.
    std::set<int> found;
    const auto note = [&found, lo, hi] (int pool)
    {
        if (pool > 0 && pool >= lo && pool <= hi)
            found.insert (pool);
    };
    const auto collect = [&note] (auto&& all)
    {
        for (auto* o : all)
            if (o->soloPool != nullptr)
                note (o->soloPool->intValue());
    };
    {
        const ScopedLock rl (registryLock);
        collect (cuelists.getAll());
        collect (effects.getAll());
        collect (carousels.getAll());
        collect (stamps.getAll());
        // A pool with a noted current element is listed even if no object has it set any more.
        for (HashMap<int, String>::Iterator it (soloPoolKinds); it.next();)
            note (it.getKey());
    }
    Array<int> result;
    for (int pool : found)
        result.add (pool);
    return result;
}

void Brain::soloPoolElementStarted (int pool, const String& kind, int objectId)
{
    if (pool <= 0)
        return;
    {
        const ScopedLock rl (registryLock);
        soloPoolKinds.set (pool, kind);
        soloPoolIds.set (pool, objectId);
    }
    // Runs after registryLock is released. Stopping takes the structure lock and the objects' own
    // locks, none of which may be taken under registryLock.
    stopOtherSoloPoolMembers (pool, kind, objectId);
}

void Brain::soloPoolCuelistStarted (int pool, Cuelist* o)
{
    if (o != nullptr)
        soloPoolElementStarted (pool, "Cuelist", o->id->intValue());
}

void Brain::soloPoolEffectStarted (int pool, Effect* o)
{
    if (o != nullptr)
        soloPoolElementStarted (pool, "Effect", o->id->intValue());
}

void Brain::soloPoolCarouselStarted (int pool, Carousel* o)
{
    if (o != nullptr)
        soloPoolElementStarted (pool, "Carousel", o->id->intValue());
}

void Brain::soloPoolStampStarted (int pool, Stamp* o)
{
    if (o != nullptr)
        soloPoolElementStarted (pool, "Stamp", o->id->intValue());
}

void Brain::stopOtherSoloPoolMembers (int pool, const String& kind, int objectId)
{
    if (pool <= 0)
        return;

    const BrainStructureLock structure;
    auto m = collectRunning (pool);
    // The kind has to match as well as the ID, since each kind has its own numbers: when effect 5
    // has started, carousel 5 in the same pool is stopped and effect 5 goes on.
    const auto isStarted = [&kind, objectId] (auto* o, const char* k) { return kind == k && o->id->intValue() == objectId; };
    const auto stopOthers = [&] (auto& list, const char* k)
    {
        for (auto* o : list)
            if (! isStarted (o, k))
                stopMember (o, -1);
    };
    stopOthers (m.cuelists, "Cuelist");
    stopOthers (m.effects, "Effect");
    stopOthers (m.stamps, "Stamp");
    stopOthers (m.carousels, "Carousel");
}

// Calls fn with the pool's current element as its real type, so a generic lambda is built once for
// each of the four kinds. The element is noted by ID and looked up under the structure lock; if it
// has been deleted or has another number, nothing happens.
template <typename Fn>
void Brain::withSoloPoolCurrent (int pool, Fn&& fn)
{
    if (pool <= 0)
        return;

    const BrainStructureLock structure;
    const auto [kind, objectId] = getSoloPoolCurrent (pool);
    if (kind == "Cuelist")          { if (auto* o = getCuelistById (objectId)) fn (o); }
    else if (kind == "Effect")      { if (auto* o = getEffectById (objectId)) fn (o); }
    else if (kind == "Carousel")    { if (auto* o = getCarouselById (objectId)) fn (o); }
    else if (kind == "Stamp")       { if (auto* o = getStampById (objectId)) fn (o); }
}

void Brain::soloPoolStart (int pool, float fadeTime)
{
    withSoloPoolCurrent (pool, [fadeTime] (auto* o) { startMember (o, fadeTime); });
}

void Brain::soloPoolFlash (int pool, bool on, bool timed, bool swop)
{
    withSoloPoolCurrent (pool, [=] (auto* o) { flashMember (o, on, timed, swop); });
}

void Brain::soloPoolStop (int pool, float fadeTime)
{
    if (pool <= 0)
        return;
    const BrainStructureLock structure;
    // Takes every running member, whereas start and flash act on the current element only.
    auto m = collectRunning (pool);
    const auto stopAll = [fadeTime] (auto& list) { for (auto* o : list) stopMember (o, fadeTime); };
    stopAll (m.cuelists);
    stopAll (m.effects);
    stopAll (m.stamps);
    stopAll (m.carousels);
}

void Brain::soloPoolStartRandom (int pool)
{
    if (pool <= 0)
        return;

    const BrainStructureLock structure;
    Array<std::pair<const char*, int>> stopped;
    {
        const auto collect = [&stopped, pool] (auto&& all, const char* k)
        {
            // Kind and ID are noted, not the pointer, and the object is looked up again after the
            // draw. These lowercase kinds are used within this method only and differ from those
            // getSoloPoolCurrent returns.
            for (auto* o : all)
                if (inPool (o, pool) && ! isRunning (o))
                    stopped.add ({ k, o->id->intValue() });
        };
        const ScopedLock rl (registryLock);
        collect (cuelists.getAll(), "cuelist");
        collect (effects.getAll(), "effect");
        collect (stamps.getAll(), "stamp");
        collect (carousels.getAll(), "carousel");
    }
    if (stopped.isEmpty())
        return;

    // nextInt (n) gives 0 to n - 1, so every stopped member has the same chance whatever its kind.
    // It needs n above 0, which the return before it ensures.
    const int r = withRandom ([n = stopped.size()] (Random& g) { return g.nextInt (n); });
    const auto [kind, objectId] = stopped[r];
    const String k (kind);
    if (k == "cuelist")         { if (auto* o = getCuelistById (objectId)) randomStartMember (o); }
    else if (k == "effect")     { if (auto* o = getEffectById (objectId)) randomStartMember (o); }
    else if (k == "stamp")      { if (auto* o = getStampById (objectId)) randomStartMember (o); }
    else if (k == "carousel")   { if (auto* o = getCarouselById (objectId)) randomStartMember (o); }
}

// Sets or moves the speed of the pool's running cuelists, effects and carousels. Stamps are
// collected as well but have no speed to change here.
void Brain::changeSoloPoolSpeed (int pool, float v, bool relative, bool adaptToBeat)
{
    if (pool <= 0)
        return;
    const BrainStructureLock structure;
    auto m = collectRunning (pool);
    for (auto* c : m.cuelists)
        changeSpeed (c, v, relative, adaptToBeat);
    for (auto* e : m.effects)
        changeSpeed (e, v, relative, adaptToBeat);
    for (auto* c : m.carousels)
        changeSpeed (c, v, relative, adaptToBeat);
}

void Brain::soloPoolMultiplySpeed (int pool, float factor)
{
    if (pool <= 0)
        return;
    const BrainStructureLock structure;
    auto m = collectRunning (pool);
    const auto multiply = [factor] (auto& list)
    {
        // The parameter keeps the product within its range, so doubling and then halving a speed
        // near its limit need not lead back to the start.
        for (auto* o : list)
            if (auto* p = speedOf (o))
                p->setValue (p->floatValue() * factor);
    };
    multiply (m.cuelists);
    multiply (m.effects);
    multiply (m.carousels);
}

void Brain::soloPoolSetSpeed (int pool, float speed, bool adaptToBeat)
{
    changeSoloPoolSpeed (pool, speed, false, adaptToBeat);
    // Faders showing the speed are refreshed through the flag, with the next cycle's posted jobs.
    if (pool > 0)
        virtualFadersChanged = true;
}

void Brain::soloPoolMoveSpeed (int pool, float delta, bool adaptToBeat)
{
    changeSoloPoolSpeed (pool, delta, true, adaptToBeat);
}

// The four switches choose what is changed: htp and ltp apply to cuelists, size to effects,
// carousels and stamps, and flash to all but stamps. With only size set, the cuelists of the pool
// stay as they are.
void Brain::changeSoloPoolSize (int pool, float v, bool relative, bool size, bool htp, bool ltp, bool flash)
{
    if (pool <= 0)
        return;
    const BrainStructureLock structure;
    auto m = collectRunning (pool);
    for (auto* c : m.cuelists)
    {
        if (htp)    changeValue (c->htpLevel, v, relative);
        if (ltp)    changeValue (c->ltpLevel, v, relative);
        if (flash)  changeValue (c->flashLevel, v, relative);
    }
    const auto sizeAndFlash = [&] (auto& list)
    {
        for (auto* o : list)
        {
            if (flash)  changeValue (o->flashValue, v, relative);
            if (size)   changeValue (o->sizeValue, v, relative);
        }
    };
    sizeAndFlash (m.effects);
    sizeAndFlash (m.carousels);
    if (size)
        for (auto* s : m.stamps)
            changeValue (s->sizeValue, v, relative);
}

void Brain::soloPoolSetSize (int pool, float value, bool size, bool htp, bool ltp, bool flash)
{
    changeSoloPoolSize (pool, value, false, size, htp, ltp, flash);
    if (pool > 0)
        virtualFadersChanged = true;
}

void Brain::soloPoolMoveSize (int pool, float delta, bool size, bool htp, bool ltp, bool flash)
{
    changeSoloPoolSize (pool, delta, true, size, htp, ltp, flash);
}

void Brain::soloPoolSetFadeIn (int pool, float seconds)
{
    if (pool <= 0)
        return;
    const BrainStructureLock structure;
    auto m = collectRunning (pool);
    for (auto* e : m.effects)
        changeValue (e->fadeInTime, seconds, false);
    for (auto* c : m.carousels)
        changeValue (c->fadeInTime, seconds, false);
}

// A cuelist's fade out is its offFade. soloPoolSetFadeIn leaves cuelists alone and sets only
// effects and carousels.
void Brain::soloPoolSetFadeOut (int pool, float seconds)
{
    if (pool <= 0)
        return;
    const BrainStructureLock structure;
    auto m = collectRunning (pool);
    for (auto* c : m.cuelists)
        changeValue (c->offFade, seconds, false);
    for (auto* e : m.effects)
        changeValue (e->fadeOutTime, seconds, false);
    for (auto* c : m.carousels)
        changeValue (c->fadeOutTime, seconds, false);
}

void Brain::soloPoolTapTempo (int pool)
{
    if (pool <= 0)
        return;
    const BrainStructureLock structure;
    auto m = collectRunning (pool);
    for (auto* c : m.cuelists)
        c->tapTempo();
    for (auto* e : m.effects)
        e->tapTempo();
    for (auto* c : m.carousels)
        c->tapTempo();
}

//==============================================================================
template <typename T, typename Fn>
void Brain::forEachRegistered (ObjectRegistry<T>& registry, Fn&& fn)
{
    const BrainStructureLock structure;
    // fn works through a copy, so an operation that registers or unregisters an object does not
    // disturb the loop.
    Array<T*> all;
    {
        const ScopedLock rl (registryLock);
        all = registry.getAll();
    }
    for (auto* o : all)
        fn (o);
}

void Brain::stopAllEffects()        { forEachRegistered (effects, [] (Effect* e) { e->stop (-1); }); }
void Brain::stopAllCarousels()      { forEachRegistered (carousels, [] (Carousel* c) { c->stop (-1); }); }
void Brain::offAllCuelists()        { forEachRegistered (cuelists, [] (Cuelist* c) { stopMember (c, -1); }); }
void Brain::killAllCuelists()       { forEachRegistered (cuelists, [] (Cuelist* c) { c->kill(); }); }

void Brain::goAllLoadedCuelists()
{
    forEachRegistered (cuelists, [] (Cuelist* c)
    {
        // A cuelist counts as loaded if a next cue was chosen or a next cue ID above 0 is set. The
        // others are not moved on.
        if (c->getChosenNextCue() != nullptr || c->nextCueId->floatValue() > 0)
            c->userGo();
    });
}

void Brain::resetRandomSeed (int seed)
{
    withRandom ([seed] (Random& r)
    {
        // The same seed gives the same sequence again. Its first number is drawn and dropped right
        // here, so the next user of the generator gets the second.
        r.setSeed ((int64) seed);
        return r.nextInt();
    });
}

// Position j of n, rising from 0 at both ends to the middle. With n = 5 the results are 0, 0.5, 1,
// 0.5, 0. With n = 4 they are 0, 0.67, 0.67, 0: an even count has no middle element and does not
// reach 1.
float Brain::symmetricPosition (int j, int n)
{
    if (n == 0)
        return 0.0f;
    const int k = n / 2 > j ? j : n - 1 - j;
    const float s = (float) k / ((float) (n - 1) * 0.5f);
    // With n = 1 the division above is 0 by 0; the result is not a number and becomes 0 here.
    return std::isfinite (s) ? s : 0.0f;
}

//==============================================================================
// POSTED JOBS

void Brain::loadAllCuelistsInProgrammer()
{
    // The programmer is an item of the object tree: made on the message
    // thread (here, or by the job).
    if (MessageManager::existsAndIsCurrentThread())
        if (auto* input = UserInputManager::getInstance())
            input->getProgrammer (true);
    // The Brain is looked up again when the job runs, since it may have been deleted between
    // posting and running.
    MessageManager::callAsync ([]
    {
        if (auto* brain = Brain::getInstanceWithoutCreating())
            brain->loadCuelistsJob();
    });
}

void Brain::showWindow (const String& panelName)
{
    // The name is captured as a copy, because the job runs after this call has returned.
    MessageManager::callAsync ([panelName] { showPanelJob (panelName); });
}

void Brain::showPanelJob (const String& panelName)
{
    auto* manager = ShapeShifterManager::getInstanceWithoutCreating();
    if (manager == nullptr)
        return;

    bool found = false;
    // Both loops walk copies, since bringing a content to the front may change the manager's own
    // lists. All open panels are searched, so a content open twice is shown in both.
    for (auto* panel : Array<ShapeShifterPanel*> (manager->openPanels.begin(), manager->openPanels.size()))
        for (auto* content : Array<ShapeShifterContent*> (panel->contents.begin(), panel->contents.size()))
            if (content->contentName == panelName)
            {
                if (auto* named = panel->getContentForName (panelName))
                    panel->setCurrentContent (named);
                found = true;
            }
    if (found)
        return;

    // A panel not shown yet opens in the window, which a headless run has not.
    if (! WindowRequests::mayOpen ("Brain", "the panel \"" + panelName.replaceCharacters ("\r\n\t", "   ") + "\""))
        return;
    // Only a name the factory has a definition for is opened; an unknown one is ignored.
    if (auto* factory = ShapeShifterFactory::getInstanceWithoutCreating())
        for (auto* def : factory->defs)
            if (def->contentName == panelName)
            {
                manager->showContent (panelName);
                return;
            }
}

// Replaces the main programmer's commands with copies of those that feed the running cuelists. The
// commands are first saved under the structure lock, and the programmer is changed only after its
// release. The values are then scaled by the cuelists' levels, so the copies carry what the faders
// had set.
void Brain::loadCuelistsJob()
{
    struct Collected
    {
        var command;   // its saved form: the copy does not need the command alive
        float htp, ltp;
    };

    Array<Collected> collected;
    {
        // No cuelist, channel or command goes while they are read.
        const BrainStructureLock structure;
        // A command usually feeds many channels but is collected once, with the levels of the
        // first running cuelist it is found in.
        std::set<Command*> seen;
        for (auto* c : getAllCuelists())
        {
            if (! c->isOn->boolValue())
                continue;
            const float htp = c->htpLevel->floatValue(), ltp = c->ltpLevel->floatValue();
            // activeValues belongs to the cuelist and is guarded by its own lock; the structure
            // lock only keeps the cuelist alive.
            const ScopedLock sl (c->lock);
            for (auto& entry : std::as_const (c->activeValues))
                if (auto* command = entry.first->lastCommand; command != nullptr && seen.insert (command).second)
                    collected.add ({ command->getJSONData(), htp, ltp });
        }
    }

    // The programmer is fetched before anything is cleared, so without one the job ends with
    // nothing changed.
    auto* input = UserInputManager::getInstance();
    auto* programmer = input != nullptr ? input->getProgrammer (true) : nullptr;
    if (programmer == nullptr)
        return;

    // The current command goes with the list (it is held weakly).
    programmer->commands.clear();

    for (auto& [data, htp, ltp] : collected)
    {
        auto* copy = programmer->commands.addItemFromJSON (data, false);
        if (copy == nullptr)
            continue;
        for (auto* v : copy->values.getItemsArray())
        {
            // Only plain values carry numbers to scale. References such as presets are copied as
            // they stand.
            if (v->getKind() != "value")
                continue;
            // A value without a linked channel type is treated like an LTP one.
            auto* type = dynamic_cast<ChannelType*> (v->channelType->getLinkedContainer());
            const float level = type != nullptr && type->isHTP() ? htp : ltp;
            // With an HTP level of 0.5, a value from 0.8 to 1 becomes 0.4 to 0.5. Both ends are
            // scaled, so a spread over the selection keeps its shape.
            v->valueFrom->setValue (v->valueFrom->floatValue() * level);
            v->valueTo->setValue (v->valueTo->floatValue() * level);
        }
    }

    programmer->selectCommand (programmer->commands.getItemAt (0));
    input->programmerUpdated (programmer);
}

void Brain::postRefreshJobs()
{
    // The place in this array is the flag's number: it becomes the bit that is posted and the case
    // in runRefreshJob. A new flag needs the same place in both, and numRefreshFlags has to grow
    // with it.
    std::atomic<bool>* flags[numRefreshFlags] = { &virtualPagesChanged, &virtualFadersChanged, &virtualFaderButtonsChanged,
                                                  &virtualButtonsChanged, &encodersChanged, &cuelistGridChanged,
                                                  &carouselGridChanged, &effectGridChanged, &mapperGridChanged };
    uint32 bits = 0;
    // Each flag is read and cleared in one step, so one raised right afterwards waits for the next
    // cycle. If faders (1) and encoders (4) have changed, bits is 18.
    for (int i = 0; i < numRefreshFlags; ++i)
        if (flags[i]->exchange (false))
        {
            bits |= 1u << i;
            if (refreshJobPosted)
                refreshJobPosted (i);
        }
    // A cycle that changed nothing visible posts no message at all.
    if (bits != 0)
        refreshPoster->post (bits);
}

// Runs on the message thread, called by the poster. Each view is looked up without being created:
// one that does not exist has nothing to refresh and is skipped.
void Brain::runRefreshJob (int flag)
{
    const auto grid = [] (GridView* g) { if (g != nullptr) g->refreshRunningState(); };
    switch (flag)
    {
        // A changed page affects faders and buttons alike, so both grids are rebuilt.
        case 0:
            if (auto* f = VirtualFaderColGrid::getInstanceWithoutCreating())  f->rebuildPage();
            if (auto* b = VirtualButtonGrid::getInstanceWithoutCreating())    b->rebuildPage();
            break;
        case 1: if (auto* f = VirtualFaderColGrid::getInstanceWithoutCreating()) f->updateFaders (false); break;
        case 2: if (auto* f = VirtualFaderColGrid::getInstanceWithoutCreating()) f->updateButtons (false); break;
        case 3: if (auto* b = VirtualButtonGrid::getInstanceWithoutCreating()) b->updateButtons (false); break;
        case 4: if (auto* e = Encoders::getInstanceWithoutCreating()) e->updateEncodersValues(); break;
        case 5: grid (CuelistGridView::getInstanceWithoutCreating()); break;
        case 6: grid (CarouselGridView::getInstanceWithoutCreating()); break;
        case 7: grid (EffectGridView::getInstanceWithoutCreating()); break;
        case 8: grid (MapperGridView::getInstanceWithoutCreating()); break;
        default: break;
    }
}

//==============================================================================
// Running cue tasks
void Brain::runTask (Task* task, double t, int cuelistId, float forcedDelay, float forcedFade)
{
    // The record made here is moved on by the cycle, which steps all running tasks after the
    // channels have been computed.
    runningTasks.runTask (task, t, cuelistId, forcedDelay, forcedFade);
}

void Brain::cancelTasks (int cuelistId, int beforeTaskId)
{
    runningTasks.cancelTasks (cuelistId, beforeTaskId);
}

void Brain::forgetTask (Task* task)
{
    runningTasks.forgetTask (task);
}

Array<int> Brain::getRegisteredIdsBetween (const String& kind, int lo, int hi)
{
    // The kinds are spelled in lowercase here, and the match is exact. A kind without a line of
    // its own, such as a stamp, gives an empty list, just like an unknown word.
    if (kind == "fixture")  return fixtures.getIdsBetween (lo, hi);
    if (kind == "group")    return groups.getIdsBetween (lo, hi);
    if (kind == "preset")   return presets.getIdsBetween (lo, hi);
    if (kind == "cuelist")  return cuelists.getIdsBetween (lo, hi);
    if (kind == "effect")   return effects.getIdsBetween (lo, hi);
    if (kind == "carousel") return carousels.getIdsBetween (lo, hi);
    if (kind == "mapper")   return mappers.getIdsBetween (lo, hi);
    if (kind == "tracker")  return trackers.getIdsBetween (lo, hi);
    return {};
}
