/*
 * Exercises the console's pool grids in a real main window: what cells show, their context menus,
 * clicks, drags and the wheel. Except for the fixture grid, whose cells are found by ID, a test
 * reaches a cell by index, one below its ID. Menus are checked in two parts: a right click proves
 * that a popup opens, then buildCellMenu() supplies the same cell's items so that an action can be
 * run without steering the popup. Results that arrive by message or from the engine are awaited
 * with pumpUntil(), and pictures are compared by sampling one pixel of a cell.
 */
#include "Source/LVEngineFixture.h"
#include "MainContentWindow.h"
#include "Brain.h"
#include "UserInputManager.h"
#include "UI/MainContentComponent.h"
#include "UI/GridViewUI.h"
#include "Definitions/Programmer/Programmer.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::TestWindow;
using lumivar::test::pumpUntil;

namespace
{
    /** The console's main content in a window, showing the named panels side by side. */
    struct PoolGridWorld : lumivar::test::MainContentWindow<MainContentComponent>
    {
        // The panels must be on screen before a test uses its grid, so they are opened during
        // construction.
        explicit PoolGridWorld (const StringArray& panels)    { showSideBySide (panels); }

        /** The cell's centre-left, clear of its number and name, in the window. */
        Point<int> pointIn (GridViewButton* cell, int x = 4)
        {
            return window.getLocalPoint (cell, Point<int> (x, cell->getHeight() / 2));
        }

        // The cell is drawn by itself, in its own coordinates, so neighbours and the cell's place
        // in the window do not matter. Its state does, hover shading included.
        Colour pixelOf (GridViewButton* cell)
        {
            // Clear of the number (top right) and the name (centre).
            return cell->createComponentSnapshot (cell->getLocalBounds()).getPixelAt (4, cell->getHeight() / 2);
        }
    };

    // Allows a difference of 4 in each channel: against (40, 40, 40), the colour (44, 36, 40) is
    // near and (45, 40, 40) is not.
    bool poolGridColourNear (Colour a, Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 4 && std::abs (a.getGreen() - b.getGreen()) <= 4
            && std::abs (a.getBlue() - b.getBlue()) <= 4;
    }
}

TEST_F (ConsoleEngineTest, CuelistAndEffectGridsShowNamesEmptyCellsAndTheRunningEffect)
{
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    // ID 3 belongs to cells[2] and, further down, effect 7 to cells[6].
    cuelist->id->setValue (3);
    cuelist->userName->setValue ("Front wash");
    auto* effect = EffectManager::getInstance()->addItem (nullptr, var(), false);
    effect->id->setValue (7);

    PoolGridWorld world ({ "Cuelist Grid", "Effect Grid" });
    auto* cuelists = CuelistGridView::getInstanceWithoutCreating();
    auto* effects = EffectGridView::getInstanceWithoutCreating();
    ASSERT_TRUE (cuelists->isShowing());
    ASSERT_TRUE (effects->isShowing());
    ASSERT_TRUE (pumpUntil ([&] { return cuelists->cells[2]->getButtonText() == "Front wash"; }));

    const auto occupiedPixel = world.pixelOf (cuelists->cells[2]);
    // cells[3] stands for ID 4, which has no cuelist: it shows the plain dark grey, while the
    // occupied cell next to it must differ.
    EXPECT_TRUE (poolGridColourNear (world.pixelOf (cuelists->cells[3]), Colour (40, 40, 40))) << world.pixelOf (cuelists->cells[3]).toString();
    EXPECT_FALSE (poolGridColourNear (occupiedPixel, Colour (40, 40, 40))) << occupiedPixel.toString();
    EXPECT_EQ (cuelists->cells[3]->getButtonText(), "");

    // A right click on cell 7 opens its menu.
    auto* cell7 = effects->cells[6];
    world.window.click (world.pointIn (cell7, cell7->getWidth() / 2), ModifierKeys::rightButtonModifier);
    // dismissAllActiveMenus() returns true if a menu was open, so this waits for the popup, proves
    // that it came and closes it in one go.
    EXPECT_TRUE (pumpUntil ([] { return PopupMenu::dismissAllActiveMenus(); }));

    // Away from the cell, so no hover shading changes its picture.
    world.window.move ({ 1195, 795 });
    auto* cell = effects->cells[6];
    // findColour() falls back to the look and feel when the cell has no colour of its own, so this
    // is false for a stopped effect.
    const auto runningState = [&] { return cell->findColour (TextButton::buttonColourId) == Colour (64, 80, 64); };
    const auto stoppedPixel = world.pixelOf (cell);
    EXPECT_FALSE (runningState());

    // Picks a menu item by its text and runs its action from the message loop. The menu is built
    // anew each time because its items may depend on the effect's state. callAsync() keeps a copy
    // of the action, so it outlives the local menu. A text that matches no item posts nothing, and
    // the wait after the call then times out.
    auto choose = [&] (const String& text)
    {
        const auto menu = effects->buildCellMenu (7);
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == text)
                MessageManager::callAsync (it.getItem().action);
    };
    // The engine cycle posts the refresh; within a second on an idle machine.
    choose ("Start");
    EXPECT_TRUE (pumpUntil ([&] { return runningState() && world.pixelOf (cell) != stoppedPixel; }, 5000));
    EXPECT_TRUE (effect->isOnParam->boolValue());
    choose ("Stop");
    // Stopping has to remove the cell's own colour, not set another one; the pixel then equals the
    // one taken before the start.
    EXPECT_TRUE (pumpUntil ([&] { return ! cell->isColourSpecified (TextButton::buttonColourId); }, 5000));
    EXPECT_EQ (world.pixelOf (cell), stoppedPixel);
}

