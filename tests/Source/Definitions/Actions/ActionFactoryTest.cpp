/*
 * Checks the action factory against a fixed table of add-menu entries, then sends one action of
 * each definition through save and load. The first test walks table, definitions and menu in step:
 * position i of the filtered table must be definition i and menu item i + 1. The second takes its
 * actions from the factory alone, saves them, slips in an unknown type and compares the reloaded
 * list with the saved one. Both use the factory's shared instance, so definitions left behind by
 * another test in the same process would upset the counts. An entry that is added, renamed or
 * moved must change in the table too.
 */
#include <gtest/gtest.h>
#include "Definitions/Actions/ActionManager.h"
#include "Definitions/Actions/SoloPoolAction.h"
#include "Definitions/Actions/TapTempoMultiple.h"
#include "Definitions/Cuelist/CuelistAction.h"
#include "Definitions/Effect/EffectAction.h"
#include "Definitions/Carousel/CarouselAction.h"
#include "Definitions/Mapper/MapperAction.h"
#include "Definitions/Tracker/TrackerAction.h"
#include "Definitions/Stamp/StampAction.h"
#include "Definitions/SelectionMaster/SelectionMasterAction.h"
#include "Definitions/Bundle/BundleAction.h"
#include "Definitions/Multiplicator/MultiplicatorAction.h"
#include "Definitions/VirtualButton/VirtualButtonAction.h"
#include "Definitions/VirtualFaderCol/VirtualFaderAction.h"
#include "Definitions/Encoders/EncoderAction.h"
#include "Definitions/TimingPreset/PresetAction.h"
#include "helpers/LogCapture.h"
#include <set>

using namespace juce;
using lumivar::test::LogCapture;

namespace
{
    // One expected row. The position in the table gives the item number, while actionType is the
    // kind's own number, and the two are unrelated: "Go All Loaded" comes first with actionType
    // 16, "Go" second with 0. Numbers repeat between kinds, so actionType means something only
    // together with the class of the action.
    struct Entry { const char* menu; const char* name; int actionType; };

