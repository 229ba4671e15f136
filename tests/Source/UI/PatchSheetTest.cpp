/*
 * Tests the patch sheet on the engine's own fixtures: which rows it shows, where their cells lie,
 * when it rebuilds, what its menus do and which rows hold widgets. A change to a fixture or patch
 * list only queues a rebuild, so the tests call settle() between such a change and a look at the
 * rows. Rows are fetched through line() each time, because a rebuild can replace them. The sheet
 * is a singleton, reached through a plain pointer that the tests don't own.
 */
#include "Source/LVEngineFixture.h"
#include "UI/PatchSheet.h"
#include "Definitions/Assistant/Assistant.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"

using namespace juce;
using namespace lumivar::test;

namespace
{

/** The sheet, 500 x 400, over a project the test fills. */
struct PatchSheetTest : public ConsoleEngineTest
{
    // The engine is set up first, since the sheet reads its managers. The size gives the rows a
    // visible area, and settling here keeps the first rebuild out of what a test counts.
    void SetUp() override
    {
        ConsoleEngineTest::SetUp();
        sheet = PatchSheet::getInstance();
        ASSERT_NE (sheet, nullptr);
        sheet->setSize (500, 400);
        settle();
    }

    /** Delivers what is queued, the sheet's rebuild included. */
    void settle()
    {
        // Returns at once when no rebuild is queued. A timeout is reported as a failure, but the
        // test goes on.
        EXPECT_TRUE (pumpUntil ([this] { return ! sheet->isRebuildPending(); }, 5000)) << "the sheet's rebuild never ran";
        drainMessages();
    }

    // The patches come from the loop alone, so addFixture (0) gives a fixture with none.
    Fixture* addFixture (int patches)
    {
        auto* f = FixtureManager::getInstance()->addItem (nullptr, var(), false);
        for (int i = 0; i < patches; ++i)
            f->patchs.addItem (nullptr, var(), false);
        return f;
    }

    PatchSheetLine* line (int i)    { return sheet->getLines()[i]; }

    // Separators are written as "-", so the comparison covers the grouping of the entries too.
    static StringArray menuTexts (PatchSheetLine* l)
    {
        StringArray texts;
        const auto menu = l->buildLineMenu();
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            texts.add (it.getItem().isSeparator ? "-" : it.getItem().text);
        return texts;
    }

    // Calls the entry's action directly, without showing a menu. An entry that has no action
    // counts as missing and fails the test.
    static void runMenuEntry (PatchSheetLine* l, const String& text)
    {
        const auto menu = l->buildLineMenu();
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == text && it.getItem().action)
                return it.getItem().action();
        ADD_FAILURE() << "no entry " << text;
    }

    PatchSheet* sheet = nullptr;
};

} // namespace

// One row per patch, one for a fixture without: the first row of a fixture
// holds its ID, name and type; patch rows their patch cells and entries.
TEST_F (PatchSheetTest, RowsPerPatchInListOrder)
{
    EXPECT_TRUE (sheet->getLines().isEmpty()) << "an empty project";

    auto* bare = addFixture (0);
    auto* three = addFixture (3);
    settle();
    ASSERT_EQ (sheet->getLines().size(), 4);

    EXPECT_EQ (line (0)->getFixture(), bare);
    EXPECT_EQ (line (0)->getPatch(), nullptr);
    // Row 0 is the bare fixture, so rows 1 to 3 hold patches 0 to 2 of the other one.
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_EQ (line (i)->getFixture(), three);
        EXPECT_EQ (line (i)->getPatch(), three->patchs.items[i - 1]);
    }

    for (int i = 0; i < 4; ++i)
    {
        auto* l = line (i);
        ASSERT_TRUE (l->hasWidgets()) << i;
        // Rows 0 and 1 each begin a fixture and have the first three cells; rows 1 to 3 each have
        // a patch and its three cells.
        EXPECT_EQ (l->idUI != nullptr, i <= 1) << i;
        EXPECT_EQ (l->nameUI != nullptr, i <= 1) << i;
        EXPECT_EQ (l->typeUI != nullptr, i <= 1) << i;
        EXPECT_EQ (l->interfaceUI != nullptr, i >= 1) << i;
        EXPECT_EQ (l->addressUI != nullptr, i >= 1) << i;
        EXPECT_EQ (l->enabledUI != nullptr, i >= 1) << i;
        EXPECT_EQ (l->menuButton->getButtonText(), "...");
        EXPECT_EQ (menuTexts (l), i == 0 ? StringArray ({ "Inspect fixture", "-", "Add Patch" })
                                         : StringArray ({ "Inspect fixture", "Inspect patch", "-", "Add Patch", "Delete patch" }));
    }
    EXPECT_EQ (line (1)->idUI->controllable.get(), three->id);
    EXPECT_FALSE (line (1)->idUI->valueLabel.isEditableOnSingleClick());
    EXPECT_FALSE (line (1)->idUI->valueLabel.isEditableOnDoubleClick());
    // Both start as true, so the check passes only if the call sets them to false.
    bool clicks = true, childClicks = true;
    line (1)->idUI->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks) << "the ID is not edited here";
    EXPECT_EQ (line (2)->addressUI->controllable.get(), three->patchs.items[1]->address);
}

