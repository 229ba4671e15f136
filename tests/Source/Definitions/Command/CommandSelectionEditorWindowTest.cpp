/*
 * Opens the selection editor of a group in a test window, clicks "Set in prog." and follows the
 * lines into the saved programmer. The click takes effect through the message queue, so the test
 * pumps messages until the programmer's command holds the lines. It then saves the programmers to
 * JSON and reads that with the three helpers, which give a void var or empty text when something
 * is missing.
 */
#include "SelectionWorld.h"

#include "Definitions/Command/Command.h"
#include "Definitions/Command/CommandSelectionManagerEditor.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "UserInputManager.h"
#include "helpers/MessageLoop.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The saved form's child container or item list entry named by each step. */
    var commandSelectionEditorChild (var data, const String& container)
    {
        return data["containers"][Identifier (container)];
    }

    var commandSelectionEditorParameter (const var& data, const String& address)
    {
        if (auto* list = data["parameters"].getArray())
            for (auto& p : *list)
                if (p["controlAddress"].toString() == address)
                    return p["value"];
        // Void means that the parameter was not found in the saved data. The search for programmer
        // 1 below counts on this to recognise an ID left at its default.
        return var();
    }

    /** "from-to" of each saved selection line, as the lines say. */
    String commandSelectionEditorLines (const var& selectionData)
    {
        StringArray lines;
        if (auto* items = selectionData["items"].getArray())
            for (auto& line : *items)
                lines.add (commandSelectionEditorParameter (line, "/id").toString() + "-"
                           + commandSelectionEditorParameter (line, "/lastID").toString());
        return lines.joinIntoString (" ");
    }
}

// A group's selection editor: "Get from prog." left of "Set in prog.", and a
// click on "Set in prog." puts the group's lines into programmer 1's current
// command, as the saved programmers show.
TEST (CommandSelectionEditorWindow, SetInProgPutsTheGroupsLinesIntoTheSavedProgrammer)
{
    // Declared outside the inner block, so its cleanup runs only after the editor, the window and
    // the world are destroyed.
    WidgetCleanup cleanup;
    {
        SelectionWorld w;
        for (int id = 1; id <= 6; ++id)
            w.fixture (id);
        auto* g = w.group (1);
        SelectionWorld::line (g->selection, "f", 2, 4);
        // The end is given as well, so this single fixture is saved as "6-6" and reads like the
        // other line.
        SelectionWorld::line (g->selection, "f", 6, 6);

        TestWindow window (500, 300);
        // `owner` keeps the editor; the window only displays it. The cast below yields null if the
        // selection returns another kind of editor.
        std::unique_ptr<InspectableEditor> owner (g->selection.getEditor (false));
        auto* editor = dynamic_cast<CommandSelectionManagerEditor*> (owner.get());
        ASSERT_NE (editor, nullptr);
        window.addAndMakeVisible (editor);
        editor->setBounds (0, 0, 500, 300);
        // JUCE calls `resized` by itself only when the size really changes, so the explicit call
        // guarantees that the buttons are laid out.
        editor->resized();

        ASSERT_EQ (editor->buttons.size(), 2);
        auto* get = editor->buttons[0];
        auto* set = editor->buttons[1];
        // The buttons are told apart by the trigger they hold, so swapping them in the layout
        // fails here even if both look right.
        EXPECT_EQ (get->trigger.get(), g->selection.getFromProgBtn);
        EXPECT_EQ (set->trigger.get(), g->selection.setInProgBtn);
        EXPECT_EQ (get->getRight() + 4, set->getX()) << "side by side, \"Get from prog.\" on the left";
        EXPECT_EQ (get->getWidth(), 76);

        set->createComponentSnapshot (set->getLocalBounds());   // painted: it knows its button area
        // The editor sits at (0, 0) in the window, so the button's position in the editor also
        // serves as the position in the window.
        window.click (set->getBounds().getCentre());
        // The trigger reaches its manager through the message queue.
        ASSERT_TRUE (pumpUntil ([&]
        {
            auto* p = UserInputManager::getInstance()->getProgrammer (false);
            // A new command starts with one selection line, so a count of 2 tells the group's
            // lines apart from that default. Both null checks are needed because the programmer
            // appears only as a result of the click.
            return p != nullptr && p->getCurrentCommand() != nullptr && p->getCurrentCommand()->selection.items.size() == 2;
        }));

        auto* programmer = UserInputManager::getInstance()->getProgrammer (false);
        ASSERT_NE (programmer, nullptr) << "the click made the main programmer";
        auto* command = programmer->getCurrentCommand();
        ASSERT_NE (command, nullptr);
        // The saved list has the same order as the live one, so this index finds the command again
        // in the JSON.
        const int commandIndex = programmer->commands.items.indexOf (command);
        ASSERT_GE (commandIndex, 0);

        const var saved = ProgrammerManager::getInstance()->getJSONData();
        var savedProgrammer;
        if (auto* items = saved["items"].getArray())
            for (auto& p : *items)
                if (const var id = commandSelectionEditorParameter (p, "/id"); id.isVoid() || (int) id == 1)   // 1 is the default
                    savedProgrammer = p;
        ASSERT_TRUE (savedProgrammer.isObject()) << JSON::toString (saved);
        const var savedCommand = commandSelectionEditorChild (savedProgrammer, "commands")["items"][commandIndex];
        EXPECT_EQ (commandSelectionEditorLines (commandSelectionEditorChild (savedCommand, "selections")), "2-4 6-6")
            << JSON::toString (savedCommand);
        EXPECT_EQ (g->selection.items.size(), 2) << "the group keeps its own lines";
        // Taken out of the window while both still exist; `owner` deletes the editor at the end of
        // the block.
        window.removeChildComponent (editor);
    }
    // The click left a programmer in a singleton, which would otherwise still be there for the
    // next test.
    ProgrammerManager::getInstance()->clear();
}
