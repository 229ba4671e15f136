/*
 * Checks the conductor panel against a running engine: its row arithmetic, its layout in three
 * modes, and how it follows GOs, settings, projects and edits. The fixture builds a cuelist of
 * three cues and fetches the panel singleton; the tests then drive the engine and read the panel's
 * child components directly. A GO or a cuelist's change of ID reaches the panel through a posted
 * message, so those checks pump the message loop first, while engine settings are checked at once.
 */
#include "Source/LVEngineFixture.h"
#include "UI/ConductorInfos.h"
#include "ConductorInfosRig.h"
#include "UserInputManager.h"
#include "Brain.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Programmer/ProgrammerManager.h"

using namespace juce;
using namespace lumivar::test;

namespace
{

/** Fixtures 1..3 with an intensity, conductor cuelist 1 ("Intro", "Storm",
    "Calm", cue i at full on fixture i, tracked in cuelist order) and the
    panel, 600 x 600, made as its first opening makes it. */
struct ConductorInfosTest : public ConsoleEngineTest
{
    // The base class goes first because the rig and the managers work on its engine. A fatal
    // failure in here makes GoogleTest skip the test body.
    void SetUp() override
    {
        ConsoleEngineTest::SetUp();
        rig = std::make_unique<ConductorInfosRig> (3);

        cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        cuelist->tracking->setValueWithKey ("Cuelist order");
        const char* names[] = { "Intro", "Storm", "Calm" };
        // A new cuelist can already hold a cue, so the list is topped up to three; the tests rely
        // on Calm being the last.
        while (cuelist->cues.items.size() < 3)
            cuelist->cues.addItem (nullptr, var(), false);
        for (int i = 0; i < 3; ++i)
        {
            auto* cue = cuelist->cues.items[i];
            cue->setNiceName (names[i]);
            ConductorInfosRig::giveFull (cue, i + 1);
        }
        drainMessages();

        infos = ConductorInfos::getInstance();
        ASSERT_NE (infos, nullptr);
        infos->setSize (600, 600);
    }

    // Taken down in reverse: the cuelists while the rig still stands, then the rig, the messages
    // still queued, and the engine last.
    void TearDown() override
    {
        CuelistManager::getInstance()->clear();
        rig.reset();
        drainMessages();
        ConsoleEngineTest::TearDown();
    }

    // Looks the cue up at each call, so after a removal or an insert the same index can name
    // another cue.
    Cue* cue (int i)     { return cuelist->cues.items[i]; }

    /** A GO of the operator, and its posted refresh of the panel. */
    void goTo (const String& currentName)
    {
        // The name is that of the cue the GO lands on. ASSERT_TRUE returns from this helper only,
        // so after a timeout the calling test still goes on.
        cuelist->userGo();
        ASSERT_TRUE (pumpUntil ([&] { return infos->currentCueName.getText() == currentName; })) << currentName;
    }

    /** The entries of a menu, "-" for a separator. */
    static String menuTexts (const PopupMenu& menu)
    {
        // The iterator does not enter submenus by default, so only the top level is listed.
        StringArray texts;
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            texts.add (it.getItem().isSeparator ? "-" : it.getItem().text);
        return texts.joinIntoString ("|");
    }

    // The line expected for one command: its words, then a space and a line break. Several
    // commands are compared by joining such lines.
    static String commandLine (Cue* c, int i = 0)
    {
        return c->commands.items[i]->getCommandAsTexts (true).joinIntoString (" ") + " \n";
    }

    // The rig is owned here, the other two are borrowed. The cuelist goes with a clear of its
    // manager and must then be fetched again.
    std::unique_ptr<ConductorInfosRig> rig;
    Cuelist* cuelist = nullptr;
    ConductorInfos* infos = nullptr;
};

} // namespace

