/*
 * Drives the console's commands from the key press to their effect. ConsoleKeysWorld wires a main
 * content component to its own command manager and records the words the commands send, so a test
 * can press a key or invoke a command and compare. A table holds the expected commands in
 * registration order, which matters because a key claimed twice goes to the command registered
 * first. The other tests cover typing into a text field, the programmer switches, the conductor's
 * GO and back, and the registered panels and menu items.
 */
#include "Source/LVEngineFixture.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "UI/ConsoleCommands.h"
#include "UI/MainContentComponent.h"
#include "UserInputManager.h"
#include "helpers/MenuDescription.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::TestWindow;
using lumivar::test::pumpUntil;

namespace
{
    /** The console's main content in a window, its commands in a command
        manager of the test's own and its keys through the key mappings, as
        the main window wires them. The words the commands send are recorded. */
    struct ConsoleKeysWorld
    {
        // The order counts: the content sets up its commands before they are registered, and the
        // key mappings are reset after that because they are built from the registered commands'
        // default keys.
        ConsoleKeysWorld()
        {
            auto* m = ShapeShifterManager::getInstance();
            // The panel manager is a singleton and can outlive this object, so the function it
            // keeps captures nothing from here.
            m->hasMainWindow = [] { return true; };
            window.addAndMakeVisible (content);
            content.setBounds (window.getLocalBounds());
            content.setupPanelsAndCommands();
            content.sendWord = [this] (const String& w) { words.add (w); };

            commands.registerAllCommandsForTarget (&content);
            // Makes the content the first target asked, whichever component has the focus, so
            // invokeDirectly() finds its commands.
            commands.setFirstCommandTarget (&content);
            commands.getKeyMappings()->resetToDefaultMappings();
            content.addKeyListener (commands.getKeyMappings());
            // Lets the content itself hold the focus, which the key tests wait for before they
            // press anything.
            content.setWantsKeyboardFocus (true);
        }

        // Undoes the wiring by hand: commands is declared after content and so is destroyed first,
        // which would leave the content with a key listener that no longer exists.
        ~ConsoleKeysWorld()
        {
            content.removeKeyListener (commands.getKeyMappings());
            commands.setFirstCommandTarget (nullptr);
            // Asked for without creating, so that the manager is not brought to life just to be
            // cleared.
            if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
                m->clearAllPanelsAndWindows();
        }

        /** A key press as the window system delivers it: to the focused
            component, then up its parents and their key listeners. */
        void press (const KeyPress& key)
        {
            // Going through the peer includes the routing by focus. Handing the key straight to
            // the mappings would skip a text field's claim on it.
            window.getPeer()->handleKeyPress (key);
        }

        // Empties the list as it returns it, so a check sees only the words sent since the last
        // call.
        StringArray takeWords()     { auto w = words; words.clear(); return w; }

        // Destroyed from the bottom up: the commands go before the content, and the content before
        // the window that shows it.
        TestWindow window { 1200, 800 };
        MainContentComponent content;
        ApplicationCommandManager commands;
        StringArray words;
    };

    // One row of the expected table. The order of the keys counts, since they are compared index
    // by index.
    struct ExpectedConsoleCommand
    {
        CommandID id;
        const char* name;
        const char* category;
        Array<KeyPress> keys;
        const char* word;     // empty: the command acts itself
    };

    KeyPress consolePlainKey (int code)    { return KeyPress (code); }
    // The last argument is the typed character, left at 0 here; the table test compares only key
    // code and modifiers.
    KeyPress consoleAltKey (char c)        { return KeyPress (c, ModifierKeys::altModifier, 0); }
    KeyPress consoleDigitKey (int n)    { return KeyPress ('0' + n); }
    // Relies on the number pad codes following one another from numberPad0, so that 5 gives
    // numberPad5.
    KeyPress consolePadKey (int n)      { return KeyPress (KeyPress::numberPad0 + n); }

