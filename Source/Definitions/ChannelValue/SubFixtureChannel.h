#pragma once

#include <cstddef>
#include <new>

#include "ChannelSource.h"
#include "ChannelComputeList.h"
#include "Definitions/FixtureType/FixtureTypeChannel.h"
#include "Definitions/FixtureType/FixtureTypeVirtualChannel.h"

class ChannelType;
class DMXInterface;
class Fixture;
class SubFixture;
class SubFixturePhysicalChannel;

/** One attribute (channel type) of one sub-fixture: the unit the engine
    computes each cycle it is dirty, from its start value and every source
    registered on it, layer by layer, then grand master and blackout.
    Created and deleted by its fixture on the message thread; computed by the
    Brain thread or one of its pool workers, one thread per channel and cycle. */
class alignas (64) SubFixtureChannel
{
public:
    SubFixtureChannel();
    ~SubFixtureChannel();

    /** Packed in the engine's arena (ChannelArena): the cycle walks them in bulk. */
    static void* operator new (std::size_t size);
    static void* operator new (std::size_t size, std::align_val_t);
    static void operator delete (void* p, std::size_t size) noexcept;
    static void operator delete (void* p, std::size_t size, std::align_val_t) noexcept;

    // What a computation without sources and its output touch lies in the
    // object's first two cache lines (the cycle prefetches them), what it
    // writes in the first, and so does what a cuelist alone on the short
    // path touches; what follows is read only by channels with other
    // sources, a range, several writers on their DMX channel, mappings or
    // corrections.
    ChannelDirtyFlag isDirty;
    std::atomic<bool> forceOutput { false };
    std::atomic<bool> isActive { false };
    std::atomic<bool> hasTestValue { false };
    /** A value put straight into the channel ("Fixture direct input"), the
        start of its computation while set; written on any thread. */
    std::atomic<bool> hasDirectInput { false };

    bool hasDefaultValue = false;
    bool isHTP = false;
    bool invertOutput = false;
    bool reactsToGrandMaster = false;
    /** The fixture has output mappings to feed; resolved with its output plan. */
    bool feedsMappings = false;

private:
    /** The computing thread's own: the last computation had sources, so the
        next one without any still clears what they contributed. */
    bool hadSources = false;
    /** The computing thread's own: this channel stands in its physical
        channel's writer list. */
    bool isWriterOfPhysical = false;
    /** What the working copies hold, when the computation reads nothing
        else: running sources alone, at most maxQuickRunning of them, listed
        in quickSources in the order they apply within a layer; or one
        cuelist alone, or one mapper alone (short paths on), first in
        quickSources. In the first line: a chaser step reads it with the
        dirty flag, and nothing else of the channel. */
    enum class QuickKind : juce::uint8 { none, running, oneCuelist, oneMapper };
    QuickKind quickKind = QuickKind::none;
    /** Sources registered over all kinds; kept under lock, read without. */
    std::atomic<int> numSources { 0 };

public:
    std::atomic<float> outputValue { -1 };
    std::atomic<float> currentValue { -1 };
    /** When the channel last wrote its physical channel (the cycle's time).
        With creationOrder, which is the order of the Brain's channel lists,
        it says which of two equal-priority writers came last, however many
        jobs computed the cycle. */
    std::atomic<double> lastWriteTime { -1.0 };
    /** Slot in the Brain's recomputed lists (structure lock). */
    int recomputedSlot = -1;
    float defaultValue = -1;
    float defaultPresetValue = -1;

    /** Where the computation writes this channel's bytes itself when
        nothing can compete for them: the channel is the only one of its
        DMX channel, its fixture has one patch and no correction. Resolved
        with the fixture's output plan; directTarget null otherwise, and the
        physical channel writes. */
    struct DirectOutput
    {
        juce::int16 channel = 0;       // the coarse byte's slot on directTarget, from 1
        juce::int16 fineOffset = 0;    // 0: 8-bit
    };
    DirectOutput direct;

