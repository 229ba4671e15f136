#pragma once

#include "Definitions/Common/RunningSourceItem.h"
#include "Definitions/Common/ChannelSlots.h"
#include "Definitions/Common/StructureLockedDestruction.h"
#include "Definitions/ChannelValue/ChannelSource.h"
#include "Definitions/Command/CommandSelectionManager.h"
#include <atomic>
#include <vector>

class ChannelType;
class SubFixture;

/** Aims the pan and tilt channels of its selection at "Target position":
    from each fixture's "Position" and "Rotation" it computes the angles,
    turns them into channel values through the channels' "Physical range",
    and moves the channels towards them by its "Size".

    Values are computed on change only (a start, an edit, a moved fixture),
    built aside under the Brain's structure lock and installed under
    valuesLock, which the cycle holds around the channel phase; a channel
    reads its value from its slot without a lookup. */
class Tracker : private StructureLockedDestruction,
                public RunningSourceItem,
                public TrackerChannelSource
{
public:
    explicit Tracker (juce::var params = juce::var());
    ~Tracker() override;

    static const ConsoleItemKind kind;

    juce::Point3DParameter* targetPosition = nullptr;
    CommandSelectionManager selection;

    void computeValues();
    /** The per-cycle work (Brain thread): computes when stale. */
    void computeIfNeeded();
    /** While running: recomputed at the next cycle. */
    void requestUpdate();
    void updateName() override;

    /** The stored value of the channel, false when there is none (views and tests). */
    bool getValueFor (SubFixtureChannel* channel, float& value);
    /** How many live channels the last computation drives (views and tests). */
    int getNumDrivenChannels();

    /** The pan and tilt angles in degrees that aim a fixture at (position,
        rotation in degrees) towards target, in single precision. */
    static void computeAngles (juce::Vector3D<float> position, juce::Vector3D<float> rotation,
                               juce::Vector3D<float> target, float& pan, float& tilt);
    /** The angle as a value of the range lo..hi (ends swapped when inverted),
        brought into it by whole turns; false for a range with equal ends. */
    static bool angleToValue (float angle, float lo, float hi, bool inverted, float& value);

    // TrackerChannelSource (the channel phase, under valuesLock)
    bool getTargetForChannel (SubFixtureChannel* channel, float& target) override;
    bool getTargetForChannelAt (SubFixtureChannel* channel, int slot, float& target) override;
    float getSize() override                { return sizeLevel(); }
    int getLayer() override                 { return layerLevel(); }
    void channelDeleted (SubFixtureChannel* channel) override;

    // BrainCycleClient
    void updateFromCycle (double) override  { computeIfNeeded(); }
    void lockForCycle() override            { valuesLock.enter(); }
    void unlockAfterCycle() override        { valuesLock.exit(); }

protected:
    void startRunning() override            { computeValues(); }
    void stopRunning() override;
    void registerWithBrain (Brain& brain, bool swap) override;
    /** The channels read the new size at once. */
    void sizeChanged() override;
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;

private:
    struct Entry
    {
        SubFixtureChannel* channel = nullptr;   // null once deleted
        float value = 0.0f;
    };

    /** The pan and tilt entries of one sub-fixture, none when it lacks either. */
    void addSubFixture (std::vector<Entry>& out, SubFixture& sf, ChannelType* panType, ChannelType* tiltType,
                        juce::Vector3D<float> target);
    void attachToEntries();
    void detachFromChannels();

    std::atomic<bool> computed { false };
    std::atomic<bool> computing { false };

    juce::CriticalSection valuesLock;
    std::vector<Entry> entries;
    /** The channels whose tracker list holds this tracker (structure lock). */
    ChannelSlots attachedChannels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tracker)
};
