#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class CommandSelection;
class CommandSelectionManager;
class SubFixture;

/** The filter step of a selection line: the order and subset filters
    replace the working list, the position filters keep it and write
    positions into the manager's two maps. Runs under the selection lock. */
class SelectionFilters
{
public:
    static void apply (CommandSelection& line, juce::Array<SubFixture*>& working, CommandSelectionManager& manager);

    /** The group number of each of n sub-fixtures from "Buddying" (b),
        "Block" (k) and "Wings" (w), computed in 32-bit floats. */
    static juce::Array<int> buddyBlockWingGroup (int n, int b, int k, int w);

private:
    static void pattern (CommandSelection& line, juce::Array<SubFixture*>& working);
    static void divide (CommandSelection& line, juce::Array<SubFixture*>& working);
    static void shuffle (CommandSelection& line, juce::Array<SubFixture*>& working);
    static void pickRandom (CommandSelection& line, juce::Array<SubFixture*>& working);
    static void outputCondition (CommandSelection& line, juce::Array<SubFixture*>& working);
    static void buddyBlockWing (CommandSelection& line, const juce::Array<SubFixture*>& working, CommandSelectionManager& manager);
    static void layout (CommandSelection& line, const juce::String& filter, const juce::Array<SubFixture*>& working,
                        CommandSelectionManager& manager);

    /** Runs draw with a generator of its own seeded with seed (one draw
        discarded when asked), or with the Brain's shared one for seed 0. */
    static void withGenerator (int seed, bool discardFirst, const std::function<void (juce::Random&)>& draw);
};
