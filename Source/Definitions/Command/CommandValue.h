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

    // The channel type and the value are made at once; the rest, which most
    // values of a show leave as built, when first set or edited. Readers on
    // the engine's paths read them without making them.
    juce::LazyParameter<juce::EnumParameter> presetOrValue { *this, spec (0) };
    juce::TargetParameter* channelType = nullptr;
    juce::FloatParameter* valueFrom = nullptr;
    juce::LazyParameter<juce::IntParameter> presetIdFrom { *this, spec (1) };
    juce::LazyParameter<juce::BoolParameter> thru { *this, spec (2) };
    juce::LazyParameter<juce::FloatParameter> valueTo { *this, spec (3) };
    juce::LazyParameter<juce::IntParameter> presetIdTo { *this, spec (4) };
    juce::LazyParameter<juce::BoolParameter> symmetry { *this, spec (5) };
    juce::LazyParameter<juce::BoolParameter> randomize { *this, spec (6) };
    juce::LazyParameter<juce::BoolParameter> htpOverride { *this, spec (7) };
    juce::LazyParameter<juce::FloatParameter> stepSize { *this, spec (8) };

    /** Its place in the Brain's list of all of its kind (-1: none). */
    int brainSlot = -1;

    /** The list's path mode (not saved). */
    bool valuesAsPath = false;

    /** "value", "preset" or "release". */
    juce::String getKind() const    { return presetOrValue.getValueDataAsStringIfMade(); }

    /** A renumbered preset: a single preset line naming oldId now names newId. */
    void movePresetReference (int oldId, int newId);

    void refreshVisibility();
    void afterLoad() override;
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    /** A member made late takes its place in the display at once. */
    void onControllableAdded (juce::Controllable* c) override;

private:
    static const juce::LazyControllableSlot::Spec& spec (int index);
    void applyVisibility (bool notify);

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
