/*
 * Covers how a list takes items in from elsewhere: pastes into one manager or into the selected
 * ones, drops within and between managers, and the JSON of selected items as the way out. The
 * tests start from a ManagerWorld, run an operation and compare the names in list order, the undo
 * description and the captured log lines. The selection is shared through one main selection
 * manager, so tests that select clear it again before their managers go. Extra managers are hung
 * under the world's engine, and are emptied and detached before they leave scope.
 */
#include <gtest/gtest.h>
#include "ManagerFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The list form as the main window's Copy writes it. */
    var listForm (const String& itemType, Array<Thing*> things)
    {
        var data (new DynamicObject());
        data.getDynamicObject()->setProperty ("itemType", itemType);
        Array<var> entries;
        for (auto* t : things)
            entries.add (t->getJSONData());
        data.getDynamicObject()->setProperty ("items", entries);
        // Written to text and parsed back, so the clip shares no object with the items and holds
        // only what JSON text can carry.
        return JSON::parse (JSON::toString (data));
    }
}

TEST (ManagerClipboard, PasteFollowsTheSelectedItemAsOneStep)
{
    ManagerWorld w;
    TestSelection testSelection;
    auto& selection = testSelection.get();
    for (auto n : { "A", "B", "C", "D" })
        w.add (n);

    const var clip = listForm ("Thing", { w.manager.items[0], w.manager.items[1] });
    // C is at index 2, so the pasted pair lands at 3 and 4, ahead of D. The names A and B are
    // taken, so the copies come out as "A 1" and "B 1".
    selection.selectInspectable (w.manager.items[2], true, false);

    const auto pasted = w.manager.pasteItemsFromData (clip);
    EXPECT_EQ (pasted.size(), 2);
    EXPECT_EQ (w.names(), "A,B,C,A 1,B 1,D");
    EXPECT_EQ (w.undo().getUndoDescription(), "Add 2 items");

    // One undo takes back both items, which is what makes the paste a single step.
    w.undo().undo();
    EXPECT_EQ (w.names(), "A,B,C,D");

    // Nothing of this manager selected: appended.
    selection.clearSelection (false);
    w.manager.pasteItemsFromData (clip);
    EXPECT_EQ (w.names(), "A,B,C,D,A 1,B 1");
}

TEST (ManagerClipboard, WrongTypesAreRefusedWithTheWarning)
{
    ManagerWorld w;
    w.add ("A");
    const var clip = listForm ("Thing", { w.manager.items[0] });

    LogCapture log;
    for (auto type : { "Fixture", "thing", "" })
    {
        // A const var still points at a changeable object, so each turn rewrites the type in the
        // same clip. After the loop the type left in it is "", and both pastes further down rely
        // on that.
        clip.getDynamicObject()->setProperty ("itemType", type);
        EXPECT_TRUE (w.manager.pasteItemsFromData (clip).isEmpty()) << type;
    }

    EXPECT_EQ (log.count ("Things::!!Can't paste data from clipboard : data is of wrong type (\"Fixture\")."), 1) << joined (log.getLines());
    // "thing" differs from the manager's "Thing" in case alone, so the types are compared with
    // case.
    EXPECT_EQ (log.count ("Things::!!Can't paste data from clipboard : data is of wrong type (\"thing\")."), 1);
    EXPECT_EQ (log.count ("Things::!!Can't paste data from clipboard : data is of wrong type (\"\")."), 1);
    EXPECT_EQ (w.names(), "A");

    // Without the warning asked for, refused silently.
    EXPECT_TRUE (w.manager.pasteItemsFromData (clip, false).isEmpty());
    // Still the three lines from the loop: the silent refusal added none.
    EXPECT_EQ (log.getLines().size(), 3);

    // An empty type is this manager's when its own type name is empty.
    w.manager.itemTypeName = "";
    // The clip still carries the "" of the last loop turn, which now equals the manager's own type
    // name.
    EXPECT_EQ (w.manager.pasteItemsFromData (clip).size(), 1);
}

