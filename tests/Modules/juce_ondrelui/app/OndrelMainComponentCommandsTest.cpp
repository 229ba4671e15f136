/*
 * Queries and performs the commands of OndrelMainComponentCommands in process, with no window or
 * key press involved. A test builds its lists and undo history in a ManagerWorld, puts items into
 * the shared selection through TestSelection, then asks for a command's info or performs it by id.
 * Commands take no arguments from the caller: names, enabling and effects follow from the
 * selection and the undo history at the moment of the call, so that state has to be set up first.
 * Results are read back as command names, item names in list order, or copied JSON.
 */
#include <gtest/gtest.h>
#include "Modules/juce_ondrelui/manager/ManagerFixtures.h"

using namespace juce;
using namespace lumivar::test;
using Cmd = OndrelMainComponentCommands;

namespace
{
    // An id that getCommandInfo refuses is reported in hex and does not stop the test; the caller
    // still receives the info object, so its own checks may then fail too.
    ApplicationCommandInfo infoOf (CommandID id)
    {
        ApplicationCommandInfo info (id);
        EXPECT_TRUE (Cmd::getCommandInfo (id, info)) << String::toHexString (id);
        return info;
    }

    bool enabled (const ApplicationCommandInfo& i)  { return (i.flags & ApplicationCommandInfo::isDisabled) == 0; }

    // The invocation carries nothing but the id, so the selection or undo step to act on must be
    // in place before this is called.
    void perform (CommandID id)
    {
        ApplicationCommandTarget::InvocationInfo info (id);
        EXPECT_TRUE (Cmd::perform (info));
    }

    /** An item that holds a list of its own, for nested selections. */
    struct Holder : public Thing
    {
        // Members exist before the constructor body runs and outlive the destructor body, so inner
        // is alive both when it is attached and when it is detached, although it is declared
        // below.
        Holder() { addChildContainer (&inner); }
        ~Holder() override { removeChildContainer (&inner); }
        ThingManager inner { "Inner" };
    };
}

TEST (OndrelMainComponentCommands, NamesAndEnablingFollowTheSelection)
{
    ManagerWorld w;
    TestSelection testSelection;
    auto& selection = testSelection.get();
    auto* spot = w.add ("Spot 1");
    auto* b = w.add ("B");
    auto* c = w.add ("C");

    // The three texts are the names expected with zero, one and three items selected;
    // needsSelection marks commands that are disabled while nothing is selected.
    struct Row { CommandID id; const char* none; const char* one; const char* three; bool needsSelection; };
    const Row rows[] =
    {
        { Cmd::copyItems,          "Nothing to duplicate", "Copy Spot 1",      "Copy 3 items",      true },
        { Cmd::cutItems,           "Nothing to duplicate", "Cut Spot 1",       "Cut 3 items",       true },
        { Cmd::duplicateItems,     "Nothing to duplicate", "Duplicate Spot 1", "Duplicate 3 items", true },
        { Cmd::deleteItems,        "Nothing to delete",    "Delete Spot 1",    "Delete 3 items",    true },
        { Cmd::selectNextItem,     "Select Next Item",     "Select Next Item", "Select Next Item",  true },
        { Cmd::moveToPrevious,     "Move to previous",     "Move to previous", "Move to previous",  true },
        { Cmd::selectAll,          "Select all",           "Select all",       "Select all",        false },
        { Cmd::toggleKioskMode,    "Toggle Fullscreen",    "Toggle Fullscreen", "Toggle Fullscreen", false },
    };

    const std::vector<Array<Inspectable*>> selections { {}, { spot }, { spot, b, c } };
    // s is an index into the selections, not a number of items: s = 2 stands for the selection of
    // three.
    for (int s = 0; s < (int) selections.size(); ++s)
    {
        selection.selectInspectables (selections[(size_t) s], true, false);
        for (auto& row : rows)
        {
            // The info is fetched again for each selection, because names and flags are worked out
            // when asked for.
            const auto info = infoOf (row.id);
            const String expected = s == 0 ? row.none : s == 1 ? row.one : row.three;
            EXPECT_EQ (info.shortName, expected) << s << " selected";
            // With s = 0, copyItems gives false || false and must be disabled, while selectAll
            // gives false || true and stays enabled.
            EXPECT_EQ (enabled (info), s > 0 || ! row.needsSelection) << expected << ", " << s << " selected";
            EXPECT_EQ (info.categoryName, "General");
        }
    }

    // Copy counts containers of any kind: a manager alone can be copied, not cut.
    selection.selectInspectable (&w.manager, true, false);
    EXPECT_EQ (infoOf (Cmd::copyItems).shortName, "Copy Things");
    EXPECT_TRUE (enabled (infoOf (Cmd::copyItems)));
    EXPECT_FALSE (enabled (infoOf (Cmd::cutItems)));

    // Without a display the clipboard cannot be read: nothing to paste.
    EXPECT_EQ (infoOf (Cmd::pasteItems).shortName, "Nothing to paste");
}