// Layout at two widths: the buttons and headers on their fifths and tenths,
// the rows 20 high, their cells on tenths of the row.
TEST_F (PatchSheetTest, LayoutFollowsTheWidth)
{
    addFixture (2);
    settle();

    // 1234 doesn't divide evenly and so shows the rounding: 3 * W / 5 is 740, while three buttons
    // of W / 5 = 246 would end at 738.
    for (int W : { 500, 1234 })
    {
        sheet->setSize (W, 400);
        const int c = W / 10;
        EXPECT_EQ (sheet->exportButton.getBounds(), Rectangle<int> (0, 0, W / 5, 20));
        EXPECT_EQ (sheet->addOneButton.getBounds(), Rectangle<int> (3 * W / 5, 0, W / 5, 20));
        EXPECT_EQ (sheet->addMultipleButton.getBounds(), Rectangle<int> (4 * W / 5, 0, W / 5, 20));
        const std::pair<const char*, Rectangle<int>> headers[] = {
            { "ID", { 0, 20, c, 30 } }, { "Name", { c, 20, 2 * c, 30 } }, { "Type", { 3 * c, 20, 2 * c, 30 } },
            { "Universe", { 5 * c, 20, 2 * c, 30 } }, { "Adress", { 7 * c, 20, 2 * c, 30 } },
        };
        ASSERT_EQ (sheet->headers.size(), 5);
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ (sheet->headers[i]->getText(), headers[i].first);
            EXPECT_EQ (sheet->headers[i]->getBounds(), headers[i].second) << W;
            EXPECT_EQ (sheet->headers[i]->getJustificationType(), Justification (Justification::centred));
        }
        // Starts below the buttons (20) and the headers (30), which leaves 350 of the 400.
        EXPECT_EQ (sheet->getViewport().getBounds(), Rectangle<int> (0, 50, W, 350));

        for (int i = 0; i < 2; ++i)
        {
            auto* l = line (i);
            EXPECT_EQ (l->getBounds(), Rectangle<int> (0, 20 * i, W, 20));
            EXPECT_EQ (l->lineHeight, 20);
            const int b = W / 10;
            EXPECT_EQ (l->interfaceUI->getBounds(), Rectangle<int> (5 * b, 0, 2 * b, 20));
            // The address gives up 20 pixels to the enabled box. At a width of 500 it ends at 430,
            // the box takes 431 to 449 and the menu button starts at 450.
            EXPECT_EQ (l->addressUI->getBounds(), Rectangle<int> (7 * b, 0, 2 * b - 20, 20));
            EXPECT_EQ (l->enabledUI->getBounds(), Rectangle<int> (9 * b - 19, 1, 18, 18));
            EXPECT_EQ (l->menuButton->getBounds(), Rectangle<int> (W - b, 0, b, 20));
        }
        EXPECT_EQ (line (0)->idUI->getBounds(), Rectangle<int> (0, 0, c, 20));
        EXPECT_EQ (line (0)->nameUI->getBounds(), Rectangle<int> (c, 0, 2 * c, 20));
        EXPECT_EQ (line (0)->typeUI->getBounds(), Rectangle<int> (3 * c, 0, 2 * c, 20));
        EXPECT_EQ (sheet->getViewport().getViewedComponent()->getBounds(), Rectangle<int> (0, 0, W - 10, 40));
    }
    // JUCE's brightening divides the distance to white by 1.4: 255 - 223 / 1.4 is 95.7, cut to 95.
    EXPECT_EQ (PatchSheetLine::hoverColour(), Colour (95, 95, 95)) << "32 brightened by 0.4";
}

