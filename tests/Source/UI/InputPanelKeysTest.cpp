/*
 * Checks the input panel's keys: their order, addresses and words, what pressing them does to the
 * main programmer's command, how three labels follow that programmer's pending action, and the
 * pixel grid of the layout. The tests reach keys through the panel's `keys` array, by index or by
 * label, and take each key's widget from getWidgetFor. The two plain TESTs need only the panel and
 * delete its singleton at the end. The two on ConsoleEngineTest reach the programmer through
 * UserInputManager and compare its state after each press or change.
 */
#include "Source/LVEngineFixture.h"
#include "UI/InputPanel.h"
#include "UserInputManager.h"
#include "Definitions/Assistant/Assistant.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Programmer/ProgrammerManager.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // Holds Shift down for one scope by writing JUCE's global modifier state, because trigger()
    // takes no modifiers to pass along. The destructor clears every modifier instead of restoring
    // the earlier ones, so it should not be nested inside another held modifier.
    struct InputPanelKeysShift
    {
        InputPanelKeysShift()   { ModifierKeys::currentModifiers = ModifierKeys (ModifierKeys::shiftModifier); }
        ~InputPanelKeysShift()  { ModifierKeys::currentModifiers = {}; }
    };
}

// Every key in order: its label, address and the word it sends.
TEST (InputPanelKeys, KeysInOrderWithAddressesAndWords)
{
    // `shortName` is the last part of the address; `word` is compared with its exact case, so
    // Edit, Record and Copy are sent in lower case.
    struct Key { const char* nice; const char* shortName; const char* word; };
    // A row's position is the key's index in panel->keys, so a new key needs its row at the same
    // place. The indices used further down (5, 27, 29) count on this order.
    const std::vector<Key> table {
        { "Clear", "clear", "Clear" }, { "Edit", "edit", "edit" }, { "Record", "record", "record" },
        { "Delete", "delete", "Delete" }, { "Copy", "copy", "copy" }, { "Fixture", "fixture", "Fixture" },
        { "Group", "group", "Group" }, { "Subfixture", "subfixture", "Subfixture" }, { "Preset", "preset", "Preset" },
        { "Cuelist", "cuelist", "Cuelist" }, { "Cue", "cue", "Cue" }, { "Effect", "effect", "Effect" },
        { "Carousel", "carousel", "Carousel" },
        { "1", "1", "1" }, { "2", "2", "2" }, { "3", "3", "3" }, { "4", "4", "4" }, { "5", "5", "5" },
        { "6", "6", "6" }, { "7", "7", "7" }, { "8", "8", "8" }, { "9", "9", "9" }, { "0", "0", "0" },
        { "+", "plus", "+" }, { "-", "minux", "-" }, { ".", "dot", "." }, { "Thru", "thru", "Thru" },
        { "<-", "backspace", "backspace" }, { "Enter", "enter", "Enter" }, { "Assistant", "assistant", "" },
    };

    auto* panel = InputPanel::getInstance();
    // Stops the test here on a wrong count, since the loop dereferences keys[i] for each row.
    ASSERT_EQ (panel->keys.size(), (int) table.size());
    for (int i = 0; i < (int) table.size(); ++i)
    {
        auto* key = panel->keys[i];
        SCOPED_TRACE (table[(size_t) i].nice);
        EXPECT_EQ (key->niceName, table[(size_t) i].nice);
        EXPECT_EQ (key->shortName, table[(size_t) i].shortName);
        EXPECT_EQ (key->getControlAddress(), "/inputPanel/" + String (table[(size_t) i].shortName));
        // The empty modifiers mean that no key such as Shift is held.
        EXPECT_EQ (panel->getWordFor (key, {}), table[(size_t) i].word);
        EXPECT_NE (panel->getWidgetFor (key), nullptr);
    }
    // Index 27 is "<-" and 29 is "Assistant", counted from 0 in the table.
    EXPECT_EQ (panel->keys[27]->description, "Backspace");
    EXPECT_EQ (panel->keys[29]->description, "Need an assistant ?");

    // Shift turns Clear into "clearall", and only Clear.
    const ModifierKeys shift (ModifierKeys::shiftModifier);
    EXPECT_EQ (panel->getWordFor (panel->clearKey, shift), "clearall");
    // Index 5 is Fixture, which stands here for the keys that Shift leaves alone.
    EXPECT_EQ (panel->getWordFor (panel->keys[5], shift), "Fixture");

    // The keys come before the three values, which keep their addresses.
    auto& controllables = panel->controllables;
    // 30 keys plus 3 values make 33, so the values sit at 30, 31 and 32.
    ASSERT_EQ (controllables.size(), 33);
    EXPECT_EQ (controllables[30], panel->grandMaster);
    EXPECT_EQ (controllables[31]->getControlAddress(), "/inputPanel/blackOut");
    EXPECT_EQ (controllables[32]->getControlAddress(), "/inputPanel/remoteLock");
    InputPanel::deleteInstance();
}