    // The second line: the rest of what a computation without sources, or
    // one of a cuelist alone on the short path, reads (the output unranged,
    // no test value nor direct input); the cycle writes nothing here unless
    // the computation's command changes.
private:
    /** A source list changed since the working copies were taken. */
    std::atomic<bool> sourcesChanged { false };
    /** virtualChildren is not empty (structure lock). */
    bool hasVirtualChildren = false;
    /** dmxRangeFrom is 0 and dmxRangeTo 1: the output is not ranged. */
    bool fullDmxRange = true;
public:
    bool killedBySwop = false;
    int logicalPriority = 0;
    /** Set only while the channel has sources (a channel without any
        leaves it null). */
    Command* lastCommand = nullptr;
    SubFixturePhysicalChannel* physicalChannel = nullptr;
    SubFixtureChannel* virtualMaster = nullptr;

    /** outCurve when it is switched on, else null; resolved with the
        fixture's output (FixtureOutputPlan), read by the output. */
    juce::Automation* activeOutCurve = nullptr;
    DMXInterface* directTarget = nullptr;
private:
    struct QuickSource
    {
        ChannelSource* source = nullptr;   // a RunningChannelSource, the CuelistChannelSource or the MapperChannelSource
        int slot = -1;
        bool shortPath = false;            // the CuelistChannelSource is a Cuelist, and short paths are on
    };
    static constexpr int maxQuickRunning = 2;
    // The first ends the second line: a cuelist or a mapper alone reads no other.
    QuickSource quickSources[maxQuickRunning];

    // The third line: all that a channel whose sources are only running
    // ones (effects, carousels, stamps) reads beyond the first two, and
    // what a range, a test value or direct input adds; the cycle fetches it
    // for the channels that read it (readsThirdLine).
    double dmxRangeFrom = 0;
    double dmxRangeTo = 1.0;
public:
    std::atomic<double> testValue { 0 };
    std::atomic<double> directInputValue { 0 };
    Fixture* parentFixture = nullptr;
    int subId = 0;
private:
    juce::uint8 numQuickRunning = 0;
public:

    // Beyond the three lines.
    const juce::uint64 creationOrder;

    ChannelType* channelType = nullptr;

    /** The channels this virtual channel masters; changed under the
        structure lock through addVirtualChild and removeVirtualChild. */
    const juce::Array<SubFixtureChannel*>& getVirtualChildren() const noexcept  { return virtualChildren; }
    void addVirtualChild (SubFixtureChannel* child);
    void removeVirtualChild (SubFixtureChannel* child);

public:
    juce::String resolution;
    bool snap = false;
    float highlightValue = -1;

    juce::Automation* outCurve = nullptr;
    // Weak: a type's channels may be removed before their fixture rebuilds.
    juce::WeakReference<FixtureTypeChannel> fixtureTypeChannel;
    juce::WeakReference<FixtureTypeLogicalChannel> fixtureTypeLogicalChannel;
    juce::WeakReference<FixtureTypeVirtualChannel> fixtureTypeVirtualChannel;
    SubFixture* parentSubFixture = nullptr;

    /** Guards the source lists and contributingValues; never held while a source is called. */
    juce::CriticalSection lock;

    /** The sources of each kind, in the order they last registered; under
        lock. Empty lists for a channel that never had a source. */
    const juce::Array<CuelistChannelSource*>& getCuelists() const noexcept;
    const juce::Array<ProgrammerChannelSource*>& getProgrammers() const noexcept;
    const juce::Array<RunningChannelSource*>& getEffects() const noexcept;
    const juce::Array<RunningChannelSource*>& getStamps() const noexcept;
    const juce::Array<RunningChannelSource*>& getCarousels() const noexcept;
    const juce::Array<MapperChannelSource*>& getMappers() const noexcept;
    const juce::Array<TrackerChannelSource*>& getTrackers() const noexcept;
    const juce::Array<SelectionMasterChannelSource*>& getSelectionMasters() const noexcept;

    /** The cuelist values that wrote the channel in the last computation
        (empty for a channel that never had a source). Read by a GO, which
        holds the structure lock. */
    const juce::Array<ChannelValuePtr>& getContributingValues() const noexcept;

