#include "PanelCategories.h"

using namespace juce;

void PanelCategories::apply (ShapeShifterManager& manager)
{
    struct Category { const char* name; StringArray panels; };
    const Category categories[] = {
        { "Lists", { "Interfaces", "Channels config", "Fixture Types", "Fixtures", "Groups", "Presets", "Timing Presets",
                     "Path Presets", "Curve Presets", "Cuelists", "Programmers", "Effects", "Stamps", "Carousels", "Mappers",
                     "Trackers", "Selection Masters", "Multiplicators", "Layouts", "Bundles", "Virtual buttons", "Virtual faders" } },
        { "Panels", { "Encoders", "Encoders Overview", "Input Panel", "Conductor Infos", "Color Picker", "DMX Tester",
                      "Layout Viewer", "Cuelist sheet", "Patch sheet", "Clock", "Timecode", "RDM Manager" } },
        { "Grids", { "Fixture Grid", "Group Grid", "Preset Grid", "Cuelist Grid", "Effect Grid", "Carousel Grid", "Mapper Grid" } },
        { "Playback", { "Virtual buttons grid", "Virtual faders grid" } },
        { "Ondrel Tools", { "Dashboard", "Parrots", "The Detective" } },
        // The Outliner stays listed directly: closed, it could not be opened again.
        { "", { "Help" } },
    };

    for (auto& c : categories)
        for (auto& panel : c.panels)
            manager.panelCategories.set (panel, c.name);
}