    /** The add menu as operators know it: menus in order, entries in menu order. */
    const std::vector<Entry> allEntries {
        // Cuelist: CuelistAction
        { "Cuelist", "Go All Loaded", 16 }, { "Cuelist", "Go", 0 }, { "Cuelist", "Go back", 1 },
        { "Cuelist", "Go instant", 2 }, { "Cuelist", "Go back instant", 3 }, { "Cuelist", "Go random", 14 },
        { "Cuelist", "Flash", 8 }, { "Cuelist", "Swop", 10 }, { "Cuelist", "Timed Flash", 9 },
        { "Cuelist", "Timed Swop", 11 }, { "Cuelist", "Off", 4 }, { "Cuelist", "Off Instant", 22 },
        { "Cuelist", "Toggle", 15 }, { "Cuelist", "Load", 12 }, { "Cuelist", "Load and Go", 13 },
        { "Cuelist", "HTP Level", 5 }, { "Cuelist", "Flash Level", 7 }, { "Cuelist", "LTP Level", 6 },
        { "Cuelist", "Chaser Speed", 17 }, { "Cuelist", "Chaser Fixed Speed", 36 },
        { "Cuelist", "Chaser Tap tempo", 18 }, { "Cuelist", "Cross fade", 19 }, { "Cuelist", "Up fade", 20 },
        { "Cuelist", "Down fade", 21 }, { "Cuelist", "Load content", 23 },
        { "Cuelist", "Load content with tracking", 31 }, { "Cuelist", "Insert before", 24 },
        { "Cuelist", "Insert after", 25 }, { "Cuelist", "Take selection", 26 },
        { "Cuelist", "Go and add timecode", 27 }, { "Cuelist", "Go and replace timecode", 28 },
        { "Cuelist", "Off time", 29 }, { "Cuelist", "Off time fixed", 30 }, { "Cuelist", "Flash Press", 32 },
        { "Cuelist", "Flash Release", 33 }, { "Cuelist", "Swop Press", 34 }, { "Cuelist", "Swop Release", 35 },
        { "Cuelist", "Cuelist speed multiplier", 37 }, { "Cuelist", "Cuelist size multiplier", 38 },
        { "Cuelist", "Cuelist speed multiplier fixed", 39 }, { "Cuelist", "Cuelist size multiplier fixed", 40 },
        // Effect: EffectAction
        { "Effect", "Effect Start", 0 }, { "Effect", "Effect Stop", 1 }, { "Effect", "Effect Stop Instant", 11 },
        { "Effect", "Effect Toggle", 9 }, { "Effect", "Effect Flash", 3 }, { "Effect", "Effect Swop", 4 },
        { "Effect", "Effect Size", 2 }, { "Effect", "Effect Speed", 5 }, { "Effect", "Effect Fixed Speed", 19 },
        { "Effect", "Effect Double Speed", 6 }, { "Effect", "Effect Half Speed", 7 },
        { "Effect", "Effect Buddy Block Wing", 10 }, { "Effect", "Effect Set Seek", 12 },
        { "Effect", "Effect Add Seek", 13 }, { "Effect", "Effect Seek", 14 }, { "Effect", "Effect Flash Press", 15 },
        { "Effect", "Effect Flash Release", 16 }, { "Effect", "Effect Swop Press", 17 },
        { "Effect", "Effect Swop Release", 18 }, { "Effect", "Effect speed multiplier", 20 },
        { "Effect", "Effect size multiplier", 21 }, { "Effect", "Effect speed multiplier fixed", 22 },
        { "Effect", "Effect size multiplier fixed", 23 },
        // Carousel: CarouselAction
        { "Carousel", "Carousel Start", 0 }, { "Carousel", "Carousel Stop", 1 },
        { "Carousel", "Carousel Stop Instant", 11 }, { "Carousel", "Carousel Toggle", 9 },
        { "Carousel", "Carousel Flash", 3 }, { "Carousel", "Carousel Swop", 4 }, { "Carousel", "Carousel Size", 2 },
        { "Carousel", "Carousel Speed", 5 }, { "Carousel", "Carousel Fixed Speed", 19 },
        { "Carousel", "Carousel Double Speed", 6 }, { "Carousel", "Carousel Half Speed", 7 },
        { "Carousel", "Carousel Buddy Block Wing", 10 }, { "Carousel", "Carousel Set Seek", 12 },
        { "Carousel", "Carousel Add Seek", 13 }, { "Carousel", "Carousel Seek", 14 },
        { "Carousel", "Carousel Flash Press", 15 }, { "Carousel", "Carousel Flash Release", 16 },
        { "Carousel", "Carousel Swop Press", 17 }, { "Carousel", "Carousel Swop Release", 18 },
        { "Carousel", "Carousel speed multiplier", 20 }, { "Carousel", "Carousel size multiplier", 21 },
        { "Carousel", "Carousel speed multiplier fixed", 22 }, { "Carousel", "Carousel size multiplier fixed", 23 },
        // Mapper: MapperAction
        { "Mapper", "Mapper Start", 0 }, { "Mapper", "Mapper Stop", 1 }, { "Mapper", "Mapper Toggle", 3 },
        { "Mapper", "Mapper Size", 2 },
        // Tracker: TrackerAction
        { "Tracker", "Tracker Start", 0 }, { "Tracker", "Tracker Stop", 1 }, { "Tracker", "Tracker Toggle", 3 },
        { "Tracker", "Tracker Size", 2 }, { "Tracker", "Tracker Axis", 4 },
        // Stamp: StampAction
        { "Stamp", "Stamp Start", 0 }, { "Stamp", "Stamp Stop", 1 }, { "Stamp", "Stamp Stop Instant", 6 },
        { "Stamp", "Stamp Toggle", 5 }, { "Stamp", "Stamp Flash", 3 }, { "Stamp", "Stamp Swop", 4 },
        { "Stamp", "Stamp Size", 2 },
        // Selection Master: SelectionMasterAction
        { "Selection Master", "Selection Master Start", 0 }, { "Selection Master", "Selection Master Stop", 1 },
        { "Selection Master", "Selection Master Toggle", 4 }, { "Selection Master", "Selection Master Size", 2 },
        { "Selection Master", "Selection Master Fixed Size", 3 },
        // Bundle: BundleAction
        { "Bundle", "Bundle Start", 0 }, { "Bundle", "Bundle Stop", 1 }, { "Bundle", "Bundle Stop Instant", 12 },
        { "Bundle", "Bundle Size", 2 }, { "Bundle", "Bundle Set Size", 3 }, { "Bundle", "Bundle Tap Tempo", 7 },
        { "Bundle", "Bundle Speed", 4 }, { "Bundle", "Bundle Set Speed", 13 },
        { "Bundle", "Bundle Double Speed", 5 }, { "Bundle", "Bundle Half Speed", 6 },
        { "Bundle", "Bundle Flash", 8 }, { "Bundle", "Bundle Swop", 9 }, { "Bundle", "Bundle Timed Flash", 10 },
        { "Bundle", "Bundle Timed Swop", 11 }, { "Bundle", "Bundle Set Fade", 14 },
        { "Bundle", "Bundle Set Fade Fixed", 15 }, { "Bundle", "Bundle speed multiplier", 16 },
        { "Bundle", "Bundle size multiplier", 17 }, { "Bundle", "Bundle speed multiplier fixed", 18 },
        { "Bundle", "Bundle size multiplier fixed", 19 },
        // SoloPool: SoloPoolAction
        { "SoloPool", "SoloPool Start", 2 }, { "SoloPool", "SoloPool Stop", 1 },
        { "SoloPool", "SoloPool Random", 0 }, { "SoloPool", "SoloPool Stop Instant", 13 },
        { "SoloPool", "SoloPool Size", 3 }, { "SoloPool", "SoloPool Set Size", 4 },
        { "SoloPool", "SoloPool Tap Tempo", 8 }, { "SoloPool", "SoloPool Speed", 5 },
        { "SoloPool", "SoloPool Set Speed", 14 }, { "SoloPool", "SoloPool Double Speed", 6 },
        { "SoloPool", "SoloPool Half Speed", 7 }, { "SoloPool", "SoloPool Flash", 9 },
        { "SoloPool", "SoloPool Swop", 10 }, { "SoloPool", "SoloPool Timed Flash", 11 },
        { "SoloPool", "SoloPool Timed Swop", 12 }, { "SoloPool", "SoloPool Set Fade", 15 },
        { "SoloPool", "SoloPool Set Fade Fixed", 16 },
        // Multiplicator: MultiplicatorAction
        { "Multiplicator", "Set Mult Value", 1 }, { "Multiplicator", "Set Mult Static Value", 0 },
        // VirtualButton: VirtualButtonAction
        { "VirtualButton", "Virtual Button Press", 0 }, { "VirtualButton", "Virtual Buttons Page Up", 1 },
        { "VirtualButton", "Virtual Buttons Page Down", 2 }, { "VirtualButton", "Virtual Buttons Go To Page", 3 },
        // VirtualFader: VirtualFaderAction
        { "VirtualFader", "Encoder Move", 1 }, { "VirtualFader", "Above Button Press", 2 },
        { "VirtualFader", "Fader Move", 0 }, { "VirtualFader", "Below Button Press", 3 },
        { "VirtualFader", "Virtual Faders Page Up", 4 }, { "VirtualFader", "Virtual Faders Page Down", 5 },
        { "VirtualFader", "Virtual Faders Go To Page", 6 },
        // Input Panel: InputPanelAction
        { "Input Panel", "Button Press", 0 }, { "Input Panel", "Grand Master", 1 },
        { "Input Panel", "Black out temp", 10 }, { "Input Panel", "Black out toggle", 11 },
        { "Input Panel", "Off All cuelists", 3 }, { "Input Panel", "Kill All Cuelists", 2 },
        { "Input Panel", "Stop All Effects", 4 }, { "Input Panel", "Stop All Carousels", 5 },
        { "Input Panel", "Reset random Seed", 6 }, { "Input Panel", "Load all cuelists in programmer", 9 },
        { "Input Panel", "Select Window", 7 }, { "Input Panel", "Save", 8 }, { "Input Panel", "Use another", 15 },
        { "Input Panel", "Window layout change", 16 }, { "Input Panel", "Fixture direct input", 17 },
        { "Input Panel", "Fixture disable direct input", 18 },
        // Encoder: EncoderAction
        { "Encoder", "Encoder Value", 0 }, { "Encoder", "Encoder Value Parameter", 12 },
        { "Encoder", "Encoder Reset", 13 }, { "Encoder", "Encoder Select", 1 },
        { "Encoder", "Encoder select next command", 2 }, { "Encoder", "Encoder select previous command", 3 },
        { "Encoder", "Encoder toggle filter nth", 4 }, { "Encoder", "Encoder toggle filter family", 5 },
        { "Encoder", "Encoder clear filters", 6 }, { "Encoder", "Encoder HighLight", 7 },
        { "Encoder", "Encoder Blind", 8 }, { "Encoder", "Encoder Range", 9 }, { "Encoder", "Encoder Thru", 10 },
        { "Encoder", "Encoder Explode", 11 },
        // Presets: PresetAction
        { "Presets", "Timing Preset set", 0 }, { "Presets", "Timing Preset fixed", 1 },
        // Tap tempo multiple: TapTempoMultiple
        { "Tap tempo multiple", "Cuelist", 0 }, { "Tap tempo multiple", "FX", 1 },
        { "Tap tempo multiple", "Carousel", 2 },
        // Interface: InterfaceAction
        { "Interface", "Send MIDI", 0 }, { "Interface", "Send OSC", 1 },
        // Generic: GenericAction
        { "Generic", "Set Parameter Value", 0 }, { "Generic", "Trigger a control", 1 },
    };