//==============================================================================
TEST (ConductorInfosLayout, RowsAndTheCommandsShare)
{
    // A is the height between the two 20 pixel bars, M a row in the main font and T one in the
    // text font, each with 20 added. R is what remains for the texts: 560 - 41 - 34 - 41 = 444 at
    // 600.
    struct Case { float height, M, T, A, R; };
    // Once R would fall below M, the four rows share A equally: at 176, A is 136 and each row gets
    // 34. At 197 R is 157 - 116 = 41, equal to M, and the rows keep their heights.
    const Case cases[] = {
        { 600, 41, 34, 560, 444 },
        { 150, 27.5f, 27.5f, 110, 27.5f },   // M > R: a quarter of A each
        { 176, 34, 34, 136, 34 },            // R would be 20
        { 197, 41, 34, 157, 41 },            // M = R keeps the rows
        { 156, 29, 29, 116, 29 },            // R would be 0
        { 275, 41, 34, 235, 119 },
    };
    for (auto& c : cases)
    {
        const auto rows = ConductorInfos::computeRows (c.height, 21, 14);
        EXPECT_FLOAT_EQ (rows.A, c.A) << c.height;
        EXPECT_FLOAT_EQ (rows.M, c.M) << c.height;
        EXPECT_FLOAT_EQ (rows.T, c.T) << c.height;
        EXPECT_FLOAT_EQ (rows.R, c.R) << c.height;
    }
    EXPECT_FLOAT_EQ (ConductorInfos::computeRows (600, 30, 20).R, 560 - 50 - 40 - 50);

    // The share is the current text's lines over the lines of both. A closing line break opens one
    // more line and an empty text counts as one, so "a \n" against "b\nc\nd" is 2 / (2 + 3) = 0.4.
    EXPECT_FLOAT_EQ (ConductorInfos::commandsShare ("a \nb \nc \n", ""), 0.8f) << "4 : 1";
    EXPECT_FLOAT_EQ (ConductorInfos::commandsShare ("", ""), 0.5f);
    EXPECT_FLOAT_EQ (ConductorInfos::commandsShare ("a \n", "b\nc\nd"), 0.4f);
}

TEST_F (ConductorInfosTest, LaysOutByTheFontSizesAndTheMode)
{
    // Before any go the next cue is the first one: its sliders are there.
    ASSERT_NE (infos->getTimingSlider (5), nullptr);
    ASSERT_NE (infos->getCuelistSlider(), nullptr);

    EXPECT_EQ (infos->modeButton.getBounds(), Rectangle<int> (0, 0, 100, 20));
    EXPECT_EQ (infos->mergeButton.getBounds(), Rectangle<int> (500, 0, 100, 20));
    EXPECT_EQ (infos->getConductorIdWidget()->getBounds(), Rectangle<int> (200, 0, 100, 20));
    // The ID column is three times the main font height, 3 * 21 = 63, and the name gets the
    // remaining 537.
    EXPECT_EQ (infos->currentCueId.getBounds(), Rectangle<int> (0, 20, 63, 41));
    EXPECT_EQ (infos->currentCueName.getBounds(), Rectangle<int> (63, 20, 537, 41));
    EXPECT_EQ (infos->currentCueText.getBounds(), Rectangle<int> (0, 61, 600, 444)) << "R = 560 - 41 - 34 - 41";
    EXPECT_EQ (infos->nextCueGoText.getBounds(), Rectangle<int> (0, 505, 400, 41));
    EXPECT_EQ (infos->nextCueName.getBounds(), Rectangle<int> (0, 546, 400, 34));
    EXPECT_EQ (infos->getCuelistSlider()->getBounds(), Rectangle<int> (0, 580, 600, 20));
    // The grid: columns of 50, rows of (34 + 41) / 3 = 25 above the bar.
    EXPECT_EQ (infos->upHeader.getBounds(), Rectangle<int> (450, 505, 50, 25));
    EXPECT_EQ (infos->ltpHeader.getBounds(), Rectangle<int> (550, 505, 50, 25));
    EXPECT_EQ (infos->delayHeader.getBounds(), Rectangle<int> (400, 530, 50, 25));
    EXPECT_EQ (infos->fadeHeader.getBounds(), Rectangle<int> (400, 555, 50, 25));
    // Sliders 0 to 2 fill the delay row and 3 to 5 the fade row, so index 5 is the last column of
    // the last row.
    EXPECT_EQ (infos->getTimingSlider (0)->getBounds(), Rectangle<int> (450, 530, 50, 25));
    EXPECT_EQ (infos->getTimingSlider (5)->getBounds(), Rectangle<int> (550, 555, 50, 25));

    // Each row is now 27.5 high. The edges add up as fractions, 20, 47.5, 75 and 102.5, and are
    // cut to whole pixels only at the end, so the third row starts at 75 and not at 74.
    infos->setSize (600, 150);
    EXPECT_EQ (infos->currentCueName.getHeight(), 27);
    EXPECT_EQ (infos->currentCueText.getBounds(), Rectangle<int> (0, 47, 600, 27));
    EXPECT_EQ (infos->nextCueGoText.getBounds(), Rectangle<int> (0, 75, 400, 27));
    EXPECT_EQ (infos->nextCueName.getBounds(), Rectangle<int> (0, 102, 400, 27));
    infos->setSize (600, 600);

    // The mode button cycles and always names the mode in force.
    const char* modes[] = { "Commands", "Both", "Text" };
    for (auto* m : modes)
    {
        infos->modeButton.onClick();
        EXPECT_EQ (infos->modeButton.getButtonText(), m);
    }
    EXPECT_EQ (infos->getMode(), ConductorInfos::textMode);
    EXPECT_FALSE (infos->currentCommands.isVisible());

    // Three commands over an empty next: 4 : 1 of the content.
    infos->nextMode();
    // The labels are filled without a notification, so resized() has to be called by hand to
    // divide the area by the new line counts.
    infos->currentCommands.setText ("a \nb \nc \n", dontSendNotification);
    infos->nextCommands.setText ({}, dontSendNotification);
    infos->resized();
    EXPECT_FALSE (infos->currentCueText.isVisible());
    // 444 * 0.8 = 355.2 goes to the current commands and 88.8 to the next ones; both are cut to
    // whole pixels.
    EXPECT_EQ (infos->currentCommands.getBounds(), Rectangle<int> (0, 61, 600, 355));
    EXPECT_EQ (infos->nextCommands.getBounds(), Rectangle<int> (0, 416, 600, 88));
    infos->nextMode();
    EXPECT_EQ (infos->currentCueText.getBounds(), Rectangle<int> (0, 61, 300, 444));
    EXPECT_EQ (infos->currentCommands.getBounds(), Rectangle<int> (300, 61, 300, 355));
    EXPECT_TRUE (infos->currentCueText.isVisible() && infos->nextCommands.isVisible());
}

