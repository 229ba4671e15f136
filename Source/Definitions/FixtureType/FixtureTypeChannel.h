#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "FixtureTypeLogicalChannel.h"

/** One DMX channel of a fixture type: its place in the DMX chart (set by the
    channel list's numbering), its sub-fixture, what it controls (a channel
    type, or several logical channels sharing the slot) and how its value
    behaves on the way out. */
class FixtureTypeChannel : public ConsoleItem
{
public:
    explicit FixtureTypeChannel (juce::var params = juce::var());
    ~FixtureTypeChannel() override;

    static const ConsoleItemKind kind;

    juce::Automation curve { "Out curve" };
    juce::BaseManager<FixtureTypeLogicalChannel> logicalChannelsManager { "Logical channels" };

    juce::BoolParameter* multipleAttributes;
    juce::TargetParameter* channelType;
    /** Option data "8bits", "16bits" or "fine" (FixtureTypeChannelResolution:
        "fine" is refused where no coarse channel comes before). */
    juce::EnumParameter* resolution;
    juce::IntParameter* subFixtureId;
    juce::FloatParameter* defaultValue;
    juce::FloatParameter* highlightValue;
    juce::BoolParameter* killedBySWOP;
    /** Option data "fade" or "snap". */
    juce::EnumParameter* fadeOrSnap;
    juce::BoolParameter* invertOutput;
    /** 1 to maxDMXChannel: the largest footprint a fixture type has, four
        DMX breaks of a universe each (as a GDTF mode's). */
    juce::IntParameter* dmxChannel;
    static constexpr int maxDMXChannel = 4 * 512;
    juce::TargetParameter* virtualMaster;
    juce::Point2DParameter* physicalRange;

    /** Where "Virtual Master" targets resolve: the fixture type's virtual
        channels once the type has linked this channel. Logical channels the
        list makes from then on are rooted there from the start. */
    juce::WeakReference<juce::ControllableContainer> virtualMasterRoot;
    void setVirtualMasterRoot (juce::ControllableContainer* root);

    /** The resolution's option data, as the rest of the console compares it. */
    juce::String getResolutionData();
    bool is16Bits()         { return getResolutionData() == "16bits"; }
    bool isFineOnly()       { return getResolutionData() == "fine"; }

    /** The logical channels' list only while "Multiple attributes channel"
        is on; the single-attribute parameters and the out curve otherwise. */
    void updateVisibility();

    void loadJSONData (juce::var data, bool createIfMissing = false) override;
    void afterLoad() override;
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;

private:
    /** Logs a saved channel number that the range cuts down to maxDMXChannel. */
    void noteChannelBeyondLargestFootprint (const juce::var& data);

    JUCE_DECLARE_WEAK_REFERENCEABLE (FixtureTypeChannel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureTypeChannel)
};
