#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <array>
#include <atomic>
#include <functional>
#include "ObjectRegistry.h"
#include "BrainCycleClient.h"
#include "PendingList.h"
#include "BrainPhaseRunner.h"
#include "RunningTasks.h"
#include "Definitions/ChannelValue/ChannelComputeList.h"

class Group;
class Fixture;
class Preset;
class Cuelist;
class Cue;
class Programmer;
class CurvePreset;
class TimingPreset;
class LVPathPreset;
class Effect;
class Stamp;
class Carousel;
class Mapper;
class Tracker;
class SelectionMaster;
class Layout;
class Bundle;
class SubFixture;
class SubFixtureChannel;
class SubFixturePhysicalChannel;
class Command;
class CommandSelection;
class CommandValue;
class Task;
class DMXCycleOutput;

/** The console's engine: one thread ("ZIRovuz") that about fifty times a
    second lets the playback objects that asked for it advance, computes every
    dirty channel (on the pool "Pool" when "MultiThread" is on), writes the
    queued physical channels and sends ArtSync. It also keeps the playable
    objects by ID and the lists the cycle works on.

    Threading (docs/concurrency.md): `structureLock` is held by the engine
    thread from the pending-list updates to the end of the channel output;
    every structural change (creating or deleting sub-fixtures, channels,
    physical channels, commands, and the teardown of a playback object) takes
    it FIRST, before any other lock. All other Brain locks are leaves. */
class Brain : public juce::Thread
{
public:
    Brain();
    ~Brain() override;

    /** Null during its own construction and once deleted (never made again). */
    LUMIVAR_DECLARE_SINGLETON (Brain)

    //==============================================================================
    // Locks, in the order they are taken (see docs/concurrency.md)

    /** Outermost engine lock; re-entrant. Hold it to change the structure or
        to keep an object found by ID alive while using it off the message
        thread. Never take it while holding a playback object's, a channel's
        or any other Brain lock. */
    juce::CriticalSection structureLock;

    /** Leaves: nothing else is taken while one of them is held. */
    juce::CriticalSection registryLock;     // the maps of the registries
    juce::CriticalSection listLock;         // pending and swop lists
    juce::CriticalSection outputLock;       // physicalOutputQueue
    juce::CriticalSection channelListLock;  // the channel and sub-fixture lists (walks that only set flags)
    juce::CriticalSection runningTasksLock; // running tasks

    //==============================================================================
    // Engine thread

    /** Asks the thread to exit, wakes it and waits for the running cycle to
        end: never kills it (a cycle holds the playback objects' locks). A
        wait longer than timeoutMs is logged and goes on. */
    void stopEngine (int timeoutMs = 100);
    /** Starts the thread when it is not running. */
    void startEngine (juce::Thread::Priority priority = juce::Thread::Priority::high);

    void run() override;
    void runCycle();

    /** Milliseconds of the high-resolution clock, read once per cycle. */
    std::atomic<double> now { 0.0 };

    /** Cycles run since construction, and the start time of the last one;
        watchdogs and tests read them. */
    std::atomic<juce::int64> cycleCount { 0 };
    std::atomic<double> lastCycleStart { 0.0 };

    /** How long the loop waits after a cycle that took d milliseconds. */
    static double getWaitAfterCycle (double d);
    /** One turn of the engine loop: the cycle, timed on the clock, then the
        wait for it. run() turns it on the high-resolution clock. */
    static void runLoopTurn (const std::function<double()>& clockMs, const std::function<void()>& cycle,
                             const std::function<void (int)>& waitMs);
    /** The same, carrying how late the last wait ended (lateMs, in and out,
        -1 to 5 ms): a wait that ends late shortens the next one, so that
        wake-up delays do not add up into a slower rate. */
    static void runLoopTurn (const std::function<double()>& clockMs, const std::function<void()>& cycle,
                             const std::function<void (int)>& waitMs, double& lateMs);

    //==============================================================================
    // Settings mirrored from "Generic Project Settings" (the project engine
    // calls these when the parameters change; the cycle reads them lock-free).