TEST_F (ConsoleEngineTest, TheFixtureGridPlacesRunsAndAClickTypesTheFixture)
{
    // A saved project with fixtures 1-4 and 10-12.
    for (int id : { 1, 2, 3, 4, 10, 11, 12 })
        FixtureManager::getInstance()->addItem (nullptr, var(), false)->id->setValue (id);
    const File show = folder.getChildFile ("rig.vesk");
    ASSERT_TRUE (show.replaceWithText (JSON::toString (engine.getJSONData())));
    // The engine is emptied after saving, and the grid must lose its cells first. Otherwise the
    // seven cells awaited later could be left over from before the load.
    engine.clear();
    ASSERT_TRUE (pumpUntil ([] { return FixtureGridView::getInstanceWithoutCreating()->cells.isEmpty(); }));
    ASSERT_TRUE (engine.loadDocumentNoCheck (show).wasOk());
    // Loading goes on after loadDocumentNoCheck() returns, so the window is opened once the flag
    // has dropped.
    ASSERT_TRUE (pumpUntil ([&] { return ! engine.isLoadingFile; }));

    PoolGridWorld world ({ "Fixture Grid" });
    auto* grid = FixtureGridView::getInstanceWithoutCreating();
    ASSERT_TRUE (grid->isShowing());
    // Seven fixtures give seven cells: the IDs missing between 4 and 10 get none.
    ASSERT_TRUE (pumpUntil ([&] { return grid->cells.size() == 7; }));

    const int cw = grid->cells[0]->getWidth();
    ASSERT_GT (cw, 0);
    // Distance from fixture 1's cell in whole cell widths. The integer division drops a remainder
    // smaller than one cell.
    auto column = [&] (int id) { return (grid->cellsById[id]->getX() - grid->cellsById[1]->getX()) / cw; };
    for (int id : { 1, 2, 3, 4, 10, 11, 12 })
        EXPECT_EQ (grid->cellsById[id]->getY(), 0) << id;
    // Fixtures 1-4 fill columns 0 to 3, column 4 stays blank, and the next run starts at 5. The
    // gap is one column however many IDs are missing.
    EXPECT_EQ (column (4), 3);
    EXPECT_EQ (column (10), 5);
    EXPECT_EQ (column (11), 6);
    EXPECT_EQ (column (12), 7);

    auto* cell2 = grid->cellsById[2];
    world.window.click (world.pointIn (cell2, cell2->getWidth() / 2));
    // The click does not select directly: it writes the command text into the current programmer,
    // where it is read back.
    auto* p = UserInputManager::getInstance()->getProgrammer (true);
    ASSERT_NE (p, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return p->getTextCommand (false) == "Fixture 2"; })) << p->getTextCommand (false);
}

