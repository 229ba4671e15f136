#pragma once

#include "Definitions/Common/RunningSourceItem.h"
#include "Definitions/Common/ChannelSlots.h"
#include "Definitions/Common/StructureLockedDestruction.h"
#include "Definitions/ChannelValue/ChannelSource.h"
#include "MapperRow.h"
#include <atomic>
#include <vector>

/** Makes channels of its rows' selections follow another channel of the same
    sub-fixture: the followed value picks a step of the row and a position in
    it, and the step's values give the channel's, mixed in at the mapper's
    "Layer" by its "Size" (HTP by the larger, LTP by a cross-fade).

    Threads: edited on the message thread; started, stopped and sized from
    any thread; updated by the Brain thread. computeValues builds its flat
    arrays aside under the Brain's structure lock and installs them under
    valuesLock, which the cycle holds around the channel phase, where
    applyToChannelAt reads them without a lock: per channel a slot, no lookup. */
class Mapper : private StructureLockedDestruction,
               public RunningSourceItem,
               public MapperChannelSource
{
public:
    explicit Mapper (juce::var params = juce::var());
    ~Mapper() override;

    static const ConsoleItemKind kind;

    juce::BaseManager<MapperRow> rows { "Rows" };

    /** Rebuilds the rows' results and, while running, joins their channels. */
    void computeValues();
    /** The per-cycle work (Brain thread). */
    void update();
    /** While running: recomputed at the next cycle. */
    void requestUpdate();
    void updateName() override;

    /** A row going before the mapper: its share stops at once. */
    void rowDeleted (MapperRow* row);

    /** How many channels the last computation drives (for views and tests). */
    int getNumDrivenChannels();

    // MapperChannelSource (the channel phase, under valuesLock)
    float applyToChannel (SubFixtureChannel* channel, float value) override;
    float applyToChannelAt (SubFixtureChannel* channel, int slot, float value, bool& again) override;
    int getLayer() override                 { return layerLevel(); }
    void channelDeleted (SubFixtureChannel* channel) override;

    // BrainCycleClient
    void updateFromCycle (double) override  { update(); }
    void lockForCycle() override            { valuesLock.enter(); }
    void unlockAfterCycle() override        { valuesLock.exit(); }

protected:
    void startRunning() override            { computeValues(); }
    void stopRunning() override;
    void registerWithBrain (Brain& brain, bool swap) override;
    void runningShown (Brain& brain) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;

private:
    struct Span
    {
        double start = 0.0, width = 0.0;
        float from = -1.0f, to = -1.0f;
    };
    /** One row's share of one channel. */
    struct Term
    {
        MapperRow* row = nullptr;                // null once the row is gone
        SubFixtureChannel* followed = nullptr;   // null: the row gives nothing
        int firstSpan = 0, numSpans = 0;
    };
    struct Entry
    {
        SubFixtureChannel* channel = nullptr;    // null once deleted
        int firstTerm = 0, numTerms = 0;
    };
    struct Computation
    {
        std::vector<Entry> entries;
        std::vector<Term> terms;
        std::vector<Span> spans;
    };

    /** The rows' results gathered per channel, in row order. */
    Computation buildComputation();
    /** Joins every driven channel with its slot, leaves the others. */
    void attachToEntries();
    void detachFromChannels();
    /** again: set while running, as the mapper follows a value it is never told about. */
    float applyEntry (const Entry& entry, float value, bool& again) const;

    std::atomic<bool> computed { false };

    /** The installed computation: replaced only under valuesLock. */
    juce::CriticalSection valuesLock;
    std::vector<Entry> entries;
    std::vector<Term> terms;
    std::vector<Span> spans;

    /** One builder at a time (inside the structure lock). */
    juce::CriticalSection computeLock;
    /** The channels whose mapper list holds this mapper (structure lock). */
    ChannelSlots attachedChannels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mapper)
};
