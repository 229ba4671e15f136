/*
 * Presses virtual buttons by address, by grid cell, through mapping actions and through OSC
 * messages, then checks what their actions receive, what the grid shows and what feedback goes
 * out. Two lookups are kept apart: the manager finds a button by page, column and row and falls
 * back to page 0, while the grid presses the button its cell shows. Presses made on the test's own
 * thread take effect before the call returns, so most results are read at once. Only the OSC
 * feedback and the cuelist names have to be waited for.
 */
#include "Source/LVEngineFixture.h"
#include "Source/Definitions/Actions/RecordingAction.h"
#include "Source/Definitions/Interface/OSCTestPeers.h"
#include "Definitions/VirtualButton/VirtualButtonAction.h"
#include "Definitions/VirtualButton/VirtualButtonGrid.h"
#include "Definitions/VirtualButton/VirtualButtonManager.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Programmer/ProgrammerCommandLine.h"
#include "UserInputManager.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Virtual buttons on generic actions that record what each press sends. */
    struct VirtualButtonTest : public ConsoleEngineTest
    {
        VirtualButtonManager& buttons = *VirtualButtonManager::getInstance();
        VirtualButtonGrid& grid = *VirtualButtonGrid::getInstance();

        // Sets the target type explicitly because a new button targets a cuelist. The recorder
        // becomes the first generic action, which is where received() looks for it. Page 0 places
        // the button on every page.
        VirtualButton* addButton (int page, int col, int row, const String& text = {})
        {
            auto* b = buttons.addItem (nullptr, var(), false);
            b->pageNumber->setValue (page);
            b->colNumber->setValue (col);
            b->rowNumber->setValue (row);
            b->customText->setValue (text);
            b->targetType->setValueWithData ("actions");
            b->actionManager.addItem (new RecordingAction(), var(), false);
            return b;
        }

        /** The values the button's action received, "1,0" ... */
        static String received (VirtualButton* b)
        {
            // Needs a button whose first generic action is a RecordingAction, as addButton makes
            // it; the cast is not checked.
            StringArray out;
            for (auto& c : dynamic_cast<RecordingAction*> (b->actionManager.items[0])->getCalls())
                out.add (c.value.toString());
            return out.joinIntoString (",");
        }
    };
}

TEST_F (VirtualButtonTest, TheButtonIsBuiltAsAVirtualButton)
{
    auto* b = buttons.addItem (nullptr, var(), false);
    // Collects the parameters only, in the order they were added; other controllables of the
    // button are passed over.
    StringArray names;
    for (auto* c : b->controllables)
        if (dynamic_cast<Parameter*> (c) != nullptr)
            names.add (c->niceName);
    const StringArray fourteen { "Page number", "Row number", "Col number", "Custom Text", "Use custom color", "Custom color",
                                 "Target type", "Target ID", "Cuelist action", "Cue ID", "Effect action", "Carousel Action",
                                 "Mapper Action", "Tracker Action" };
    // Matches the expected names as a subsequence: the index moves on only when the next expected
    // name turns up, so other parameters may stand in between. Were "Col number" to come before
    // "Row number", the index would stop at 2 and the check below would fail.
    int at = 0;
    for (auto& n : names)
        if (at < fourteen.size() && n == fourteen[at])
            ++at;
    EXPECT_EQ (at, fourteen.size()) << "in this order: " << names.joinIntoString (", ");
    EXPECT_EQ (b->getTypeString(), "VirtualButton");
    EXPECT_EQ (b->dataType, "VirtualButton");
    EXPECT_FALSE (b->canBeDisabled);
    // The trailing space comes from the empty custom text, which is the last part of the name.
    EXPECT_EQ (b->niceName, "VirtualButton p0 c0 r0 ");
    EXPECT_EQ (b->targetType->getValueDataAsString(), "cuelist");
    EXPECT_EQ (b->customColor->getColor(), Colour (32, 32, 32));

    // Visibility follows the target.
    EXPECT_FALSE (b->cuelistAction->hideInEditor);
    EXPECT_TRUE (b->effectAction->hideInEditor);
    EXPECT_TRUE (b->cueId->hideInEditor);
    EXPECT_TRUE (b->actionManager.hideInEditor);
    // The cue ID is shown only for a cuelist action that needs a cue, such as this one.
    b->cuelistAction->setValueWithData ("loadandgo");
    EXPECT_FALSE (b->cueId->hideInEditor);
    // The cuelist action is still "loadandgo" here, yet the cue ID hides again: its visibility
    // depends on the target type as well as on the action.
    b->targetType->setValueWithData ("actions");
    EXPECT_TRUE (b->targetId->hideInEditor);
    EXPECT_FALSE (b->actionManager.hideInEditor);
    EXPECT_TRUE (b->cueId->hideInEditor);
    b->useCustomColor->setValue (true);
    EXPECT_FALSE (b->customColor->hideInEditor);

    // The automatic name, until the user names the button.
    b->pageNumber->setValue (2);
    b->colNumber->setValue (3);
    b->rowNumber->setValue (4);
    b->customText->setValue ("Go");
    EXPECT_EQ (b->niceName, "VirtualButton p2 c3 r4 Go");
    b->setNiceName ("Front wash");
    b->pageNumber->setValue (5);
    EXPECT_EQ (b->niceName, "Front wash");

    // The generic actions are saved with it, under "containers".
    b->actionManager.addItem (new RecordingAction(), var(), false);
    EXPECT_TRUE (b->getJSONData().getProperty ("containers", var()).hasProperty ("genericActions"))
        << JSON::toString (b->getJSONData());
}

