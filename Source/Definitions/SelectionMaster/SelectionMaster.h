#pragma once

#include "Definitions/Common/ConsolePlaybackItem.h"
#include "Definitions/Common/StructureLockedDestruction.h"
#include "Definitions/ChannelValue/ChannelSource.h"
#include "Definitions/Command/CommandSelectionManager.h"
#include <atomic>
#include <unordered_set>

/** Scales, caps or shifts ("Master mode") one channel type ("Followed
    Channel") of a selection by its "Size", last in its layer.

    A master acts only while it runs: it joins its channels at its start and
    on edits of its selection or followed channel while running, and leaves
    them at its stop; a loaded or stopped master touches no channel.

    Threads: parameters change on any thread; the channel computation reads
    the mirrored "Layer", "Master mode" and "Size" and the channel set,
    which changes only under channelLock, held by the Brain for the whole
    channel phase (lockForCycle). Joining and leaving take the structure
    lock first, then channelLock, then each channel's lock. */
class SelectionMaster : private StructureLockedDestruction,
                        public ConsolePlaybackItem,
                        public SelectionMasterChannelSource
{
public:
    explicit SelectionMaster (juce::var params = juce::var());
    ~SelectionMaster() override;

    static const ConsoleItemKind kind;

    juce::IntParameter* layer = nullptr;
    juce::TargetParameter* followedChannel = nullptr;
    juce::EnumParameter* masterMode = nullptr;
    juce::BoolParameter* isOn = nullptr;
    juce::Trigger* startBtn = nullptr;
    juce::Trigger* stopBtn = nullptr;
    juce::BoolParameter* autoStartAndStop = nullptr;
    juce::FloatParameter* size = nullptr;
    CommandSelectionManager selection;

    void start();
    void stop();
    bool isRunning() const      { return running.load(); }

    /** "ID - Name", and the master's place in its list's ID order. */
    void updateName();

    // SelectionMasterChannelSource: the computing threads, under lockForCycle.
    int getLayer() override                 { return layerMirror.load (std::memory_order_relaxed); }
    bool containsChannel (SubFixtureChannel* c) override;
    int getMasterMode() override            { return modeMirror.load (std::memory_order_relaxed); }
    float getSize() override                { return sizeMirror.load (std::memory_order_relaxed); }
    void channelDeleted (SubFixtureChannel* c) override;

    // BrainCycleClient
    void updateFromCycle (double) override  {}
    void lockForCycle() override            { channelLock.enter(); }
    void unlockAfterCycle() override        { channelLock.exit(); }

    /** The channels the master acts on, in selection order (a copy). */
    juce::Array<SubFixtureChannel*> getChannels();

    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer*, juce::Controllable*) override;
    void onOwnTriggerFired (juce::Trigger* t) override;
    void onRenamedInternal() override;

private:
    /** The followed type's channels of the computed selection, in order. */
    juce::Array<SubFixtureChannel*> computeChannels();
    /** Joins the computed channels while running, leaves every joined one otherwise. */
    void updateChannels();
    void leaveChannels();
    void refreshChannels();
    /** The automatic start and stop of a change of "Size" to v. */
    void autoStartStop (float v);

    std::atomic<bool> running { false };
    /** Whether channelSet holds any channel; written under channelLock. */
    std::atomic<bool> joined { false };
    /** "Size" as it stood after its last change: the default 1 for a new
        master (so its first move off 1 starts it), the loaded size for loaded data. */
    std::atomic<float> previousSize { 1.0f };

    std::atomic<int> layerMirror { 1 }, modeMirror { SCALE };
    std::atomic<float> sizeMirror { 1.0f };

    /** Guards channels and channelSet (re-entrant). */
    juce::CriticalSection channelLock;
    juce::Array<SubFixtureChannel*> channels;
    std::unordered_set<SubFixtureChannel*> channelSet;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectionMaster)
};
