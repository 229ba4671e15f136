/*
 * Exercises the engine's grids of numbered cells: their layout, scrolling, cell limit, colours,
 * menus, clicks and drag data. The grids are singletons that the tests reach through references
 * and share with the panels that display them. Most grids hold rows x columns cells, where the
 * cell at index i stands for id i + 1; the fixture grid instead has one cell per fixture, placed
 * in runs of consecutive ids. Changes to objects reach the cells through the message loop, so
 * those checks wait, while size and grid settings take effect at once.
 */
#include "Source/LVEngineFixture.h"
#include "helpers/MenuDescription.h"
#include "Brain.h"
#include "UserInputManager.h"
#include "UI/GridViews.h"
#include "UI/GridViewUI.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Cue/Cue.h"
#include "UI/InputPanel.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::pumpUntil;

namespace
{
    /** Runs the entry of that text, as choosing it would; false when there is none. */
    bool chooseGridMenuEntry (const PopupMenu& menu, const String& text)
    {
        // Only the top level is walked, since the iterator does not enter submenus by default. An
        // entry that has the text but no action is passed over.
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == text && it.getItem().action != nullptr)
            {
                it.getItem().action();
                return true;
            }
        return false;
    }

    // Works for a manager whose items have an id parameter. The id is set after the item was
    // added, so it replaces whatever number the item had until then, and the concrete item type is
    // returned.
    template <class Manager>
    auto* addGridObjectWithId (int id)
    {
        auto* o = Manager::getInstance()->addItem (nullptr, var(), false);
        o->id->setValue (id);
        return o;
    }

    // The lookup falls back to the parents and the look and feel when the cell has no colour of
    // its own. Tests that need to know whether a colour was set on the cell itself ask
    // isColourSpecified instead.
    Colour gridCellColour (GridViewButton* cell)
    {
        return cell->findColour (TextButton::buttonColourId);
    }
}

// The references are bound after the base class is constructed and dereference the singletons
// directly. The getter does not make a missing grid, so the four must exist by then.
struct GridViewTest : public ConsoleEngineTest
{
    GroupGridView& groups = *GroupGridView::getInstanceWithoutCreating();
    CuelistGridView& cuelists = *CuelistGridView::getInstanceWithoutCreating();
    EffectGridView& effects = *EffectGridView::getInstanceWithoutCreating();
    FixtureGridView& fixtures = *FixtureGridView::getInstanceWithoutCreating();
};

//==============================================================================
TEST_F (GridViewTest, TheEngineMakesTheSevenGridsInOrderWithItsPointerAndDefaultCells)
{
    StringArray kinds;
    for (auto* g : GridViews::getAll())
    {
        kinds.add (g->typeName);
        EXPECT_EQ (g->engine, &engine) << g->typeName;
    }
    EXPECT_EQ (kinds, StringArray ({ "Fixture", "Group", "preset", "Cuelist", "Effect", "Carousel", "Mapper" }));
    EXPECT_EQ (GridViews::getPanelNames(), StringArray ({ "Fixture Grid", "Group Grid", "Preset Grid", "Cuelist Grid",
                                                          "Effect Grid", "Carousel Grid", "Mapper Grid" }));
    EXPECT_EQ (groups.cells.size(), 200);
    EXPECT_EQ (groups.cells[199]->id, 200);
    EXPECT_TRUE (fixtures.cells.isEmpty());

    groups.setSize (410, 300);
    // The scroll bar takes 10 of the 410 pixels, leaving ten columns of 40. Index 199 is row 19,
    // column 9, hence x = 9 * 40 = 360 and y = 19 * 50 = 950.
    EXPECT_EQ (groups.cells[199]->getBounds(), Rectangle<int> (360, 950, 40, 50));
    EXPECT_EQ (groups.scrollBar.getMaximumRangeLimit(), 1000.0);
    EXPECT_EQ (groups.scrollBar.getBounds(), Rectangle<int> (400, 0, 10, 300));
}