    // Rows are compared by position, so a new command needs its row at the right place and a new
    // count in the test. Names match exactly, case included: "backspace" is a name, "Backspace"
    // the word it sends. L stands under both Label and Cuelist, and the earlier row gets the key.
    // The table is built at the first call, when JUCE's key code constants have their values.
    const std::vector<ExpectedConsoleCommand>& expectedConsoleCommands()
    {
        static const std::vector<ExpectedConsoleCommand> table {
            { 0x801,   "Import...",            "File",            { consoleAltKey ('O') },                "" },
            { 0x800,   "Export Selection",     "File",            { consoleAltKey ('S') },                "" },
            { 0x60102, "Enter",                "Direct Commands", { consolePlainKey (KeyPress::returnKey) },    "Enter" },
            { 0x60104, "backspace",            "Direct Commands", { consolePlainKey (KeyPress::backspaceKey) }, "Backspace" },
            { 0x60101, "Clear",                "Direct Commands", { consolePlainKey ('X') },              "Clear" },
            { 0x60107, "Clear All",            "Direct Commands", { consoleAltKey ('X') },                "ClearAll" },
            { 0x60103, "Thru",                 "Direct Commands", { consolePlainKey ('T') },              "Thru" },
            { 0x60105, "Plus +",               "Direct Commands", { consolePlainKey ('+') },              "+" },
            { 0x60106, "Minus -",              "Direct Commands", { consolePlainKey ('-') },              "-" },
            { 0x60201, "Record",               "Direct Commands", { consolePlainKey ('R'), consoleAltKey ('R') },   "record" },
            { 0x60202, "Edit",                 "Direct Commands", { consoleAltKey ('E') },                "edit" },
            { 0x60203, "Copy",                 "Direct Commands", { consoleAltKey ('C') },                "copy" },
            { 0x60204, "Delete",               "Direct Commands", { consoleAltKey ('D') },                "delete" },
            { 0x60205, "Label",                "Direct Commands", { consolePlainKey ('L'), consoleAltKey ('L') },   "label" },
            { 0x60309, "Assistant",            "Direct Commands", { consolePlainKey ('A') },              "" },
            { 0x60301, "Fixture",              "Direct Commands", { consolePlainKey ('F') },              "Fixture" },
            { 0x60310, "Subfixture",           "Direct Commands", { consolePlainKey ('S') },              "Subfixture" },
            { 0x60302, "Group",                "Direct Commands", { consolePlainKey ('G') },              "Group" },
            { 0x60303, "Preset",               "Direct Commands", { consolePlainKey ('P') },              "Preset" },
            { 0x60304, "Cuelist",              "Direct Commands", { consolePlainKey ('L') },              "Cuelist" },
            { 0x60305, "Cue",                  "Direct Commands", { consolePlainKey ('Q') },              "Cue" },
            { 0x60306, "Effect",               "Direct Commands", { consolePlainKey ('E') },              "Effect" },
            { 0x60307, "Carousel",             "Direct Commands", { consolePlainKey ('C') },              "Carousel" },
            { 0x60308, "Mapper",               "Direct Commands", { consolePlainKey ('M') },              "Mapper" },
            { 0x60320, "Hightlight",           "Direct Commands", { consolePlainKey ('H') },              "" },
            { 0x60321, "Blind",                "Direct Commands", { consolePlainKey ('B') },              "" },
            { 0x60322, "Go main cuelist",      "Direct Commands", { consolePlainKey (KeyPress::spaceKey) }, "" },
            { 0x60323, "Go back main cuelist", "Direct Commands", { KeyPress (KeyPress::spaceKey, ModifierKeys::shiftModifier, 0) }, "" },
            { 0x60401, "Key 1", "Direct Commands", { consoleDigitKey (1), consolePadKey (1) }, "1" },
            { 0x60402, "Key 2", "Direct Commands", { consoleDigitKey (2), consolePadKey (2) }, "2" },
            { 0x60403, "Key 3", "Direct Commands", { consoleDigitKey (3), consolePadKey (3) }, "3" },
            { 0x60404, "Key 4", "Direct Commands", { consoleDigitKey (4), consolePadKey (4) }, "4" },
            { 0x60405, "Key 5", "Direct Commands", { consoleDigitKey (5), consolePadKey (5) }, "5" },
            { 0x60406, "Key 6", "Direct Commands", { consoleDigitKey (6), consolePadKey (6) }, "6" },
            { 0x60407, "Key 7", "Direct Commands", { consoleDigitKey (7), consolePadKey (7) }, "7" },
            { 0x60408, "Key 8", "Direct Commands", { consoleDigitKey (8), consolePadKey (8) }, "8" },
            { 0x60409, "Key 9", "Direct Commands", { consoleDigitKey (9), consolePadKey (9) }, "9" },
            { 0x60410, "Key 0", "Direct Commands", { consoleDigitKey (0), consolePadKey (0) }, "0" },
        };
        return table;
    }