    /** The menus whose kinds are registered by kinds built elsewhere; until
        they are, the check covers the others, numbered without them. */
    const std::set<String> menusOfOtherKinds { "Input Panel", "Interface", "Generic" };

    /** The kind's own "actionType", -1 when the kind is none of these. */
    template <class... Kinds>
    int actionTypeAs (Action* a)
    {
        // The fold tries the kinds from left to right and keeps the first number that is 0 or
        // more. For an action that matches EffectAction alone, with actionType 9, the
        // CuelistAction step leaves -1, the EffectAction step sets 9 and the later steps keep it.
        // A null pointer fails each cast and gives -1.
        int type = -1;
        ((type = type >= 0 ? type : (dynamic_cast<Kinds*> (a) != nullptr ? dynamic_cast<Kinds*> (a)->actionType : -1)), ...);
        return type;
    }

    // Lists the fifteen kinds whose number can be read here. InputPanelAction, InterfaceAction and
    // GenericAction are not among them, so their actions give -1. A new kind has to be added to
    // this list before its rows can be checked, or the comparison with the table sees -1.
    int actionTypeOf (Action* a)
    {
        return actionTypeAs<CuelistAction, EffectAction, CarouselAction, MapperAction, TrackerAction, StampAction,
                            SelectionMasterAction, BundleAction, SoloPoolAction, MultiplicatorAction, VirtualButtonAction,
                            VirtualFaderAction, EncoderAction, PresetAction, TapTempoMultiple> (a);
    }

