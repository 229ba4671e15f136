#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The submenus of the "View" menu that list the console's panels. */
struct PanelCategories
{
    /** Files every console panel under its submenu in the panel manager.
        "Help" gets the empty category, which keeps it out of the menu;
        "Inspector", "Outliner", "Warnings" and "Logger" are listed directly. */
    static void apply (juce::ShapeShifterManager& manager);
};