TEST (ManagerClipboard, OtherFormsAndRefusals)
{
    ManagerWorld w;
    auto* a = w.add ("A", 3);

    // One item's own object with "itemType" (an item's copy).
    auto single = JSON::parse (JSON::toString (a->getCopyData()));
    EXPECT_EQ (w.manager.pasteItemsFromData (single).size(), 1);
    EXPECT_EQ (w.names(), "A,A 1");
    EXPECT_FLOAT_EQ (w.manager.items[1]->value->floatValue(), 3.0f);

    // "items" without a type, and a bare object, are taken as they are.
    EXPECT_EQ (w.manager.pasteItemsFromData (JSON::parse (R"({"items": [{"niceName": "X"}, {"niceName": "Y"}]})")).size(), 2);
    // This object has neither "items" nor "itemType", so it is itself taken as the one entry, and
    // the step is named after a single item.
    EXPECT_EQ (w.manager.pasteItemsFromData (JSON::parse (R"({"niceName": "Z"})")).size(), 1);
    EXPECT_EQ (w.undo().getUndoDescription(), "Add Thing");
    EXPECT_EQ (w.names(), "A,A 1,X,Y,Z");

    // Text that does not parse gives a void var, and that pastes nothing.
    EXPECT_TRUE (w.manager.pasteItemsFromData (JSON::parse ("not json")).isEmpty());

    w.manager.pasteOffset = { 10.0f, 5.0f };
    const auto moved = w.manager.pasteItemsFromData (single);
    ASSERT_EQ (moved.size(), 1);
    // The copied item was never moved, so the position of its paste is the offset itself.
    EXPECT_EQ (moved[0]->getViewUIPosition(), Point<float> (10.0f, 5.0f));

    w.manager.userCanAdd = false;
    EXPECT_TRUE (w.manager.pasteItemsFromData (single).isEmpty());
    // A data drop obeys userCanAdd as a paste does. The six items are A, A 1, X, Y, Z and the one
    // pasted with the offset.
    w.manager.acceptDataDrop (single);
    EXPECT_EQ (w.manager.items.size(), 6);
}

// A paste is checked whole, as an ADD is, before any item is made: in each
// form the clipboard takes, one entry with a list out of its saved form (or
// one that is no item's object) pastes nothing, with one line saying so and
// the list's own line; into several selected managers, none of them.
TEST (ManagerClipboard, AnEntryOutOfItsSavedFormPastesNothingInAnyForm)
{
    ManagerWorld w;
    TestSelection testSelection;
    auto& selection = testSelection.get();
    ThingManager second ("Second");
    w.engine.engine.addChildContainer (&second);

    w.add ("A", 2);
    const var good = w.manager.items[0]->getJSONData();
    // Gives a copy of the good entry a child container "inner" with these items; the string x, for
    // one, becomes {"inner": {"items": "x"}}. The copy goes through text, so the good entry itself
    // stays intact for the cases that use it.
    auto withInnerItems = [&] (const var& items)
    {
        var entry = JSON::parse (JSON::toString (good));
        entry.getDynamicObject()->setProperty ("containers", JSON::parse (R"({"inner": {"items": )" + JSON::toString (items) + "}}"));
        return entry;
    };
    auto typed = [] (const var& entry)
    {
        // Cloned first: setting the type on the entry itself would also change the untyped cases
        // that share it.
        var data = entry.clone();
        data.getDynamicObject()->setProperty ("itemType", "Thing");
        return data;
    };
    auto form = [] (const char* itemType, Array<var> entries)
    {
        var data (new DynamicObject());
        // A null type leaves the key out altogether, which is a different form from an empty type.
        if (itemType != nullptr)
            data.getDynamicObject()->setProperty ("itemType", itemType);
        data.getDynamicObject()->setProperty ("items", entries);
        return data;
    };

    // Two ways to be out of form, each with its own log line: the items are a string, or they are
    // a list whose entries are numbers.
    const var notAList = withInnerItems ("x"), ofNumbers = withInnerItems (Array<var> { 1, 2 });
    const String notAListLine = "inner::!!saved items are not a list, none loaded";
    const String ofNumbersLine = "inner::!!saved items are not a list of objects, none loaded";
    const String entriesLine = "Things::!!saved items are not a list of objects, none loaded";

    struct Case { const char* what; var clipboard; String line; };
    // The list forms put the good entry first. A paste that made items while still checking would
    // leave "A 1" behind and fail the comparison of names.
    const Case cases[] = {
        { "the list form, second entry", form ("Thing", { good, notAList }), notAListLine },
        { "the list form, a list of numbers", form ("Thing", { good, ofNumbers }), ofNumbersLine },
        { "the list form, a number among the entries", form ("Thing", { good, 5 }), entriesLine },
        { "items alone, second entry", form (nullptr, { good, notAList }), notAListLine },
        { "one typed item", typed (notAList), notAListLine },
        { "one bare item", notAList, notAListLine },
        { "a bare item's own items", JSON::parse (R"({"niceName": "B", "items": "x"})"), "B::!!saved items are not a list, none loaded" },
        { "no object at all", 5, entriesLine },
    };

    // The description of the latest step is the same after a refusal, so a refused paste leaves no
    // empty step in the history.
    const auto undoBefore = w.undo().getUndoDescription();
    LogCapture log;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        log.clear();
        EXPECT_TRUE (w.manager.pasteItemsFromData (c.clipboard, true).isEmpty());
        EXPECT_EQ (w.names(), "A");
        EXPECT_EQ (w.undo().getUndoDescription(), undoBefore);
        EXPECT_EQ (log.count ("Things::!!Not pasted: a list is not in its saved form"), 1) << joined (log.getLines());
        EXPECT_EQ (log.count (c.line), 1) << joined (log.getLines());
        // Exactly two lines: the manager's refusal and the reason from the list at fault.
        EXPECT_EQ (log.getLines().size(), 2) << joined (log.getLines());

        // Both managers selected: the first refusal pastes into neither.
        log.clear();
        selection.selectInspectables ({ &w.manager, &second }, true, false);
        w.manager.pasteDataToSelectedManagers (c.clipboard);
        selection.clearSelection (false);
        EXPECT_EQ (w.names(), "A");
        EXPECT_EQ (second.items.size(), 0);
        EXPECT_EQ (w.undo().getUndoDescription(), undoBefore);
        EXPECT_EQ (log.count ("Things::!!Not pasted: a list is not in its saved form"), 1) << joined (log.getLines());
        // Two lines and not four: the second manager is not asked once the first has refused.
        EXPECT_EQ (log.getLines().size(), 2) << joined (log.getLines());
    }

    // The same entries in their saved form paste, in one step, both of them.
    log.clear();
    // Both entries are saved forms of A, so the second has to go past the name just given to the
    // first: "A 1", then "A 2".
    EXPECT_EQ (w.manager.pasteItemsFromData (form ("Thing", { good, good })).size(), 2);
    EXPECT_EQ (w.names(), "A,A 1,A 2");
    EXPECT_FALSE (log.anyLineContains ("Not pasted")) << joined (log.getLines());

    // Detached here because second is declared after w and so is destroyed before the engine that
    // lists it.
    second.clear();
    w.engine.engine.removeChildContainer (&second);
}