    /** 0: off; else the number of jobs per phase, clamped to 2..8. */
    void setMultiThreadJobs (int jobs);
    /** Channels (or physical channels) a pool job must have to be woken:
        fewer cost more in wake-ups than they save (4,096 plain channels take
        about 0.1 ms; a cuelist's or effect's several times that). Lower it to
        have small patches spread over the jobs as large ones are. */
    static constexpr int defaultMinWorkPerJob = 4096;
    void setMinWorkPerJob (int channels)     { minWorkPerJob = juce::jmax (1, channels); }
    int getMultiThreadJobs() const                  { return multiThreadJobs.load(); }
    /** fn (chunk) for every chunk below numChunks: spread over the cycle's
        jobs with "MultiThread" on and work (items in all) enough to share,
        else on the calling thread in chunk order. Only for a thread holding
        structureLock, outside a job (the jobs serve one such thread at a
        time: the cycle's phases, a GO's chaser step). */
    template <typename Fn>
    void runOnJobs (int numChunks, int work, Fn&& fn)
    {
        const int jobs = multiThreadJobs.load();
        const int t = jobs > 1 && ! BrainPhaseRunner::isJobThread() ? jobsFor (jobs, work) : 1;
        phaseRunner.run (t, numChunks, [&fn] (int, int chunk) { fn (chunk); });
    }
    void setDefaultPresetId (int id);
    int getDefaultPresetId() const                  { return defaultPresetId.load(); }

    //==============================================================================
    // Flags (any thread)
    std::atomic<bool> isLoading { false };
    std::atomic<bool> isClearing { false };
    std::atomic<bool> suspendCycle { false };
    std::atomic<bool> defaultPresetChanged { false };

    std::atomic<bool> virtualPagesChanged { false }, virtualFadersChanged { false }, virtualFaderButtonsChanged { false },
                      virtualButtonsChanged { false }, encodersChanged { false }, cuelistGridChanged { false },
                      carouselGridChanged { false }, effectGridChanged { false }, mapperGridChanged { false };
    std::atomic<bool> layoutFixturesChanged { false }, layoutProgrammerChanged { false };

    /** Clock time of the last (un)registration of a tracker, stamp, selection
        master, mapper, effect, cuelist or carousel. */
    std::atomic<double> registryChangeTime { 0.0 };

    /** Every draw from (and reseed of) the engine's shared generator, under
        its own leaf lock: the message thread and the engine thread both draw.
        fn gets the generator and its result is returned. */
    template <typename Fn>
    auto withRandom (Fn&& fn)
    {
        const juce::ScopedLock sl (randomLock);
        return fn (random);
    }

    //==============================================================================
    // Load and clear
    /** Empties every registry, the pending lists and the SWOP-killed list. */
    void clear();
    /** Empties every pending list (end of a project load). */
    void clearPendingLists();
    /** Marks every channel of every registered fixture dirty. */
    void markAllChannelsDirty();

    //==============================================================================
    // Registries: register (o, id[, swap]) from the constructor and the "ID"
    // change, unregister (o) from the destructor, lookups from any thread.
    void registerGroup (Group* o, int id);
    void unregisterGroup (Group* o);
    Group* getGroupById (int id, bool followUseAnother = false);

    void registerFixture (Fixture* o, int id);
    void unregisterFixture (Fixture* o);
    Fixture* getFixtureById (int id, bool followUseAnother = false);

    void registerPreset (Preset* o, int id);
    void unregisterPreset (Preset* o);
    Preset* getPresetById (int id, bool followUseAnother = false);

    void registerCuelist (Cuelist* o, int id, bool swap = false);
    void unregisterCuelist (Cuelist* o);
    Cuelist* getCuelistById (int id);

    void registerProgrammer (Programmer* o, int id, bool swap = false);
    void unregisterProgrammer (Programmer* o);
    Programmer* getProgrammerById (int id);

    void registerCurvePreset (CurvePreset* o, int id, bool swap = false);
    void unregisterCurvePreset (CurvePreset* o);
    CurvePreset* getCurvePresetById (int id);

