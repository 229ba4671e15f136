/*
 * Checks the fader grid on the message thread, from pixel layout and cell numbering to what
 * commands, transfers, actions and files do to it. The tests build columns and cuelists through
 * the managers, then look at the grid's widgets, at the elements behind them, or at the log, OSC
 * and DMX output. Cell numbers tie the parts together: commands and transfers name a cell, and the
 * grid turns that number into a column and one element in it. Work that is posted to the message
 * loop has to be drained or pumped before its result is checked.
 */
#include "Source/LVEngineFixture.h"
#include "Brain.h"
#include "VirtualFaderFeedback.h"
#include "VirtualFaderRig.h"
#include "Source/Common/DMX/device/ArtNetFrameRecorder.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/DataTransferManager/DataTransferManager.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Mapper/MapperManager.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Programmer/ProgrammerCommandLine.h"
#include "Definitions/VirtualButton/VirtualButtonGrid.h"
#include "Definitions/VirtualButton/VirtualButtonManager.h"
#include "Definitions/VirtualFaderCol/VirtualFaderAction.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColGrid.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"
#include "UserInputManager.h"


using namespace juce;
using namespace lumivar::test;

namespace
{
    // Holds the two singletons that the tests work on, plus helpers to fill the grid and read it
    // back. Most helpers take the numbers an operator would use, counted from 1, while
    // grid.columns and getCellWidget count from 0, so column 3 is grid.columns[2].
    struct VirtualFaderColGridTest : public ConsoleEngineTest
    {
        VirtualFaderColGrid& grid = *VirtualFaderColGrid::getInstance();
        VirtualFaderColManager& columns = *VirtualFaderColManager::getInstance();

        // Page 0 puts the column on every page. The default cuelist id 0 matches none of the
        // cuelists made here, whose ids start at 1. The fader element's own target is left alone,
        // so a test that wants the fader to play the column's cuelist has to set it to "column"
        // itself.
        VirtualFaderCol* addColumn (int page, int col, int cuelistId = 0)
        {
            auto* c = columns.addItem (nullptr, var(), false);
            c->pageNumber->setValue (page);
            c->colNumber->setValue (col);
            c->targetType->setValueWithData ("cuelist");
            c->targetId->setValue (cuelistId);
            return c;
        }

        // Without a name the cuelist keeps the one it was made with, which is enough for tests
        // that look it up by id.
        static Cuelist* addCuelist (int id, const String& name = {})
        {
            auto* c = CuelistManager::getInstance()->addItem (nullptr, var(), false);
            c->id->setValue (id);
            if (name.isNotEmpty())
                c->userName->setValue (name);
            return c;
        }

        // Goes through the engine's settings, not the grid, so it also proves that the grid
        // follows them. The tests read grid.columns and getCellCount straight after the last
        // setValue, without pumping the loop, so the grid must have rebuilt by then. The size is
        // the fader's height in rows; it does not add to the number of cells.
        void setSizes (int cols, int rotaries, int above, int size, int below)
        {
            engine.faderCols->setValue (cols);
            engine.rotaryNumber->setValue (rotaries);
            engine.aboveButtonNumbers->setValue (above);
            engine.faderSize->setValue (size);
            engine.belowButtonNumbers->setValue (below);
        }

        /** "rotary", "above", "fader" or "below": what cell index i is. */
        String kindOfCell (int i)
        {
            // The index starts at 0 here. Rotaries and the fader are both sliders, and both button
            // rows hold TextButtons, so the class alone cannot tell the kinds apart; the widget is
            // looked up in each column's own lists instead. A cast that fails gives null, which
            // matches no entry.
            auto* w = grid.getCellWidget (i);
            for (auto* col : grid.columns)
            {
                if (col->rotaries.contains (dynamic_cast<Slider*> (w)))        return "rotary";
                if (col->aboveButtons.contains (dynamic_cast<TextButton*> (w))) return "above";
                if (col->fader.get() == w)                                     return "fader";
                if (col->belowButtons.contains (dynamic_cast<TextButton*> (w))) return "below";
            }
            return "none";
        }

        // Feeds the words in one at a time, as separate key presses would arrive. A command that
        // needs "enter" does not run until that word is in the string.
        static void type (const String& words)
        {
            for (auto& w : StringArray::fromTokens (words, " ", ""))
                UserInputManager::getInstance()->processInput (w);
        }

        static Programmer* programmer()     { return UserInputManager::getInstance()->getProgrammer (true); }

        // With no main selection manager nothing counts as selected, so the check fails instead of
        // crashing.
        static bool isSelected (Inspectable* i)
        {
            auto* sm = InspectableSelectionManager::mainSelectionManager;
            return sm != nullptr && sm->isSelected (i);
        }

        /** The log lines from line index from on that contain text. */
        int loggedSince (int from, const String& text) const
        {
            const auto lines = log.getLines();
            int n = 0;
            for (int i = from; i < lines.size(); ++i)
                n += lines[i].contains (text) ? 1 : 0;
            return n;
        }
        // Number of log lines when the current transfer case began. Its check counts from here, so
        // a refusal logged by an earlier case is not counted again.
        int logMark = 0;
    };
}