    // Searches depth first and returns the first T that is really on screen, or null. A hidden T
    // is passed over, though its children are still searched. The pointer is borrowed from the
    // component tree.
    template <class T>
    T* findShowingConsoleChild (Component& parent)
    {
        for (auto* c : parent.getChildren())
        {
            if (auto* t = dynamic_cast<T*> (c); t != nullptr && t->isShowing())
                return t;
            if (auto* t = findShowingConsoleChild<T> (*c))
                return t;
        }
        return nullptr;
    }
}

using ConsoleCommandsTest = ConsoleEngineTest;

// The console's commands after the framework's, each with its information;
// the keys reach them, and the word commands send exactly their words.
TEST_F (ConsoleCommandsTest, TheThirtyEightCommandsCarryTheirInformationKeysAndWords)
{
    ConsoleKeysWorld world;
    Array<CommandID> all;
    world.content.getAllCommands (all);
    // Keeps the index below from going negative. With 50 commands in all, the console's first
    // would be at 50 - 38 = 12, behind the framework's.
    ASSERT_GE (all.size(), 38);

    const auto& expected = expectedConsoleCommands();
    ASSERT_EQ (expected.size(), 38u);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& e = expected[i];
        SCOPED_TRACE (e.name);
        EXPECT_EQ (all[all.size() - 38 + (int) i], e.id);

        ApplicationCommandInfo info (0);
        world.content.getCommandInfo (e.id, info);
        EXPECT_EQ (info.shortName, e.name);
        EXPECT_EQ (info.categoryName, e.category);
        const bool file = String (e.category) == "File";
        // The two File commands carry this flag and a description, which is checked after the
        // loop; the others have neither.
        EXPECT_EQ (info.flags, file ? (int) ApplicationCommandInfo::readOnlyInKeyEditor : 0);
        if (! file)
        {
            EXPECT_TRUE (info.description.isEmpty());
        }
        // A fatal check, because the loop below indexes both lists up to this length.
        ASSERT_EQ (info.defaultKeypresses.size(), e.keys.size());
        for (int k = 0; k < e.keys.size(); ++k)
        {
            EXPECT_EQ (info.defaultKeypresses[k].getKeyCode(), e.keys[k].getKeyCode()) << k;
            EXPECT_EQ (info.defaultKeypresses[k].getModifiers(), e.keys[k].getModifiers()) << k;
        }

        // Commands with an empty word are not invoked here; the switches and the conductor keys
        // among them have tests of their own below.
        if (String (e.word).isNotEmpty())
        {
            world.takeWords();
            // The false asks for a synchronous call, so the word is already in the list when the
            // next line reads it.
            EXPECT_TRUE (world.commands.invokeDirectly (e.id, false));
            EXPECT_EQ (world.takeWords(), StringArray (e.word));
        }
    }

    ApplicationCommandInfo info (0);
    world.content.getCommandInfo (0x801, info);
    EXPECT_EQ (info.description, "This will import a *.reder file and add it to the current project");
    world.content.getCommandInfo (0x800, info);
    EXPECT_EQ (info.description, "This will export the current selection as *.reder file that can be later imported");
}