// Follows the panel through a run of the cuelist and the kill that ends it. After each goTo() the
// other fields are read without more waiting, so one refresh has to fill the whole panel.
TEST_F (ConductorInfosTest, EachGoAndKillRefillsTheCuesAndTheCommandsInEffect)
{
    EXPECT_EQ (infos->currentCueName.getText(), "");
    EXPECT_EQ (infos->nextCueName.getText(), "Intro");

    cue (0)->cueText->setValue ("house out");
    cue (1)->goText->setValue ("on the thunder");
    goTo ("Intro");
    EXPECT_EQ (infos->currentCueId.getText(), "1");
    EXPECT_EQ (infos->currentCueText.getText(), "house out");
    EXPECT_EQ (infos->currentCommands.getText(), commandLine (cue (0)));
    EXPECT_EQ (infos->nextCueName.getText(), "Storm");
    EXPECT_EQ (infos->nextCueGoText.getText(), "on the thunder");
    EXPECT_EQ (infos->nextCommands.getText(), cue (1)->getCommandsText (true));
    // Comparing parameters and not values shows which cue the sliders are bound to, since two cues
    // can have equal timings.
    EXPECT_EQ (infos->getTimingSlider (0)->parameter.get(), cue (1)->htpInDelay);
    EXPECT_EQ (infos->getTimingSlider (5)->parameter.get(), cue (1)->ltpFade);
    EXPECT_FALSE (infos->getTimingSlider (0)->showLabel);
    EXPECT_TRUE (infos->getTimingSlider (0)->showValue);

    goTo ("Storm");
    EXPECT_EQ (infos->currentCommands.getText(), commandLine (cue (0)) + commandLine (cue (1))) << "tracked";
    EXPECT_EQ (infos->nextCueName.getText(), "Calm");

    goTo ("Calm");
    EXPECT_EQ (infos->nextCueName.getText(), "");
    EXPECT_EQ (infos->getTimingSlider (0), nullptr) << "no next cue, no timings";

    // The wait watches the commands because they held text until now, so it cannot end before the
    // refresh.
    cuelist->kill();
    ASSERT_TRUE (pumpUntil ([&] { return infos->currentCommands.getText().isEmpty(); }));
    EXPECT_EQ (infos->currentCueName.getText(), "");
    EXPECT_EQ (infos->nextCueName.getText(), "Intro");

    // The labels wear the conductor settings.
    EXPECT_EQ (infos->nextCueName.findColour (Label::textColourId), Colour (196, 0, 0));
    EXPECT_EQ (infos->upHeader.findColour (Label::textColourId), Colour (196, 0, 0));
    EXPECT_EQ (infos->currentCommands.findColour (Label::textColourId), Colour (127, 127, 127));
    EXPECT_FLOAT_EQ (infos->currentCueName.getFont().getHeight(), 21.0f);
    EXPECT_FLOAT_EQ (infos->nextCueName.getFont().getHeight(), 14.0f);
}