    void registerTimingPreset (TimingPreset* o, int id, bool swap = false);
    void unregisterTimingPreset (TimingPreset* o);
    TimingPreset* getTimingPresetById (int id, bool followUseAnother = false);

    void registerPathPreset (LVPathPreset* o, int id, bool swap = false);
    void unregisterPathPreset (LVPathPreset* o);
    LVPathPreset* getPathPresetById (int id, bool followUseAnother = false);

    void registerEffect (Effect* o, int id, bool swap = false);
    void unregisterEffect (Effect* o);
    Effect* getEffectById (int id);

    void registerStamp (Stamp* o, int id, bool swap = false);
    void unregisterStamp (Stamp* o);
    Stamp* getStampById (int id);

    void registerCarousel (Carousel* o, int id, bool swap = false);
    void unregisterCarousel (Carousel* o);
    Carousel* getCarouselById (int id);

    void registerMapper (Mapper* o, int id, bool swap = false);
    void unregisterMapper (Mapper* o);
    Mapper* getMapperById (int id);

    void registerTracker (Tracker* o, int id, bool swap = false);
    void unregisterTracker (Tracker* o);
    Tracker* getTrackerById (int id);

    void registerSelectionMaster (SelectionMaster* o, int id, bool swap = false);
    void unregisterSelectionMaster (SelectionMaster* o);
    SelectionMaster* getSelectionMasterById (int id);

    void registerLayout (Layout* o, int id, bool swap = false);
    void unregisterLayout (Layout* o);
    Layout* getLayoutById (int id);

    void registerBundle (Bundle* o, int id, bool swap = false);
    void unregisterBundle (Bundle* o);
    Bundle* getBundleById (int id);

    /** The objects of a registry, in the order the cycle locks them. */
    juce::Array<Fixture*> getAllFixtures()          { return fixtures.getAll(); }
    juce::Array<Cuelist*> getAllCuelists()          { return cuelists.getAll(); }
    juce::Array<Effect*> getAllEffects()            { return effects.getAll(); }
    juce::Array<Preset*> getAllPresets()            { return presets.getAll(); }
    juce::Array<Group*> getAllGroups()              { return groups.getAll(); }

    //==============================================================================
    // Pending lists (any thread; an object stands at most once, the next
    // cycle updates it). The destructor of a queued kind calls the remove.
    void queueCuelistUpdate (Cuelist* o);
    void queueCueUpdate (Cue* o);
    void queueProgrammerUpdate (Programmer* o);
    void queueEffectUpdate (Effect* o);
    void queueStampUpdate (Stamp* o);
    void queueCarouselUpdate (Carousel* o);
    void queueMapperUpdate (Mapper* o);
    void queueTrackerUpdate (Tracker* o);

    void removeFromPendingLists (Cuelist* o);
    void removeFromPendingLists (Cue* o);
    void removeFromPendingLists (Programmer* o);
    void removeFromPendingLists (Effect* o);
    void removeFromPendingLists (Stamp* o);
    void removeFromPendingLists (Carousel* o);
    void removeFromPendingLists (Mapper* o);
    void removeFromPendingLists (Tracker* o);

    //==============================================================================
    // SOLO POOLS: each pool (1 or more) remembers the element started last;
    // a start stops the pool's other running elements. Pool 0 is no pool:
    // every operation given it does nothing. Any thread but the pool's jobs;
    // each holds BrainStructureLock from the collection to the end of its
    // use of what it collected, and never while holding another Brain lock.
    void soloPoolCuelistStarted (int pool, Cuelist* o);
    void soloPoolEffectStarted (int pool, Effect* o);
    void soloPoolCarouselStarted (int pool, Carousel* o);
    void soloPoolStampStarted (int pool, Stamp* o);
    void stopOtherSoloPoolMembers (int pool, const juce::String& kind, int id);

