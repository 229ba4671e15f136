#pragma once

#include "TimingFields.h"
#include "Definitions/Common/StructureLockedDestruction.h"

/** One entry of a "Channel filtered" timing: a raw timing for one channel
    type, one channel family, or (empty "Filter") every other channel. Read
    by computations on the engine thread, so it is deleted under the
    structure lock. Saved with the plain "BaseItem" type. */
class CommandTimingFiltered : private StructureLockedDestruction,
                              public juce::BaseItem
{
public:
    explicit CommandTimingFiltered (juce::var params = juce::var());
    ~CommandTimingFiltered() override;

    juce::TargetParameter* filter = nullptr;
    TimingFields fields;

    void refreshVisibility();
    void afterLoad() override;
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandTimingFiltered)
};

class CommandTimingFilteredManager : public juce::BaseManager<CommandTimingFiltered>
{
public:
    explicit CommandTimingFilteredManager (const juce::String& name = "CommandTimingFiltered");
    ~CommandTimingFilteredManager() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandTimingFilteredManager)
};
