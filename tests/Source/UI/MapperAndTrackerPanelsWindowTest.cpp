/*
 * Opens the mapper and tracker panels from the view menu's lists and checks the text each shows
 * while it has no items.
 */
#include "Source/LVEngineFixture.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "UI/DefaultLayout.h"
#include "UI/MainContentComponent.h"
#include "UI/PanelCatalogue.h"
#include "Source/UI/ListsMenuWindow.h"
#include "Definitions/Mapper/MapperManagerUI.h"
#include "Definitions/Tracker/TrackerManagerUI.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::ListsMenuWindow;
using lumivar::test::opensFromViewListsAndShowsItsEmptyText;

TEST_F (ConsoleEngineTest, MappersAndTrackersPanelsOpenFromViewLists)
{
    ListsMenuWindow w;
    // Both calls share one window, so the second runs with whatever the first left open.
    opensFromViewListsAndShowsItsEmptyText<MapperManagerUI> (w, "Mappers", "Add new Mapper",
        "Mappers are a mix between sequence and effect !");
    opensFromViewListsAndShowsItsEmptyText<TrackerManagerUI> (w, "Trackers", "Add new Tracker",
        "Trackers are a mix between sequence and effect !");
}
