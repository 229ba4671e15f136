/*
 * Tests the cuelist sheet's rows against the engine and the cues behind them. The plain tests
 * cover static helpers for texts, numbers and widths; the fixture tests bind the sheet to a
 * three-cue cuelist, change a cue, a row or an engine setting, and read the result on the other
 * side. Cue values set directly are read from the rows after messages are pumped, whereas a new
 * conductor ID, selections and label edits are expected to show at once.
 */
#include "Source/LVEngineFixture.h"
#include "UI/CuelistSheet.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"

using namespace juce;
using namespace lumivar::test;

namespace
{

/** The engine's sheet, 400 px wide, following cuelist 1 of three cues (IDs 1, 2, 3). */
struct CuelistSheetTest : public ConsoleEngineTest
{
    void SetUp() override
    {
        ConsoleEngineTest::SetUp();
        cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        cuelist->userName->setValue ("Act 1");
        // A new cuelist can already hold a cue, so the loop tops it up to three instead of adding
        // three.
        while (cuelist->cues.items.size() < 3)
            cuelist->cues.addItem (nullptr, var(), false);
        sheet = CuelistSheet::getInstance();
        ASSERT_NE (sheet, nullptr);
        sheet->setSize (400, 600);
        pumpMessagesFor (20);
        // The sheet is a shared instance: once the setup's messages are handled, it is told to
        // look up the conductor's cuelist, so its rows belong to this test.
        sheet->followConductor();
    }

    void TearDown() override
    {
        CuelistManager::getInstance()->clear();
        // Lets messages posted by the removal arrive before the base fixture is torn down.
        pumpMessagesFor (20);
        ConsoleEngineTest::TearDown();
    }

    // Looks the row up at each call, so it follows the sheet when rows come or go; row i stands
    // for cue i.
    CuelistSheetLine* line (int i)      { return sheet->getLines()[i]; }
    Cue* cue (int i)                    { return cuelist->cues.items[i]; }