TEST_F (GridViewTest, TheLayoutFollowsWidthColumnsAndScale)
{
    // Width less 10 for the scroll bar is shared out in whole pixels, and half the remainder
    // becomes the left margin. At 396 that is 386 / 10 = 38 with 6 left over, so the margin is 3;
    // at 400 with 12 columns it is 390 / 12 = 32, again with 6 left. The scale changes only the
    // height: 50 * 0.1 = 5.
    struct Case { int width; double scale; int columns; int cellWidth, cellHeight, margin; };
    const Case cases[] = {
        { 400, 1.0, 10, 39, 50, 0 },
        { 396, 1.0, 10, 38, 50, 3 },
        { 400, 0.1, 10, 39, 5, 0 },
        { 400, 3.0, 10, 39, 150, 0 },
        { 400, 1.0, 12, 32, 50, 3 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (String (c.width) + " px, scale " + String (c.scale) + ", " + String (c.columns) + " columns");
        engine.gridScale->setValue (c.scale);
        engine.gridColumns->setValue (c.columns);
        // The last cases keep a width of 400, so their new layout has to come from the settings
        // alone.
        groups.setSize (c.width, 300);

        EXPECT_EQ (groups.cells.size(), 200) << "columns and scale only lay the cells out again";
        EXPECT_EQ (groups.cells[0]->getBounds(), Rectangle<int> (c.margin, 0, c.cellWidth, c.cellHeight));
        const int j = c.columns + 1;   // row 1, column 1
        EXPECT_EQ (groups.cells[j]->getBounds(), Rectangle<int> (c.margin + c.cellWidth, c.cellHeight, c.cellWidth, c.cellHeight));
        // The division rounds the row count up: 12 columns need 199 / 12 + 1 = 17 rows, so the
        // content is 17 * 50 = 850 pixels high.
        EXPECT_EQ (groups.scrollBar.getMaximumRangeLimit(), (double) c.cellHeight * ((200 - 1) / c.columns + 1));
    }
}

TEST_F (GridViewTest, APanelTooNarrowForACellOrItsColumnsKeepsTheCells)
{
    groups.setSize (400, 300);
    // Index 13 is row 1, column 3 in ten columns, so a layout with another column count would move
    // it.
    const auto before = groups.cells[13]->getBounds();

    groups.setSize (59, 300);   // usable 49 < one cell height of 50
    EXPECT_EQ (groups.cells[13]->getBounds(), before);
    // The scroll bar still follows the panel's width, although the cells keep their places.
    EXPECT_EQ (groups.scrollBar.getBounds(), Rectangle<int> (49, 0, 10, 300));

    // More columns than usable pixels: a cell width of 0 is never divided by.
    groups.setSize (400, 300);
    engine.gridColumns->setValue (1000);
    // 390 usable pixels over 1000 columns round down to a width of 0, and the previous layout
    // stays.
    EXPECT_EQ (groups.cells[13]->getBounds(), before);
    engine.gridColumns->setValue (390);
    // One pixel per column is the narrowest layout that is carried out, and it brings index 13 up
    // into row 0.
    EXPECT_EQ (groups.cells[13]->getBounds(), Rectangle<int> (13, 0, 1, 50));
}

TEST_F (GridViewTest, TheWheelScrollsTenPixelsPerUnitWithinTheContent)
{
    groups.setSize (400, 300);   // content 1000 px, view 300 px
    groups.scrollBar.setCurrentRangeStart (100.0, dontSendNotification);
    // The range start was set without a notification, so the cells are placed for it here.
    groups.resized();

    // Calls the handler directly with a made-up event. A positive delta scrolls towards the top.
    auto wheel = [this] (float deltaY)
    {
        MouseWheelDetails w {};
        w.deltaY = deltaY;
        const MouseEvent e (Desktop::getInstance().getMainMouseSource(), {}, {}, MouseInputSource::defaultPressure,
                            MouseInputSource::defaultOrientation, MouseInputSource::defaultRotation, 0, 0,
                            &groups, &groups, Time::getCurrentTime(), {}, Time::getCurrentTime(), 1, false);
        groups.mouseWheelMove (e, w);
    };

    wheel (0.25f);
    // 0.25 * 10 = 2.5 pixels off the start of 100. The cells sit on whole pixels, so the first one
    // is at -97.
    EXPECT_DOUBLE_EQ (groups.scrollBar.getCurrentRangeStart(), 97.5);
    EXPECT_EQ (groups.cells[0]->getY(), -97);
    wheel (-100.0f);
    // Unlimited, this would move the start on by 1000 pixels; it stops at content minus view, 1000
    // - 300 = 700.
    EXPECT_DOUBLE_EQ (groups.scrollBar.getCurrentRangeStart(), 700.0) << "the last row stays in view";
    wheel (100.0f);
    EXPECT_DOUBLE_EQ (groups.scrollBar.getCurrentRangeStart(), 0.0);
}

TEST_F (GridViewTest, HugeRowsAndColumnsMakeTenThousandCellsWithOneWarning)
{
    // Columns only lay out again; rows re-create rows x columns cells.
    engine.gridColumns->setValue (std::numeric_limits<int>::max());
    EXPECT_EQ (cuelists.cells.size(), 200);
    // Rows times columns is now far beyond the range of int, so the product has to be limited
    // before it serves as a cell count.
    engine.gridRows->setValue (std::numeric_limits<int>::max());

    for (auto* g : GridViews::getAll())
    {
        // The fixture grid's cells follow the fixtures rather than rows and columns, so the limit
        // is not what sets its size.
        if (g != &fixtures)
        {
            EXPECT_EQ (g->cells.size(), GridView::maxCells) << g->typeName;
        }
    }
    EXPECT_EQ (engine.gridRows->intValue(), std::numeric_limits<int>::max()) << "the setting keeps its value";
    EXPECT_EQ (engine.gridColumns->intValue(), std::numeric_limits<int>::max());
    int warnings = 0;
    for (auto& line : log.getLines())
        if (line.contains ("10000 cells"))
            ++warnings;
    // Several grids were rebuilt at the limit, yet the log holds a single line about it.
    EXPECT_EQ (warnings, 1);

    // Rows x columns within the cap: exactly that many.
    engine.gridColumns->setValue (7);
    // Until this line the rows are still at the maximum, so the count of 7 * 9 = 63 appears only
    // once both settings are small.
    engine.gridRows->setValue (9);
    EXPECT_EQ (cuelists.cells.size(), 63);
    EXPECT_EQ (cuelists.cells.getLast()->id, 63);

    engine.clear();
    EXPECT_EQ (cuelists.cells.size(), 200) << "a clear sets the grid settings back";
}

//==============================================================================
TEST_F (GridViewTest, OccupiedCellsShowTheNameEmptyOnesAreDarkRunningOnesGreen)
{
    auto* cuelist = addGridObjectWithId<CuelistManager> (3);
    cuelist->userName->setValue ("Front wash");
    // The name reaches the cell through the message loop. Id 3 belongs to index 2.
    ASSERT_TRUE (pumpUntil ([&] { return cuelists.cells[2]->getButtonText() == "Front wash"; }));

    auto* occupied = cuelists.cells[2];
    // An occupied, idle cell carries no colours of its own and is drawn in those of the look and
    // feel.
    EXPECT_FALSE (occupied->isColourSpecified (TextButton::buttonColourId));
    EXPECT_FALSE (occupied->isColourSpecified (TextButton::textColourOffId));
    auto* empty = cuelists.cells[3];
    EXPECT_EQ (empty->getButtonText(), "");
    EXPECT_EQ (gridCellColour (empty), Colour (40, 40, 40));
    EXPECT_EQ (empty->findColour (TextButton::textColourOnId), Colour (96, 96, 96));
    EXPECT_EQ (empty->findColour (TextButton::textColourOffId), Colour (96, 96, 96));

    cuelist->isOn->setValue (true);
    cuelists.refreshRunningState();
    EXPECT_EQ (gridCellColour (occupied), Colour (64, 80, 64));
    // Refilling sets the cells' texts and colours anew, so it must take the running state into
    // account or the green would be lost until the next refresh.
    cuelists.updateCells();
    EXPECT_EQ (gridCellColour (occupied), Colour (64, 80, 64)) << "a refill keeps the running colour";
    EXPECT_EQ (gridCellColour (empty), Colour (40, 40, 40));
    cuelist->isOn->setValue (false);
    cuelists.refreshRunningState();
    // Stopping takes the override off again instead of setting another colour.
    EXPECT_FALSE (occupied->isColourSpecified (TextButton::buttonColourId));

    // Removed: the cell is empty again.
    CuelistManager::getInstance()->removeItem (cuelist, false);
    ASSERT_TRUE (pumpUntil ([&] { return cuelists.cells[2]->getButtonText().isEmpty(); }));
    EXPECT_EQ (gridCellColour (cuelists.cells[2]), Colour (40, 40, 40));
}

TEST_F (GridViewTest, TheBrainsRemovalHookRefillsTheKindsGridOnceOnTheMessageThread)
{
    auto* group = addGridObjectWithId<GroupManager> (4);
    ASSERT_TRUE (pumpUntil ([&] { return groups.cells[3]->getButtonText().isNotEmpty(); }));
    // The hook is called directly below, which needs a target to be set.
    ASSERT_TRUE (Brain::getInstance()->gridCellsChanged != nullptr);

    group->userName->setValue ("Truss");
    // The rename has to arrive first; its own refill could otherwise replace the stale text and be
    // taken for the hook's work.
    ASSERT_TRUE (pumpUntil ([&] { return groups.cells[3]->getButtonText() == "Truss"; }));

    // A cell gone stale is set right by the refill the hook posts, not on the caller's stack.
    groups.cells[3]->setButtonText ("stale");
    Brain::getInstance()->gridCellsChanged ("Group");
    // A second call before the loop runs, with the kind spelled in another case. Neither call may
    // touch the cell yet.
    Brain::getInstance()->gridCellsChanged ("group");
    EXPECT_EQ (groups.cells[3]->getButtonText(), "stale");
    EXPECT_TRUE (pumpUntil ([&] { return groups.cells[3]->getButtonText() == "Truss"; }));
}

//==============================================================================
TEST_F (GridViewTest, TheCuelistMenuOffersWhatTheCuelistsStateAllows)
{
    using lumivar::test::describe;
    // The description lists each entry as text and number, counting from 1, with a dash for a
    // separator.
    EXPECT_EQ (describe (cuelists.buildCellMenu (5)), "Add:1");

    auto* cuelist = addGridObjectWithId<CuelistManager> (5);
    for (int i = 0; i < 2; ++i)
        cuelist->cues.addItem (nullptr, var(), false);
    EXPECT_EQ (describe (cuelists.buildCellMenu (5)),
               "Go:1 Load:2 Load and go:3 - Load content:4 Load content with tracking:5 - Merge:6 Replace:7 - "
               "Select as main conductor:8");

    // With a current cue, "Off" and the two temp merge entries join the menu and the later numbers
    // shift: "Load content" goes from 4 to 7.
    cuelist->go (cuelist->cues.items[1], 0, 0);
    ASSERT_NE (cuelist->getCurrentCue(), nullptr);
    EXPECT_EQ (describe (cuelists.buildCellMenu (5)),
               "Go:1 Load:2 Load and go:3 Off:4 - Temp merge track:5 Temp merge no track:6 - Load content:7 "
               "Load content with tracking:8 - Merge:9 Replace:10 - Select as main conductor:11");

    const auto menu = cuelists.buildCellMenu (5);
    EXPECT_TRUE (chooseGridMenuEntry (menu, "Off"));
    EXPECT_TRUE (pumpUntil ([&] { return cuelist->getCurrentCue() == nullptr; }));
}

TEST_F (GridViewTest, ReplaceFillsTheCurrentOrFirstCueFromTheMainProgrammer)
{
    for (int id = 1; id <= 3; ++id)
        addGridObjectWithId<FixtureManager> (id);
    auto* cuelist = addGridObjectWithId<CuelistManager> (2);
    for (int i = 0; i < 2; ++i)
        cuelist->cues.addItem (nullptr, var(), false);
    auto* first = cuelist->cues.items[0];
    auto* second = cuelist->cues.items[1];

    auto* p = UserInputManager::getInstance()->getProgrammer (true);
    ASSERT_NE (p, nullptr);
    p->commands.addItem (nullptr, var(), false);
    const int programmed = p->commands.items.size();
    ASSERT_GT (programmed, 0);
    // The counts are taken beforehand because a new cue may already hold commands, so the checks
    // do not rely on it being empty.
    const int firstHad = first->commands.items.size();
    const int secondHad = second->commands.items.size();

    EXPECT_TRUE (chooseGridMenuEntry (cuelists.buildCellMenu (2), "Merge"));
    // Merging appends and replacing drops what was there: a cue with 1 command and 2 programmed
    // ones would have 3 after the merge and 2 after the replace.
    EXPECT_EQ (first->commands.items.size(), firstHad + programmed) << "no current cue: the first cue";
    EXPECT_TRUE (chooseGridMenuEntry (cuelists.buildCellMenu (2), "Replace"));
    EXPECT_EQ (first->commands.items.size(), programmed);
    EXPECT_EQ (second->commands.items.size(), secondHad);

    // Once the second cue is current, it becomes the target in place of the first.
    cuelist->go (second, 0, 0);
    EXPECT_TRUE (chooseGridMenuEntry (cuelists.buildCellMenu (2), "Replace"));
    EXPECT_EQ (second->commands.items.size(), programmed);
}

TEST_F (GridViewTest, PlaybackMenusStartStopOrAddAndForgetADeletedObject)
{
    using lumivar::test::describe;
    auto* effect = addGridObjectWithId<EffectManager> (7);
    EXPECT_EQ (describe (effects.buildCellMenu (7)), "Start:1 Stop:2");
    EXPECT_EQ (describe (effects.buildCellMenu (8)), "Add:1");
    EXPECT_EQ (describe (CarouselGridView::getInstanceWithoutCreating()->buildCellMenu (1)), "Add:1");
    EXPECT_EQ (describe (MapperGridView::getInstanceWithoutCreating()->buildCellMenu (1)), "Add:1");
    EXPECT_EQ (describe (groups.buildCellMenu (1)), "") << "groups have no cell menu";

    EXPECT_TRUE (chooseGridMenuEntry (effects.buildCellMenu (7), "Start"));
    // Either flag will do, since the effect need not be running yet when the menu action returns.
    EXPECT_TRUE (effect->userStarted.load() || effect->isOn.load());
    EXPECT_TRUE (chooseGridMenuEntry (effects.buildCellMenu (7), "Stop"));

    // An entry chosen after its effect went away reaches nothing.
    const auto stale = effects.buildCellMenu (7);
    EffectManager::getInstance()->removeItem (effect, false);
    // The entry still exists in the copied menu and its action does run, so true is expected; the
    // action itself must cope with the effect being gone.
    EXPECT_TRUE (chooseGridMenuEntry (stale, "Start"));
    EXPECT_EQ (Brain::getInstance()->getEffectById (7), nullptr);

    // "Add" makes the object under the cell's number, inspected, then named in the cell.
    EXPECT_TRUE (chooseGridMenuEntry (effects.buildCellMenu (12), "Add"));
    Effect* added = nullptr;
    // The condition also stores the pointer, so the effect is at hand as soon as the wait
    // succeeds.
    ASSERT_TRUE (pumpUntil ([&] { return (added = Brain::getInstance()->getEffectById (12)) != nullptr; }));
    EXPECT_TRUE (added->isSelected);
    EXPECT_TRUE (pumpUntil ([&] { return effects.cells[11]->getButtonText() == added->userName->stringValue(); }));
}

TEST_F (GridViewTest, ACellDragCarriesTypeTargetTypeAndIdInThatOrder)
{
    // Compared as text rather than by property, so the order of the properties counts too.
    EXPECT_EQ (JSON::toString (GridViewButton::makeDragPayload ("preset", 5), true),
               R"({"type": "GridViewButton", "targetType": "preset", "id": 5})");
    EXPECT_EQ (PresetGridView::getInstanceWithoutCreating()->typeName, "preset");
    EXPECT_EQ (GroupGridView::getInstanceWithoutCreating()->typeName, "Group");
}

TEST_F (GridViewTest, AClickTypesThePickIntoTheMainProgrammer)
{
    addGridObjectWithId<GroupManager> (3);
    // Calls the click handler directly. Index 2 stands for id 3, which is the number typed after
    // the grid's type name.
    groups.buttonClicked (groups.cells[2]);
    auto* p = UserInputManager::getInstance()->getProgrammer (true);
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getTextCommand (false), "Group 3");
    // A group pick also makes the keypad a focus container, which a fixture pick further down must
    // not do.
    EXPECT_TRUE (InputPanel::getInstance()->isKeyboardFocusContainer());

    // A cuelist pick shows it in the inspector.
    auto* cuelist = addGridObjectWithId<CuelistManager> (4);
    cuelists.buttonClicked (cuelists.cells[3]);
    EXPECT_TRUE (cuelist->isSelected);
}