// With the default sizes the height divides into 1 page row, 1 rotary, 1 above, 3 fader and 1
// below row, 7 in all, after 20 pixels are kept for the column label: (720 - 20) / 7 = 100. Eight
// columns over 800 pixels are 100 wide as well. The fader gives up 40 pixels of its 300 to its
// label, which leaves 260.
TEST_F (VirtualFaderColGridTest, TheLayoutFollowsTheSizes)
{
    grid.setBounds (0, 0, 800, 720);
    EXPECT_EQ (grid.pageMinusButton.getBounds(), Rectangle<int> (500, 0, 100, 100));
    EXPECT_EQ (grid.pageDisplayButton.getBounds(), Rectangle<int> (600, 0, 100, 100));
    EXPECT_EQ (grid.pagePlusButton.getBounds(), Rectangle<int> (700, 0, 100, 100));
    EXPECT_FALSE (grid.pageDisplayButton.isEnabled());
    EXPECT_EQ (grid.pageDisplayButton.getButtonText(), "Page 1");

    auto& first = *grid.columns[0];
    EXPECT_EQ (first.rotaries[0]->getBounds(), Rectangle<int> (0, 100, 100, 100));
    EXPECT_EQ (first.aboveButtons[0]->getBounds(), Rectangle<int> (0, 200, 100, 100));
    EXPECT_EQ (first.fader->getBounds(), Rectangle<int> (0, 300, 100, 260));
    EXPECT_EQ (first.faderLabel->getBounds(), Rectangle<int> (0, 560, 100, 40));
    EXPECT_EQ (first.belowButtons[0]->getBounds(), Rectangle<int> (0, 600, 100, 100));
    EXPECT_EQ (first.columnLabel->getBounds(), Rectangle<int> (0, 700, 100, 20));
    EXPECT_EQ (grid.columns[7]->fader->getBounds(), Rectangle<int> (700, 300, 100, 260));

    // Below three columns the page buttons take a third of the width each.
    setSizes (2, 0, 2, 2, 0);
    // Asserted before indexing, since grid.columns[1] is used below. The rows are now 2 above, 2
    // fader and 1 for the page buttons, so a cell is 700 / 5 = 140 high. A third of 800 rounds
    // down to 266, and the buttons are placed from the right edge, which leaves the spare 2 pixels
    // on the left.
    ASSERT_EQ (grid.columns.size(), 2);
    const int rows = 0 + 2 + 2 + 0 + 1, cell = (720 - 20) / rows;
    EXPECT_EQ (grid.pageMinusButton.getBounds(), Rectangle<int> (800 - 3 * 266, 0, 266, cell));
    EXPECT_EQ (grid.pagePlusButton.getBounds(), Rectangle<int> (800 - 266, 0, 266, cell));
    EXPECT_EQ (grid.columns[1]->aboveButtons[1]->getBounds(), Rectangle<int> (400, 2 * cell, 400, cell));
    EXPECT_EQ (grid.columns[1]->fader->getBounds(), Rectangle<int> (400, 3 * cell, 400, 2 * cell - 40));
}

TEST_F (VirtualFaderColGridTest, CellNumbersRunColumnByColumn)
{
    // The list covers one whole column and the first cell of the next, so it also shows where the
    // numbering wraps. With 1, 1 and 1 a column has four cells, and cell 5 is the rotary of column
    // 2.
    struct Case { int rotaries, above, below; StringArray firstCells; };
    const Case cases[] {
        { 1, 1, 1, { "rotary", "above", "fader", "below", "rotary" } },
        { 2, 0, 2, { "rotary", "rotary", "fader", "below", "below", "rotary" } },
        { 0, 0, 0, { "fader", "fader" } },
        { 0, 2, 1, { "above", "above", "fader", "below", "above" } },
    };
    for (auto& c : cases)
    {
        setSizes (3, c.rotaries, c.above, 3, c.below);
        SCOPED_TRACE (c.firstCells.joinIntoString (","));
        EXPECT_EQ (grid.getCellCount(), 3 * (c.rotaries + c.above + 1 + c.below));
        for (int i = 0; i < c.firstCells.size(); ++i)
            EXPECT_EQ (kindOfCell (i), c.firstCells[i]) << "cell " << i + 1;
        // columnOfCell counts from 1, unlike the index given to kindOfCell. The list's length is
        // therefore the number of its last cell, which lies in column 2.
        EXPECT_EQ (grid.columnOfCell (c.firstCells.size()), 2);
    }

    // With the defaults cell 3 is column 1's fader: no button there; asking
    // for the slider makes the column with the grid's numbers of elements.
    setSizes (8, 1, 1, 3, 1);
    grid.goToPage (4);
    // Asking with true makes nothing when the cell is of the other kind, as the count of one
    // column further down confirms.
    EXPECT_EQ (grid.getButtonElement (3, true), nullptr);
    // Cell 9 is the rotary of column 3, so the kind fits, but no column exists there and false
    // forbids making one.
    EXPECT_EQ (grid.getSliderElement (9, false), nullptr);
    auto* fader = grid.getSliderElement (3, true);
    ASSERT_NE (fader, nullptr);
    auto* column = grid.getShownColumn (1);
    ASSERT_NE (column, nullptr);
    EXPECT_EQ (fader, &column->fader);
    EXPECT_EQ (column->pageNumber->intValue(), 4);
    EXPECT_EQ (column->rotaries.items.size(), 1);
    EXPECT_EQ (column->aboveButtons.items.size(), 1);
    EXPECT_EQ (column->belowButtons.items.size(), 1);
    EXPECT_EQ (column->belowButtons.items[0]->targetType->getValueDataAsString(), "disabled");
    // Cell 4 is the below button of the same column. The call has to find the element made along
    // with the fader and not add a second one.
    EXPECT_EQ (grid.getButtonElement (4, true), column->belowButtons.items[0]);
    EXPECT_EQ (columns.items.size(), 1) << "the second cell found the column";

    // In "Column" selection mode new elements play what their column plays.
    engine.fadersSelectionMode->setValueWithData ("column");
    // Cell 6 is the above button of column 2, which does not exist yet, so this call makes the
    // whole column. The fader checked below was made by it too.
    auto* second = grid.getButtonElement (6, true);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->targetType->getValueDataAsString(), "column");
    EXPECT_EQ (grid.getShownColumn (2)->fader.targetType->getValueDataAsString(), "column");
    // Columns run from 1 to 8 here. Numbers on either side give null even though the call may
    // create.
    EXPECT_EQ (grid.getOrCreateColumn (9), nullptr);
    EXPECT_EQ (grid.getOrCreateColumn (0), nullptr);
}

