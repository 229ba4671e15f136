/*
 * Checks the widgets for text, file, bool and enum parameters through their public parts, with key
 * presses, menu choices and chosen files passed in directly. A shared fixture holds one parameter
 * of each kind and resets the static state afterwards. Typed text and option changes reach the
 * other side through posted messages, which the tests pump where they need the result. Undo counts
 * show which actions are recorded: typing alone adds none, while a Return, a chosen file or a
 * clicked button adds one.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/controllable/parameter/ui/StringParameterTextUI.h>
#include <juce_ondrelui/controllable/parameter/ui/StringParameterFileUI.h>
#include <juce_ondrelui/controllable/parameter/ui/EnumParameterButtonBarUI.h>
#include <juce_ondrelui/controllable/parameter/ui/EnumOptionManager.h>
#include "helpers/MenuDescription.h"
#include "helpers/MessageLoop.h"
#include "helpers/TempFolder.h"

using namespace juce;
using namespace lumivar::test;

// Headless: the widgets are never shown, no editor takes the focus and no dialog opens.

namespace
{
    int textAndEnumUndoSteps()     { return UndoMaster::getInstance()->getUndoDescriptions().size(); }

    // Parameters and a scratch folder for each test. The enum has the keys A, B and C with the
    // lower-case letters as values, and starts on A.
    struct TextAndEnumWidgetWorld
    {
        TextAndEnumWidgetWorld()
        {
            // The casts give the list one element type; without them the loop could not deduce a
            // type from four different pointers.
            for (Parameter* p : { (Parameter*) note, (Parameter*) file, (Parameter*) mode, (Parameter*) on })
                root.addControllable (p);
            for (auto key : { "A", "B", "C" })
                mode->addOption (key, String (key).toLowerCase());
        }

        ~TextAndEnumWidgetWorld()
        {
            UndoMaster::deleteInstance();
            AssetManager::deleteInstance();
            OndrelUITimers::deleteInstance();
            // This folder is static and would otherwise carry over into the next test as its start
            // folder.
            StringParameterFileUI::lastChosenFolder = File();
            folder.deleteRecursively();
        }

        ControllableContainer root { "Fixture" };
        StringParameter* note = new StringParameter ("Note", "", "old");
        FileParameter* file = new FileParameter ("Export", "", "");
        EnumParameter* mode = new EnumParameter ("Mode", "");
        BoolParameter* on = new BoolParameter ("On", "", false);
        // Only a path at first; the test that writes files creates the folder itself.
        File folder = uniqueTempFolder ("lumivar-widgets");
    };
}

TEST (TextAndEnumWidgets, FactoriesPickTheWidgetOfTheKind)
{
    TextAndEnumWidgetWorld w;
    std::unique_ptr<ControllableUI> oneLine (w.note->createWidget());
    EXPECT_NE (dynamic_cast<StringParameterUI*> (oneLine.get()), nullptr);
    // The second cast rules out the file variant, so a plain text gets the plain widget.
    EXPECT_EQ (dynamic_cast<StringParameterFileUI*> (oneLine.get()), nullptr);

    // Read when the widget is created, so the same parameter now yields the editor for several
    // lines, 60 px high.
    w.note->multiline = true;
    std::unique_ptr<ControllableUI> text (w.note->createWidget());
    ASSERT_NE (dynamic_cast<StringParameterTextUI*> (text.get()), nullptr);
    EXPECT_EQ (text->getHeight(), 60);

    std::unique_ptr<ControllableUI> fileUI (w.file->createWidget());
    EXPECT_NE (dynamic_cast<StringParameterFileUI*> (fileUI.get()), nullptr);

    // The push button is always for the one parameter it was asked of.
    BoolParameter other1 ("On", "", false), other2 ("On", "", false);
    // Three parameters are passed in, yet the button must hold only the one that it was called on.
    std::unique_ptr<BoolButtonToggleUI> button (w.on->createButtonToggle ({ w.on, &other1, &other2 }));
    EXPECT_EQ (button->parameters.size(), 1);
    EXPECT_EQ (button->parameter.get(), w.on);

    Image on (Image::ARGB, 8, 8, true);
    on.clear (on.getBounds(), Colours::red);
    // No off picture is given, so the widget has to make one. Equal red and green show that the
    // colour is gone from the pure red, and a value above 0 shows that the result is not black.
    std::unique_ptr<BoolToggleUI> pictured (w.on->createImageToggle (on, {}));
    EXPECT_TRUE (pictured->useCustomImages);
    EXPECT_FALSE (pictured->showLabel);
    const auto off = pictured->offImage.getPixelAt (4, 4);
    EXPECT_EQ (off.getRed(), off.getGreen()) << "the off picture is the on one without colour";
    EXPECT_GT (off.getRed(), 0);
}

TEST (TextAndEnumWidgets, TextEditorFollowsKeysAndRecordsOneStepOnReturn)
{
    TextAndEnumWidgetWorld w;
    StringParameterTextUI ui (Array<Parameter*> { w.note });
    EXPECT_EQ (ui.editor.getText(), "old");
    EXPECT_EQ (ui.getHeight(), 16);

    // Keeps every notified value in order, so that skipped or repeated changes show up and not
    // just the final text.
    struct Recorder : public ParameterListener
    {
        void onParameterValueChanged (Parameter* p) override   { values.add (p->stringValue()); }
        StringArray values;
    } recorder;
    w.note->addParameterListener (&recorder);

    const int steps = textAndEnumUndoSteps();
    // Clears the editor without notifying, so that the parameter still holds "old" and the
    // recorder sees nothing.
    ui.editor.setText ({}, false);
    ui.editor.setCaretPosition (0);
    String typed;
    // Waits after each key. Keys sent in one go could be reported together, and the recorder would
    // miss "a" and "ab".
    for (auto c : String ("abc"))
    {
        ui.editor.keyPressed (KeyPress ((int) c, 0, c));
        typed += String::charToString (c);
        // The editor tells its listeners through a posted message.
        ASSERT_TRUE (pumpUntil ([&] { return w.note->stringValue() == typed; })) << typed;
    }
    EXPECT_EQ (recorder.values, (StringArray { "a", "ab", "abc" }));
    // The value follows the keys live, but no undo step exists until Return is pressed.
    EXPECT_EQ (textAndEnumUndoSteps(), steps);

    ui.editor.keyPressed (KeyPress (KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return textAndEnumUndoSteps() == steps + 1; }));
    ui.editor.keyPressed (KeyPress (KeyPress::returnKey));
    pumpMessagesFor (50);
    EXPECT_EQ (textAndEnumUndoSteps(), steps + 1) << "a second Return records nothing";

    // The one step goes back to the text from before typing began, not to "ab".
    UndoMaster::getInstance()->undo();
    EXPECT_EQ (w.note->stringValue(), "old");
    pumpUntil ([&] { return ui.editor.getText() == "old"; });
    EXPECT_EQ (ui.editor.getText(), "old");
    // The recorder is destroyed before the fixture, so it must be removed or the parameter would
    // keep a dangling listener.
    w.note->removeParameterListener (&recorder);
}

// A save or a quit in the same batch of keys runs before the editor's posted
// changes: its commit takes what the editor shows, as one undo step, and the
// late messages change nothing.
TEST (TextAndEnumWidgets, ACommitTakesTheTextTypedBeforeItsMessageInOneStep)
{
    TextAndEnumWidgetWorld w;
    w.note->multiline = true;
    StringParameterTextUI ui (Array<Parameter*> { w.note });
    const int steps = textAndEnumUndoSteps();

    // Selects everything, so that the typed keys replace "old" instead of adding to it.
    ui.editor.keyPressed (KeyPress ('a', ModifierKeys::ctrlModifier, 'a'));
    // No messages are pumped between the keys, so their change notifications are still queued when
    // commit() runs.
    for (auto c : String ("abc"))
        ui.editor.keyPressed (KeyPress ((int) c, 0, c));
    TypedText::commit();
    EXPECT_EQ (w.note->stringValue(), "abc");
    EXPECT_EQ (textAndEnumUndoSteps(), steps + 1);

    // Lets the queued notifications arrive now; they carry text that has already been committed
    // and must not add a step.
    drainMessages();
    EXPECT_EQ (w.note->stringValue(), "abc");
    EXPECT_EQ (textAndEnumUndoSteps(), steps + 1) << "the posted changes record nothing more";
    EXPECT_EQ (ui.editor.getText(), "abc");

    UndoMaster::getInstance()->undo();
    EXPECT_EQ (w.note->stringValue(), "old");
}

TEST (TextAndEnumWidgets, FileChoicesAndStartFolders)
{
    TextAndEnumWidgetWorld w;
    ASSERT_TRUE (w.folder.createDirectory());
    const File existing = w.folder.getChildFile ("show.csv");
    ASSERT_TRUE (existing.replaceWithText ("x"));
    const File missing = w.folder.getChildFile ("new.csv");
    const File kept = w.folder.getChildFile ("kept.csv");

    StringParameterFileUI ui (Array<Parameter*> { w.file });

    struct Case { const char* what; bool saveMode; File chosen; bool taken; };
    // An empty File stands for a dismissed dialog and is refused in both modes. A path that does
    // not exist is accepted only in save mode, where the file is still to be written.
    const Case cases[] = {
        { "an existing file", false, existing, true },
        { "a dismissed dialog", false, File(), false },
        { "a file that does not exist", false, missing, false },
        { "save: a new file", true, missing, true },
        { "save: a dismissed dialog keeps the export path", true, File(), false },
    };
    for (auto& c : cases)
    {
        w.file->saveMode = c.saveMode;
        // Each row starts from the same known path. It is set before the steps are counted, so
        // only the choice can raise the count.
        w.file->setValue (kept.getFullPathName());
        // Emptied so that the check below shows whether this choice stored its folder.
        StringParameterFileUI::lastChosenFolder = File();
        const int steps = textAndEnumUndoSteps();
        ui.fileChosen (c.chosen);
        EXPECT_EQ (w.file->getFile(), c.taken ? c.chosen : kept) << c.what;
        EXPECT_EQ (textAndEnumUndoSteps(), steps + (c.taken ? 1 : 0)) << c.what;
        EXPECT_EQ (StringParameterFileUI::lastChosenFolder, c.taken ? w.folder : File()) << c.what;
    }

    // The dialog starts beside the current file, else in the last chosen folder.
    w.file->setValue (existing.getFullPathName());
    EXPECT_EQ (ui.getBrowseStartFolder(), w.folder);
    // Neither this file nor its folder exists, so the dialog has to fall back to the last chosen
    // folder. The temp directory differs from the scratch folder, which makes the two cases
    // distinguishable.
    w.file->setValue (w.folder.getChildFile ("gone/none.csv").getFullPathName());
    StringParameterFileUI::lastChosenFolder = File::getSpecialLocation (File::tempDirectory);
    EXPECT_EQ (ui.getBrowseStartFolder(), File::getSpecialLocation (File::tempDirectory));
}

TEST (TextAndEnumWidgets, FileMenuSwitchesPathForms)
{
    TextAndEnumWidgetWorld w;
    StringParameterFileUI ui (Array<Parameter*> { w.file });
    // Both flags are set explicitly, so the test does not depend on the parameter's defaults.
    w.file->forceAbsolutePath = w.file->forceRelativePath = false;

    // Cuts the menu's description down to the entries between the common ones, so that changes
    // elsewhere in the menu do not matter here. A star after an id marks a ticked entry.
    auto tail = [&]
    {
        const String menu = describe (ui.createContextMenu());
        return menu.fromFirstOccurrenceOf ("Always Notify changes:-6 ", false, false).upToFirstOccurrenceOf (" - Control Mode", false, false);
    };
    EXPECT_EQ (tail(), "- Force Relative Path:30 Force Absolute Path:31 Show in Explorer:32");

    ui.handleMenuChoice (StringParameterFileUI::forceAbsoluteId);
    EXPECT_TRUE (w.file->forceAbsolutePath);
    EXPECT_FALSE (w.file->forceRelativePath);
    EXPECT_EQ (tail(), "- Force Relative Path:30 Force Absolute Path:31* Show in Explorer:32");

    // Choosing the ticked entry again does not return to the state with both off: it turns
    // absolute off and relative on.
    ui.handleMenuChoice (StringParameterFileUI::forceAbsoluteId);
    EXPECT_FALSE (w.file->forceAbsolutePath);
    EXPECT_TRUE (w.file->forceRelativePath);

    // Relative is on at this point, so this choice switches it off.
    ui.handleMenuChoice (StringParameterFileUI::forceRelativeId);
    EXPECT_FALSE (w.file->forceRelativePath);
}

TEST (TextAndEnumWidgets, ButtonBarGeometryAndEdges)
{
    TextAndEnumWidgetWorld w;
    struct Case { int options; bool vertical; int w, h; std::vector<Rectangle<int>> bounds; };
    // Button sizes are whole divisions, and the remainder stays empty at the end: 100 / 3 gives 33
    // px and leaves 1 unused, 61 / 3 gives 20 and also leaves 1.
    const Case cases[] = {
        { 3, false, 100, 20, { { 0, 0, 33, 20 }, { 33, 0, 33, 20 }, { 66, 0, 33, 20 } } },
        { 2, false, 200, 18, { { 0, 0, 100, 18 }, { 100, 0, 100, 18 } } },
        { 3, true, 50, 61, { { 0, 0, 50, 20 }, { 0, 20, 50, 20 }, { 0, 40, 50, 20 } } },
        { 1, false, 80, 20, { { 0, 0, 80, 20 } } },
    };
    for (auto& c : cases)
    {
        EnumParameter e ("E", "");
        for (int i = 0; i < c.options; ++i)
            e.addOption ("O" + String (i), i);
        EnumParameterButtonBarUI bar (Array<Parameter*> { &e });
        bar.isVertical = c.vertical;
        // The direction is a plain field, so the bar has to be refreshed after setting it.
        bar.refreshState();
        bar.setSize (c.w, c.h);
        // setSize() does not trigger a layout if the size stays the same, so it is requested
        // explicitly.
        bar.resized();
        ASSERT_EQ (bar.buttons.size(), c.options);
        for (int i = 0; i < c.options; ++i)
        {
            EXPECT_EQ (bar.buttons[i]->getBounds(), c.bounds[(size_t) i]) << c.options << " buttons, #" << i;
            const int before = c.vertical ? Button::ConnectedOnTop : Button::ConnectedOnLeft;
            const int after = c.vertical ? Button::ConnectedOnBottom : Button::ConnectedOnRight;
            // Neighbouring buttons join at their shared edges: of three in a row the first is
            // connected on the right, the middle one on both sides and the last on the left. A
            // single button has no neighbour but still carries the flag for the following side.
            const int expected = (i > 0 ? before : 0) | (i < c.options - 1 || c.options == 1 ? after : 0);
            EXPECT_EQ (bar.buttons[i]->getConnectedEdgeFlags(), expected) << c.options << " buttons, #" << i;
        }
    }
}

TEST (TextAndEnumWidgets, ButtonBarChoosesInOneStepAndFollowsTheOptions)
{
    TextAndEnumWidgetWorld w;
    EnumParameterButtonBarUI bar (Array<Parameter*> { w.mode });
    bar.setSize (90, 20);
    ASSERT_EQ (bar.buttons.size(), 3);
    EXPECT_TRUE (bar.buttons[0]->getToggleState());
    EXPECT_EQ (bar.buttons[0]->findColour (TextButton::buttonOnColourId), Colour (0xFFFF922F));

    const int steps = textAndEnumUndoSteps();
    // triggerClick() posts the click, so the new value is there only after messages have been
    // pumped.
    bar.buttons[2]->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return w.mode->getValueKey() == "C"; }));
    EXPECT_EQ (textAndEnumUndoSteps(), steps + 1);
    EXPECT_FALSE (bar.buttons[0]->getToggleState());

    UndoMaster::getInstance()->undo();
    EXPECT_EQ (w.mode->getValueKey(), "A");
    // The undo changes the parameter at once, while the lit button follows through a message.
    EXPECT_TRUE (pumpUntil ([&] { return bar.buttons[0]->getToggleState(); }));

    // A key that is no option lights nothing; a new option comes through the queued notifier.
    w.mode->addOption ("D", "d");
    ASSERT_TRUE (pumpUntil ([&] { return bar.buttons.size() == 4; }));
    EXPECT_EQ (bar.buttons[3]->getButtonText(), "D");

    w.mode->setFeedbackOnly (true);
    // A read-only parameter gets a different colour for its lit button, applied once the state
    // change has reached the bar.
    EXPECT_TRUE (pumpUntil ([&] { return bar.buttons[0]->findColour (TextButton::buttonOnColourId) == Colour (0xFF18B5EF); }));
}

TEST (TextAndEnumWidgets, OptionTableRewritesTheList)
{
    TextAndEnumWidgetWorld w;
    w.mode->setValueWithKey ("B");
    EnumParameterUI combo (Array<Parameter*> { w.mode });
    EXPECT_TRUE (describe (combo.createContextMenu()).contains ("Always Notify changes:-6 Set Options...:101"));

    EnumOptionManager table (w.mode);
    // One row for each of the three options, followed by five blank ones for new options.
    ASSERT_EQ (table.optionsUI.size(), 3 + 5);
    EXPECT_EQ (table.optionsUI[1]->keyLabel.getText(), "B");
    EXPECT_EQ (table.optionsUI[1]->valueLabel.getText(), "b");
    EXPECT_TRUE (table.optionsUI[3]->keyLabel.getText().isEmpty());
    table.resized();
    // Rows are 20 px high, so the third starts at 2 * 20 = 40 within the list.
    EXPECT_EQ (table.optionsUI[2]->getBounds(), Rectangle<int> (0, 40, 200, 20));
    // 120 px show six rows, so the eight rows, 160 px in all, have to scroll.
    EXPECT_EQ (table.viewport.getBounds(), Rectangle<int> (0, 20, 200, 120));

    // Clearing a value drops its option; the value stays on the remembered key.
    table.optionsUI[0]->valueLabel.setText ({}, sendNotificationSync);
    EXPECT_EQ (w.mode->getAllKeys(), (StringArray { "B", "C" }));
    // B moves from second to first place when A goes, so the selection has to follow the key and
    // not the index.
    EXPECT_EQ (w.mode->getValueKey(), "B");

    // A blank row with a key and a value adds an option with text data.
    table.optionsUI[5]->keyLabel.setText ("Z", sendNotificationSync);
    EXPECT_EQ (w.mode->getAllKeys(), (StringArray { "B", "C" })) << "a key without a value is no option";
    table.optionsUI[5]->valueLabel.setText ("5", sendNotificationSync);
    EXPECT_EQ (w.mode->getAllKeys(), (StringArray { "B", "C", "Z" }));
    ASSERT_NE (w.mode->getEntryForKey ("Z"), nullptr);
    // "5" could be read as a number, but the table stores what was typed as text.
    EXPECT_TRUE (w.mode->getEntryForKey ("Z")->data.isString());
    EXPECT_EQ (w.mode->getValueKey(), "B");
}