TEST_F (VirtualButtonTest, PressesByAddressFindTheirButton)
{
    auto* first = addButton (1, 2, 3);
    auto* later = addButton (1, 2, 3);      // the same place: the map holds the later one
    auto* everyPage = addButton (0, 2, 3);
    auto* nowhere = addButton (0, 4, 0);    // row 0: shown nowhere, still pressed by address
    auto* other = addButton (2, 5, 5);

    // The call runs on the message thread, so the press is carried out directly and can be read
    // back without pumping.
    buttons.setButtonValue (1, 2, 3, 1.0f, "");
    buttons.setButtonValue (1, 2, 3, 0.0f, "");
    EXPECT_EQ (received (later), "1,0");
    EXPECT_EQ (received (first), "");
    EXPECT_EQ (received (everyPage), "") << "the asked page wins over page 0";

    // Page 7 has no button at column 2, row 3, so the lookup falls back to the page-0 button.
    buttons.setButtonValue (7, 2, 3, 0.5f, "");    // any value above 0 presses
    buttons.setButtonValue (0, 2, 3, -1.0f, "");   // page 0 finds page-0 buttons only
    // NaN is not greater than 0, so it counts as a release, like the -1 before it.
    buttons.setButtonValue (0, 2, 3, std::numeric_limits<float>::quiet_NaN(), "");
    EXPECT_EQ (received (everyPage), "1,0,0");

    buttons.setButtonValue (3, 4, 0, 1.0f, "");
    EXPECT_EQ (received (nowhere), "1");
    // Page 0 in an address does not search the other pages, so the button on page 2 is not found.
    buttons.setButtonValue (0, 5, 5, 1.0f, "");
    EXPECT_EQ (received (other), "") << "page 2 is not page 0";

    // A move takes effect at once; so does a removal.
    later->pageNumber->setValue (2);
    // With the later button gone to page 2, the address belongs again to the earlier one, which
    // was never moved. The lookup must not lose a button because another one once covered it.
    buttons.setButtonValue (1, 2, 3, 1.0f, "");
    EXPECT_EQ (received (first), "1");
    buttons.removeItem (first, false);
    // Page 1 now has nothing at this place, so the press falls through to page 0 and adds the
    // fourth value.
    buttons.setButtonValue (1, 2, 3, 1.0f, "");
    EXPECT_EQ (received (everyPage), "1,0,0,1");
}