    /** The entries the factory should hold now, in order. */
    std::vector<Entry> expectedEntries()
    {
        // The menus that have at least one definition at this moment. The set folds the many
        // definitions of a menu into one name, and it is read afresh on each call because the
        // factory's content can grow.
        std::set<String> registered;
        for (auto* d : ActionFactory::getInstance()->definitions)
            registered.insert (d->menuPath);

        std::vector<Entry> expected;
        // A row stays when its menu is not one of the optional three, or when that menu has been
        // registered. One definition is enough to expect the whole menu, so a half-registered menu
        // fails the size check. The optional menus hold 16, 2 and 2 rows, so the result has
        // between 177 and 197. Leaving out "Input Panel" moves "Encoder Value" and what follows up
        // by 16 places.
        for (auto& e : allEntries)
            if (menusOfOtherKinds.count (e.menu) == 0 || registered.count (e.menu) > 0)
                expected.push_back (e);
        return expected;
    }
}

// Compares the factory with the table in two passes: first definition by definition, creating an
// action from each item number, then through the popup menu as it is built. The second pass is
// needed because the menu groups entries into sub-menus, where order or numbering could go wrong
// although the definitions are right.
TEST (ActionFactory, HoldsTheMenusEntriesAndTypesInOrder)
{
    // Guards the table itself, so that a row lost or added by mistake is noticed before the
    // factory is compared with it.
    ASSERT_EQ (allEntries.size(), 197u);
    // insert() returns false in its second part for a name already present. Uniqueness has to hold
    // across menus too, since a saved action is found again by its name without its menu.
    std::set<String> names;
    for (auto& e : allEntries)
        EXPECT_TRUE (names.insert (e.name).second) << "display names identify definitions: " << e.name;

    auto* factory = ActionFactory::getInstance();
    // Two calls must give the same object; definitions registered through one pointer would
    // otherwise be missing when read through another.
    EXPECT_EQ (factory, ActionFactory::getInstance());
    const auto expected = expectedEntries();
    // A fatal check, because the loop below uses one index for both lists and must not run past
    // the shorter one.
    ASSERT_EQ (factory->definitions.size(), (int) expected.size());

    for (int i = 0; i < (int) expected.size(); ++i)
    {
        // i counts from 0 but menu choices from 1, so row 0, "Go All Loaded", is created with
        // choice 1.
        auto& e = expected[(size_t) i];
        SCOPED_TRACE (e.name);
        auto* d = factory->definitions[i];
        EXPECT_EQ (d->menuPath, e.menu);
        EXPECT_EQ (d->type, e.name);

        // The entry's item number is its place in the whole list, from 1.
        std::unique_ptr<Action> a (factory->createFromMenuChoice (i + 1));
        // The test owns the created action through the unique_ptr, and a null result ends the test
        // here, before the pointer is used.
        ASSERT_NE (a, nullptr);
        EXPECT_EQ (a->getTypeString(), e.name);
        EXPECT_EQ (a->niceName, e.name);
        // The optional kinds are left out because actionTypeOf() gives -1 for them, which could
        // never equal the table's number.
        if (menusOfOtherKinds.count (e.menu) == 0)
        {
            EXPECT_EQ (actionTypeOf (a.get()), e.actionType);
        }
    }

    // The add menu: the sub-menus in order, each entry under its item number.
    StringArray menuOrder;
    // Collects each menu name at its first appearance. An array with a contains() check keeps the
    // table's order; a std::set would sort the names and put "Bundle" ahead of "Cuelist".
    for (auto& e : expected)
        if (! menuOrder.contains (e.menu))
            menuOrder.add (e.menu);

    StringArray shown;
    // Runs on across the sub-menus and is not reset for each one. The Cuelist menu has 41 entries,
    // so "Effect Start" is reached with item 41 and must carry the ID 42.
    int item = 0;
    // Held in a local variable because the iterators refer to the menu and do not copy it;
    // iterating over a temporary would leave them pointing at a destroyed object.
    const PopupMenu menu = factory->getMenu (0);
    for (PopupMenu::MenuItemIterator top (menu); top.next();)
    {
        auto& sub = top.getItem();
        // Fatal, since the inner loop dereferences the sub-menu. The iterators do not descend by
        // themselves, which is why there are two nested loops.
        ASSERT_NE (sub.subMenu, nullptr) << "only sub-menus at the top";
        shown.add (sub.text);
        for (PopupMenu::MenuItemIterator entry (*sub.subMenu); entry.next();)
        {
            // Stops before the index passes the end when the menu shows more entries than
            // expected.
            ASSERT_LT (item, (int) expected.size());
            EXPECT_EQ (entry.getItem().text, expected[(size_t) item].name);
            EXPECT_EQ (entry.getItem().itemID, item + 1);
            ++item;
        }
    }
    EXPECT_EQ (shown, menuOrder);
    // Catches the opposite case: a menu that ends early passes each check inside the loop and is
    // found out only by the final count.
    EXPECT_EQ (item, (int) expected.size());
}