    /** The running members of the pool, each kind in its registry's order.
        Hold BrainStructureLock while using them. */
    void collectSoloPoolMembers (int pool, juce::Array<Cuelist*>& cuelistsOut, juce::Array<Effect*>& effectsOut,
                                 juce::Array<Carousel*>& carouselsOut, juce::Array<Stamp*>& stampsOut);
    /** The kind ("Cuelist", "Effect", "Carousel", "Stamp") and "ID" of the
        pool's last started element; an empty kind when none started. */
    std::pair<juce::String, int> getSoloPoolCurrent (int pool);
    /** The pools from lo to hi (both included, ascending) that a cuelist,
        effect, carousel or stamp is in or that remember a started element:
        the only ones an operation can change. Costs the objects, not the
        width of the range. */
    juce::Array<int> getSoloPoolsBetween (int lo, int hi);

    /** The current element started again (fade in seconds, -1: its own). */
    void soloPoolStart (int pool, float fadeTime);
    /** Every running member stopped (fade in seconds, -1: its own, 0: at once). */
    void soloPoolStop (int pool, float fadeTime);
    /** One stopped member, drawn from the shared generator, started. */
    void soloPoolStartRandom (int pool);
    void soloPoolFlash (int pool, bool on, bool timed, bool swop);
    void soloPoolMultiplySpeed (int pool, float factor);
    void soloPoolSetSpeed (int pool, float speed, bool adaptToBeat);
    void soloPoolMoveSpeed (int pool, float delta, bool adaptToBeat);
    /** size, htp, ltp, flash: which levels move ("Move Size", "Move HTP", ...). */
    void soloPoolSetSize (int pool, float value, bool size, bool htp, bool ltp, bool flash);
    void soloPoolMoveSize (int pool, float delta, bool size, bool htp, bool ltp, bool flash);
    void soloPoolSetFadeIn (int pool, float seconds);
    void soloPoolSetFadeOut (int pool, float seconds);
    void soloPoolTapTempo (int pool);

    //==============================================================================
    // GLOBAL OPERATIONS on every registered object of a kind, in registry
    // order (same locking as the solo pools).
    void stopAllEffects();
    void stopAllCarousels();
    void offAllCuelists();
    void killAllCuelists();
    /** The operator's GO on every cuelist with a cue loaded ("Next Cue" or "Next cue ID"). */
    void goAllLoadedCuelists();
    /** Makes sure the main programmer exists, then posts loadCuelistsJob. */
    void loadAllCuelistsInProgrammer();
    /** Posts showPanelJob with the name. */
    void showWindow (const juce::String& panelName);
    /** Seeds the shared generator with seed and draws one number: the
        random choices that follow depend only on the seed and their order. */
    void resetRandomSeed (int seed);

    //==============================================================================
    // POSTED JOBS: panels are touched on the message thread only.

    /** Each set refresh flag, in declaration order, cleared and its job posted:
        one run per flag however often it was set, the jobs of a cycle (and
        of cycles the message thread has not caught up with) in one message
        made once. A step of the cycle. */
    void postRefreshJobs();
    /** Runs the job of refresh flag i (0 to numRefreshFlags - 1, in
        declaration order) on the panels that exist. Message thread. */
    static void runRefreshJob (int flag);
    static constexpr int numRefreshFlags = 9;
    /** Told of each refresh post, with the flag's index (tests). */
    std::function<void (int flag)> refreshJobPosted;

    /** The panel named panelName becomes the current tab wherever it is
        open; else it is opened; a name no panel carries does nothing.
        Message thread. */
    static void showPanelJob (const juce::String& panelName);
    /** The commands behind the running cuelists' channels, each once and
        scaled by the levels of the cuelist met first, become the main
        programmer's commands. Message thread. */
    void loadCuelistsJob();

