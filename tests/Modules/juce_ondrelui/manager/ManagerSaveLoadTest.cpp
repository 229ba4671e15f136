/*
 * Checks what a manager writes to its saved form and how it reads it back: order, values and view,
 * missing or odd keys, item kinds from a factory, child containers beside the items, updates by
 * name and the OSCQuery node. Most tests save or parse a form, load it into a manager and compare
 * names, types or the form saved again. Local item and manager types add a factory, an extra child
 * or a count of live entries where the plain fixtures do not show enough.
 */
#include <gtest/gtest.h>
#include "ManagerFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A manager whose items come in the kinds Thing and Other, Thing also
        under the menu path Cuelist as "Go". */
    struct KindManager : public BaseManager<Thing>
    {
        KindManager() : BaseManager<Thing> ("Kinds")
        {
            selectItemOnAdd = false;
            auto make = [] (const String& type)
            {
                // One creator serves all three definitions and tells them apart by the "type" in
                // the data it is given. All but "OtherThing" make a plain Thing, "Go" included.
                return FactorySimpleParametricDefinition<Thing>::createDef ({}, type, [] (var p) -> Thing*
                {
                    if (p["type"].toString() == "OtherThing")
                        return new OtherThing();
                    return new Thing();
                });
            };

            kinds.definitions.add (make ("Thing"));
            kinds.definitions.add (make ("OtherThing"));
            auto* go = make ("Go");
            // The path becomes part of the extended type, "Cuelist/Go". The two without a path are
            // known as "/Thing" and "/OtherThing".
            go->menuPath = "Cuelist";
            kinds.definitions.add (go);
            // Points at the manager's own member, so the factory lives as long as the manager
            // does.
            factory = &kinds;
        }

        Factory<Thing> kinds;
    };

    var parse (const String& text)     { return JSON::parse (text); }
}

TEST (ManagerSaveLoad, RoundTripKeepsItemsOrderValuesAndView)
{
    ManagerWorld w;
    w.add ("A", 1);
    w.add ("B", 2);
    auto* hidden = w.add ("Unsaved", 3);
    hidden->savedWithManager = false;
    w.add ("C", 4);
    w.manager.viewOffset = { 12, -7 };
    w.manager.viewZoom = 1.1f;

    const var saved = w.manager.getJSONData();
    EXPECT_EQ (saved["items"].size(), 3);
    EXPECT_EQ (saved["viewOffset"][0].toString() + "," + saved["viewOffset"][1].toString(), "12,-7");
    // Compared with the float widened to double, because 1.1f widened is not the same number as
    // 1.1.
    EXPECT_EQ ((double) saved["viewZoom"], (double) 1.1f);

    ThingManager other ("Things");
    // An item that is there before the load, which has to be gone afterwards.
    other.addItem (nullptr, var(), false);
    other.loadJSONData (JSON::parse (JSON::toString (saved)));

    StringArray names;
    for (auto* t : other.getItemsArray())
        names.add (t->niceName);
    EXPECT_EQ (names.joinIntoString (","), "A,B,C");
    EXPECT_FLOAT_EQ (other.items[2]->value->floatValue(), 4.0f);
    EXPECT_EQ (other.viewOffset, Point<int> (12, -7));
    EXPECT_EQ (other.viewZoom, 1.1f);
    EXPECT_FALSE (other.isCurrentlyLoadingData);
    // Neither the adds, made without undo, nor the load has left a step to undo.
    EXPECT_FALSE (w.undo().canUndo());

    // Saved again, the text is the same.
    w.manager.removeItem (hidden, false);
    EXPECT_EQ (JSON::toString (other.getJSONData()), JSON::toString (w.manager.getJSONData()));
}

TEST (ManagerSaveLoad, MissingAndOddKeys)
{
    ManagerWorld w;
    w.manager.viewOffset = { 5, 6 };
    w.manager.viewZoom = 2.0f;
    w.add ("A");
    w.add ("B");

    w.manager.clear();
    // An empty list writes no "items" key at all, so a reader has to take a missing key as no
    // items.
    EXPECT_FALSE (w.manager.getJSONData().hasProperty ("items"));

    w.add ("A");
    w.manager.loadJSONData (parse ("{}"));
    EXPECT_EQ (w.names(), "");
    // The two view keys differ when missing: the offset keeps its old value, while the zoom goes
    // from 2 back to 1.
    EXPECT_EQ (w.manager.viewOffset, Point<int> (5, 6));
    EXPECT_EQ (w.manager.viewZoom, 1.0f);

    // An offset with one number is ignored, the text "abc" reads as a zoom of 0, and "items" that
    // is an object and not a list loads nothing.
    w.manager.loadJSONData (parse (R"({"viewOffset": [1], "viewZoom": "abc", "items": {"a": 1}})"));
    EXPECT_EQ (w.manager.viewOffset, Point<int> (5, 6));
    EXPECT_EQ (w.manager.viewZoom, 0.0f);
    EXPECT_EQ (w.names(), "");

    // Without a factory every entry is the manager's one kind, objects or not.
    w.manager.loadJSONData (parse (R"({"items": [{"niceName": "X"}, 3, {"type": "Whatever", "niceName": "Y"}]})"));
    // The number 3 still makes an item, with the default name, and the unknown type of the last
    // entry is ignored.
    EXPECT_EQ (w.names(), "X,Thing,Y");
}