TEST_F (VirtualButtonTest, TheGridShowsTheFirstButtonOfACell)
{
    ASSERT_EQ (grid.cellButtons.size(), 25) << "5 x 5 from the settings";
    // Both buttons belong in the same cell of page 1. The grid takes the one added first, even
    // though it is on page 0.
    auto* first = addButton (0, 2, 3, "First");
    auto* second = addButton (1, 2, 3, "Second");
    addButton (1, 6, 1, "Beyond");          // column 6 of 5: nowhere
    addButton (1, 0, 1, "Column 0");
    // Refreshes the cells at once, so the labels can be read without pumping messages.
    grid.rebuildPage();

    // Cell indexes count from 0 along each row, so column 2, row 3 gives 2 * 5 + 1 = 11.
    const int cell = (3 - 1) * 5 + (2 - 1);
    EXPECT_EQ (grid.cellButtons[cell]->getButtonText(), "First");
    EXPECT_EQ (grid.getButtonShownAt (cell), first);
    // Checks the whole page, because a column outside the grid must not wrap into a neighbouring
    // row. Without a range check, column 6 of row 1 would land on index 5, the first cell of row
    // 2, and column 0 would give index -1.
    for (int i = 0; i < grid.cellButtons.size(); ++i)
        EXPECT_EQ (grid.cellButtons[i]->getButtonText(), i == cell ? "First" : "") << i;

    // A click presses the one it shows; the map presses the other.
    grid.pressCell (cell);
    grid.releaseCell (cell);
    EXPECT_EQ (received (first), "1,0");
    EXPECT_EQ (received (second), "");

    // Status colours, the custom colour first.
    EXPECT_EQ (grid.cellButtons[cell]->findColour (TextButton::buttonColourId), Colour (64, 64, 80));
    EXPECT_EQ (grid.cellButtons[0]->findColour (TextButton::buttonColourId), Colour (32, 32, 32));
    first->useCustomColor->setValue (true);
    first->customColor->setColor (Colours::orange);
    // With false the refresh runs here and now; with true it would be posted to the message
    // thread.
    grid.updateButtons (false);
    EXPECT_EQ (grid.cellButtons[cell]->findColour (TextButton::buttonColourId), Colours::orange);

    // "Button rows" rebuilds the cells and keeps the page.
    grid.goToPage (3);
    engine.buttonRows->setValue (2);
    EXPECT_EQ (grid.cellButtons.size(), 10);
    EXPECT_EQ (grid.getCurrentPage(), 3);
    EXPECT_EQ (grid.pageDisplayButton.getButtonText(), "Page 3");
}

TEST_F (VirtualButtonTest, CellNumbersMakeAndDeleteButtons)
{
    grid.goToPage (2);
    // Cell numbers count from 1, unlike the indexes pressCell takes. With 5 columns, cell 8 is row
    // (8 - 1) / 5 + 1 = 2 and column (8 - 1) % 5 + 1 = 3, and the new button goes on the page
    // being shown.
    auto* made = grid.getButtonAtCell (8, true);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->pageNumber->intValue(), 2);
    EXPECT_EQ (made->rowNumber->intValue(), 2);
    EXPECT_EQ (made->colNumber->intValue(), 3);
    EXPECT_EQ (grid.getButtonAtCell (8, false), made);
    EXPECT_EQ (grid.getButtonAtCell (8, true), made) << "a taken cell gives its button";

    // Outside the cells nothing is found and nothing made.
    for (int n : { 0, -3, 26, 1000 })
        EXPECT_EQ (grid.getButtonAtCell (n, true), nullptr) << n;
    // The count shows that asking to create outside cells 1 to 25 left nothing behind in the
    // manager.
    EXPECT_EQ (buttons.items.size(), 1);

    // Neither a number outside the grid nor an empty cell deletes anything, and looking up cell 9
    // must not create a button either.
    grid.deleteButtonAtCell (26);
    grid.deleteButtonAtCell (9);
    EXPECT_EQ (buttons.items.size(), 1);
    grid.deleteButtonAtCell (8);
    EXPECT_EQ (buttons.items.size(), 0);
    EXPECT_EQ (grid.getButtonAtCell (8, false), nullptr);
}