// Pressed keys type the main programmer's command; the Assistant key only selects the Assistant.
TEST_F (ConsoleEngineTest, InputPanelKeysTypeTheMainProgrammersCommand)
{
    auto* panel = InputPanel::getInstance();
    // Finds a key by its current label. Record, Edit and Copy change theirs with the pending
    // action, so a lookup of those three would depend on the programmer's state; this test presses
    // none of them.
    auto key = [panel] (const String& name) -> Trigger*
    {
        for (auto* k : panel->keys)
            if (k->niceName == name)
                return k;
        ADD_FAILURE() << name;
        return nullptr;
    };

    for (auto* name : { "Fixture", "1", "Thru", "3" })
        key (name)->trigger();
    auto* p = UserInputManager::getInstance()->getProgrammer (false);
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getTextCommand (false), "Fixture 1 Thru 3");

    key ("Assistant")->trigger();
    // The Assistant key's word is empty, so the command must read exactly as before the press.
    EXPECT_EQ (p->getTextCommand (false), "Fixture 1 Thru 3");
    auto* sm = InspectableSelectionManager::mainSelectionManager;
    ASSERT_NE (sm, nullptr);
    EXPECT_TRUE (sm->isSelected (Assistant::getInstance()));

    // Backspace takes off the last word together with its space: "Fixture 1 Thru 3" becomes
    // "Fixture 1 Thru".
    key ("<-")->trigger();
    EXPECT_EQ (p->getTextCommand (false), "Fixture 1 Thru");
    {
        // Shift is held just for this press, which makes Clear send "clearall"; the scope ends
        // before the result is read.
        InputPanelKeysShift shift;
        panel->clearKey->trigger();
    }
    // Looks for the lost "1" only, so the test does not depend on what text a cleared command
    // shows.
    EXPECT_FALSE (p->getTextCommand (false).contains ("1")) << p->getTextCommand (false);
}

// The pending action relabels Record, Edit and Copy; their addresses and words stay.
TEST_F (ConsoleEngineTest, InputPanelKeysFollowThePendingAction)
{
    auto* panel = InputPanel::getInstance();
    struct Row { const char* action; const char* record; const char* edit; const char* copy; };
    // Each action renames at most one of the three keys. The rows run without a reset between
    // them, so a row also proves that the label before it was taken back: "loadcontent" comes
    // after "replace" and expects "Record" again.
    const std::vector<Row> rows {
        { "merge", "Merge", "Edit", "Copy" }, { "replace", "Replace", "Edit", "Copy" },
        { "loadcontent", "Record", "Load content", "Copy" }, { "move", "Record", "Edit", "Move" },
        { "setanother", "Record", "Edit", "Set another" }, { "record", "Record", "Edit", "Copy" },
        { "copy", "Record", "Edit", "Copy" }, { "", "Record", "Edit", "Copy" },
    };

    auto* p = UserInputManager::getInstance()->getProgrammer (true);
    ASSERT_NE (p, nullptr);
    for (auto& r : rows)
    {
        SCOPED_TRACE (r.action);
        // The labels are read straight after this set, with no messages pumped, so the renaming
        // has to happen within the call.
        p->cliActionType->setValueWithData (r.action);
        EXPECT_EQ (panel->recordKey->niceName, r.record);
        EXPECT_EQ (panel->editKey->niceName, r.edit);
        EXPECT_EQ (panel->copyKey->niceName, r.copy);
        EXPECT_EQ (panel->recordKey->getControlAddress(), "/inputPanel/record");
        EXPECT_EQ (panel->getWordFor (panel->recordKey, {}), "record");
    }

    // Without programmer 1 the defaults come back.
    p->cliActionType->setValueWithData ("merge");
    // The last row left the default labels in place, so a changed label is needed first; otherwise
    // the check after the clear would pass with nothing done.
    ASSERT_EQ (panel->recordKey->niceName, "Merge");
    // The manager drops the programmer here, so `p` must not be used after this line.
    ProgrammerManager::getInstance()->clear();
    panel->updateKeyNames();
    EXPECT_EQ (panel->recordKey->niceName, "Record");
}