TEST (ManagerSaveLoad, KindsFromTypeAndExtendedType)
{
    ScopedMainEngine engine;
    KindManager m;
    LogCapture log;

    m.loadJSONData (parse (R"({"items": [
        {"type": "Thing", "niceName": "A"},
        {"type": "Missing", "niceName": "B"},
        {"type": "OtherThing", "niceName": "C"},
        {"extendedType": "Cuelist/Go", "type": "Go", "niceName": "D"},
        {"extendedType": "Cuelist/Stop", "type": "Go", "niceName": "E"},
        {"extendedType": "/OtherThing", "niceName": "F"},
        {"extendedType": "OtherThing", "niceName": "G"},
        {"niceName": "H"}]})"));

    StringArray got;
    for (auto* t : m.getItemsArray())
        got.add (t->niceName + ":" + t->getTypeString());
    // An extended type decides alone when it is there: E is dropped although its "type" is known.
    // It must hold the slash even with no path, so F loads and G does not. H names no kind and is
    // dropped as well.
    EXPECT_EQ (got.joinIntoString (","), "A:Thing,C:OtherThing,D:Thing,F:OtherThing");

    EXPECT_EQ (log.count ("Factory::!!!Type Missing does not exist for this manager."), 1);
    EXPECT_EQ (log.count ("Kinds::!!Could not find definition for extendedType \"Cuelist/Stop\" in factory."), 1);
    EXPECT_EQ (log.count ("Kinds::!!Could not find definition for extendedType \"OtherThing\" in factory."), 1);
}

namespace
{
    /** A list that saves its children, one of which is no item. */
    struct ThingsWithSettings : public ThingManager
    {
        ThingsWithSettings()
        {
            saveAndLoadRecursiveData = true;
            settings.addControllable (level = new FloatParameter ("Level", "", 0.0f, 0.0f, 1.0f));
            addChildContainer (&settings);
        }

        // Settings is a member and is destroyed before the base class, so it has to be taken off
        // the child list here.
        ~ThingsWithSettings() override    { removeChildContainer (&settings); }

        String children()
        {
            StringArray names;
            // Items are child containers too, so this lists them beside the settings. The names
            // are sorted, as the order of the children is not what is tested.
            for (auto& ref : controllableContainers)
                if (auto* c = ref.get())
                    names.add (c->shortName);
            names.sort (false);
            return names.joinIntoString (",");
        }

        ControllableContainer settings { "Settings" };
        FloatParameter* level = nullptr;
    };
}

// Its items go under "items" alone and its other children under
// "containers". The copies of items that earlier versions also wrote there
// (by short name, a custom one too) load as nothing, even where missing
// children are made.
TEST (ManagerSaveLoad, ItemsAreSavedOnceBesideTheOtherChildren)
{
    ScopedMainEngine engine;
    ThingsWithSettings list;
    list.level->setValue (0.4f);
    list.addItem (new Thing(), var(), false)->setNiceName ("A");
    auto* b = list.addItem (new Thing(), var(), false);
    b->setNiceName ("B");
    // The short name now differs from the one the name B would give, so a copy stored under it
    // can't be matched by the nice name.
    b->setCustomShortName ("bee");
    b->value->setValue (7.0f);

    const var saved = list.getJSONData();
    ASSERT_EQ (saved["items"].size(), 2);
    ASSERT_TRUE (saved["containers"].isObject());
    StringArray savedChildren;
    for (auto& child : saved["containers"].getDynamicObject()->getProperties())
        savedChildren.add (child.name.toString());
    EXPECT_EQ (savedChildren.joinIntoString (","), "settings");

    const var older = withItemsCopiedAsChildren (saved);

    for (const var& form : { saved, older })
    {
        ThingsWithSettings loaded;
        loaded.loadJSONData (JSON::parse (JSON::toString (form)), true);
        // Exactly three children: an old copy taken for a missing child would show up as one more.
        EXPECT_EQ (loaded.children(), "a,bee,settings");
        EXPECT_FLOAT_EQ (loaded.level->floatValue(), 0.4f);
        ASSERT_EQ (loaded.items.size(), 2);
        EXPECT_FLOAT_EQ (loaded.items[1]->value->floatValue(), 7.0f);
        // The older form, once loaded, is saved in the present one, without the copies.
        EXPECT_EQ (JSON::toString (loaded.getJSONData()), JSON::toString (saved));
    }
}

namespace
{
    /** The entries alive now, each holding one of these. */
    struct LiveEntryMark : public DynamicObject
    {
        // Counts the live marks. A mark is reference counted and held by its entry alone, so the
        // count falls when that entry is freed.
        LiveEntryMark()             { ++alive; }
        ~LiveEntryMark() override   { --alive; }
        static inline int alive = 0;
    };