// Checks both sides of the focus rule: with the content focused the keys run commands, with a text
// field focused they are typed.
TEST_F (ConsoleCommandsTest, KeysRunTheFirstRegisteredCommandAndNeverTheTextFieldsKeys)
{
    startNewProject();
    ConsoleKeysWorld world;
    world.content.grabKeyboardFocus();
    // Focus can arrive late, and a key pressed before that would not reach the content's listener.
    ASSERT_TRUE (pumpUntil ([&] { return world.content.hasKeyboardFocus (false); }));

    // Plain L is "Label" (registered before "Cuelist"); both digit keys send
    // the digit; Alt+X is not X.
    const std::pair<KeyPress, const char*> presses[] = {
        { KeyPress ('l', {}, 'l'), "label" }, { KeyPress ('5', {}, '5'), "5" }, { KeyPress (KeyPress::numberPad5), "5" },
        { KeyPress ('x', {}, 'x'), "Clear" }, { KeyPress ('x', ModifierKeys::altModifier, 0), "ClearAll" },
        { KeyPress ('s', {}, 's'), "Subfixture" }, { KeyPress (KeyPress::returnKey), "Enter" },
    };
    for (auto& [key, word] : presses)
    {
        world.takeWords();
        world.press (key);
        // Comparing with a list of one word also catches a key that runs two commands, such as L
        // sending "Cuelist" as well.
        EXPECT_EQ (world.takeWords(), StringArray (word)) << key.getTextDescription();
    }

    // A letter typed into the Outliner's search field stays there.
    ShapeShifterManager::getInstance()->showContent ("Outliner");
    Outliner* outliner = nullptr;
    ASSERT_TRUE (pumpUntil ([&]
    {
        // The Outliner may open in a window of its own or in a docked panel, so both lists are
        // searched until one is on screen.
        for (auto* w : ShapeShifterManager::getInstance()->openWindows)
            if (auto* o = findShowingConsoleChild<Outliner> (*w))
                outliner = o;
        for (auto* p : ShapeShifterManager::getInstance()->openPanels)
            if (auto* o = findShowingConsoleChild<Outliner> (*p))
                outliner = o;
        return outliner != nullptr;
    }));
    outliner->searchFilter.showEditor();
    auto* editor = outliner->searchFilter.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&] { return editor->hasKeyboardFocus (false); }));

    world.takeWords();
    // Sent through the editor's own peer, which need not be that of the test window.
    for (auto key : { KeyPress ('l', {}, 'l'), KeyPress ('5', {}, '5'), KeyPress ('+', ModifierKeys::shiftModifier, '+'), KeyPress ('-', {}, '-') })
        editor->getPeer()->handleKeyPress (key);
    EXPECT_EQ (editor->getText(), "l5+-");
    // Backspace here and Alt+X below would send "Backspace" and "ClearAll" if they got past the
    // editor. Instead the "-" is deleted and the word list stays empty.
    editor->getPeer()->handleKeyPress (KeyPress (KeyPress::backspaceKey));
    EXPECT_EQ (editor->getText(), "l5+");
    editor->getPeer()->handleKeyPress (KeyPress ('x', ModifierKeys::altModifier, 0));
    editor->getPeer()->handleKeyPress (KeyPress (KeyPress::spaceKey, {}, ' '));
    EXPECT_TRUE (world.takeWords().isEmpty()) << world.words.joinIntoString (",");
}

// The switches act on programmer 1 without any keypad word before them,
// and make none when it is missing.
TEST_F (ConsoleCommandsTest, HighlightAndBlindSwitchProgrammerOneFromAFreshStart)
{
    startNewProject();
    ConsoleKeysWorld world;
    auto* programmers = ProgrammerManager::getInstance();
    // The new project brings exactly one programmer, which the test then uses as programmer 1.
    ASSERT_EQ (programmers->items.size(), 1);
    auto* p = programmers->items[0];
    // Drops the programmer that the keypad input remembers, so the switches have to find it by
    // themselves.
    UserInputManager::getInstance()->forgetProgrammer();

    // No start value is assumed: the first switch must change it and the second must bring it
    // back.
    const bool before = p->highlight->boolValue();
    EXPECT_TRUE (world.commands.invokeDirectly (ConsoleCommands::highlight, false));
    EXPECT_NE (p->highlight->boolValue(), before);
    EXPECT_TRUE (world.commands.invokeDirectly (ConsoleCommands::highlight, false));
    EXPECT_EQ (p->highlight->boolValue(), before);

    // Timed -> Blind -> Not timed -> Blind.
    p->editionMode->setValueWithData ("timed");
    for (auto* next : { "blind", "notTimed", "blind" })
    {
        EXPECT_TRUE (world.commands.invokeDirectly (ConsoleCommands::blind, false));
        EXPECT_EQ (p->editionMode->getValueDataAsString(), next);
    }

    // The pointer p must not be used after this, so only the manager is asked. The commands still
    // count as handled, hence the true results, but they make no programmer.
    programmers->removeItem (p, false);
    ASSERT_TRUE (programmers->items.isEmpty());
    EXPECT_TRUE (world.commands.invokeDirectly (ConsoleCommands::blind, false));
    EXPECT_TRUE (world.commands.invokeDirectly (ConsoleCommands::highlight, false));
    EXPECT_TRUE (programmers->items.isEmpty());
}