TEST_F (VirtualButtonTest, LayoutUsesIntegerDivisions)
{
    struct Case { int w, h, cols, rows, cellW, rowH, pageW, minusX; };
    // The height is divided by the button rows plus one for the page row: 600 / 6 = 100, 300 / 6 =
    // 50, 100 / 2 = 50. A page button is as wide as a cell unless three of them would not fit;
    // then it takes a third of the width, as 300 / 3 = 100 against cells of 150. The three are
    // aligned to the right, so "Page -" starts at the width minus three button widths: 503 - 300 =
    // 203.
    const Case cases[] = {
        { 503, 600, 5, 5, 100, 100, 100, 203 },    // 3 pixels left over on the right
        { 300, 300, 2, 5, 150,  50, 100,   0 },    // 2 columns: page buttons a third wide
        { 301, 100, 3, 1, 100,  50, 100,   1 },
    };
    for (auto& c : cases)
    {
        const auto l = VirtualButtonGrid::computeLayout (c.w, c.h, c.cols, c.rows);
        EXPECT_EQ (l.cellWidth, c.cellW) << c.w;
        EXPECT_EQ (l.rowHeight, c.rowH) << c.w;
        EXPECT_EQ (l.pageButtonWidth, c.pageW) << c.w;
        EXPECT_EQ (l.pageMinus, Rectangle<int> (c.minusX, 0, c.pageW, c.rowH)) << c.w;
        // The page display takes one width between minus and plus, so the right edge of plus is
        // the full width, 203 + 300 = 503 in the first case.
        EXPECT_EQ (l.pagePlus.getRight(), c.minusX + 3 * c.pageW) << c.w;
    }
    const auto l = VirtualButtonGrid::computeLayout (503, 600, 5, 5);
    EXPECT_EQ (l.cell (0, 5), Rectangle<int> (0, 100, 100, 100));
    // Index 24 is the fifth column and fifth row; the page row above shifts it down by one more
    // height, to y = 500.
    EXPECT_EQ (l.cell (24, 5), Rectangle<int> (400, 500, 100, 100));

    // Resizing lays out the real child components synchronously, so their bounds must agree with
    // the computed layout straight away. Index 7 is the third column of the second row, hence 200,
    // 200.
    grid.setSize (503, 600);
    EXPECT_EQ (grid.cellButtons[7]->getBounds(), Rectangle<int> (200, 200, 100, 100));
    EXPECT_EQ (grid.pagePlusButton.getBounds(), Rectangle<int> (403, 0, 100, 100));
}

TEST_F (VirtualButtonTest, HugeGridsFromAFileAreCapped)
{
    // The product of these two settings does not fit in an int, so the cap has to hold without
    // relying on a plain int multiplication.
    engine.buttonCols->setValue (2147483647);
    engine.buttonRows->setValue (2147483647);
    EXPECT_LE (grid.cellButtons.size(), VirtualButtonGrid::maxCells);
    EXPECT_GT (grid.cellButtons.size(), 0);
    EXPECT_EQ (engine.buttonCols->intValue(), 2147483647) << "the setting is kept";
    EXPECT_TRUE (log.anyLineContains ("The button grid asks for"));

    // The grid asks for 200 * 100 = 20000 cells and gets 10000. The columns are kept and the rows
    // give way: 10000 / 200 = 50.
    engine.buttonCols->setValue (200);
    engine.buttonRows->setValue (100);
    EXPECT_EQ (grid.colCount, 200);
    EXPECT_EQ (grid.rowCount, 50);
    EXPECT_EQ (grid.cellButtons.size(), 10000);
}

