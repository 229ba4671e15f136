/*
 * Defines the command table and the actions behind some of its entries. The table is built on the
 * first call of getTable() and not changed afterwards; find() searches it by id and fillInfo()
 * copies one row into the JUCE command info. Rows with a word stand for keypad input, while rows
 * without one act through calls such as toggleBlind() or goConductorCuelist(). Those look up their
 * programmer, cuelist or assistant at each call and do nothing when it is absent.
 */
#include "ConsoleCommands.h"
#include "ConductorCuelist.h"

#include "Brain.h"
#include "LVEngine.h"
#include "UserInputManager.h"
#include "Definitions/Assistant/Assistant.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Programmer/Programmer.h"

const std::vector<ConsoleCommands::Command>& ConsoleCommands::getTable()
{
    // The description supplies only the key code; modifiers come from the second argument, so key
    // ("x", alt) is Alt+X. The text character is 0, which JUCE's key comparison treats as matching
    // whatever character the keystroke carries.
    auto key = [] (const char* description, int modifiers = 0)
    {
        const auto k = juce::KeyPress::createFromDescription (description);
        return juce::KeyPress (k.getKeyCode(), juce::ModifierKeys (modifiers), 0);
    };
    const int alt = juce::ModifierKeys::altModifier;
    const int readOnly = juce::ApplicationCommandInfo::readOnlyInKeyEditor;
    const juce::String file ("File"), direct ("Direct Commands");

    // Initialised once by running the lambda on the spot. It captures the locals above by
    // reference, which works because it is not kept after this statement.
    static const std::vector<Command> table = [&]
    {
        std::vector<Command> t {
            { importFiles, "Import...", file, "This will import a *.reder file and add it to the current project", readOnly, { key ("o", alt) }, {} },
            { exportSelection, "Export Selection", file, "This will export the current selection as *.reder file that can be later imported", readOnly, { key ("s", alt) }, {} },
            { enter, "Enter", direct, {}, 0, { key ("return") }, "Enter" },
            { backspace, "backspace", direct, {}, 0, { key ("backspace") }, "Backspace" },
            { clear, "Clear", direct, {}, 0, { key ("x") }, "Clear" },
            { clearAll, "Clear All", direct, {}, 0, { key ("x", alt) }, "ClearAll" },
            { thru, "Thru", direct, {}, 0, { key ("t") }, "Thru" },
            { plus, "Plus +", direct, {}, 0, { key ("+") }, "+" },
            { minus, "Minus -", direct, {}, 0, { key ("-") }, "-" },
            { record, "Record", direct, {}, 0, { key ("r"), key ("r", alt) }, "record" },
            { edit, "Edit", direct, {}, 0, { key ("e", alt) }, "edit" },
            { copy, "Copy", direct, {}, 0, { key ("c", alt) }, "copy" },
            { deleteWord, "Delete", direct, {}, 0, { key ("d", alt) }, "delete" },
            { label, "Label", direct, {}, 0, { key ("l"), key ("l", alt) }, "label" },
            { assistant, "Assistant", direct, {}, 0, { key ("a") }, {} },
            { fixture, "Fixture", direct, {}, 0, { key ("f") }, "Fixture" },
            { subfixture, "Subfixture", direct, {}, 0, { key ("s") }, "Subfixture" },
            { group, "Group", direct, {}, 0, { key ("g") }, "Group" },
            { preset, "Preset", direct, {}, 0, { key ("p") }, "Preset" },
            { cuelist, "Cuelist", direct, {}, 0, { key ("l") }, "Cuelist" },
            { cue, "Cue", direct, {}, 0, { key ("q") }, "Cue" },
            { effect, "Effect", direct, {}, 0, { key ("e") }, "Effect" },
            { carousel, "Carousel", direct, {}, 0, { key ("c") }, "Carousel" },
            { mapper, "Mapper", direct, {}, 0, { key ("m") }, "Mapper" },
            { highlight, "Hightlight", direct, {}, 0, { key ("h") }, {} },
            { blind, "Blind", direct, {}, 0, { key ("b") }, {} },
            { goMainCuelist, "Go main cuelist", direct, {}, 0, { key (" ") }, {} },
            { goBackMainCuelist, "Go back main cuelist", direct, {}, 0, { key (" ", juce::ModifierKeys::shiftModifier) }, {} },
        };
        // "Key 1" .. "Key 9", then "Key 0": ids 0x60401 .. 0x60410 in hex-decimal steps.
        for (int n : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0 })
        {
            const juce::String digit (n);
            // Digits 1 to 9 follow key1 without gaps, so 7 gives 0x60401 + 6 = 0x60407. The id of
            // 0 is 0x60410 and not 0x6040A, so it has to be named separately.
            const int id = n == 0 ? (int) key0 : (int) key1 + n - 1;
            // Each digit answers to the main keyboard and the number pad; both sums rely on the
            // ten key codes being consecutive.
            t.push_back ({ id, "Key " + digit, direct, {}, 0,
                           { juce::KeyPress ('0' + n), juce::KeyPress (juce::KeyPress::numberPad0 + n) }, digit });
        }
        return t;
    }();
    return table;
}

const ConsoleCommands::Command* ConsoleCommands::find (juce::CommandID id)
{
    // The pointer returned points into the static table, so callers may keep it while the program
    // runs.
    for (auto& c : getTable())
        if (c.id == id)
            return &c;
    return nullptr;
}

void ConsoleCommands::fillInfo (const Command& command, juce::ApplicationCommandInfo& info)
{
    // setInfo() takes the description before the category, the reverse of their order in Command.
    info.setInfo (command.shortName, command.description, command.category, command.flags);
    // Keys are appended: whatever info already holds stays in place.
    for (auto& k : command.defaultKeys)
        info.defaultKeypresses.add (k);
}

void ConsoleCommands::addFileMenuItems (juce::PopupMenu& menu, juce::ApplicationCommandManager* commands)
{
    // Without a command manager only the separator is added.
    if (commands != nullptr)
    {
        menu.addCommandItem (commands, importFiles);
        menu.addCommandItem (commands, exportSelection);
    }
    menu.addSeparator();
}

void ConsoleCommands::toggleHighlight()
{
    auto* input = UserInputManager::getInstance();
    if (auto* p = input != nullptr ? input->getProgrammer (false) : nullptr)
        p->highlight->setValue (! p->highlight->boolValue(), false, false, true);
}

void ConsoleCommands::toggleBlind()
{
    auto* input = UserInputManager::getInstance();
    // Whatever is not "blind" becomes "blind", and "blind" becomes "notTimed". A third mode is
    // therefore not restored by switching twice: it ends at "notTimed".
    if (auto* p = input != nullptr ? input->getProgrammer (false) : nullptr)
        p->editionMode->setValueWithData (p->editionMode->getValueData().toString() == "blind" ? "notTimed" : "blind");
}

void ConsoleCommands::goConductorCuelist (bool back)
{
    // The cuelist is searched for at each call, so a changed conductor takes effect with the next
    // key press.
    if (auto* cuelist = ConductorCuelist::find (LVEngine::getConsoleEngine()))
    {
        if (back)
            cuelist->goBack (-1, -1);
        else
            cuelist->userGo();
    }
}

void ConsoleCommands::selectAssistant()
{
    if (auto* a = Assistant::getInstance())
        a->select (false, true);
}