    /** A cuelist applying its value to the channel, on the thread computing
        it (the channel has sources, so the lists exist): the values that
        wrote it, and those of the last computation not yet applied again
        (released only once lock is: releasing the last reference destroys a
        value, which takes the value's lock, and values are locked before
        channels). */
    juce::Array<ChannelValuePtr>& contributingValuesInComputation() noexcept;
    juce::Array<ChannelValuePtr>& droppedValuesInComputation() noexcept;

    /** Slots in the Brain's plain channel lists (structure lock). */
    int allChannelsSlot = -1, swopKilledSlot = -1, grandMasterSlot = -1;

    /** The interface slots this channel occupies in DMX channel tables, so
        that its removal clears those alone. Message thread. */
    struct HeldSlot { DMXInterface* interface; int slot; };
    juce::Array<HeldSlot> heldSlots;

    /** The last computation took one cuelist alone: no other source wrote
        the channel, and that cuelist kept the channel's stack of values
        itself. Read by a GO (structure lock). */
    bool isComputedByOneCuelist() const noexcept     { return quickKind == QuickKind::oneCuelist; }

    /** Off: a channel that one cuelist or one mapper alone drives takes
        compute's full steps (the two are compared in tests). Message thread. */
    static void setShortPathsEnabled (bool enabled);
    /** How many computations on the calling thread took the short path (tests). */
    static juce::uint64 getShortComputationsOnThisThread() noexcept;

    bool mayHaveSources() const noexcept    { return hadSources || numSources.load (std::memory_order_relaxed) > 0; }
    /** The cycle fetches the third line only for the channels whose
        computation reads it: those with sources, but for a cuelist alone on
        the short path and a mapper alone, and those with a range, a test
        value or direct input. */
    bool readsThirdLine() const noexcept
    {
        return (mayHaveSources() && ! (quickKind == QuickKind::oneCuelist && quickSources[0].shortPath)
                                 && quickKind != QuickKind::oneMapper)
               || ! fullDmxRange || hasTestValue.load (std::memory_order_relaxed)
               || hasDirectInput.load (std::memory_order_relaxed);
    }

    /** The output's DMX range, fractions of full scale (0 to 1: not ranged). */
    void setDmxRange (double from, double to) noexcept
    {
        dmxRangeFrom = from;
        dmxRangeTo = to;
        fullDmxRange = from == 0.0 && to == 1.0;
    }
    double getDmxRangeFrom() const noexcept     { return dmxRangeFrom; }
    double getDmxRangeTo() const noexcept       { return dmxRangeTo; }

    /** Whether this channel's last write came after the other's. */
    bool wroteAfter (const SubFixtureChannel& other) const;

    //==============================================================================
    /** Computes the channel. underOutputLock: the caller holds the DMX
        output lock for the whole computation (the engine cycle), so a
        channel with a direct output writes its bytes at once. */
    void updateVal (double now, bool underOutputLock = false);
    /** The engine cycle's computation, under its output lock. A channel that
        a running source keeps moving returns true instead of marking itself
        dirty: the cycle keeps its flag set (ChannelDirtyFlag::keepForCycle)
        and sets its bit with the others of its word, one atomic operation
        per word. */
    bool updateValInCycle (double now)
    {
        bool again = false;
        compute (now, true, again);
        return again;
    }
    void setTestValue (double value);
    void clearTestValue();

    /** Any thread: the value the next computations start from, before the
        layers of playbacks; cleared, the channel starts as before. */
    void setDirectInput (double value);
    void clearDirectInput();