TEST (ManagerClipboard, DropsWithinAndBetweenManagers)
{
    ManagerWorld w;
    for (auto n : { "A", "B", "C", "D" })
        w.add (n);

    auto* a = w.manager.items[0];
    struct Case { const char* item; int index; const char* expected; };
    // The cases run on from each other, each starting from the order the last one left. The index
    // is a gap in the list as it stands before the item is taken out: A dropped at 3 in A,B,C,D
    // goes before D and ends at index 2. An upward drop needs no such shift, so D at 1 ends at 1.
    // An index past the end, such as 9, means the end, and B at 1 or 2 is B's own place.
    const Case cases[] = { { "a", 3, "B,C,A,D" }, { "a", 0, "A,B,C,D" }, { "d", 1, "A,D,B,C" }, { "d", 4, "A,B,C,D" },
                           { "a", 9, "B,C,D,A" }, { "a", 0, "A,B,C,D" }, { "b", 1, "A,B,C,D" }, { "b", 2, "A,B,C,D" } };

    for (auto& c : cases)
    {
        EXPECT_TRUE (w.manager.acceptDroppedItem (w.manager.getItemWithName (c.item), false, c.index));
        EXPECT_EQ (w.names(), c.expected) << c.item << " at " << c.index;
    }
    // A negative index is refused, where one past the end is not.
    EXPECT_FALSE (w.manager.acceptDroppedItem (a, false, -1));

    // Into another manager of the same type, with undo: a new object there, the old one gone.
    ThingManager other ("Others");
    w.engine.engine.addChildContainer (&other);
    other.addItem (nullptr, var(), false);
    other.addItem (nullptr, var(), false);

    EXPECT_TRUE (other.acceptDroppedItem (a, true, 1));
    // From here on the items are reached by name or index, as the pointer a belongs to the object
    // that was moved away.
    EXPECT_EQ (w.undo().getUndoDescription(), "Move A");
    EXPECT_EQ (w.names(), "B,C,D");
    ASSERT_EQ (other.items.size(), 3);
    EXPECT_EQ (other.items[1]->niceName, "A");

    w.undo().undo();
    EXPECT_EQ (w.names(), "A,B,C,D");
    // Undo takes the moved item out of this list again and leaves the two it started with.
    EXPECT_EQ (other.items.size(), 2);

    // Without undo the object itself moves.
    auto* b = w.manager.getItemWithName ("b");
    EXPECT_TRUE (other.acceptDroppedItem (b, false, 0));
    // The same pointer is expected, so code holding the item keeps a valid one across a move
    // without undo.
    EXPECT_EQ (other.items[0], b);
    EXPECT_EQ (b->parentContainer.get(), &other);

    // Refused: a type the manager does not hold, and a container that is no item.
    auto* odd = new OtherThing();
    // OtherThing derives from Thing, so this manager can be handed one directly. The drop into the
    // other manager refuses it all the same, as its type string is not "Thing".
    w.manager.addItem (odd, var(), false);
    EXPECT_FALSE (other.acceptDroppedItem (odd, false, 0));
    EXPECT_FALSE (other.acceptDroppedItem (&w.manager, false, 0));
    // A refused item stays with the manager it came from.
    EXPECT_TRUE (w.manager.containsItem (odd));

    other.clear();
    w.engine.engine.removeChildContainer (&other);
}