// The two rules pull in opposite directions: widgets take the earliest matching column in the
// manager's list, while the label and getShownColumn take the latest. The column on page 0 is
// added first, so on page 2 it fills the cells and the page's own column gives the name.
TEST_F (VirtualFaderColGridTest, OfTwoColumnsOnOneNumberTheFirstFillsTheWidgetsTheLastNamesThem)
{
    addCuelist (1, "Front");
    addCuelist (2, "Back");
    auto* everyPage = addColumn (0, 3, 1);
    everyPage->aboveButtons.addItem (nullptr, var(), false)->customText->setValue ("First");
    auto* pageTwo = addColumn (2, 3, 2);
    pageTwo->aboveButtons.addItem (nullptr, var(), false)->customText->setValue ("Second");
    // Column 12 lies beyond the eight widget columns, so it can be found by its number but has no
    // widgets to fill.
    auto* outside = addColumn (2, 12, 1);

    grid.goToPage (2);
    auto& widgets = *grid.columns[2];
    EXPECT_EQ (widgets.aboveButtons[0]->getButtonText(), "First");
    EXPECT_EQ (grid.getElementShownOn (widgets.aboveButtons[0]), everyPage->aboveButtons.items[0]);
    EXPECT_EQ (grid.getElementShownOn (widgets.fader.get()), &everyPage->fader);
    EXPECT_EQ (widgets.columnLabel->getText(), "Back");
    EXPECT_EQ (grid.getShownColumn (3), pageTwo);
    EXPECT_EQ (grid.getShownColumn (12), outside) << "known by number, shown nowhere";

    // An empty button cell is dark grey; the shown one takes its status colour.
    EXPECT_EQ (grid.columns[0]->aboveButtons[0]->findColour (TextButton::buttonColourId), Colour (32, 32, 32));
    // Column 1 has no column object on this page, so its fader widget has no element behind it.
    EXPECT_EQ (grid.getElementShownOn (grid.columns[0]->fader.get()), nullptr);

    // A deleted element leaves no widget pointing at it, even before a rebuild.
    everyPage->aboveButtons.removeItem (everyPage->aboveButtons.items[0], false);
    // With the first column's button gone, the next match in the list takes over the widget. The
    // pointer must already be the new one here, as the loop has not been pumped in between.
    EXPECT_NE (grid.getElementShownOn (widgets.aboveButtons[0]), nullptr);
    EXPECT_EQ (grid.getElementShownOn (widgets.aboveButtons[0]), pageTwo->aboveButtons.items[0]);
    columns.removeItem (pageTwo, false);
    EXPECT_EQ (grid.getShownColumn (3), everyPage) << "the page rebuilt without it";
    EXPECT_EQ (widgets.columnLabel->getText(), "Front");

    grid.goToPage (1);
    EXPECT_EQ (grid.pageDisplayButton.getButtonText(), "Page 1");
    EXPECT_EQ (grid.getShownColumn (3), everyPage);
    EXPECT_EQ (widgets.columnLabel->getText(), "Front");
}