//==============================================================================
TEST (FixtureGridRuns, RunsOfConsecutiveIdsAreSeparatedOrMovedToTheNextRow)
{
    using P = FixtureGridView::Placement;
    // Both ends of a range are included: { 1, 4 } gives 1, 2, 3, 4.
    auto ids = [] (std::initializer_list<std::pair<int, int>> ranges)
    {
        Array<int> a;
        for (auto& r : ranges)
            for (int i = r.first; i <= r.second; ++i)
                a.add (i);
        return a;
    };
    // Gives row and column, or -1 for both when the id was not placed, which matches none of the
    // expected positions.
    auto at = [] (const Array<P>& places, int id)
    {
        for (auto& p : places)
            if (p.id == id)
                return std::make_pair (p.row, p.column);
        return std::make_pair (-1, -1);
    };

    const auto fitting = FixtureGridView::placeRuns (ids ({ { 1, 4 }, { 10, 12 } }), 10);
    EXPECT_EQ (at (fitting, 4), std::make_pair (0, 3));
    EXPECT_EQ (at (fitting, 10), std::make_pair (0, 5)) << "column 4 stays empty";
    EXPECT_EQ (at (fitting, 12), std::make_pair (0, 7));

    // Ids 1 to 8 fill columns 0 to 7 and column 8 is the gap, so one column is left. The run of
    // five does not fit there and moves to row 1 as a whole.
    const auto moved = FixtureGridView::placeRuns (ids ({ { 1, 8 }, { 20, 24 } }), 10);
    EXPECT_EQ (at (moved, 8), std::make_pair (0, 7));
    EXPECT_EQ (at (moved, 20), std::make_pair (1, 0));
    EXPECT_EQ (at (moved, 24), std::make_pair (1, 4));

    // A single run simply wraps at the row's end: id 25 is at offset 24, so row 2, column 4.
    const auto long_ = FixtureGridView::placeRuns (ids ({ { 1, 25 } }), 10);
    EXPECT_EQ (at (long_, 10), std::make_pair (0, 9));
    EXPECT_EQ (at (long_, 11), std::make_pair (1, 0));
    EXPECT_EQ (at (long_, 25), std::make_pair (2, 4));

    // The position depends on the runs before it and not on the id's size: three cells, one gap,
    // then column 4.
    const auto far = FixtureGridView::placeRuns ({ 1, 2, 3, 2000000000 }, 10);
    EXPECT_EQ (at (far, 2000000000), std::make_pair (0, 4));

    // A run longer than its row's rest continues on the next rows without a gap.
    // A run longer than a row starts on a new row and goes on without a gap.
    const auto wrapping = FixtureGridView::placeRuns (ids ({ { 1, 2 }, { 5, 16 } }), 10);
    // The run of twelve is longer than a row, so it leaves the rest of row 0 empty. Ids 5 to 14
    // fill row 1, and 15 and 16 follow in row 2.
    EXPECT_EQ (at (wrapping, 5), std::make_pair (1, 0));
    EXPECT_EQ (at (wrapping, 14), std::make_pair (1, 9));
    EXPECT_EQ (at (wrapping, 16), std::make_pair (2, 1));
}

