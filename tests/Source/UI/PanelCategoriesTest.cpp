#include <gtest/gtest.h>
#include "Modules/juce_ondrelui/ui/shapeshifter/ShapeShifterTestContent.h"
#include "UI/PanelCategories.h"

using namespace juce;
using lumivar::test::PanelWorld;

namespace
{
    String describe (const PopupMenu& menu)
    {
        StringArray items;
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            items.add (item.subMenu != nullptr ? item.text + " [" + describe (*item.subMenu) + "]" : item.text);
        }
        return items.joinIntoString (", ");
    }
}

// Categories come in the order the catalogue first names them; "Help" is
// left out; the framework's panels are listed directly, the Outliner too.
TEST (PanelCategories, TheViewMenuFilesConsolePanelsUnderTheirSubmenus)
{
    PanelWorld world;
    for (auto* name : { "Inspector", "Fixture Grid", "Groups", "Outliner", "Help", "Fixtures", "Dashboard", "Logger", "Virtual faders grid" })
        world.registerContent (name);

    PanelCategories::apply (*world.manager);

    // After the layout entries, which the panel system puts first.
    EXPECT_TRUE (describe (world.manager->createViewMenu())
                     .endsWith ("Lock Panels, , Inspector, Outliner, Logger, Grids [Fixture Grid], Lists [Groups, Fixtures], Ondrel Tools [Dashboard], Playback [Virtual faders grid]"))
        << describe (world.manager->createViewMenu());
}