// Goes through what else must refresh the panel: another conductor ID, a cuelist taking or leaving
// that ID, style settings, a clear and a load. The steps build on each other, so their order
// matters.
TEST_F (ConductorInfosTest, SettingsLoadsClearsAndTheRegistryRefreshTheRightParts)
{
    auto* bar = infos->getCuelistSlider();
    ASSERT_NE (bar, nullptr);
    EXPECT_EQ (bar->parameter.get(), cuelist->currentFade);
    EXPECT_FALSE (bar->showLabel || bar->showValue);
    EXPECT_EQ (bar->customBGColor, Colour (32, 32, 32));
    EXPECT_EQ (bar->customFGColor, Colour (96, 96, 96));

    // An ID no cuelist has empties the panel and takes the bar away...
    engine.conductorId->setValue (7);
    EXPECT_EQ (infos->getCuelistSlider(), nullptr);
    EXPECT_EQ (infos->nextCueName.getText(), "");
    // ...until a cuelist is made under it.
    auto* seven = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    ASSERT_FALSE (seven->cues.items.isEmpty());
    seven->id->setValue (7);
    ASSERT_TRUE (pumpUntil ([&] { return infos->getCuelistSlider() != nullptr; }));
    EXPECT_EQ (infos->getCuelistSlider()->parameter.get(), seven->currentFade);
    EXPECT_EQ (infos->nextCueName.getText(), seven->cues.items[0]->niceName);
    // Leaving the ID rebuilds too.
    seven->id->setValue (8);
    ASSERT_TRUE (pumpUntil ([&] { return infos->getCuelistSlider() == nullptr; }));

    engine.conductorId->setValue (1);
    ASSERT_NE (infos->getCuelistSlider(), nullptr);
    EXPECT_EQ (infos->getCuelistSlider()->parameter.get(), cuelist->currentFade);
    EXPECT_EQ (infos->nextCueName.getText(), "Intro");

    // The styles restyle and lay out again.
    engine.mainFontSize->setValue (30);
    EXPECT_FLOAT_EQ (infos->currentCueName.getFont().getHeight(), 30.0f);
    EXPECT_EQ (infos->currentCueName.getBounds(), Rectangle<int> (90, 20, 510, 50));
    engine.textFontSize->setValue (20);
    EXPECT_FLOAT_EQ (infos->currentCueText.getFont().getHeight(), 20.0f);
    EXPECT_EQ (infos->nextCueName.getHeight(), 40);
    engine.nextCueColor->setColor (Colours::green);
    EXPECT_EQ (infos->nextCueName.findColour (Label::textColourId), Colours::green);
    EXPECT_EQ (infos->delayHeader.findColour (Label::textColourId), Colours::green);
    engine.currentCueColor->setColor (Colours::blue);
    EXPECT_EQ (infos->currentCueName.findColour (Label::textColourId), Colours::blue);

    // A saved project brings its cuelist and its styles back.
    const auto file = folder.getChildFile ("conductor.vesk");
    // Saved while the changed styles are in force, so a load can be told from a reset: 30 is
    // written, the clear brings back 21, and the load must give 30 again.
    ASSERT_TRUE (engine.saveDocument (file).wasOk());
    engine.clear();
    drainMessages();
    EXPECT_EQ (infos->getCuelistSlider(), nullptr) << "a clear empties";
    EXPECT_EQ (infos->nextCueName.getText(), "");
    EXPECT_FLOAT_EQ (infos->currentCueName.getFont().getHeight(), 21.0f);

    ASSERT_TRUE (engine.loadDocument (file).wasOk());
    ASSERT_TRUE (pumpUntil ([&] { return infos->getCuelistSlider() != nullptr; }));
    EXPECT_EQ (infos->nextCueName.getText(), "Intro");
    EXPECT_FLOAT_EQ (infos->currentCueName.getFont().getHeight(), 30.0f);
    EXPECT_EQ (infos->nextCueName.findColour (Label::textColourId), Colours::green);
    // The clear removed the cuelist made by SetUp(), so the member is pointed at the loaded one.
    cuelist = CuelistManager::getInstance()->items[0];
}