TEST (OndrelMainComponentCommands, TheTableHoldsEveryIdWithItsDefaultKeys)
{
    Array<CommandID> ids;
    Cmd::getAllCommands (ids);
    // The count and both end ids are pinned, so adding a command, or changing which one comes
    // first or last, has to be matched here.
    ASSERT_EQ (ids.size(), 26);
    EXPECT_EQ (ids.getFirst(), 0x30003);
    EXPECT_EQ (ids.getLast(), 0x40002);

    const auto cmd = ModifierKeys::commandModifier, shift = ModifierKeys::shiftModifier, alt = ModifierKeys::altModifier;
    // Ids are written as numbers because stored key mappings refer to commands by them. Keys
    // compare in order, so swapping a command's two default keys counts as a change.
    struct Row { CommandID id; const char* name; Array<KeyPress> keys; };
    const Row rows[] =
    {
        { 0x30003, "New", { KeyPress ('n', cmd, 0) } },
        { 0x30004, "Open Last Document", { KeyPress ('o', cmd | shift, 0) } },
        { 0x30008, "Save Copy", { KeyPress ('s', cmd | alt, 0) } },
        { 0x30005, "Check for updates", {} },
        { 0x40004, "Nothing to delete", { KeyPress (KeyPress::deleteKey), KeyPress (KeyPress::backspaceKey) } },
        { 0x50002, "Preferences", { KeyPress (',', cmd, 0) } },
        { 0x50001, "Project Settings...", { KeyPress (';', cmd, 0) } },
        { 0x50003, "Toggle Fullscreen", { KeyPress (KeyPress::F11Key) } },
        { 0x70002, "Select Next Item", { KeyPress (KeyPress::downKey), KeyPress (KeyPress::downKey, shift, 0) } },
        { 0x70003, "Move to previous", { KeyPress (KeyPress::upKey, alt, 0) } },
        { 0x40002, "Redo", { KeyPress ('z', cmd | shift, 0), KeyPress ('y', cmd, 0) } },
    };
    // The expected names assume nothing selected and nothing to redo: the delete and redo commands
    // change theirs otherwise.
    for (auto& row : rows)
    {
        const auto info = infoOf (row.id);
        EXPECT_EQ (info.shortName, row.name);
        EXPECT_EQ (info.defaultKeypresses, row.keys) << row.name;
    }

    ApplicationCommandInfo unknown (0x9000);
    EXPECT_FALSE (Cmd::getCommandInfo (0x9000, unknown));
}

TEST (OndrelMainComponentCommands, UndoIsNamedAfterTheStepItUndoes)
{
    ManagerWorld w;
    EXPECT_EQ (infoOf (Cmd::undo).shortName, "Undo");
    EXPECT_FALSE (enabled (infoOf (Cmd::undo)));

    // The last argument records the add as an undo step, whose description then appears behind
    // "Undo " and "Redo ".
    w.add ("A", 0.0f, true);
    EXPECT_EQ (infoOf (Cmd::undo).shortName, "Undo Add A");
    EXPECT_TRUE (enabled (infoOf (Cmd::undo)));

    perform (Cmd::undo);
    EXPECT_EQ (w.names(), "");
    EXPECT_EQ (infoOf (Cmd::redo).shortName, "Redo Add A");
    perform (Cmd::redo);
    EXPECT_EQ (w.names(), "A");
}