TEST_F (GridViewTest, TheFixtureGridHasOneCellPerFixtureLaidOutInRuns)
{
    fixtures.setSize (410, 300);
    EXPECT_TRUE (fixtures.cells.isEmpty());
    for (int id : { 1, 2, 3 })
        addGridObjectWithId<FixtureManager> (id)->userName->setValue ("Spot " + String (id));
    addGridObjectWithId<FixtureManager> (2000000000);
    ASSERT_TRUE (pumpUntil ([&] { return fixtures.cells.size() == 4 && fixtures.maxId == 2000000000; }));

    // The layout walks the fixtures, not every number up to the highest.
    auto* far = fixtures.cellsById[2000000000];
    ASSERT_NE (far, nullptr);
    // Fixtures 1 to 3 take columns 0 to 2 and column 3 separates the runs, so the far one is in
    // column 4 at x = 160.
    EXPECT_EQ (far->getBounds(), Rectangle<int> (4 * 40, 0, 40, 50));
    EXPECT_EQ (fixtures.cellsById[2]->getButtonText(), "Spot 2");
    EXPECT_EQ (fixtures.cellsById[2]->getBounds(), Rectangle<int> (40, 0, 40, 50));
    // All four cells fit in one row, so the content is a single cell height.
    EXPECT_EQ (fixtures.scrollBar.getMaximumRangeLimit(), 50.0);

    // "Grid rows" rebuilds from the fixtures, whatever the number of rows.
    engine.gridRows->setValue (5);
    EXPECT_EQ (fixtures.cells.size(), 4);

    // A click types the fixture and leaves the keypad alone.
    InputPanel::getInstance()->setFocusContainerType (Component::FocusContainerType::none);
    fixtures.buttonClicked (fixtures.cellsById[2]);
    EXPECT_EQ (UserInputManager::getInstance()->getProgrammer (true)->getTextCommand (false), "Fixture 2");
    // The container type was set to none before the click, so a change made by the click would
    // show here.
    EXPECT_FALSE (InputPanel::getInstance()->isKeyboardFocusContainer());
}

TEST_F (GridViewTest, APanelShowsItsGridWithoutOwningIt)
{
    auto panel = std::make_unique<CuelistGridViewUI> ("Cuelist Grid");
    // Constructing the panel is enough to make the existing grid its child.
    EXPECT_EQ (cuelists.getParentComponent(), panel.get());
    panel->setSize (500, 400);
    EXPECT_EQ (cuelists.getBounds(), Rectangle<int> (0, 0, 500, 400));
    // Deleting the panel must only detach the grid. The engine and the other tests' references use
    // the same object, so it has to keep its address and its cells.
    panel.reset();
    EXPECT_EQ (cuelists.getParentComponent(), nullptr);
    EXPECT_EQ (CuelistGridView::getInstanceWithoutCreating(), &cuelists);
    EXPECT_EQ (cuelists.cells.size(), 200);
}
