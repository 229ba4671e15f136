#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "FixtureTypePresetValues.h"

class FixtureType;

/** A fixture type's own copy of one of the console's presets: per
    sub-fixture ID, a set of channel-type values. It belongs with the
    console presets of its name; "Import from grid" and "Export to grid"
    move values between them through the type's reference fixture. */
class FixtureTypePreset : public ConsoleItem
{
public:
    explicit FixtureTypePreset (juce::var params = juce::var());
    ~FixtureTypePreset() override;

    static const ConsoleItemKind kind;

    juce::Trigger* importFromGridTrigger;
    juce::Trigger* exportToGridTrigger;
    juce::BaseManager<FixtureTypePresetValues> values { "Subfixture values" };

    /** The type this preset belongs to (three containers up), or null. */
    FixtureType* getFixtureType();

    /** Replaces the values with what the console presets of this name give
        the reference fixture's sub-fixtures, for channel types they have. */
    void importFromGrid();
    /** Writes the values into the first console preset of this name as the
        reference fixture's, replacing its values for fixtures of this type
        and making it reach at least the whole fixture type. With
        createIfMissing, a missing console preset is created. */
    void exportToGrid (bool createIfMissing);

    void onOwnParameterChangedInternal (juce::Parameter*) override {}
    /** Its two triggers only; nothing is passed on. */
    void onTriggerFired (juce::Trigger* t) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureTypePreset)
};