// The conductor keys act on the cuelist with the "Conductor ID" only.
TEST_F (ConsoleCommandsTest, SpaceGoesOnTheConductorCuelistAndShiftSpaceGoesBack)
{
    startNewProject();
    ConsoleKeysWorld world;
    world.content.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&] { return world.content.hasKeyboardFocus (false); }));

    auto* cuelists = CuelistManager::getInstance();
    // Removes whatever cuelists the new project holds, so the first press finds none to act on.
    cuelists->clear();
    // Without a cuelist of the conductor's ID nothing happens.
    world.press (KeyPress (KeyPress::spaceKey));

    auto* cl = cuelists->addItem (nullptr, var(), false);
    while (cl->cues.items.size() < 2)
        cl->cues.addItem (nullptr, var(), false);
    // What follows makes sense only if the new cuelist has the conductor's ID and is off, so that
    // the first space is what starts it.
    ASSERT_EQ (cl->id->intValue(), engine.conductorId->intValue());
    ASSERT_FALSE (cl->isOn->boolValue());

    // The first GO turns the cuelist on at cue 0, the second moves to cue 1, and Shift+space
    // returns to cue 0. Each press waits until the one before has taken effect.
    world.press (KeyPress (KeyPress::spaceKey));
    ASSERT_TRUE (pumpUntil ([&] { return cl->isOn->boolValue() && cl->getCurrentCue() == cl->cues.items[0]; }));
    world.press (KeyPress (KeyPress::spaceKey));
    ASSERT_TRUE (pumpUntil ([&] { return cl->getCurrentCue() == cl->cues.items[1]; }));
    world.press (KeyPress (KeyPress::spaceKey, ModifierKeys::shiftModifier, 0));
    EXPECT_TRUE (pumpUntil ([&] { return cl->getCurrentCue() == cl->cues.items[0]; }));

    // There is only this one cuelist, so the next higher ID belongs to none and the space must
    // leave the cue as it is.
    engine.conductorId->setValue (cl->id->intValue() + 1);
    world.press (KeyPress (KeyPress::spaceKey));
    EXPECT_EQ (cl->getCurrentCue(), cl->cues.items[0]);
}

// The main window's registration: the sorted console panels, the
// framework's after them, and the look of text buttons.
TEST_F (ConsoleCommandsTest, TheMainContentRegistersTheCatalogueAndTheFileMenuItems)
{
    ConsoleKeysWorld world;
    StringArray names;
    for (auto* def : ShapeShifterFactory::getInstance()->defs)
        names.add (def->contentName);
    // Compared from the end: the last console panels, then the framework's from Inspector to
    // Logger. The middle is left open, so a panel sorted further up does not break the check.
    EXPECT_TRUE (names.joinIntoString ("|").endsWith ("Trackers|Virtual buttons|Virtual buttons grid|Virtual faders|Virtual faders grid|Inspector|Outliner|Dashboard|Parrots|The Detective|Help|Warnings|Logger"))
        << names.joinIntoString ("|");
    EXPECT_EQ (names[0], "Bundles");

    // The menu is turned into text and searched for fragments, such as "Lists[Bundles:" for a
    // submenu that begins with that entry.
    const auto view = lumivar::test::describe (world.content.getMenuForIndex (2, "View"));
    EXPECT_TRUE (view.contains (" Inspector:") && view.contains (" Outliner:") && view.contains (" Warnings:") && view.contains (" Logger:")) << view;
    EXPECT_TRUE (view.contains ("Lists[Bundles:")) << view;
    EXPECT_TRUE (view.contains ("Ondrel Tools[Dashboard:") && view.contains (" Parrots:") && view.contains (" The Detective:")) << view;
    // Help is registered as a panel, as the list above shows, but has to stay out of this menu.
    EXPECT_FALSE (view.contains ("Help")) << view;

    EXPECT_EQ (world.content.getLookAndFeel().findColour (TextButton::buttonColourId), Colour (0xff404040));

    PopupMenu file;
    ConsoleCommands::addFileMenuItems (file, &world.commands);
    StringArray items;
    for (PopupMenu::MenuItemIterator it (file); it.next();)
        items.add (it.getItem().isSeparator ? String ("-") : String (it.getItem().itemID));
    // String writes the IDs as decimals, so the expected text is "2049 2048 -": import, export,
    // then the closing separator.
    EXPECT_EQ (items.joinIntoString (" "), String (0x801) + " " + String (0x800) + " -");
}