// Two columns with a fader, two rotaries, one above and one below button have five addresses
// apiece. Each address sends a value line and a name line, so 2 x 5 x 2 = 20 lines are expected.
// The fader comes first within a column, which differs from the cell order.
TEST_F (VirtualFaderColGridTest, ClearingTheFeedbackSendsZeroThenEmptyOnEveryPageZeroAddress)
{
    setSizes (2, 2, 1, 3, 1);
    VirtualFaderFeedback fb;
    grid.clearFeedback();
    // Sent after the clearing so that its arrival marks the end. The test can then compare the
    // complete list without guessing how long to wait.
    UserInputManager::getInstance()->feedback ("/marker", 1, "");
    const auto lines = fb.linesUpTo ("/marker i1");

    StringArray expected;
    for (auto* c : { "1", "2" })
        for (auto address : { "/virtfader/0/" + String (c), "/virtrotary/0/" + String (c) + "/1", "/virtrotary/0/" + String (c) + "/2",
                              "/virtabove/0/" + String (c) + "/1", "/virtbelow/0/" + String (c) + "/1" })
            expected.addArray ({ address + " i0", address + "/name s" });
    StringArray cleared;
    for (auto& l : lines)
        if (l.startsWith ("/virt"))
            cleared.add (l);
    // Joined into one string so that the order and any extra or absent line count as well, and a
    // failure prints both lists.
    EXPECT_EQ (cleared.joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

TEST_F (VirtualFaderColGridTest, SizesFromAFileAreCappedWithOneWarning)
{
    // Adding or multiplying these values in plain int would overflow, so the limit has to be
    // applied before the cell count is worked out. The settings themselves stay as the file gave
    // them.
    setSizes (2147483647, 2147483647, 2147483647, 2147483647, 2147483647);
    EXPECT_LE (grid.getCellCount(), VirtualFaderColGrid::maxCells);
    EXPECT_GE (grid.getCellCount(), 1);
    EXPECT_EQ (engine.faderCols->intValue(), 2147483647) << "the setting is kept";
    EXPECT_EQ (engine.belowButtonNumbers->intValue(), 2147483647);
    // Layout and feedback both walk over the cells, so they are run at the capped size as well.
    grid.setBounds (0, 0, 800, 720);
    grid.clearFeedback();

    // One fader and nothing else per column makes cells equal columns: 5000 is below the cap and
    // passes unchanged, 20000 is above it and is cut to maxCells.
    setSizes (5000, 0, 0, 1, 0);
    EXPECT_EQ (grid.getCellCount(), 5000);
    // Taken after the earlier oversized settings, so that the count covers the change to 20000
    // alone.
    const int mark = log.getLines().size();
    engine.faderCols->setValue (20000);
    EXPECT_EQ (grid.getCellCount(), VirtualFaderColGrid::maxCells);
    EXPECT_EQ (loggedSince (mark, "fader grid asks"), 1) << log.getLines().joinIntoString ("\n");
}

// In "single" mode the number handed over is the cell's own. In "column" mode it is the column's:
// with four cells per column, cell 6 gives (6 - 1) / 4 + 1 = 2 and cell 3 gives 1.
TEST_F (VirtualFaderColGridTest, AMoveOrAPressHandsItsNumberToAnActionAwaitingItsObject)
{
    struct Case { const char* mode; int cell; const char* type; int id; };
    const Case cases[] {
        { "single", 2, "virtualfaderelement", 2 },
        { "single", 3, "virtualfaderelement", 3 },
        { "column", 6, "virtualfadercol", 2 },
        { "column", 3, "virtualfadercol", 1 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (String (c.mode) + " cell " + String (c.cell));
        engine.fadersSelectionMode->setValueWithData (c.mode);
        auto* p = programmer();
        // Drops what the previous case left in the command line, so that "copy" starts with both
        // parameters free.
        p->getCommandLine().clearAction();
        type ("copy");
        auto* widget = grid.getCellWidget (c.cell - 1);
        if (auto* s = dynamic_cast<Slider*> (widget))
        {
            // The synchronous notification runs the grid's listener inside the call, so the result
            // can be read at once. The second move stands for the rest of a drag: it must not fill
            // the command's second parameter with the same fader.
            s->setValue (0.3, sendNotificationSync);
            s->setValue (0.4, sendNotificationSync);
        }
        else
        {
            grid.pressCellButton (dynamic_cast<Button*> (widget));
        }
        EXPECT_EQ (p->cliParamAType->getValueDataAsString(), c.type);
        EXPECT_EQ (p->cliParamAId->intValue(), c.id);
        EXPECT_EQ (p->cliParamBType->getValueDataAsString(), "") << "a dragged fader is handed over once";
    }
    // All four cases named cells without a column behind them, and naming alone must not create
    // one.
    EXPECT_TRUE (columns.items.isEmpty()) << "handing over makes nothing";

    // A complete command runs at once: recording onto an empty cell plays a new cuelist there.
    engine.fadersSelectionMode->setValueWithData ("single");
    programmer()->getCommandLine().clearAction();
    type ("record");
    grid.pressCellButton (dynamic_cast<Button*> (grid.getCellWidget (1)));
    // "record" needs just its target, so the press completes it and no "enter" follows. The index
    // 1 pressed above is cell 2, the above button of column 1.
    EXPECT_FALSE (programmer()->getCommandLine().isActionPending());
    auto* above = grid.getButtonElement (2, false);
    ASSERT_NE (above, nullptr);
    EXPECT_EQ (above->targetType->getValueDataAsString(), "cuelist");
    EXPECT_NE (Brain::getInstance()->getCuelistById (above->targetId->intValue()), nullptr);
}

// Table of transfers, each run against a freshly filled engine. The first lambda acts and the
// second checks after the message loop has drained. The checks take the fixture as an argument,
// since they are stored in the table and capture nothing of it. An ASSERT inside a check leaves
// that lambda alone, so the cases after it still run.
TEST_F (VirtualFaderColGridTest, DataTransfersReachTheSurfaces)
{
    struct Case
    {
        const char* what;
        std::function<void()> run;
        std::function<void (VirtualFaderColGridTest&)> check;
    };
    // Fills in a Transfer and calls execute directly, so no keypad parsing is involved. The mode
    // "add" matters when the programmer is the source, where the checks count the cues.
    auto transfer = [] (const char* s, int i, const char* k, int t)
    {
        DataTransferManager::Transfer tr;
        tr.sourceType = s;
        tr.sourceId = i;
        tr.targetType = k;
        tr.targetId = t;
        tr.cuelistMode = "add";
        DataTransferManager::getInstance()->execute (tr);
    };
    auto dtm = [] { return DataTransferManager::getInstance(); };

    const std::vector<Case> cases {
        { "cuelist onto a button cell", [&] { transfer ("cuelist", 1, "virtualbutton", 7); }, [] (auto&)
          {
              auto* b = VirtualButtonGrid::getInstance()->getButtonAtCell (7, false);
              ASSERT_NE (b, nullptr);
              // The button grid is five wide, numbered row by row. Cell 7 is 6 / 5 = 1 remainder
              // 1, which is row 2, column 2.
              EXPECT_EQ (b->rowNumber->intValue(), 2);
              EXPECT_EQ (b->colNumber->intValue(), 2);
              EXPECT_EQ (b->targetId->intValue(), 1);
              EXPECT_TRUE (isSelected (b));
          } },
        { "effect onto an above button", [&] { transfer ("effect", 4, "virtualfaderelement", 2); }, [] (auto& t)
          {
              auto* e = t.grid.getButtonElement (2, false);
              ASSERT_NE (e, nullptr);
              EXPECT_EQ (e->targetType->getValueDataAsString(), "effect");
              EXPECT_EQ (e->targetId->intValue(), 4);
              // An element is not selected by itself; the column that holds it is.
              EXPECT_TRUE (isSelected (t.grid.getShownColumn (1)));
          } },
        { "cuelist onto a column", [&] { transfer ("cuelist", 1, "virtualfadercol", 2); }, [] (auto& t)
          {
              auto* c = t.grid.getShownColumn (2);
              ASSERT_NE (c, nullptr);
              EXPECT_EQ (c->targetId->intValue(), 1);
              EXPECT_EQ (c->pageNumber->intValue(), 1);
              EXPECT_TRUE (isSelected (c));
          } },
        { "carousel onto a column beyond the grid", [&] { transfer ("carousel", 3, "virtualfadercol", 9); }, [] (auto& t)
          {
              // The grid has eight columns, so number 9 is refused without leaving a stray column
              // behind.
              EXPECT_TRUE (t.columns.items.isEmpty());
          } },
        { "mapper onto a column is refused", [&] { transfer ("cuelist", 1, "virtualfadercol", 1); transfer ("mapper", 2, "virtualfadercol", 1); }, [] (auto& t)
          {
              // The first transfer puts a cuelist on the column so that the refused one has
              // something it could damage.
              auto* c = t.grid.getShownColumn (1);
              ASSERT_NE (c, nullptr);
              EXPECT_EQ (c->targetType->getValueDataAsString(), "cuelist");
              EXPECT_EQ (c->targetId->intValue(), 1) << "the column keeps its own target";
              EXPECT_EQ (t.loggedSince (t.logMark, "source type (mapper) and target type (virtualfadercol) are not compatible"), 1);
          } },
        { "column onto column", [&] { transfer ("cuelist", 1, "virtualfadercol", 2); transfer ("virtualfadercol", 2, "virtualfadercol", 4); }, [] (auto& t)
          {
              auto* c = t.grid.getShownColumn (4);
              ASSERT_NE (c, nullptr);
              // Copying makes a second column with the same target and leaves the source in place.
              EXPECT_NE (c, t.grid.getShownColumn (2));
              EXPECT_EQ (c->targetId->intValue(), 1);
              EXPECT_TRUE (isSelected (c));
          } },
        { "button onto a fader element", [&] { transfer ("cuelist", 1, "virtualbutton", 3); transfer ("virtualbutton", 3, "virtualfaderelement", 4); }, [] (auto& t)
          {
              auto* e = t.grid.getButtonElement (4, false);
              ASSERT_NE (e, nullptr);
              EXPECT_EQ (e->targetType->getValueDataAsString(), "cuelist");
              EXPECT_EQ (e->targetId->intValue(), 1);
          } },
        { "element onto a button", [&] { transfer ("effect", 4, "virtualfaderelement", 2); transfer ("virtualfaderelement", 2, "virtualbutton", 1); }, [] (auto&)
          {
              auto* b = VirtualButtonGrid::getInstance()->getButtonAtCell (1, false);
              ASSERT_NE (b, nullptr);
              EXPECT_EQ (b->targetType->getValueDataAsString(), "effect");
              EXPECT_EQ (b->targetId->intValue(), 4);
          } },
        { "programmer onto a same-as-column fader of a cuelist column", [&]
          {
              // The column gets its cuelist first and the fader is then told to follow it. Cell 3
              // is that fader, so the recording has to go through it to cuelist 5.
              transfer ("cuelist", 5, "virtualfadercol", 1);
              VirtualFaderColGrid::getInstance()->getShownColumn (1)->fader.targetType->setValueWithData ("column");
              transfer ("programmer", UserInputManager::getInstance()->getProgrammer (true)->id->intValue(), "virtualfaderelement", 3);
          }, [dtm] (auto& t)
          {
              EXPECT_EQ (t.grid.getShownColumn (1)->fader.targetType->getValueDataAsString(), "column") << "the column's cuelist served";
              EXPECT_EQ (Brain::getInstance()->getCuelistById (5)->cues.items.size(), 2);
              // The manager's own target is rewritten from the fader element to the cuelist that
              // took the recording.
              EXPECT_EQ (dtm()->targetType->getValueDataAsString(), "cuelist");
              EXPECT_EQ (dtm()->targetId->intValue(), 5);
          } },
        { "programmer onto a same-as-column fader of a missing cuelist", [&]
          {
              // Here the column has been given no cuelist for the fader to follow. The transfer
              // therefore makes a new one and sets it on the fader, which stops following the
              // column.
              VirtualFaderColGrid::getInstance()->getSliderElement (3, true)->targetType->setValueWithData ("column");
              transfer ("programmer", UserInputManager::getInstance()->getProgrammer (true)->id->intValue(), "virtualfaderelement", 3);
          }, [] (auto& t)
          {
              auto& fader = t.grid.getShownColumn (1)->fader;
              EXPECT_EQ (fader.targetType->getValueDataAsString(), "cuelist") << "written on the element itself";
              auto* made = Brain::getInstance()->getCuelistById (fader.targetId->intValue());
              ASSERT_NE (made, nullptr);
              EXPECT_EQ (made->cues.items.size(), 1);
          } },
        { "programmer onto a button playing an effect", [&]
          {
              transfer ("effect", 4, "virtualbutton", 2);
              transfer ("programmer", UserInputManager::getInstance()->getProgrammer (true)->id->intValue(), "virtualbutton", 2);
          }, [] (auto& t)
          {
              EXPECT_EQ (t.loggedSince (t.logMark, "source type (programmer) and target type (virtualbutton) are not compatible"), 1);
              // The two are cuelists 1 and 5, which the loop adds before each case.
              EXPECT_EQ (CuelistManager::getInstance()->items.size(), 2) << "no cuelist made";
          } },
        { "moving an element resets its old cell", [&]
          {
              transfer ("effect", 4, "virtualfaderelement", 2);
              DataTransferManager::getInstance()->moveObject ("virtualfaderelement", 2, "virtualfaderelement", 6);
          }, [] (auto& t)
          {
              // Elements belong to their column's layout, so the source stays in its cell and is
              // merely set to "disabled". Cell 6 is the above button of column 2.
              EXPECT_EQ (t.grid.getButtonElement (2, false)->targetType->getValueDataAsString(), "disabled");
              auto* moved = t.grid.getButtonElement (6, false);
              ASSERT_NE (moved, nullptr);
              EXPECT_EQ (moved->targetType->getValueDataAsString(), "effect");
              EXPECT_EQ (moved->targetId->intValue(), 4);
          } },
        { "moving a button onto an element deletes the button", [&]
          {
              transfer ("cuelist", 1, "virtualbutton", 3);
              DataTransferManager::getInstance()->moveObject ("virtualbutton", 3, "virtualfaderelement", 8);
          }, [] (auto& t)
          {
              // A button, unlike a fader element, is an item of its own, so moving its content
              // away removes it altogether.
              EXPECT_EQ (VirtualButtonGrid::getInstance()->getButtonAtCell (3, false), nullptr);
              EXPECT_EQ (t.grid.getButtonElement (8, false)->targetId->intValue(), 1);
          } },
        { "moving and deleting columns", [&]
          {
              transfer ("cuelist", 1, "virtualfadercol", 2);
              transfer ("cuelist", 5, "virtualfadercol", 3);
              DataTransferManager::getInstance()->moveObject ("virtualfadercol", 2, "virtualfadercol", 6);
              DataTransferManager::getInstance()->deleteObject ("virtualfadercol", 3);
              // Column 9 does not exist on the grid, so this last move has to leave the column at
              // 6, where the first move put it.
              DataTransferManager::getInstance()->moveObject ("virtualfadercol", 6, "virtualfadercol", 9);
          }, [] (auto& t)
          {
              ASSERT_EQ (t.columns.items.size(), 1);
              EXPECT_EQ (t.columns.items[0]->colNumber->intValue(), 6);
              EXPECT_EQ (t.columns.items[0]->targetId->intValue(), 1);
          } },
        { "editing an element selects its column", [&]
          {
              DataTransferManager::getInstance()->editObject ("virtualfaderelement", 7);
              // Cell numbers start at 1, so 0 names nothing and must neither create a column nor
              // change the selection made for cell 7, the fader of column 2.
              DataTransferManager::getInstance()->editObject ("virtualfaderelement", 0);
          }, [] (auto& t)
          {
              ASSERT_EQ (t.columns.items.size(), 1);
              EXPECT_EQ (t.columns.items[0]->colNumber->intValue(), 2);
              EXPECT_TRUE (isSelected (t.columns.items[0]));
          } },
        { "editing a button cell makes it", [&]
          {
              DataTransferManager::getInstance()->editObject ("virtualbutton", 9);
              DataTransferManager::getInstance()->editObject ("virtualbutton", 0);
          }, [] (auto&)
          {
              ASSERT_EQ (VirtualButtonManager::getInstance()->items.size(), 1);
              auto* b = VirtualButtonGrid::getInstance()->getButtonAtCell (9, false);
              ASSERT_NE (b, nullptr);
              // Cell 9 in the five-wide grid is 8 / 5 = 1 remainder 3, which is row 2, column 4.
              EXPECT_EQ (b->rowNumber->intValue(), 2);
              EXPECT_EQ (b->colNumber->intValue(), 4);
              EXPECT_TRUE (isSelected (b));
          } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Clears what the last case made, so ids and item counts start over. The drain lets work
        // posted by the clearing finish before the log position is taken and the new objects are
        // added.
        engine.clear();
        ASSERT_TRUE (drainMessages());
        logMark = log.getLines().size();
        addCuelist (1, "One");
        addCuelist (5, "Five");
        EffectManager::getInstance()->addItem (nullptr, var(), false)->id->setValue (4);
        MapperManager::getInstance()->addItem (nullptr, var(), false)->id->setValue (2);
        c.run();
        // Transfers may leave refreshes posted to the loop; the checks need them done.
        ASSERT_TRUE (drainMessages());
        c.check (*this);
    }
}

// The keypad words as an operator types them.
TEST_F (VirtualFaderColGridTest, KeypadCopiesOntoAButtonAndDeletesAFader)
{
    addCuelist (1, "One");
    type ("copy cuelist 1 virtualbutton 7 enter");
    auto* b = VirtualButtonGrid::getInstance()->getButtonAtCell (7, false);
    ASSERT_NE (b, nullptr);
    EXPECT_EQ (b->pageNumber->intValue(), 1);
    EXPECT_EQ (b->rowNumber->intValue(), 2);
    EXPECT_EQ (b->colNumber->intValue(), 2);
    EXPECT_EQ (b->targetType->getValueDataAsString(), "cuelist");
    EXPECT_EQ (b->targetId->intValue(), 1);

    type ("copy cuelist 1 virtualfaderelement 3 enter");
    auto* fader = grid.getSliderElement (3, false);
    ASSERT_NE (fader, nullptr);
    EXPECT_EQ (fader->targetType->getValueDataAsString(), "cuelist");
    // The fader is a member of its column and cannot be taken out, so deleting it switches its
    // target to "disabled". The pointer from before stays valid and is compared again below.
    type ("delete virtualfaderelement 3 enter");
    EXPECT_EQ (fader->targetType->getValueDataAsString(), "disabled");
    EXPECT_EQ (grid.getSliderElement (3, false), fader) << "kept in place";
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
}

TEST_F (VirtualFaderColGridTest, TheActionReadsTheShownPagesFaderAndFollowsALevelSetElsewhere)
{
    auto* cuelist = addCuelist (1, "One");
    auto* column = addColumn (2, 1, 1);
    // The fader follows the column's cuelist, whose level is what the actions below read back.
    column->fader.targetType->setValueWithData ("column");
    column->rotaries.addItem (nullptr, var(), false);
    grid.goToPage (2);

    auto action = [] (int type, int page, int col, int number = 1)
    {
        auto a = std::make_unique<VirtualFaderAction> (JSON::parse ("{ \"type\": \"VirtualFader\", \"actionType\": " + String (type) + " }"));
        // The parameters depend on the action type, so each is set when the action has it and
        // skipped otherwise.
        if (auto* p = a->param ("Page"))   p->setValue (page);
        if (auto* p = a->param ("Column")) p->setValue (col);
        if (auto* p = a->param ("Number")) p->setValue (number);
        return a;
    };

    // A level set elsewhere reaches the fader through the posted refresh.
    cuelist->htpLevel->setValue (0.25f);
    auto* widget = grid.columns[0]->fader.get();
    // The widget does not move inside setValue; the loop has to turn first. The actions read the
    // value that the widget holds, so they are checked after this wait.
    ASSERT_TRUE (pumpUntil ([&] { return std::abs (widget->getValue() - 0.25) < 1.0e-6; }, 10000)) << widget->getValue();

    // Page 2 is shown and has column 1 alone, with one rotary. That leaves column 2, column 9 and
    // rotary 2 without an element, and their actions must give void, not zero.
    const auto fader = action (0, 0, 1), fixedPage = action (0, 7, 1), otherColumn = action (0, 0, 2),
               beyond = action (0, 0, 9), rotary = action (1, 0, 1, 1), noRotary = action (1, 0, 1, 2),
               button = action (2, 0, 1), pageUp = action (4, 0, 0);
    EXPECT_EQ (fader->getValue(), var (0.25f));
    EXPECT_EQ (fixedPage->getValue(), var (0.25f)) << "the shown page's cell, whatever \"Page\" names";
    EXPECT_TRUE (otherColumn->getValue().isVoid());
    EXPECT_TRUE (beyond->getValue().isVoid());
    EXPECT_FALSE (rotary->getValue().isVoid());
    EXPECT_TRUE (noRotary->getValue().isVoid());
    EXPECT_TRUE (button->getValue().isVoid());
    EXPECT_TRUE (pageUp->getValue().isVoid());

    grid.goToPage (1);
    // The same action object turns void once the page changes, so it looks up its fader by what is
    // shown at the time of the read.
    EXPECT_TRUE (fader->getValue().isVoid()) << "page 1 has no column";
}

TEST_F (VirtualFaderColGridTest, ALoadShowsPageOneAndAClearEmptiesTheGrid)
{
    addColumn (1, 1, 0);
    // Moves away from page 1 before saving, as otherwise the page check after the load would pass
    // without the load doing anything.
    grid.goToPage (5);
    const auto file = folder.getChildFile ("faders.vesk");
    ASSERT_TRUE (engine.saveDocument (file).wasOk());
    ASSERT_TRUE (engine.loadDocument (file).wasOk());
    ASSERT_TRUE (drainMessages());
    EXPECT_EQ (grid.getCurrentPage(), 1);
    EXPECT_NE (grid.getShownColumn (1), nullptr);
    EXPECT_EQ (grid.pageDisplayButton.getButtonText(), "Page 1");

    engine.clear();
    ASSERT_TRUE (drainMessages());
    EXPECT_EQ (grid.getShownColumn (1), nullptr);
    // Clearing removes the columns of the show, not the grid's widgets, which go back to the
    // default eight.
    EXPECT_EQ (grid.columns.size(), 8) << "the defaults again";
}

// Recording from the keypad onto an empty fader cell, then the fader by address.
TEST_F (VirtualFaderColGridTest, RecordingOntoAnEmptyFaderMakesAColumnPlayingANewCuelist)
{
    // Made first because the dimmer's output needs the port that the recorder listens on.
    ArtNetFrameRecorder frames;
    ASSERT_NE (addArtNetDimmer (frames.getPort()), nullptr);
    auto* p = programmer();
    ASSERT_NE (p->commands.items.getFirst(), nullptr);
    setDimmerLevel (*p->commands.items.getFirst(), 1.0f);
    // Waiting for 255 shows that the programmer really holds the dimmer at full before it is
    // recorded, so the cue has a level to store.
    ASSERT_TRUE (waitFor ([&] { return frames.lastValue() == 255; }, 20000)) << frames.lastValue();

    // Cell 3 is the fader of column 1. Neither the column nor a cuelist exists yet, so this one
    // command has to make both and link them.
    type ("record virtualfaderelement 3 enter");
    auto* column = grid.getShownColumn (1);
    ASSERT_NE (column, nullptr);
    EXPECT_EQ (column->pageNumber->intValue(), 1);
    EXPECT_EQ (column->colNumber->intValue(), 1);
    EXPECT_EQ (column->fader.targetType->getValueDataAsString(), "cuelist");
    auto* cuelist = Brain::getInstance()->getCuelistById (column->fader.targetId->intValue());
    ASSERT_NE (cuelist, nullptr);
    EXPECT_EQ (cuelist->cues.items.size(), 1);
    EXPECT_EQ (cuelist->cues.items[0]->commands.items.size(), 1);

    // The programmer must let go of the dimmer first; while it holds full, the fader's half level
    // could not show on the output.
    type ("clearall");
    UserInputManager::getInstance()->processMessage (OSCMessageData ("/virtfader/1", { OSCArg::fromFloat (0.5f) }), {});
    // Half of 255 is 127.5, so either neighbour is accepted whichever way the output rounds.
    EXPECT_TRUE (waitFor ([&] { const int v = frames.lastValue(); return v == 127 || v == 128; }, 20000)) << frames.lastValue();
}