    /** A thing that notes, as it loads, how many entries are alive. */
    struct NotingThing : public Thing
    {
        using Thing::Thing;
        void loadJSONDataInternal (var data) override
        {
            // Noted before the item reads its data, so the count includes the entry being loaded.
            entriesAliveAtLoad.add (String (LiveEntryMark::alive));
            Thing::loadJSONDataInternal (data);
        }
        // Static because the list makes the items itself; the test empties it before each run.
        static inline StringArray entriesAliveAtLoad;
    };

    struct NotingThings : public BaseManager<NotingThing>
    {
        NotingThings() : BaseManager<NotingThing> ("Things")    { selectItemOnAdd = false; }
    };
}

// While the main engine reads a document, a list lets go of each entry as
// soon as its item has loaded, so the items after it reuse its memory; any
// other list of entries (a paste, an undo step's copy) stays whole.
TEST (ManagerSaveLoad, ADocumentsEntriesAreLetGoOfAsTheirItemsLoad)
{
    ScopedMainEngine root;
    for (bool readingDocument : { false, true })
    {
        SCOPED_TRACE (readingDocument ? "document" : "other");
        var entries;
        for (auto* name : { "A", "B", "C", "D" })
        {
            var entry (new DynamicObject());
            entry.getDynamicObject()->setProperty ("niceName", name);
            entry.getDynamicObject()->setProperty ("mark", new LiveEntryMark());
            // The loop's own reference ends with the turn, which leaves the array as the sole
            // holder of the entry.
            entries.append (entry);
        }

        NotingThings list;
        NotingThing::entriesAliveAtLoad.clear();
        root.engine.isLoadingFile = readingDocument;
        // Set together with the flag, and both are put back straight after the load, so the engine
        // is not left as if reading a document.
        root.engine.loadingData = readingDocument ? var (new DynamicObject()) : var();
        list.addItemsFromJSON (entries, false);
        root.engine.isLoadingFile = false;
        root.engine.loadingData = var();

        // While a document is read, A loads with all four entries alive and is let go of before B
        // loads, and so on down to 1. Otherwise the count stays at 4.
        EXPECT_EQ (NotingThing::entriesAliveAtLoad.joinIntoString (","), readingDocument ? "4,3,2,1" : "4,4,4,4");
        EXPECT_EQ (list.items.size(), 4);
        EXPECT_EQ (list.items[3]->niceName, "D");
        // The entries array is still in scope here, so 0 means its contents were released and not
        // merely the array.
        EXPECT_EQ (LiveEntryMark::alive, readingDocument ? 0 : 4);
    }
}

TEST (ManagerSaveLoad, UpdateItemsByNameChangesOnlyMatchingItems)
{
    ManagerWorld w;
    auto* cue = w.add ("My Cue", 1);
    auto* other = w.add ("Other", 2);
    cue->setCustomShortName ("myCue");

    w.manager.updateItemsByName (parse (R"({"items": [
        {"niceName": "My Cue", "parameters": [{"controlAddress": "/value", "value": 10}]},
        {"niceName": "nobody", "parameters": [{"controlAddress": "/value", "value": 99}]},
        {"niceName": "mycue", "parameters": [{"controlAddress": "/value", "value": 11}]}]})"));

    // "My Cue" sets 10, then "mycue" finds the same item and sets 11, so the later entry wins. The
    // entry called "nobody" matches nothing and makes no new item.
    EXPECT_FLOAT_EQ (cue->value->floatValue(), 11.0f);
    EXPECT_FLOAT_EQ (other->value->floatValue(), 2.0f);
    EXPECT_EQ (w.manager.items.size(), 2);
}

TEST (ManagerSaveLoad, OSCQueryNode)
{
    ManagerWorld w;
    w.add ("A");
    const var node = w.manager.getOSCQueryData();
    EXPECT_EQ (node["TYPE"].toString(), "Manager");
    EXPECT_EQ (node["BASE_TYPE"].toString(), "Thing");
    // Without a factory the list names its one item type; with one, as below, it names each
    // definition by path and type.
    EXPECT_EQ (JSON::toString (node["EXTENDED_TYPE"], true), "[\"Thing\"]");
    // The item appears under its short name, "a", and not under "A".
    EXPECT_TRUE (node["CONTENTS"].hasProperty ("a"));

    KindManager kinds;
    EXPECT_EQ (JSON::toString (kinds.getOSCQueryData()["EXTENDED_TYPE"], true), "[\"/Thing\", \"/OtherThing\", \"Cuelist/Go\"]");

    // While the manager is loading, the node is an empty object, so no half-loaded list is
    // described.
    w.manager.isCurrentlyLoadingData = true;
    EXPECT_EQ (w.manager.getOSCQueryData().getDynamicObject()->getProperties().size(), 0);
    w.manager.isCurrentlyLoadingData = false;
}