    //==============================================================================
    // RUNNING CUE TASKS (RunningTasks; the list under runningTasksLock). The
    // cycle steps them after the output, before ArtSync.
    /** Schedules a cue's task; forced times in ms, -1 for the task's own.
        Caller: the thread of the go, holding BrainStructureLock (or the
        message thread). */
    void runTask (Task* task, double now, int cuelistId, float forcedDelay, float forcedFade);
    /** Drops cuelistId's records with an id below beforeTaskId (all: -1). */
    void cancelTasks (int cuelistId, int beforeTaskId);
    /** A task's destructor: its records are never applied again. */
    void forgetTask (Task* task);
    RunningTasks& getRunningTasks()                 { return runningTasks; }
    /** The registered IDs of a kind ("fixture", "group", "preset" or a
        task's target kind: "cuelist", "effect", "carousel", "mapper",
        "tracker") from lo to hi, ascending; empty when lo > hi. It costs the
        IDs found, never the width of the range. Any thread. */
    juce::Array<int> getRegisteredIdsBetween (const juce::String& kind, int lo, int hi);

    //==============================================================================
    // SWOP (any thread; never while holding a channel's lock)
    void addSwoppedCuelist (Cuelist* o);
    void removeSwoppedCuelist (Cuelist* o);
    void addSwoppedEffect (Effect* o);
    void removeSwoppedEffect (Effect* o);
    void addSwoppedStamp (Stamp* o);
    void removeSwoppedStamp (Stamp* o);
    void addSwoppedCarousel (Carousel* o);
    void removeSwoppedCarousel (Carousel* o);

    /** Read by the channel computation without a lock. */
    std::atomic<bool> swopActive { false };
    bool isSwopped (Cuelist* o);
    bool isSwopped (Effect* o);
    bool isSwopped (Stamp* o);
    bool isSwopped (Carousel* o);

    //==============================================================================
    // Channels
    /** Any thread; null is ignored. */
    void markChannelDirty (SubFixtureChannel* c);
    /** The input panel's grand master or blackout changed: every channel that
        reacts to the grand master is recomputed. */
    void grandMasterChanged();
    /** Any thread; a physical channel stands at most once in the queue. */
    void queuePhysicalChannelOutput (SubFixturePhysicalChannel* c);

    /** Structural edits of the channel lists (they take structureLock, so the
        cycle never sees half a change). A channel's destructor calls
        removeChannel first thing; a sub-fixture's removeSubFixture; a
        physical channel's removePhysicalChannel. */
    void addSubFixture (SubFixture* s);
    void removeSubFixture (SubFixture* s);
    void addChannel (SubFixtureChannel* c);
    void addVirtualTypeChannel (SubFixtureChannel* c);
    void addLogicalTypeChannel (SubFixtureChannel* c);
    void addGrandMasterChannel (SubFixtureChannel* c);
    void addSwopKilledChannel (SubFixtureChannel* c);
    void removeChannel (SubFixtureChannel* c);
    void removePhysicalChannel (SubFixturePhysicalChannel* c);

    /** Copies of the lists (for tests and panels). */
    juce::Array<SubFixtureChannel*> getVirtualTypeChannels();
    juce::Array<SubFixtureChannel*> getLogicalTypeChannels();
    juce::Array<SubFixtureChannel*> getGrandMasterChannels();
    juce::Array<SubFixtureChannel*> getSwopKilledChannels();
    juce::Array<SubFixture*> getAllSubFixtures();
    int getNumQueuedPhysicalChannels();

    //==============================================================================
    // Commands: constructors add, destructors remove (structural).
    void addCommand (Command* c);
    void removeCommand (Command* c);
    void addCommandSelection (CommandSelection* c);
    void removeCommandSelection (CommandSelection* c);
    void addCommandValue (CommandValue* c);
    void removeCommandValue (CommandValue* c);

    /** The mirrored position of element j of n (0 at both ends, 1 in the
        middle); 0 for a single element. */
    static float symmetricPosition (int j, int n);

    /** A renumbered preset, group or fixture: single-ID references move from
        oldId to newId ("Thru" ranges stay). Called by the registries. */
    void updatePresetReferences (int oldId, int newId);
    void updateGroupReferences (int oldId, int newId);
    void updateFixtureReferences (int oldId, int newId);

    /** Moving an object onto another's ID: the two exchange their IDs in one
        registry step, and the single-ID references of groups, fixtures and
        presets follow each object. False when either is not registered. */
    bool exchangeIds (Group* a, Group* b);
    bool exchangeIds (Fixture* a, Fixture* b);
    bool exchangeIds (Preset* a, Preset* b);
    bool exchangeIds (Cuelist* a, Cuelist* b);
    bool exchangeIds (Effect* a, Effect* b);
    bool exchangeIds (Carousel* a, Carousel* b);
    bool exchangeIds (Mapper* a, Mapper* b);