// Uses the engine fixture alone, because SetUp() of ConductorInfosTest would make the panel. No
// instance may be left from an earlier test in the same process.
TEST_F (ConsoleEngineTest, ConductorInfosIsMadeOnlyByItsFirstOpening)
{
    auto* cl = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    engine.conductorId->setValue (2);
    engine.mainFontSize->setValue (25);
    engine.conductorId->setValue (1);
    cl->userGo();
    drainMessages();
    EXPECT_EQ (ConductorInfos::getInstanceWithoutCreating(), nullptr);
    CuelistManager::getInstance()->clear();
    drainMessages();
}

// A GO during an edit must not move the edit onto the cue that takes the
// edited cue's place: it goes to the cue shown when the edit began, and is
// dropped when that cue is deleted meanwhile.
TEST_F (ConductorInfosTest, AnEditWritesIntoTheCueShownWhenItBegan)
{
    goTo ("Intro");
    infos->nextCueName.showEditor();
    auto* editor = infos->nextCueName.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // Nothing is written yet: the text reaches the cue when hideEditor (false) ends the edit and
    // keeps it.
    editor->setText ("Thunder", false);
    goTo ("Storm");
    EXPECT_TRUE (infos->nextCueName.isBeingEdited());
    infos->nextCueName.hideEditor (false);
    // Calm is the next cue by now, yet the typed name lands on cue 1. As that cue has become
    // current, its new name shows in the other label.
    EXPECT_EQ (cue (1)->niceName, "Thunder");
    EXPECT_EQ (cue (2)->niceName, "Calm");
    EXPECT_EQ (infos->currentCueName.getText(), "Thunder");
    EXPECT_EQ (infos->nextCueName.getText(), "Calm");

    infos->nextCueGoText.showEditor();
    infos->nextCueGoText.getCurrentTextEditor()->setText ("wind", false);
    infos->nextCueGoText.hideEditor (false);
    EXPECT_EQ (cue (2)->goText->stringValue(), "wind");

    // The cue text edits in several lines; Return alone ends the edit.
    infos->currentCueText.showEditor();
    editor = infos->currentCueText.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->isMultiLine());
    EXPECT_FALSE (editor->getReturnKeyStartsNewLine());
    editor->setText ("rain", false);
    editor->moveCaretToEnd();
    // True means the key was used and a line break put at the caret; false leaves the key to the
    // editor, where Return ends the edit.
    EXPECT_TRUE (ConductorInfos::breakLineOnShiftReturn (KeyPress (KeyPress::returnKey, ModifierKeys::shiftModifier, 0), editor));
    EXPECT_FALSE (ConductorInfos::breakLineOnShiftReturn (KeyPress (KeyPress::returnKey), editor));
    editor->insertTextAtCaret ("hail");
    EXPECT_EQ (editor->getText(), "rain\nhail");
    // The edited cue is deleted before the edit ends: the edit goes with it.
    cuelist->cues.removeItem (cue (1), false);
    drainMessages();
    infos->currentCueText.hideEditor (false);
    for (auto* c : cuelist->cues.getItemsArray())
        EXPECT_NE (c->cueText->stringValue(), "rain\nhail") << c->niceName;

    // The current cue's name, with a GO during the edit.
    goTo ("Intro");
    infos->currentCueName.showEditor();
    infos->currentCueName.getCurrentTextEditor()->setText ("Sun", false);
    // Called directly because goTo() watches the very label being edited. The GO lands on Calm, so
    // an empty next name is the sign that the refresh has come.
    cuelist->userGo();
    ASSERT_TRUE (pumpUntil ([&] { return infos->nextCueName.getText().isEmpty(); })) << "Calm is the last cue";
    EXPECT_TRUE (infos->currentCueName.isBeingEdited()) << "a refresh keeps the edit open";
    infos->currentCueName.hideEditor (false);
    EXPECT_EQ (cue (0)->niceName, "Sun");
    EXPECT_EQ (cue (1)->niceName, "Calm");
    EXPECT_EQ (infos->currentCueName.getText(), "Calm");

    infos->currentCueText.showEditor();
    infos->currentCueText.getCurrentTextEditor()->setText ("rain\nhail", false);
    infos->currentCueText.hideEditor (false);
    EXPECT_EQ (cue (1)->cueText->stringValue(), "rain\nhail");
}

