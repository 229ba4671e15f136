#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "Definitions/Common/StructureLockedDestruction.h"

/** One line of what a command sets: a raw value for a channel type, the
    values of a preset, or a release, optionally spread over the selection
    from a first to a last value (mirrored or randomized). Computes nothing;
    the command reads it, on the engine thread too, so it is deleted under
    the structure lock. Saved with the plain "BaseItem" type. */
class CommandValue : private StructureLockedDestruction,
                     public juce::BaseItem,
                     public juce::Inspectable::InspectableListener
{
public:
    explicit CommandValue (juce::var params = juce::var());
    ~CommandValue() override;

    juce::EnumParameter* presetOrValue = nullptr;
    juce::TargetParameter* channelType = nullptr;
    juce::FloatParameter* valueFrom = nullptr;
    juce::IntParameter* presetIdFrom = nullptr;
    juce::BoolParameter* thru = nullptr;
    juce::FloatParameter* valueTo = nullptr;
    juce::IntParameter* presetIdTo = nullptr;
    juce::BoolParameter* symmetry = nullptr;
    juce::BoolParameter* randomize = nullptr;
    juce::BoolParameter* htpOverride = nullptr;
    juce::FloatParameter* stepSize = nullptr;

    /** The list's path mode (not saved). */
    bool valuesAsPath = false;

    /** "value", "preset" or "release". */
    juce::String getKind()      { return presetOrValue->getValueDataAsString(); }

    /** A renumbered preset: a single preset line naming oldId now names newId. */
    void movePresetReference (int oldId, int newId);

    void refreshVisibility();
    void afterLoad() override;
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandValue)
};

class CommandValueManager : public juce::BaseManager<CommandValue>
{
public:
    explicit CommandValueManager (const juce::String& name = "CommandValue");
    ~CommandValueManager() override;

    bool valuesAsPath = false;
    /** Path mode for the list and every value in it. */
    void setValuesAsPath (bool asPath);

    void onItemAdded (CommandValue* item, juce::var data) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandValueManager)
};
