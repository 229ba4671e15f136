/*
 * Fills the panel manager's category map from one local table, so a panel moves to another submenu
 * by moving its name between rows. The object lists come from ListPanels, and the names typed here
 * must equal the panels' registered names.
 */
#include "PanelCategories.h"
#include "ListPanels.h"

using namespace juce;

void PanelCategories::apply (ShapeShifterManager& manager)
{
    // The object lists, then the virtual surfaces' lists.
    StringArray lists (ListPanels::getNames());
    lists.addArray ({ "Virtual buttons", "Virtual faders" });

    struct Category { const char* name; StringArray panels; };
    const Category categories[] = {
        { "Lists", lists },
        { "Panels", { "Encoders", "Encoders Overview", "Input Panel", "Conductor Infos", "Color Picker", "DMX Tester",
                      "Layout Viewer", "Cuelist sheet", "Patch sheet", "Clock", "Timecode", "RDM Manager" } },
        { "Grids", { "Fixture Grid", "Group Grid", "Preset Grid", "Cuelist Grid", "Effect Grid", "Carousel Grid", "Mapper Grid" } },
        { "Playback", { "Virtual buttons grid", "Virtual faders grid" } },
        { "Ondrel Tools", { "Dashboard", "Parrots", "The Detective" } },
        // The Outliner stays listed directly: closed, it could not be opened again.
        { "", { "Help" } },
    };

    // Each panel name is the key and its submenu the value: "Clock" maps to "Panels", "Help" to
    // the empty text.
    for (auto& c : categories)
        for (auto& panel : c.panels)
            manager.panelCategories.set (panel, c.name);
}
