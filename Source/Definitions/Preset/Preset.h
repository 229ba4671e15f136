#pragma once

#include <memory>
#include <unordered_map>
#include "PresetSubFixtureValues.h"

class SubFixture;
class FixtureType;

/** A numbered, named set of stored channel values. Its targets
    ("Subfixtures") name sub-fixtures and hold values by channel type; its
    "Type" says how far they reach: the recorded sub-fixtures only ("SubFixture",
    1), every sub-fixture of the same fixture types ("Fixture Type", 3), or
    every sub-fixture with the channel type ("Same Channels type", 4).

    Users never read the targets: they call computeValues, then
    getSubFixtureValues per sub-fixture. Both run on any thread (the engine
    applies the default preset); the targets are read under the structure
    lock, which deleting a preset, a target or a value takes first. */
class Preset : private StructureLockedDestruction,
               public ConsoleItem
{
public:
    explicit Preset (juce::var params = juce::var());
    ~Preset() override;

    static const ConsoleItemKind kind;

    enum Mode { subFixtureMode = 1, fixtureTypeMode = 3, sameChannelsMode = 4 };

    juce::Trigger* testMe;
    juce::Trigger* reorderDataTrigger;
    juce::Trigger* removeProgContent;
    juce::EnumParameter* presetType;
    juce::BoolParameter* ignoreInPalettes;

    juce::BaseManager<PresetSubFixtureValues> subFixtureValues { "Subfixtures" };

    using ValueMap = std::unordered_map<ChannelType*, float>;

    /** Rebuilds the lookup maps from the targets, under the maps' lock. */
    void computeValues();
    /** What the last computeValues gives sf: values for every sub-fixture,
        overwritten by those of its fixture type, overwritten by its own. A
        new map, the caller's; empty when the preset holds nothing for sf. */
    std::shared_ptr<ValueMap> getSubFixtureValues (SubFixture* sf);

    /** The value of "Type" (1, 3 or 4). */
    int getMode();

    /** By fixture ID, then sub-fixture ID. */
    static int compareTargets (PresetSubFixtureValues* a, PresetSubFixtureValues* b);

    /** The targets in list order, copied under the list's lock. */
    juce::Array<PresetSubFixtureValues*> getTargets();

    /** Nice name "ID - Name", and the manager's order. */
    void updateName();
    /** Re-sorts the targets, then every target's values. */
    void reorderData();
    void handleTrigger (juce::Trigger* t);

    void onTriggerFired (juce::Trigger* t) override     { handleTrigger (t); }
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;
    void childStructureChanged (juce::ControllableContainer* c) override;

private:
    /** When this is the project's default preset, the next cycle applies it again. */
    void raiseDefaultPresetIfUsed();

    juce::CriticalSection mapsLock;
    std::unordered_map<SubFixture*, std::shared_ptr<ValueMap>> subFixtureMaps;
    std::unordered_map<FixtureType*, std::shared_ptr<ValueMap>> fixtureTypeMaps;
    ValueMap everySubFixtureMap;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preset)
};