TEST (ManagerClipboard, SelectedItemsJSON)
{
    ManagerWorld w;
    TestSelection testSelection;
    auto& selection = testSelection.get();
    auto* a = w.add ("A");
    auto* b = w.add ("B");
    EXPECT_TRUE (w.manager.getSelectedItemsJSON().isVoid());

    // Both are selected, but B is marked as not saved with its manager, so only A is left in the
    // list.
    selection.selectInspectables ({ b, a }, true, false);
    b->savedWithManager = false;
    const var json = w.manager.getSelectedItemsJSON();
    ASSERT_EQ (json.size(), 1);
    EXPECT_EQ (json[0]["niceName"].toString(), "A");
    selection.clearSelection (false);
}

TEST (ManagerClipboard, SelectedManagersTakeTheSameItemsInOneStep)
{
    ManagerWorld w;
    TestSelection testSelection;
    auto& selection = testSelection.get();
    ThingManager second ("Second"), locked ("Locked");
    locked.userCanAdd = false;
    for (auto* m : { &second, &locked })
        w.engine.engine.addChildContainer (m);

    w.add ("A", 4);
    const var clip = listForm ("Thing", { w.manager.items[0] });
    // The locked manager is selected too: it must be passed over without stopping the paste into
    // the other two.
    selection.selectInspectables ({ &w.manager, &second, &locked }, true, false);

    w.manager.pasteDataToSelectedManagers (clip);
    EXPECT_EQ (w.undo().getUndoDescription(), "Paste items to selected managers");
    EXPECT_EQ (w.names(), "A,A 1");
    ASSERT_EQ (second.items.size(), 1);
    EXPECT_FLOAT_EQ (second.items[0]->value->floatValue(), 4.0f);
    EXPECT_FALSE (second.items[0]->isSelected);
    EXPECT_EQ (locked.items.size(), 0);

    // A single undo empties both managers of what they were given.
    w.undo().undo();
    EXPECT_EQ (w.names(), "A");
    EXPECT_EQ (second.items.size(), 0);

    auto* given = new Thing();
    given->setNiceName ("New");
    // The manager that is asked takes the given object itself and returns it; the second one gets
    // an item of its own with the same name.
    EXPECT_EQ (w.manager.addItemToSelectedManagers (given, var()), given);
    EXPECT_EQ (w.undo().getUndoDescription(), "Add items to selected managers");
    EXPECT_EQ (w.names(), "A,New");
    ASSERT_EQ (second.items.size(), 1);
    EXPECT_EQ (second.items[0]->niceName, "New");
    w.undo().undo();
    EXPECT_EQ (w.names(), "A");
    EXPECT_EQ (second.items.size(), 0);

    // Asked of a manager that may not add, the item goes to the others and is not left ownerless.
    EXPECT_EQ (locked.addItemToSelectedManagers (nullptr, var()), nullptr);
    // A and the one item added just now, although the call was made on the locked manager and
    // returned null.
    EXPECT_EQ (w.manager.items.size(), 2);
    EXPECT_EQ (locked.items.size(), 0);

    // Cleared while the selected managers still exist: they are destroyed before the selection
    // helper is.
    selection.clearSelection (false);
    for (auto* m : { &second, &locked })
    {
        m->clear();
        w.engine.engine.removeChildContainer (m);
    }
}