    /** How a renumbering reaches the references held by commands: called
        for every command value or selection, under structureLock. Unset,
        nothing is updated. */
    std::function<void (CommandValue*, int oldId, int newId)> movePresetReference;
    std::function<void (CommandSelection*, const juce::String& targetType, int oldId, int newId)> moveSelectionReference;

    /** Set by the pool grid views while they exist: an object of the kind
        ("Cuelist", "Effect", "Carousel", "Mapper", "Preset", "Group",
        "Fixture") was unregistered, so the grid rebuilds its cells. Called on
        the unregistering thread with structureLock held; never while clearing. */
    std::function<void (const juce::String& kind)> gridCellsChanged;

    /** Set by the engine for the cuelist sheet: a cuelist was registered or
        unregistered, so the conductor cuelist may have changed. Called on
        that thread with the registry's lock held: it only posts. */
    std::function<void()> cuelistRegistryChanged;

    /** Recomputed channels of the last cycle (engine thread and tests). */
    juce::Array<SubFixtureChannel*> getLastRecomputedChannels();

private:
    void exchangeReferences (const juce::String& kind, int a, int b);
    friend class BrainTestAccess;

    /** Pool to the kind ("Cuelist", "Effect", "Carousel", "Stamp") and "ID" of
        its last started element; kept across clears, under registryLock. */
    juce::HashMap<int, juce::String> soloPoolKinds;
    juce::HashMap<int, int> soloPoolIds;

    juce::CriticalSection randomLock;
    juce::Random random;

    RunningTasks runningTasks { *this, runningTasksLock };

    // Solo pools and global operations (Brain.cpp, their own block).
    struct SoloPoolMembers;
    SoloPoolMembers collectRunning (int pool);
    void soloPoolElementStarted (int pool, const juce::String& kind, int objectId);
    template <typename Fn> void withSoloPoolCurrent (int pool, Fn&& fn);
    void changeSoloPoolSpeed (int pool, float v, bool relative, bool adaptToBeat);
    void changeSoloPoolSize (int pool, float v, bool relative, bool size, bool htp, bool ltp, bool flash);
    template <typename T, typename Fn> void forEachRegistered (ObjectRegistry<T>& registry, Fn&& fn);

    BrainPhaseRunner phaseRunner;
    /** The devices each cycle sends, listed by the jobs that wrote them. */
    std::unique_ptr<DMXCycleOutput> dmxOutput;

    std::atomic<int> multiThreadJobs { 0 };
    std::atomic<int> defaultPresetId { 0 };

    ObjectRegistry<Group> groups;
    ObjectRegistry<Fixture> fixtures;
    ObjectRegistry<Preset> presets;
    ObjectRegistry<Cuelist> cuelists;
    ObjectRegistry<Programmer> programmers;
    ObjectRegistry<CurvePreset> curvePresets;
    ObjectRegistry<TimingPreset> timingPresets;
    ObjectRegistry<LVPathPreset> pathPresets;
    ObjectRegistry<Effect> effects;
    ObjectRegistry<Stamp> stamps;
    ObjectRegistry<Carousel> carousels;
    ObjectRegistry<Mapper> mappers;
    ObjectRegistry<Tracker> trackers;
    ObjectRegistry<SelectionMaster> selectionMasters;
    ObjectRegistry<Layout> layouts;
    ObjectRegistry<Bundle> bundles;

    /** The kinds with a pending list, in the order the cycle walks them. */
    enum class PendingKind { cue, cuelist, effect, stamp, carousel, mapper, tracker, programmer };
    static constexpr size_t numPendingKinds = 8;
    /** One list per kind, indexed by PendingKind; every walk over the pending
        lists (cycle, clear, removal) goes through this array. */
    std::array<PendingList<>, numPendingKinds> pending;
    PendingList<>& pendingList (PendingKind k)      { return pending[(size_t) k]; }