    Cuelist* cuelist = nullptr;
    CuelistSheet* sheet = nullptr;
};

TEST (CuelistSheetTexts, TimingsAndIdsAsTheRowsShowThem)
{
    // Timings are cut to two decimals, not rounded (2.999 gives 2.99), and trailing zeros are
    // dropped. Negative means not set, yet -0.001 is cut to 0 first. The 0.29 cases guard against
    // plain truncation: 0.29 * 100 is just under 29 in binary floating point and would show as
    // 0.28.
    const std::pair<double, const char*> timings[] = {
        { 1.256, "1.25" }, { -1, "-" }, { -0.001, "0" }, { 0, "0" }, { 2.999, "2.99" }, { 10, "10" }, { 0.5, "0.5" },
        { 0.29, "0.29" }, { (double) 0.29f, "0.29" }, { -0.5, "-" },
    };
    for (auto& [v, text] : timings)
        EXPECT_EQ (CuelistSheetLine::formatTiming (v), String (text)) << v;

    EXPECT_EQ (CuelistSheetLine::formatNumber (3), "3");
    EXPECT_EQ (CuelistSheetLine::formatNumber (3.5), "3.5");
    EXPECT_EQ (CuelistSheetLine::formatNumber (12.125), "12.125");

    // The unit grows far less than the width: 2.5 times the width adds only 7 px. The 38 is the R
    // of the row geometry tested below.
    EXPECT_EQ (CuelistSheet::columnUnit (400), 38);
    EXPECT_EQ (CuelistSheet::columnUnit (1000), 45);
    EXPECT_EQ (CuelistSheet::columnUnit (0), 0);
}

TEST (CuelistSheetTexts, OnlyWholeNumbersAreReadAndModifiersPickTheSelectionMode)
{
    // "Whole" means that the entire text must be a number, so 2.5 passes and "3a" does not. The
    // fallback -99 differs from both expected values, so a refused text cannot pass for a parsed
    // one. "nan" and "inf" are refused too, though C's number parsing accepts them.
    EXPECT_EQ (CuelistSheetLine::parseNumber (" 2.5 ").value_or (-99), 2.5);
    EXPECT_EQ (CuelistSheetLine::parseNumber ("-1").value_or (-99), -1);
    for (auto* bad : { "", "   ", "abc", "3a", "1.2.3", "nan", "inf" })
        EXPECT_FALSE (CuelistSheetLine::parseNumber (bad).has_value()) << bad;

    // The results are the modes selectCue takes: 0 selects alone, 1 toggles, 2 takes a range.
    // Shift wins when both keys are held.
    EXPECT_EQ (CuelistSheetLine::selectionModeFor (ModifierKeys()), 0);
    EXPECT_EQ (CuelistSheetLine::selectionModeFor (ModifierKeys (ModifierKeys::ctrlModifier)), 1);
    EXPECT_EQ (CuelistSheetLine::selectionModeFor (ModifierKeys (ModifierKeys::shiftModifier)), 2);
    EXPECT_EQ (CuelistSheetLine::selectionModeFor (ModifierKeys (ModifierKeys::shiftModifier | ModifierKeys::ctrlModifier)), 2);
}

TEST_F (CuelistSheetTest, RowsShowTheCuesAndFollowTheConductorId)
{
    // Fatal on purpose: the checks below dereference rows by index.
    ASSERT_EQ (sheet->getLines().size(), 3);
    cue (0)->htpInDelay->setValue (1.256f);
    cue (2)->cueId->setValue (3.5f);
    cue (1)->setNiceName ("Storm");
    pumpMessagesFor (50);

    EXPECT_EQ (line (0)->timingLabels[0]->getText(), "1.25");
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ (line (0)->timingLabels[i]->getText(), "-") << i;
    EXPECT_EQ (line (0)->idLabel.getText(), "1");
    EXPECT_EQ (sheet->getLines()[1]->nameLabel.getText(), "Storm");
    EXPECT_EQ (sheet->getLines()[2]->idLabel.getText(), "3.5");

    // The geometry of a 400 px row: R 38, band 28 (font 14).
    auto* l = line (0);
    // In units of R = 38, the name starts at 1.5 R (57) and is 8.5 R (323) narrower than the row;
    // the timings start 7.5 R (285) from the right edge, and the menu button takes the last R.
    EXPECT_EQ (l->nameLabel.getBounds(), Rectangle<int> (57, 0, 400 - 323, 28));
    EXPECT_EQ (l->timingLabels[0]->getX(), 400 - 285);
    EXPECT_EQ (l->menuButton.getBounds(), Rectangle<int> (362, 0, 38, 28));
    EXPECT_EQ (sheet->inspectButton.getBounds(), Rectangle<int> (320, 0, 80, 20));
    EXPECT_EQ (sheet->getViewport().getBounds(), Rectangle<int> (0, 48, 400, 552));

    // No cuelist has ID 2, so the sheet must drop its rows at once, without messages being pumped.
    engine.conductorId->setValue (2);
    EXPECT_EQ (sheet->getLines().size(), 0);
    EXPECT_EQ (sheet->getCuelist(), nullptr);
    engine.conductorId->setValue (1);
    EXPECT_EQ (sheet->getLines().size(), 3);

    // A cuelist moved onto the conductor ID is followed.
    engine.conductorId->setValue (5);
    // The conductor ID is already 5 here, so only the cuelist's own ID change can make the sheet
    // pick it up.
    cuelist->id->setValue (5);
    pumpMessagesFor (50);
    EXPECT_EQ (sheet->getCuelist(), cuelist);

    // Removing a cue, then the cuelist, leaves no row behind.
    cuelist->cues.removeItem (cue (0), false);
    pumpMessagesFor (50);
    EXPECT_EQ (sheet->getLines().size(), 2);
    CuelistManager::getInstance()->removeItem (cuelist, false);
    // Cleared so that nothing later in the test, cue() included, reaches the removed cuelist.
    cuelist = nullptr;
    pumpMessagesFor (50);
    EXPECT_EQ (sheet->getLines().size(), 0);
    EXPECT_EQ (sheet->getCuelist(), nullptr);
}

TEST_F (CuelistSheetTest, ChapterNamesAddABandAboveTheirRow)
{
    cue (1)->chapterName->setEnabled (true);
    cue (1)->chapterName->setValue ("Act two");
    pumpMessagesFor (50);
    ASSERT_EQ (sheet->getLines().size(), 3);
    EXPECT_EQ (line (0)->getHeight(), 28);
    // The chapter band adds a second 28 px above the row's own, which pushes the ID label down to
    // 28 and the next row to 84.
    EXPECT_EQ (line (1)->getHeight(), 56);
    EXPECT_TRUE (line (1)->chapterLabel.isVisible());
    EXPECT_EQ (line (1)->chapterLabel.getText(), "Act two");
    EXPECT_EQ (line (1)->idLabel.getY(), 28);
    EXPECT_EQ (line (2)->getY(), 28 + 56);
}

TEST_F (CuelistSheetTest, EditsAreUndoStepsAndRefusedTextChangesNothing)
{
    auto* l = line (1);
    auto* c = cue (1);
    const float id = c->cueId->floatValue();

    // The synchronous notification runs the label's edit handler before setText returns, as a
    // committed edit would. Refused text must also be replaced in the label by the cue's real ID.
    l->idLabel.setText ("abc", sendNotificationSync);
    EXPECT_EQ (c->cueId->floatValue(), id) << "a typo does not renumber the cue";
    EXPECT_EQ (l->idLabel.getText(), CuelistSheetLine::formatNumber (id));

    l->timingLabels[3]->setText ("2.5", sendNotificationSync);
    EXPECT_FLOAT_EQ (c->htpInFade->floatValue(), 2.5f);
    l->timingLabels[3]->setText ("x2", sendNotificationSync);
    EXPECT_FLOAT_EQ (c->htpInFade->floatValue(), 2.5f);
    // Spaces alone are not a typo here: they store -1, which the label then shows as "-".
    l->timingLabels[3]->setText ("   ", sendNotificationSync);
    EXPECT_FLOAT_EQ (c->htpInFade->floatValue(), -1.0f) << "blank: not set";
    EXPECT_EQ (l->timingLabels[3]->getText(), "-");
    l->timingLabels[0]->setText ("4", sendNotificationSync);
    l->timingLabels[0]->setText ("", sendNotificationSync);
    EXPECT_FLOAT_EQ (c->htpInDelay->floatValue(), -1.0f);

    // The two edits above follow each other with no messages pumped between them, so getting 4
    // back proves that they were not merged into one undo step.
    UndoMaster::getInstance()->undo();
    EXPECT_FLOAT_EQ (c->htpInDelay->floatValue(), 4.0f) << "the last edit is undone alone";

    l->nameLabel.setText ("Thunder", sendNotificationSync);
    EXPECT_EQ (c->niceName, "Thunder");
    UndoMaster::getInstance()->undo();
    EXPECT_NE (c->niceName, "Thunder");
}

TEST_F (CuelistSheetTest, SelectionModesRangeAndSelectAll)
{
    auto shown = [this]
    {
        String s;
        for (auto* l : sheet->getLines())
            s << (l->isSelected() ? "x" : ".");
        return s;
    };

    engine.selectCue (cue (0), 0);
    EXPECT_EQ (shown(), "x..");
    engine.selectCue (cue (2), 2);
    EXPECT_EQ (shown(), "xxx") << "the range from the last selected cue";
    // Mode 1 toggles: cue 1 was in the range, so it drops out and leaves its neighbours selected.
    engine.selectCue (cue (1), 1);
    EXPECT_EQ (shown(), "x.x");
    engine.selectCue (cue (1), 0);
    EXPECT_EQ (shown(), ".x.");

    // A range into another cuelist selects the cue alone.
    auto* other = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    engine.selectCue (other->cues.items[0], 2);
    EXPECT_EQ (engine.selectedCues, Array<Cue*> { other->cues.items[0] });
    EXPECT_EQ (shown(), "...");

    sheet->selectAllButton.setToggleState (true, sendNotificationSync);
    EXPECT_EQ (shown(), "xxx");
    // A count of three also shows that the other cuelist's cue, selected just before, has left the
    // selection.
    EXPECT_EQ (engine.selectedCues.size(), 3);
    sheet->selectAllButton.setToggleState (false, sendNotificationSync);
    EXPECT_EQ (shown(), "...");
    EXPECT_TRUE (engine.selectedCues.isEmpty());

    // A plain click on a row's switch selects its cue alone.
    line (2)->selectButton.setToggleState (true, sendNotificationSync);
    EXPECT_EQ (engine.selectedCues, Array<Cue*> { cue (2) });
    EXPECT_EQ (shown(), "..x");
}

TEST_F (CuelistSheetTest, MenusAndInspectingAroundTheCurrentCue)
{
    // Flattens a menu into one string, with "-" for a separator, so that a single comparison
    // covers texts, order and grouping.
    auto entries = [] (const PopupMenu& menu)
    {
        StringArray texts;
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            texts.add (it.getItem().isSeparator ? String ("-") : it.getItem().text);
        return texts.joinIntoString ("|");
    };
    EXPECT_EQ (entries (sheet->buildInspectMenu()), "Current cue|-|Previous cue|Next cue|-|Cuelist|-|Export Cuelist as HTML");
    EXPECT_EQ (entries (line (0)->buildContextMenu()),
               "Inspect|Load as next cue|Load and go|Load and go instant|-|Load content|Load content with tracking|-|"
               "Insert before|Insert after|-|Delete|-|Replace|Merge");

    // With no current cue, "Next cue" is the first and the others select nothing.
    sheet->inspectCue (0);
    // The argument is an offset from the current cue: 0 is the cue itself, -1 the previous and 1
    // the next.
    sheet->inspectCue (-1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (cue (i)->isSelected) << i;
    sheet->inspectCue (1);
    EXPECT_TRUE (cue (0)->isSelected);

    cuelist->userGoCue (cue (1));
    ASSERT_TRUE (pumpUntil ([this] { return cuelist->getCurrentCue() == cue (1); }));
    sheet->inspectCue (1);
    EXPECT_TRUE (cue (2)->isSelected);
    sheet->inspectCue (-1);
    EXPECT_TRUE (cue (0)->isSelected);
    // Inspecting replaces the selection, so the cue chosen a step earlier is let go.
    EXPECT_FALSE (cue (2)->isSelected);
}

TEST_F (CuelistSheetTest, TheCurrentRowFollowsEveryGo)
{
    auto current = [this]
    {
        String s;
        for (auto* l : sheet->getLines())
            s << (l->isCurrent ? "x" : ".");
        return s;
    };
    EXPECT_EQ (current(), "...");
    cuelist->userGo();
    // A GO changes the current cue later, through messages, so the row marks are polled. The first
    // GO, with no cue current, plays the first cue.
    EXPECT_TRUE (pumpUntil ([&] { return current() == "x.."; }));
    cuelist->userGo();
    EXPECT_TRUE (pumpUntil ([&] { return current() == ".x."; }));
    EXPECT_EQ (line (1)->getFillColour(), Colour (80, 64, 24));
    EXPECT_TRUE (line (0)->getFillColour().isTransparent());

    line (0)->isMouseOver = true;
    line (1)->isMouseOver = true;
    // A hovered row that is not current is grey 32 brightened by 0.4: 255 - 223 / 1.4, about 96
    // per channel. The current row keeps its own colour as the base, so only a red above 80 is
    // asked of it.
    EXPECT_EQ (line (0)->getFillColour(), Colour::fromFloatRGBA (1 - (1 - 32 / 255.0f) / 1.4f, 1 - (1 - 32 / 255.0f) / 1.4f,
                                                                1 - (1 - 32 / 255.0f) / 1.4f, 1.0f));
    EXPECT_GT (line (1)->getFillColour().getRed(), 80);
}

}