TEST_F (ConsoleEngineTest, AddOnAnEmptyEffectCellCreatesTheEffectInspectsItAndNamesTheCell)
{
    PoolGridWorld world ({ "Effect Grid", "Inspector" });
    auto* effects = EffectGridView::getInstanceWithoutCreating();
    ASSERT_TRUE (effects->isShowing());
    auto* cell12 = effects->cells[11];
    EXPECT_EQ (cell12->getButtonText(), "");

    world.window.click (world.pointIn (cell12, cell12->getWidth() / 2), ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (pumpUntil ([] { return PopupMenu::dismissAllActiveMenus(); }));
    // The menu takes the ID, 12, while the cell array is indexed from 0, hence cells[11] above.
    const auto menu = effects->buildCellMenu (12);
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Add")
            MessageManager::callAsync (it.getItem().action);

    Effect* added = nullptr;
    // The assignment inside the condition keeps the effect as soon as the lookup finds it, for the
    // comparisons below.
    ASSERT_TRUE (pumpUntil ([&] { return (added = Brain::getInstance()->getEffectById (12)) != nullptr; }));
    // Searches the contents of the open panels for the inspector on screen; nullptr if none of
    // them holds one.
    auto* inspector = [] () -> InspectorUI*
    {
        for (auto* panel : ShapeShifterManager::getInstance()->openPanels)
            for (auto* c : panel->contents)
                if (auto* i = dynamic_cast<InspectorUI*> (c))
                    return i;
        return nullptr;
    }();
    ASSERT_NE (inspector, nullptr);
    EXPECT_TRUE (pumpUntil ([&]
    {
        auto* editor = inspector->inspector->currentEditor.get();
        return editor != nullptr && editor->inspectable.get() == added;
    }));
    // The name must be non-empty as well as equal, or an unnamed effect would match a cell that
    // was never updated.
    EXPECT_TRUE (pumpUntil ([&] { return cell12->getButtonText().isNotEmpty() && cell12->getButtonText() == added->userName->stringValue(); }));
}

TEST_F (ConsoleEngineTest, ADragOfMoreThanTenPixelsCarriesThePresetCell)
{
    PoolGridWorld world ({ "Preset Grid" });
    auto* presets = PresetGridView::getInstanceWithoutCreating();
    ASSERT_TRUE (presets->isShowing());
    auto* cell = presets->cells[4];

    // Press, moves and release go to the window's peer one by one, since the drag has to be looked
    // at between them. Each event is stamped 10 ms after the one before.
    auto* peer = world.window.getPeer();
    auto time = Time::currentTimeMillis();
    const auto left = ModifierKeys (ModifierKeys::leftButtonModifier);
    const TestWindow::KeysHeld keys (left);
    auto send = [&] (Point<int> p, ModifierKeys m)
    {
        peer->handleMouseEvent (MouseInputSource::InputSourceType::mouse, p.toFloat(), m, MouseInputSource::defaultPressure,
                                MouseInputSource::defaultOrientation, time += 10);
    };
    const auto from = world.pointIn (cell, cell->getWidth() / 2);
    send (from, left);
    // The limit is exclusive: a distance of exactly 10 leaves the press a click, and 11 starts the
    // drag.
    send (from + Point<int> (10, 0), left);
    EXPECT_FALSE (cell->isDragAndDropActive()) << "10 px is not yet a drag";
    send (from + Point<int> (11, 0), left);
    ASSERT_TRUE (cell->isDragAndDropActive());
    // The description carries the ID and not the index: cells[4] gives 5.
    EXPECT_EQ (JSON::toString (cell->getCurrentDragDescription(), true),
               R"({"type": "GridViewButton", "targetType": "preset", "id": 5})");
    // An event without a button held is the release, which ends the drag.
    send (from + Point<int> (11, 0), {});
    EXPECT_TRUE (pumpUntil ([&] { return ! cell->isDragAndDropActive(); }));
    // The dropped image fades out on the desktop's animator: let it end before the window goes.
    EXPECT_TRUE (pumpUntil ([] { return ! Desktop::getInstance().getAnimator().isAnimating(); }));
}

TEST_F (ConsoleEngineTest, TheWheelOverACellScrollsItsGrid)
{
    PoolGridWorld world ({ "Group Grid" });
    auto* groups = GroupGridView::getInstanceWithoutCreating();
    ASSERT_TRUE (groups->isShowing());
    auto* cell = groups->cells[0];
    const auto at = world.pointIn (cell, cell->getWidth() / 2);
    // Makes sure the cell itself is what lies under the pointer, so the wheel event has to get
    // from the cell to the grid that owns the scroll bar.
    ASSERT_EQ (world.window.getComponentAt (at), cell);

    MouseWheelDetails wheel {};
    wheel.deltaY = -2.0f;
    world.window.getPeer()->handleMouseWheel (MouseInputSource::InputSourceType::mouse, at.toFloat(), Time::currentTimeMillis(), wheel);
    // A delta of -2.0 moves the range start from 0 to 20, and the first cell follows by the same
    // amount upwards, to -20.
    EXPECT_DOUBLE_EQ (groups->scrollBar.getCurrentRangeStart(), 20.0);
    EXPECT_EQ (cell->getY(), -20);
}