// Every kind saves its "type" and its parameters and comes back from them;
// an unknown type is dropped with the factory's error and the rest loads and
// saves back as it was.
TEST (ActionFactory, EveryTypeSavesAndReloadsAndAnUnknownOneIsDropped)
{
    auto* factory = ActionFactory::getInstance();
    ActionManager saved ("Actions");
    // Runs from 1 up to and including size(), because createFromMenuChoice() takes item numbers
    // and not indexes.
    for (int i = 1; i <= factory->definitions.size(); ++i)
    {
        // The new action is handed to the manager, and the pointer kept here is just for changing
        // a setting. Nothing in this test deletes it.
        auto* a = saved.addItem (factory->createFromMenuChoice (i), var(), false);
        // A changed setting must survive: the last parameter of each kind moves off its default.
        for (int c = a->controllables.size(); --c >= 0;)
            if (auto* p = dynamic_cast<FloatParameter*> (a->controllables[c]))
            {
                // Searching from the end, this changes the last FloatParameter among the action's
                // direct controllables and stops there. The 0.5 is added to the current value, so
                // a default of 1 would ask for 1.5. A kind without such a parameter goes through
                // with its defaults.
                p->setValue (p->floatValue() + 0.5f);
                break;
            }
    }

    const var data = saved.getJSONData();
    // The reference text, taken before anything is loaded; the last check compares the second save
    // with it character by character.
    const String text = JSON::toString (data);

    // The pointer leads into the array that data shares, so it stays valid while data lives, even
    // though the var returned by getProperty() is a temporary.
    auto* items = data.getProperty ("items", var()).getArray();
    ASSERT_NE (items, nullptr);
    ASSERT_EQ (items->size(), factory->definitions.size());
    // With no number in the file, the loaded action has to regain its actionType from the saved
    // name. The comparison after loading shows that it does.
    for (auto& item : *items)
        EXPECT_FALSE (item.hasProperty ("actionType")) << "only the display name is saved";

    // Parsed again from the text and not copied from data: a copied var shares its arrays and
    // objects, so the insert below would change data and items as well.
    var withUnknown = JSON::parse (text);
    // Index 3 puts the unknown entry after three known ones and ahead of the rest, so the test
    // also shows that loading goes on after the drop.
    withUnknown["items"].getArray()->insert (3, JSON::parse (R"({ "type": "No Such Action", "niceName": "x" })"));

    ActionManager loaded ("Actions");
    // Must exist before the load, because it has to be listening when the error is logged.
    LogCapture logs;
    loaded.loadJSONData (withUnknown);

    EXPECT_TRUE (logs.anyLineContains ("Type No Such Action does not exist for this manager."));
    // With N saved actions the file holds N + 1 entries and N must come back. Fatal, because the
    // loop indexes both lists.
    ASSERT_EQ (loaded.items.size(), saved.items.size());
    for (int i = 0; i < saved.items.size(); ++i)
    {
        EXPECT_EQ (loaded.items[i]->getTypeString(), saved.items[i]->getTypeString());
        // For the optional kinds both sides are -1, so there the type string above is what tells
        // the actions apart.
        EXPECT_EQ (actionTypeOf (loaded.items[i]), actionTypeOf (saved.items[i]));
    }
    // Covers what the loop does not compare, such as the parameter moved by 0.5 and the order of
    // the items.
    EXPECT_EQ (JSON::toString (loaded.getJSONData()), text);
}