TEST (OndrelMainComponentCommands, CopyFormsForItemsAndForContainers)
{
    ManagerWorld w;
    TestSelection testSelection;
    auto& selection = testSelection.get();
    auto* a = w.add ("A", 1.0f);
    auto* b = w.add ("B", 2.0f);
    // b stays selected but may not be duplicated, which separates the two numbers below: count is
    // 2, the selected items, while the items array holds 1.
    b->duplicableByUser = false;
    a->dataType = "Spot";

    int count = 0;
    bool areItems = false;
    EXPECT_TRUE (Cmd::createCopyData (selection, count, areItems).isVoid());

    selection.selectInspectables ({ a, b }, true, false);
    var data = Cmd::createCopyData (selection, count, areItems);
    EXPECT_TRUE (areItems);
    EXPECT_EQ (count, 2);
    EXPECT_EQ (data["itemType"].toString(), "Spot");           // the first item's data type
    ASSERT_EQ (data["items"].size(), 1);                         // the one that may be duplicated
    EXPECT_EQ (data["items"][0]["niceName"].toString(), "A");

    // The clipboard text is multi-line JSON that reads back as the same object.
    const String text = JSON::toString (data);
    EXPECT_TRUE (text.containsChar ('\n'));
    EXPECT_EQ (JSON::parse (text)["itemType"].toString(), "Spot");

    ThingManager second ("Others");
    // Several containers are copied as an array in selection order, so data[1] belongs to second.
    // A single container, further down, gives its bare object instead of an array of one.
    selection.selectInspectables ({ &w.manager, &second }, true, false);
    data = Cmd::createCopyData (selection, count, areItems);
    EXPECT_FALSE (areItems);
    EXPECT_EQ (count, 2);
    ASSERT_TRUE (data.isArray());
    ASSERT_EQ (data.size(), 2);
    EXPECT_EQ (JSON::toString (data[1]), JSON::toString (second.getJSONData()));

    selection.selectInspectable (&second, true, false);
    data = Cmd::createCopyData (selection, count, areItems);
    EXPECT_EQ (count, 1);
    EXPECT_TRUE (data.isObject());
    // second is declared after testSelection and so destroyed before it; the selection lets go of
    // it first.
    selection.clearSelection (false);
}

TEST (OndrelMainComponentCommands, DuplicateAddsEachListsGroupAfterItsLastItemInOneStep)
{
    ManagerWorld w;
    TestSelection testSelection;
    auto& selection = testSelection.get();
    for (auto n : { "A", "B", "C", "D" })
        w.add (n);
    ThingManager other ("Others");
    w.engine.engine.addChildContainer (&other);
    auto* x = new Thing();
    x->setNiceName ("X");
    other.addItem (x, var(), false);

    // The selection spans two lists: A and C from one, X from the other.
    selection.selectInspectables ({ w.manager.items[0], w.manager.items[2], x }, true, false);
    perform (Cmd::duplicateItems);

    // The copies stay together behind the last selected item: C is at index 2, so "A 1" and "C 1"
    // land at 3 and 4, ahead of D.
    EXPECT_EQ (w.names(), "A,B,C,A 1,C 1,D");
    EXPECT_EQ (other.getItemsArray().size(), 2);   // a group of one duplicates on its own
    // Each list's group is one undo step, so two lists take two undos.
    w.undo().undo();
    w.undo().undo();
    EXPECT_EQ (w.names(), "A,B,C,D");

    // other is destroyed before w, so the selection is emptied and other is detached from the
    // engine while both still exist.
    selection.clearSelection (false);
    other.clear();
    w.engine.engine.removeChildContainer (&other);
}

TEST (OndrelMainComponentCommands, DeleteIsOneStepPerListAndSkipsNestedItems)
{
    ManagerWorld w;
    TestSelection testSelection;
    auto& selection = testSelection.get();
    auto* holder = new Holder();
    holder->setNiceName ("Holder");
    w.manager.addItem (holder, var(), false);
    auto* inner = new Thing();
    inner->setNiceName ("Inner thing");
    holder->inner.addItem (inner, var(), false);
    w.add ("B");
    auto* c = w.add ("C");
    c->removableByUser = false;
    // With the history emptied, whatever can be undone later comes from the delete command alone.
    w.undo().clearUndoHistory();

    // Of four selected items two are removed as such: inner goes along with holder, and c may not
    // be removed. That leaves Holder and B, hence "Remove 2 items".
    selection.selectInspectables ({ inner, holder, w.manager.items[1], c }, true, false);
    perform (Cmd::deleteItems);

    EXPECT_EQ (w.names(), "C");
    EXPECT_EQ (w.undo().getUndoDescription(), "Remove 2 items");
    w.undo().undo();
    EXPECT_EQ (w.names(), "Holder,B,C");
    // Nothing is left after one undo, so inner had no step of its own.
    EXPECT_FALSE (w.undo().canUndo());
    selection.clearSelection (false);
}

TEST (OndrelMainComponentCommands, SettingsCommandsSelectTheSettings)
{
    TestSelection testSelection;
    auto& selection = testSelection.get();
    perform (Cmd::preferences);
    EXPECT_EQ (selection.getFirstSelectedAs<GlobalSettings>(), GlobalSettings::getInstance());
    perform (Cmd::projectSettings);
    // The second command replaced the global settings in the selection instead of adding to them.
    EXPECT_EQ (selection.getNumSelected(), 1);
    EXPECT_EQ (selection.getFirstSelectedAs<ProjectSettings>(), ProjectSettings::getInstance());
    selection.clearSelection (false);
}