TEST_F (VirtualButtonTest, APageChangeMovesTheFeedback)
{
    OSCSink sink;
    auto* interfaces = InterfaceManager::getInstance();
    auto* osc = dynamic_cast<OSCInterface*> (interfaces->addItem (interfaces->factory.createByType ("OSC"), var(), false));
    ASSERT_NE (osc, nullptr);
    osc->localPort->setValue (freePort());
    osc->outputManager->getItemAt (0)->remotePort->setValue (sink.port());
    osc->sendInternalFeedbacks->setValue (true);

    // A grid of a single cell keeps the feedback of a page change short enough to list in full.
    engine.buttonCols->setValue (1);
    engine.buttonRows->setValue (1);
    addButton (2, 1, 1, "Two");
    grid.goToPage (2);

    // Page 1's current-page feedback cleared, then the text and the status of page 2's button, each
    // to its own address and to the current page's.
    const StringArray expected { "/virtbutton/0/1/1 i0", "/virtbutton/0/1/1/name s", "/virtbutton/2/1/1/name sTwo",
                                 "/virtbutton/0/1/1/name sTwo", "/virtbutton/2/1/1 f5", "/virtbutton/0/1/1 f5",
                                 "/virtbuttons/page i2" };
    // The page number is the last message expected, so its arrival means the sequence before it
    // can be checked.
    ASSERT_TRUE (waitFor ([&] { return sink.lines().contains ("/virtbuttons/page i2"); }, 10000)) << sink.lines().joinIntoString ("\n");
    const auto lines = sink.lines();
    // The expected messages must appear in this order, but others may come between them.
    int at = 0;
    for (auto& line : lines)
        if (at < expected.size() && line == expected[at])
            ++at;
    EXPECT_EQ (at, expected.size()) << "in order:\n" << lines.joinIntoString ("\n");

    // "Page -" on page 1 stays there and still reports it.
    grid.goToPage (1);
    // Page 1 is the lowest page; a request for 0 is held there.
    grid.goToPage (0);
    EXPECT_EQ (grid.getCurrentPage(), 1);
    // The interface goes while the sink it sends to still exists.
    interfaces->removeItem (osc, false);
}

TEST_F (VirtualButtonTest, ActionsAndOSCCommandsPressAndTurnPages)
{
    auto* pageOne = addButton (1, 1, 2);
    auto* pageTwo = addButton (2, 1, 2);

    VirtualButtonAction press (JSON::parse (R"({ "type": "VirtualButton", "actionType": 0 })"));
    // Only the row is set: the column defaults to 1 and the page to 0, which here means the page
    // the grid is showing.
    press.param ("Row")->setValue (2);
    // The action is stricter than a press by address, where 0.5 would press: 0.99 and 2 are both
    // passed on as releases.
    for (float v : { 1.0f, 0.99f, 0.0f, 2.0f })
        press.setValueInternal (v, "midi", 0, false);
    EXPECT_EQ (received (pageOne), "1,0,0,0") << "only exactly 1 presses";

    VirtualButtonAction up (JSON::parse (R"({ "type": "VirtualButton", "actionType": 1 })"));
    VirtualButtonAction down (JSON::parse (R"({ "type": "VirtualButton", "actionType": 2 })"));
    VirtualButtonAction goTo (JSON::parse (R"({ "type": "VirtualButton", "actionType": 3 })"));
    up.setValueInternal (0.5f, "", 0, false);
    EXPECT_EQ (grid.getCurrentPage(), 1);
    up.setValueInternal (1.0f, "", 0, false);
    EXPECT_EQ (grid.getCurrentPage(), 2);
    press.setValueInternal (1.0f, "", 0, false);    // "Page" 0 follows the grid
    EXPECT_EQ (received (pageTwo), "1");
    // The first call goes from page 2 to page 1 and the second has to stay there.
    down.setValueInternal (1.0f, "", 0, false);
    down.setValueInternal (1.0f, "", 0, false);
    EXPECT_EQ (grid.getCurrentPage(), 1);
    goTo.param ("Target page")->setValue (9);
    goTo.setValueInternal (1.0f, "", 0, false);
    EXPECT_EQ (grid.getCurrentPage(), 9);
    EXPECT_TRUE (up.getValue().isVoid());

    auto* input = UserInputManager::getInstance();
    // Hands the message straight to the input manager, without a network, so its effect can be
    // read as soon as the call returns.
    auto osc = [input] (const String& address, std::vector<OSCArg> args)
    {
        OSCMessageData m (address);
        for (auto& a : args)
            m.add (a);
        input->processMessage (m, "client");
    };
    osc ("/virtbuttonsgrid/pageminus", {});
    EXPECT_EQ (grid.getCurrentPage(), 8);
    grid.goToPage (2);
    // Two numbers are column and row. The value 0.5 presses, as it does in a direct press by
    // address.
    osc ("/virtbutton/1/2", { OSCArg::fromFloat (0.5f) });           // column 1, row 2 of the current page
    osc ("/virtbutton/0/1/2", { OSCArg::fromFloat (0.0f) });
    osc ("/virtbutton/1/1/2", { OSCArg::fromFloat (1.0f) });
    // Only an address with exactly three numbers names a page. This one is read as column 2, row 1
    // of the current page, where there is no button, so pageTwo gets no second 0.
    osc ("/virtbutton/2/1/2/9", { OSCArg::fromFloat (0.0f) });       // five words: the short form
    EXPECT_EQ (received (pageTwo), "1,1,0");
    EXPECT_EQ (received (pageOne), "1,0,0,0,1");
    osc ("/virtbuttonsgrid/pageplus", {});
    EXPECT_EQ (grid.getCurrentPage(), 3);
}