TEST_F (ConductorInfosTest, MergeAndInspectActOnTheCurrentCueOnly)
{
    EXPECT_EQ (menuTexts (infos->buildInspectMenu()), "Current cue|-|Previous cue|Next cue|-|Cuelist");
    EXPECT_EQ (menuTexts (infos->buildMergeMenu()),
               "Merge|Replace|-|Insert before|Insert after|-|Temp merge tracked|Temp merge not tracked");

    auto* selection = InspectableSelectionManager::mainSelectionManager;
    ASSERT_NE (selection, nullptr);
    auto selected = [selection] (Inspectable* i) { return selection->getSelectedInspectables().contains (i); };

    // No current cue: the merges do nothing, "Next cue" is the first.
    UserInputManager::getInstance()->getProgrammer (true);
    infos->applyProgrammer (0);
    EXPECT_EQ (cue (0)->commands.items.size(), 1);
    // The argument is an offset from the current cue: 0 is the cue itself, -1 the one before, 1
    // the one after.
    infos->inspectCue (0);
    infos->inspectCue (-1);
    for (auto* c : cuelist->cues.getItemsArray())
        EXPECT_FALSE (selected (c)) << c->niceName;
    infos->inspectCue (1);
    EXPECT_TRUE (selected (cue (0)));

    goTo ("Intro");
    // Intro is still selected from the step above, and a call that finds no cue leaves the
    // selection alone.
    infos->inspectCue (-1);
    EXPECT_TRUE (selected (cue (0))) << "before the first: nothing";
    infos->inspectCue (1);
    EXPECT_TRUE (selected (cue (1)));
    infos->inspectCuelist();
    EXPECT_TRUE (selected (cuelist));

    // No programmer 1: nothing, and none is made.
    ProgrammerManager::getInstance()->clear();
    drainMessages();
    infos->applyProgrammer (0);
    infos->applyProgrammer (3);
    EXPECT_EQ (Brain::getInstance()->getProgrammerById (1), nullptr);
    EXPECT_EQ (cue (0)->commands.items.size(), 1);
    EXPECT_EQ (cuelist->cues.items.size(), 3);

    auto* programmer = UserInputManager::getInstance()->getProgrammer (true);
    ASSERT_NE (programmer, nullptr);
    // giveFull() left one command in the cue, so with 2 given a merge makes 3 and a replace leaves
    // 2. With none given, the counts would prove nothing.
    const int given = programmer->commands.items.size();
    ASSERT_GT (given, 0);
    infos->applyProgrammer (0);
    EXPECT_EQ (cue (0)->commands.items.size(), 1 + given);
    infos->applyProgrammer (1);
    EXPECT_EQ (cue (0)->commands.items.size(), given) << "replace";
    infos->applyProgrammer (3);
    ASSERT_EQ (cuelist->cues.items.size(), 4);
    EXPECT_EQ (cuelist->getCurrentCue(), cuelist->cues.items[1]) << "inserted after, and gone to";
    // The new cue takes index 1 and pushes the former current cue to 2, so the index below is the
    // same as above but names another cue.
    infos->applyProgrammer (2);
    ASSERT_EQ (cuelist->cues.items.size(), 5);
    EXPECT_EQ (cuelist->getCurrentCue(), cuelist->cues.items[1]) << "inserted before the current one";

    // "Load content" copies the current cue's commands into the programmer.
    const int held = programmer->commands.items.size();
    // The current cue was just made from the programmer, so loading it has to add at least as many
    // commands as were given.
    infos->loadContentButton.onClick();
    EXPECT_TRUE (pumpUntil ([&] { return programmer->commands.items.size() >= held + given; }));
}
