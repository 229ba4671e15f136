#pragma once

#include "Definitions/Common/StructureLockedDestruction.h"
#include "PresetValue.h"

/** One target of a preset: a sub-fixture named by fixture ID and
    sub-fixture ID, and the values the preset stores for it. Fixture ID 0
    names no sub-fixture (such a target matters only to "Same Channels
    type" presets). The engine reads targets and values while it holds the
    structure lock, which their destruction takes first. */
class PresetSubFixtureValues : private StructureLockedDestruction,
                               public ConsoleItem
{
public:
    explicit PresetSubFixtureValues (juce::var params = juce::var());
    ~PresetSubFixtureValues() override;

    static const ConsoleItemKind kind;

    juce::IntParameter* fixtureId;
    juce::IntParameter* subFixtureId;
    juce::BaseManager<PresetValue> values { "Values" };

    /** The order of values: by the place of their channel type in the
        channel families' flat list (ChannelFamilyManager::channelTypesList),
        -1 for none or one not listed. */
    static int compareValues (PresetValue* a, PresetValue* b);

    /** The values in list order, copied under the list's lock. */
    juce::Array<PresetValue*> getValues();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSubFixtureValues)
};
