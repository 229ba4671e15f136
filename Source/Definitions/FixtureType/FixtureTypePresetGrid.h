#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <functional>

class Fixture;
class FixtureType;
class Preset;
class SubFixture;

/** Where a fixture type's presets meet the console's presets (the preset
    pool, "the grid"): the reference fixture of a type and the console
    presets, each in a fixed order, so that a transfer gives the same result
    however the registries grew. */
class FixtureTypePresetGrid
{
public:
    /** The registered fixture of lowest "ID" whose "Fixture type" is type;
        null when no fixture has it. */
    static Fixture* getReferenceFixture (FixtureType* type);

    /** The console presets by ascending "ID". */
    static juce::Array<Preset*> getConsolePresets();
    /** Those whose "Name" is name (exact, case-sensitive). */
    static juce::Array<Preset*> getConsolePresetsNamed (const juce::String& name);

    /** The sub-fixtures of f by ascending sub-fixture ID. */
    static juce::Array<SubFixture*> getSubFixturesInOrder (Fixture* f);

    /** Runs action at once on the message thread; from any other thread posts
        it there, dropped when owner is gone by then. */
    static void runOnMessageThread (juce::ControllableContainer* owner, std::function<void()> action);
};
