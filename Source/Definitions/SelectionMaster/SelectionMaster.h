#pragma once

#include "Definitions/Common/RunningSourceItem.h"
#include "Definitions/Common/StructureLockedDestruction.h"
#include "Definitions/ChannelValue/ChannelSource.h"
#include "Definitions/Command/CommandSelectionManager.h"
#include <atomic>
#include <unordered_map>
#include <vector>

/** Scales, caps or shifts ("Master mode") one channel type ("Followed
    Channel") of a selection by its "Size", last in its layer.

    A master acts only while it runs: it joins its channels at its start and
    on edits of its selection or followed channel while running, and leaves
    them at its stop; a loaded or stopped master touches no channel.

    Threads: parameters change on any thread; the channel computation reads
    the mirrored "Layer", "Master mode" and "Size" and the joined channels
    by slot, which change only under channelLock, held by the Brain for the
    whole channel phase (lockForCycle). Joining and leaving take the
    structure lock first, then channelLock, then each channel's lock. */
class SelectionMaster : private StructureLockedDestruction,
                        public RunningSourceItem,
                        public SelectionMasterChannelSource
{
public:
    explicit SelectionMaster (juce::var params = juce::var());
    ~SelectionMaster() override;

    static const ConsoleItemKind kind;

    juce::TargetParameter* followedChannel = nullptr;
    juce::EnumParameter* masterMode = nullptr;
    CommandSelectionManager selection;

    void updateName() override;

    // SelectionMasterChannelSource: the computing threads, under lockForCycle.
    int getLayer() override                 { return layerLevel(); }
    bool containsChannelAt (SubFixtureChannel* c, int slot) override;
    int getMasterMode() override            { return modeMirror.load (std::memory_order_relaxed); }
    float getSize() override                { return sizeLevel(); }
    void channelDeleted (SubFixtureChannel* c) override;

    // BrainCycleClient
    void updateFromCycle (double) override  {}
    void lockForCycle() override            { channelLock.enter(); }
    void unlockAfterCycle() override        { channelLock.exit(); }

    /** The channels the master acts on, in selection order (a copy). */
    juce::Array<SubFixtureChannel*> getChannels();

protected:
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer*, juce::Controllable*) override;
    void startRunning() override            { updateChannels(); }
    void stopRunning() override             { updateChannels(); }
    void registerWithBrain (Brain& brain, bool swap) override;
    /** Around the mode's neutral size (0 for "Offset", else 1): a stop on
        reaching it, a start on leaving it or on crossing it. */
    void autoStartStop (float v) override;
    /** The channels read the new size at once. */
    void sizeChanged() override             { refreshChannels(); }

private:
    /** The followed type's channels of the computed selection, in order. */
    juce::Array<SubFixtureChannel*> computeChannels();
    /** Joins the computed channels while running, leaves every joined one otherwise. */
    void updateChannels();
    void leaveChannels();
    void refreshChannels();
    /** A free slot, now c's. */
    int takeSlot (SubFixtureChannel* c);
    /** c has left its slot. */
    void releaseSlot (SubFixtureChannel* c);

    /** Whether any channel is joined; written under channelLock. */
    std::atomic<bool> joined { false };
    std::atomic<int> modeMirror { SCALE };

    /** Guards channels and the slots (re-entrant). */
    juce::CriticalSection channelLock;
    juce::Array<SubFixtureChannel*> channels;
    /** Each joined channel's slot, which it keeps while it stays joined: a
        master that stays keeps its place in the channel's list, and with it
        its order against the channel's other masters. */
    std::unordered_map<SubFixtureChannel*, int> slotOf;
    /** By slot, the joined channel, null for a free slot: what the channel
        phase reads. */
    std::vector<SubFixtureChannel*> slotChannels;
    std::vector<int> freeSlots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectionMaster)
};