    /** The playback objects locked for the running cycle's computation, in
        locking order; reused from cycle to cycle. */
    juce::Array<BrainCycleClient*> lockedForCycle;
    /** One kind's objects while they are sorted for locking; reused. */
    juce::Array<BrainCycleClient*> lockingKind;
    /** Posts the refresh jobs of the flags a cycle found set: one message
        made once, not one per post (the cycle allocates nothing). */
    struct RefreshPoster;
    std::unique_ptr<RefreshPoster> refreshPoster;

    juce::Array<Cuelist*> swoppedCuelists;
    juce::Array<Effect*> swoppedEffects;
    juce::Array<Stamp*> swoppedStamps;
    juce::Array<Carousel*> swoppedCarousels;

    /** A list whose members know their place in it (a slot field), so that
        removing one is O(1): its entry becomes a hole, skipped by the walks,
        and holes are squeezed out once they are half the list. */
    template <typename T>
    struct SlotList
    {
        explicit SlotList (int& (*slot) (T*)) : slotOf (slot) {}

        juce::Array<T*> items;
        int holes = 0;
        int& (*slotOf) (T*);

        void add (T* o);
        void remove (T* o);
        juce::Array<T*> getAll() const;
    };

    SlotList<SubFixture> allSubFixtures;
    SlotList<SubFixtureChannel> allChannels, swopKilledChannels, grandMasterChannels;
    ChannelComputeList virtualTypeChannels, logicalTypeChannels;
    juce::Array<SubFixturePhysicalChannel*> physicalOutputQueue;

    // Tens of thousands in a large show: each joins and leaves in O(1).
    SlotList<Command> allCommands;
    SlotList<CommandSelection> allCommandSelections;
    SlotList<CommandValue> allCommandValues;

    /** How many chunks the last cycle's phases had: their recomputed
        lists, in chunk order, are the cycle's recomputed channels. */
    int lastNumChunks = 0;

    /** What one chunk of a computation phase produced: the channels it
        recomputed and the physical channels they queued, each chunk its own,
        so jobs share no list and the results keep the lists' order however
        many jobs ran. Reused from cycle to cycle. */
    struct alignas (64) ChunkResult   // its own cache line: chunks of two jobs never share one
    {
        juce::Array<SubFixtureChannel*> recomputed;
        juce::Array<SubFixturePhysicalChannel*> queued;
    };
    std::vector<ChunkResult> chunkResults;
    /** The physical channels of the output phase, in output order, and
        where each output chunk starts in it. */
    juce::Array<SubFixturePhysicalChannel*> outputRun;

    /** 1,024 channels: big enough to cost more than taking it, small enough
        that the jobs even out. */
    static constexpr int wordsPerChunk = 16;
    static constexpr int channelsPerChunk = wordsPerChunk * 64;
    static constexpr int physicalChannelsPerChunk = 1024;
    std::atomic<int> minWorkPerJob { defaultMinWorkPerJob };
    int jobsFor (int jobs, int work) const noexcept;

    void processPendingLists();
    /** Every channel's defaultPresetValue from the preset "Default preset ID"
        names (-1 where it gives none), dirty where it changed. structureLock held. */
    void applyDefaultPreset();
    void lockPlaybackObjects();
    void unlockPlaybackObjects();
    void computeChannels();
    void outputPhysicalChannel (SubFixturePhysicalChannel* c);
    void markSwopKilledChannelsDirty();
    void refreshSwopActive();
    void touchRegistryChangeTime();

    template <typename T> void addSwopped (juce::Array<T*>& list, T* o);
    template <typename T> void removeSwopped (juce::Array<T*>& list, T* o);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Brain)
};

/** Holds the Brain's structure lock while it exists (does nothing once the
    Brain is gone, at the very end of shutdown). */
class BrainStructureLock
{
public:
    BrainStructureLock();
    ~BrainStructureLock();

private:
    Brain* brain = nullptr;
    JUCE_DECLARE_NON_COPYABLE (BrainStructureLock)
};