// The design grid at 600 x 200, and every position and size halved at 300 x 100.
TEST (InputPanelKeys, LayoutScalesTheDesignGrid)
{
    auto* panel = InputPanel::getInstance();
    // The places name both keys and the panel's values. "Remote lock", "BlackOut" and "Grand
    // Master" are not keys and are found by the second lookup.
    auto byName = [panel] (const String& name) -> Controllable*
    {
        for (auto* k : panel->keys)
            if (k->niceName == name)
                return k;
        return panel->getControllableByName (name, true);
    };
    struct Place { const char* name; Rectangle<int> at600; };
    // Five rows of 40 px fill the height of 200. Remote lock and BlackOut share one 120 px cell,
    // and Grand Master takes the full height at the right edge.
    const std::vector<Place> places {
        { "Assistant", { 0, 0, 120, 40 } }, { "Clear", { 220, 0, 120, 40 } }, { "Record", { 440, 0, 120, 40 } },
        { "Fixture", { 0, 40, 120, 40 } }, { "Subfixture", { 120, 40, 120, 40 } },
        { "7", { 260, 40, 40, 40 } }, { "+", { 380, 40, 40, 40 } }, { "Edit", { 440, 40, 120, 40 } },
        { "Group", { 0, 80, 120, 40 } }, { "-", { 380, 80, 40, 40 } }, { "Copy", { 440, 80, 120, 40 } },
        { "Cue", { 120, 120, 120, 40 } }, { "1", { 260, 120, 40, 40 } }, { "Thru", { 380, 120, 40, 40 } },
        { "Delete", { 440, 120, 120, 40 } },
        { "Carousel", { 120, 160, 120, 40 } }, { "0", { 260, 160, 40, 40 } }, { "<-", { 300, 160, 40, 40 } },
        { ".", { 340, 160, 40, 40 } }, { "Enter", { 380, 160, 40, 40 } },
        { "Remote lock", { 440, 160, 60, 40 } }, { "BlackOut", { 500, 160, 60, 40 } },
        { "Grand Master", { 560, 0, 40, 200 } },
    };

    for (int scale : { 2, 1 })
    {
        panel->setSize (300 * scale, 100 * scale);
        for (auto& p : places)
        {
            SCOPED_TRACE (String (p.name) + " at " + String (300 * scale));
            auto* widget = panel->getWidgetFor (byName (p.name));
            ASSERT_NE (widget, nullptr);
            const auto& r = p.at600;
            // Multiplies before halving, to stay exact in integers: "7" at { 260, 40, 40, 40 } is
            // expected unchanged at scale 2 and at { 130, 20, 20, 20 } at scale 1.
            EXPECT_EQ (widget->getBounds(), Rectangle<int> (r.getX() * scale / 2, r.getY() * scale / 2,
                                                             r.getWidth() * scale / 2, r.getHeight() * scale / 2));
        }
    }
    InputPanel::deleteInstance();
}
