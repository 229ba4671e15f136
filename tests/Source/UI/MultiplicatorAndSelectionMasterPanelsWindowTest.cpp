/*
 * Opens the multiplicator and selection master panels from the view menu's lists and checks the
 * text each shows while it has no items.
 */
#include "Source/LVEngineFixture.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "UI/DefaultLayout.h"
#include "UI/MainContentComponent.h"
#include "UI/PanelCatalogue.h"
#include "Source/UI/ListsMenuWindow.h"
#include "Definitions/Multiplicator/MultiplicatorManager.h"
#include "Definitions/Multiplicator/MultiplicatorManagerUI.h"
#include "Definitions/SelectionMaster/SelectionMasterManager.h"
#include "Definitions/SelectionMaster/SelectionMasterManagerUI.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::ListsMenuWindow;
using lumivar::test::opensFromViewListsAndShowsItsEmptyText;

TEST_F (ConsoleEngineTest, MultiplicatorAndSelectionMasterPanelsOpenFromViewLists)
{
    ListsMenuWindow w;
    // The entry's name is the user's text, with a space in "Selection Masters", while the add text
    // and the empty text write the word in one piece. The second call runs in the window the first
    // has already used.
    opensFromViewListsAndShowsItsEmptyText<MultiplicatorManagerUI> (w, "Multiplicators", "Add new multiplicator",
        "Multiplicator can be used in timings, effects, carousels, etc to multiply multiple values at one time");
    opensFromViewListsAndShowsItsEmptyText<SelectionMasterManagerUI> (w, "Selection Masters", "Add new SelectionMaster",
        "SelectionMasters are a mix between sequence and effect !");
}