TEST_F (VirtualButtonTest, TheProjectKeepsItsButtons)
{
    addButton (1, 2, 3, "Go")->actionManager.clear();     // the recorder is no kind a file can make
    auto* toggle = addButton (1, 1, 1, "Toggle");
    toggle->actionManager.clear();
    toggle->targetType->setValueWithData ("cuelist");
    toggle->cuelistAction->setValueWithData ("toggle");
    toggle->targetId->setValue (1);
    // Leaves page 1, so that the return to it after loading can be seen.
    grid.goToPage (4);
    // Taken after the recorders are removed, so it holds only what a load can build again.
    // Comparing it as text also covers the order of the buttons.
    const var before = buttons.getJSONData();

    const File f = folder.getChildFile ("buttons.vesk");
    ASSERT_TRUE (engine.saveDocument (f).wasOk());
    EXPECT_TRUE (keysOf (engine.getJSONData()).contains ("virtualButton"));
    // Empties the project first, so that the buttons found later can only come from the file.
    engine.clear();
    EXPECT_EQ (buttons.items.size(), 0);
    ASSERT_TRUE (engine.loadDocument (f).wasOk());
    ASSERT_EQ (VirtualButtonManager::getInstance()->items.size(), 2);
    EXPECT_EQ (JSON::toString (VirtualButtonManager::getInstance()->getJSONData()), JSON::toString (before));
    EXPECT_EQ (grid.getCurrentPage(), 1) << "a load shows page 1";
    EXPECT_EQ (grid.cellButtons[0]->getButtonText(), "Toggle");
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
}

TEST_F (VirtualButtonTest, ACommandAwaitingATargetTakesTheCellNumber)
{
    auto* shown = addButton (1, 2, 2);          // cell 7 of a 5-column grid
    grid.rebuildPage();
    auto* programmer = UserInputManager::getInstance()->getProgrammer (true);
    ASSERT_NE (programmer, nullptr);
    programmer->processUserInput ("copy");
    // Without a command waiting for its target, pressCell would press the button instead of typing
    // its number.
    ASSERT_TRUE (programmer->getCommandLine().isActionPending());

    // pressCell takes an index from 0, while the command line receives the cell number from 1:
    // index 6 becomes 7, which is row 2, column 2.
    grid.pressCell (6);
    EXPECT_EQ (programmer->cliParamAType->getValueDataAsString(), "virtualbutton");
    EXPECT_EQ (programmer->cliParamAId->intValue(), 7);
    EXPECT_EQ (received (shown), "") << "typed, not pressed";
    grid.releaseCell (6);
    EXPECT_EQ (received (shown), "0") << "the release still reaches the button";
}

TEST_F (VirtualButtonTest, TheCellFollowsItsCuelistsName)
{
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    cuelist->id->setValue (1);
    cuelist->userName->setValue ("Front");
    // No custom text is given, so the label comes from the target.
    auto* b = addButton (1, 1, 1);
    b->targetType->setValueWithData ("cuelist");
    b->targetId->setValue (1);
    EXPECT_TRUE (pumpUntil ([&] { return grid.cellButtons[0]->getButtonText() == "Front"; })) << grid.cellButtons[0]->getButtonText();

    // Nothing on the button changes here, so the grid has to pick up the rename from the cuelist
    // itself.
    cuelist->userName->setValue ("Back");
    EXPECT_TRUE (pumpUntil ([&] { return grid.cellButtons[0]->getButtonText() == "Back"; })) << grid.cellButtons[0]->getButtonText();
}