    /** add moves a source already there to the end: the last arrived wins.
        slot: where the cuelist or programmer keeps this channel's value, handed back to it each computation. */
    void addCuelist (CuelistChannelSource* c, int slot = -1);
    void removeCuelist (CuelistChannelSource* c);
    /** Counts every change of any channel's cuelist list (an add that moved
        something, a removal), counted once the list has changed: while it
        stays, every cuelist stands where it stood on every channel. */
    static juce::uint64 getCuelistListChanges() noexcept   { return cuelistListChanges.load(); }
    void addProgrammer (ProgrammerChannelSource* p, int slot = -1);
    void removeProgrammer (ProgrammerChannelSource* p);
    /** slot: where the effect keeps this channel's state, handed back to it each computation. */
    void addEffect (RunningChannelSource* e, int slot = -1);
    void removeEffect (RunningChannelSource* e);
    void addStamp (RunningChannelSource* s, int slot = -1);
    void removeStamp (RunningChannelSource* s);
    void addCarousel (RunningChannelSource* c, int slot = -1);
    void removeCarousel (RunningChannelSource* c);
    /** slot: where the mapper, tracker or selection master keeps this channel's data, handed back to it each computation. */
    void addMapper (MapperChannelSource* m, int slot = -1);
    void removeMapper (MapperChannelSource* m);
    void addTracker (TrackerChannelSource* t, int slot = -1);
    void removeTracker (TrackerChannelSource* t);
    void addSelectionMaster (SelectionMasterChannelSource* s, int slot = -1);
    void removeSelectionMaster (SelectionMasterChannelSource* s);

    /** How many live channels carry the type (message thread). */
    static int countChannelsOfType (ChannelType* type);

private:
    /** The bytes of directTarget, under the cycle's output lock. plainDirect:
        writesPlainDirect() holds (the branches for the rest fold away). */
    template <bool plainDirect> void writeDirect();
    /** Stores and hands on the computed value; now is the computation's
        time, the physical channel's write time. Inlined into compute, its
        only caller: it runs for every channel a cycle changes. */
    template <bool plainDirect> void writeOutValue (float value, double now, bool underOutputLock);
    /** The output has none of the steps a plain byte skips: its own bytes,
        no master, mappings, children, inversion, curve or range. */
    bool writesPlainDirect() const noexcept;

    /** compute's first step: the value before the sources. */
    void startValue (float& v, bool& active) const;
    /** compute's last steps: grand master, blackout, output. */
    template <bool plainDirect = false> void finish (float v, bool active, float excluded, double now, bool underOutputLock);
    /** The cycle's short computation of a channel that one Cuelist alone
        drives with the phase's common value and that writes plain bytes of
        its own: false, with nothing touched, where any of that fails. */
    bool computeAloneInPhase (float v, bool active, double now, bool& again);
    static std::atomic<bool> shortPathsEnabled;
    static thread_local juce::uint64 shortComputations;

    /** The layers of the snapshot's sources applied to v; excluded gets the
        value of the cuelists that the grand master leaves alone. */
    float applySources (float v, double now, bool& active, float& excluded, bool& again);
    /** updateVal's steps; again: a running source keeps the channel moving. */
    void compute (double now, bool underOutputLock, bool& again);

    /** list and slots: the members of Sources that hold the kind; each entry
        with the slot its source gave the channel. */
    /** false: the source stood last with that slot already, nothing changed. */
    template <class S, class L, class Slots> bool addSlotted (L list, Slots slots, S* source, int slot);
    template <class S, class L, class Slots> void removeSlotted (L list, Slots slots, S* source);
    static std::atomic<juce::uint64> cuelistListChanges;

    /** The source lists, their working copies and the contributing values:
        made by the first source registered (most channels of a large show
        never have one), kept until the channel goes. Set once under lock,
        before numSources says there are sources; read without lock by the
        computing thread (which only looks when numSources or hadSources says
        so) and by a GO. */
    struct Sources;
    std::atomic<Sources*> sources { nullptr };
    /** The block, made if needed; under lock. */
    Sources& sourcesUnderLock();

    juce::Array<SubFixtureChannel*> virtualChildren;

    /** Under lock: the source counts, and the working copies marked stale. */
    void updateNumSources();
    /** Copies the source lists into the working copies, under lock. */
    void refreshScratchLists();
    /** applySources for a channel whose sources are running ones alone. */
    float applyRunningOnly (float v, double now, bool& active, bool& again);
    /** applySources for a channel that one cuelist alone drives. */
    float applyOneCuelist (float v, double now, bool& active, float& excluded, bool& again);
    /** applySources for a channel that one mapper alone drives. */
    float applyOneMapper (float v, bool& active, bool& again);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubFixtureChannel)
};