// A burst of list changes gives one rebuild; parameter edits none; a fixture
// made after the sheet is followed; a cleared project leaves no row.
TEST_F (PatchSheetTest, OneRebuildPerBurstOfListChanges)
{
    // Counted from here, since setting up may already have caused rebuilds.
    const int before = sheet->getNumRebuilds();
    Array<Fixture*> made;
    for (int i = 0; i < 5; ++i)
        made.add (addFixture (2));
    made[1]->patchs.addItem (nullptr, var(), false);
    FixtureManager::getInstance()->removeItem (made[4], false);
    // No message has run since the first change, so all of them are still waiting for the one
    // rebuild.
    EXPECT_TRUE (sheet->isRebuildPending());
    settle();
    EXPECT_EQ (sheet->getNumRebuilds(), before + 1);
    // Four fixtures are left with two patches each, and made[1] has a third: nine rows.
    EXPECT_EQ (sheet->getLines().size(), 4 * 2 + 1);

    made[0]->userName->setValue ("Front");
    made[0]->patchs.items[0]->address->setValue (40);
    made[0]->patchs.items[0]->enabled->setValue (false);
    auto* firstRow = line (0);
    settle();
    EXPECT_EQ (sheet->getNumRebuilds(), before + 1) << "the widgets follow their parameters";
    // The same row object as before the edits, so the rows were not made again.
    EXPECT_EQ (line (0), firstRow);

    // The patch list of a fixture made after the sheet's first rows.
    made[3]->patchs.removeItem (made[3]->patchs.items[0], false);
    settle();
    EXPECT_EQ (sheet->getNumRebuilds(), before + 2);
    // One of the nine rows goes. The fixture still has a patch, so no patch-less row takes its
    // place.
    EXPECT_EQ (sheet->getLines().size(), 8);

    engine.clear();
    settle();
    EXPECT_TRUE (sheet->getLines().isEmpty());
}

// Deleting a fixture's only patch from its menu leaves its patch-less row;
// undo brings the patch row back. "Add Patch" adds one, also undoable.
TEST_F (PatchSheetTest, MenuEntriesChangeThePatchList)
{
    auto* f = addFixture (1);
    settle();
    // With an empty history, the undo below can only take back the menu's deletion.
    UndoMaster::getInstance()->clearUndoHistory();
    runMenuEntry (line (0), "Delete patch");
    settle();
    ASSERT_EQ (sheet->getLines().size(), 1);
    EXPECT_EQ (line (0)->getPatch(), nullptr);
    EXPECT_EQ (line (0)->getFixture(), f);

    ASSERT_TRUE (UndoMaster::getInstance()->undo());
    settle();
    ASSERT_EQ (sheet->getLines().size(), 1);
    EXPECT_NE (line (0)->getPatch(), nullptr);

    runMenuEntry (line (0), "Add Patch");
    settle();
    EXPECT_EQ (sheet->getLines().size(), 2);
    EXPECT_EQ (f->patchs.items.size(), 2);

    // Inspecting means selecting, and one selection replaces the other: the fixture's entry
    // deselects the patch.
    runMenuEntry (line (1), "Inspect patch");
    EXPECT_TRUE (f->patchs.items[1]->isSelected);
    runMenuEntry (line (1), "Inspect fixture");
    EXPECT_TRUE (f->isSelected);
    EXPECT_FALSE (f->patchs.items[1]->isSelected);

    // "Add multiple" shows the assistant, whose patch maker adds many.
    sheet->addMultipleButton.onClick();
    // Asks without creating, so the test doesn't make the assistant itself.
    auto* assistant = Assistant::getInstanceWithoutCreating();
    ASSERT_NE (assistant, nullptr);
    EXPECT_TRUE (assistant->isSelected);
    EXPECT_FALSE (f->isSelected);
}

// Rows out of view hold no widgets; scrolling gives the new rows theirs.
TEST_F (PatchSheetTest, OnlyRowsInViewHoldWidgets)
{
    // 200 rows of 20 are 4000 pixels high, far more than the 350 in view.
    for (int i = 0; i < 200; ++i)
        addFixture (1);
    settle();
    ASSERT_EQ (sheet->getLines().size(), 200);

    auto withWidgets = [this]
    {
        Array<int> rows;
        for (int i = 0; i < sheet->getLines().size(); ++i)
            if (line (i)->hasWidgets())
                rows.add (i);
        return rows;
    };
    auto shown = withWidgets();
    ASSERT_FALSE (shown.isEmpty());
    EXPECT_EQ (shown.getFirst(), 0);
    // 350 / 20 gives 17 whole rows; the 3 more leave room for rows cut at the edges, so at most 20
    // hold widgets.
    EXPECT_LE (shown.size(), 350 / 20 + 3);

    // Puts row 100 at the top, with row 117 cut at the bottom. There is no settle() here: the new
    // rows must have their widgets as soon as the call returns.
    sheet->getViewport().setViewPosition (0, 100 * 20);
    shown = withWidgets();
    ASSERT_FALSE (shown.isEmpty());
    EXPECT_FALSE (line (0)->hasWidgets());
    EXPECT_TRUE (shown.contains (100));
    EXPECT_TRUE (shown.contains (110));
    EXPECT_LE (shown.size(), 350 / 20 + 3);
    EXPECT_NE (line (105)->addressUI, nullptr);
}
