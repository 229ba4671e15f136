#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The console's list panels: one docked panel per object kind ("Interfaces"
    ... "Bundles"), each a new list of that kind's manager at every opening. */
struct ListPanels
{
    /** The panel names, in registration order (the "View" menu's order). */
    static const juce::StringArray& getNames();

    /** Adds a creator for every list panel to the factory. */
    static void registerAll (juce::ShapeShifterFactory& factory);
};
