/*
 * Checks that the bundle list opens from the View menu's lists as a BundleManagerUI and shows its
 * help text while there are no bundles; the window is a local, so it closes before the engine is
 * torn down.
 */
#include "Source/LVEngineFixture.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "UI/DefaultLayout.h"
#include "UI/MainContentComponent.h"
#include "UI/PanelCatalogue.h"
#include "Source/UI/ListsMenuWindow.h"
#include "Definitions/Bundle/BundleManager.h"
#include "Definitions/Bundle/BundleManagerUI.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::ListsMenuWindow;
using lumivar::test::opensFromViewListsAndShowsItsEmptyText;

TEST_F (ConsoleEngineTest, BundlePanelOpensFromViewLists)
{
    ListsMenuWindow w;
    opensFromViewListsAndShowsItsEmptyText<BundleManagerUI> (w, "Bundles", "Add new Bundle (temp)",
        "A bundle groups cuelists, effects, carousels, mappers and trackers to drive them together.");
}
