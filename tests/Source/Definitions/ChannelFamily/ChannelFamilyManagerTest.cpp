/*
 * Checks how channel types and their families load, save, merge, take their order, resolve by
 * address and refuse removal. All tests but the first two run on the DefaultFamilies fixture,
 * which imports the built-in content into a manager of its own, so one test can reorder or clear
 * it without affecting the next. The manager's flat channelTypesList is rebuilt with
 * updateChannelTypesList() before it is read after a change. The last two tests also start the
 * main engine and put a type on a hand-made SubFixture channel, because removal is refused while a
 * channel carries the type.
 */
#include <gtest/gtest.h>
#include "helpers/ObjectModelFixtures.h"
#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelValue/SubFixture.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // Keeps list order, so comparing the result with a StringArray checks order and exact
    // spelling, spaces and case included. The family must not be null.
    StringArray typeNames (ChannelFamily* f)
    {
        StringArray names;
        for (auto* t : f->channelTypes.getItemsArray())
            names.add (t->niceName);
        return names;
    }

    StringArray familyNames (ChannelFamilyManager& m)
    {
        StringArray names;
        for (auto* f : m.getItemsArray())
            names.add (f->niceName);
        return names;
    }

    // Malformed text gives a void var and no error, so a typo in a literal shows only as a failed
    // expectation later on.
    var parse (const String& json)    { return JSON::parse (json); }

    /** A manager of its own per test, loaded with the built-in content. */
    struct DefaultFamilies : public ::testing::Test
    {
        DefaultFamilies()   { manager.importData (ChannelFamilyManager::getDefaultContent()); }

        ChannelFamily* family (const String& name)  { return manager.getItemWithName (name, true); }

        ChannelFamilyManager manager;
    };
}

TEST (ChannelTypeTest, DefaultsSaveAndLoad)
{
    ChannelType fresh;
    EXPECT_EQ (String ("Channel"), fresh.niceName);
    EXPECT_EQ (String ("LTP"), fresh.channelMode->getValueData().toString());
    EXPECT_FALSE (fresh.isHTP());
    EXPECT_FALSE (fresh.reactToGrandMaster->boolValue());
    EXPECT_FALSE (fresh.canBeDisabled) << "no enable toggle for a channel type";
    EXPECT_EQ (String ("ChannelType"), fresh.getJSONData().getProperty ("type", var()).toString());
    // The address is relative to the container passed in, here the type itself, so it holds just
    // the parameter's own segment.
    EXPECT_EQ (String ("/channelMode"), fresh.channelMode->getControlAddress (&fresh));
    EXPECT_EQ (String ("/reactToGrandMaster"), fresh.reactToGrandMaster->getControlAddress (&fresh));

    fresh.setNiceName ("Intensity");
    // Picks the option by its data, "HTP". The JSON checked below holds the same option's key,
    // "Highest Takes Precedence".
    fresh.channelMode->setValueWithData ("HTP");
    fresh.reactToGrandMaster->setValue (true);
    EXPECT_TRUE (fresh.isHTP());

    // Saved by key text; an entry typed "BaseItem" (older data) loads the same.
    var saved = fresh.getJSONData();
    EXPECT_TRUE (JSON::toString (saved).contains ("\"Highest Takes Precedence\""));
    // A var refers to its object, so this changes the saved data in place before it is loaded.
    saved.getDynamicObject()->setProperty ("type", "BaseItem");

    ChannelType loaded;
    loaded.loadJSONData (saved);
    EXPECT_EQ (String ("Intensity"), loaded.niceName);
    EXPECT_TRUE (loaded.isHTP());
    EXPECT_TRUE (loaded.reactsToGrandMaster());
    // The "BaseItem" in the data does not replace the type string.
    EXPECT_EQ (String ("ChannelType"), loaded.getTypeString());

    // This constructor reads its name from "name", while the item data elsewhere uses "niceName".
    // "type" goes to typeName and leaves getTypeString() as it was.
    ChannelType named (parse (R"({"name": "Pan", "type": "Custom"})"));
    EXPECT_EQ (String ("Pan"), named.niceName);
    EXPECT_EQ (String ("Custom"), named.typeName);
    EXPECT_EQ (String ("ChannelType"), named.getTypeString());
}

TEST (ChannelFamilyTest, DefaultsAndLoadedTypesKnowTheirFamily)
{
    ChannelFamily fresh;
    EXPECT_EQ (String ("Channel Family"), fresh.niceName);
    EXPECT_TRUE (fresh.channelTypes.items.isEmpty());
    const var saved = fresh.getJSONData();
    // The fallback is false, so this fails when the property is missing as well as when it is
    // false.
    EXPECT_TRUE ((bool) saved.getProperty ("editorIsCollapsed", false));
    EXPECT_EQ (String ("ChannelFamily"), saved.getProperty ("type", var()).toString());

    ChannelFamily loaded;
    // One entry has the older "BaseItem" type and two have none; all three must load as channel
    // types, in the order given.
    loaded.loadJSONData (parse (R"({"niceName": "Beam", "containers": {"channelTypes": {"items": [
        {"niceName": "Iris", "type": "BaseItem"}, {"niceName": "Prism"}, {"niceName": "Zoom"}]}}})"));
    EXPECT_EQ (StringArray ({ "Iris", "Prism", "Zoom" }), typeNames (&loaded));
    for (auto* t : loaded.channelTypes.getItemsArray())
        EXPECT_EQ (&loaded, t->family);

    // Added one at a time (the editor's add) the type learns its family too.
    auto* added = loaded.channelTypes.addItem (nullptr, var(), false);
    ASSERT_NE (nullptr, added);
    EXPECT_EQ (&loaded, added->family);
    EXPECT_EQ (String ("channelTypes"), loaded.channelTypes.shortName);
    EXPECT_FALSE (loaded.channelTypes.selectItemOnAdd);
}

TEST_F (DefaultFamilies, BuiltInContentHasSevenFamiliesAndFortySevenTypesInOrder)
{
    EXPECT_EQ (StringArray ({ "Dimmer", "Color", "Position", "Focus", "Gobo", "Beam", "Control" }), familyNames (manager));
    EXPECT_EQ (StringArray ({ "Intensity", "Haze", "Fan", "Shutter", "Strobe", "Chase", "Dimmer Speed", "Chase Speed", "Chase Fade" }),
               typeNames (family ("Dimmer")));
    EXPECT_EQ (StringArray ({ "Gobo 1", "Gobo 1 Rot", "Gobo 2", "Gobo 2 Rot", "Gobo Speed" }), typeNames (family ("Gobo")));

    manager.updateChannelTypesList();
    ASSERT_EQ (47, manager.channelTypesList.size());
    EXPECT_EQ (String ("Intensity"), manager.channelTypesList.getFirst()->niceName);
    EXPECT_EQ (String ("FX Speed"), manager.channelTypesList.getLast()->niceName);

    // Only Intensity, Haze and Fan are HTP; only Intensity reacts to the grand master.
    StringArray htp, gm;
    // Names are collected in flat list order, so the two comparisons below check order too.
    for (auto* t : manager.channelTypesList)
    {
        if (t->isHTP())                 htp.add (t->niceName);
        if (t->reactsToGrandMaster())   gm.add (t->niceName);
        EXPECT_NE (nullptr, t->family);
    }
    EXPECT_EQ (StringArray ({ "Intensity", "Haze", "Fan" }), htp);
    EXPECT_EQ (StringArray ({ "Intensity" }), gm);

    // A second import adds nothing.
    manager.importData (ChannelFamilyManager::getDefaultContent());
    // Rebuilt before counting, so that the 47 comes from the families as they stand after the
    // second import, not from the list built earlier.
    manager.updateChannelTypesList();
    EXPECT_EQ (47, manager.channelTypesList.size());
    EXPECT_EQ (7, manager.items.size());
}

TEST_F (DefaultFamilies, TypeAddressesResolveFromTheManager)
{
    auto* intensity = manager.getChannelTypeByNames ("Dimmer", "Intensity");
    ASSERT_NE (nullptr, intensity);
    // Segments are camel-cased names below the manager, which has no segment of its own: "Dimmer"
    // becomes dimmer and, below, "Gobo 2 Rot" becomes gobo2Rot.
    EXPECT_EQ (String ("/dimmer/channelTypes/intensity"), intensity->getControlAddress (&manager));
    EXPECT_EQ (intensity, manager.getChannelTypeForAddress ("/dimmer/channelTypes/intensity"));
    EXPECT_EQ (manager.getChannelTypeByNames ("Gobo", "Gobo 2 Rot"), manager.getChannelTypeForAddress ("/gobo/channelTypes/gobo2Rot"));
    EXPECT_EQ (nullptr, manager.getChannelTypeForAddress ("/dimmer/channelTypes/nothing"));
    EXPECT_EQ (nullptr, manager.getChannelTypeForAddress ("/dimmer")) << "a family is not a type";

    // A target rooted at the manager stores the relative address and links the type.
    TargetParameter target ("Channel type", "Channel type");
    target.targetType = TargetParameter::CONTAINER;
    // The address set next starts at a family, so it needs the manager as its root to resolve.
    target.setRootContainer (&manager);
    target.setValue ("/position/channelTypes/tilt");
    EXPECT_EQ (manager.getChannelTypeByNames ("Position", "Tilt"), target.targetContainer.get());
    // The other direction: setting the container writes its address into the value.
    target.setTargetContainer (intensity);
    EXPECT_EQ (String ("/dimmer/channelTypes/intensity"), target.stringValue());
}

TEST_F (DefaultFamilies, ImportMergesByTrimmedFamilyNameAndExactTypeName)
{
    // Family names are trimmed before matching, so " Dimmer " merges into "Dimmer". Type names are
    // not: "Intensity" matches and its new mode is ignored, while " Intensity" and "Blinder" are
    // added, taking the family from 9 types to 11.
    manager.importData (parse (R"([
        {"niceName": " Dimmer ", "containers": {"channelTypes": {"items": [
            {"niceName": "Intensity", "parameters": [{"value": "Latest Takes Precedence", "controlAddress": "/channelMode"}]},
            {"niceName": " Intensity"},
            {"niceName": "Blinder"}]}}},
        {"niceName": "dimmer"},
        {"niceName": "nop", "containers": {"channelTypes": {"items": [{"niceName": "A"}]}}},
        {"containers": {"channelTypes": {"items": [{"niceName": "B"}, {}]}}}
    ])"));

    EXPECT_EQ (StringArray ({ "Dimmer", "Color", "Position", "Focus", "Gobo", "Beam", "Control", "dimmer", "nop" }), familyNames (manager))
        << "other case is another family";

    auto dimmer = typeNames (family ("Dimmer"));
    // An ASSERT, since the next line reads two elements starting at index 9 and would run past a
    // shorter array.
    ASSERT_EQ (11, dimmer.size());
    EXPECT_EQ (StringArray ({ " Intensity", "Blinder" }), StringArray (dimmer.begin() + 9, 2)) << "new types go after the existing ones";
    EXPECT_TRUE (manager.getChannelTypeByNames ("Dimmer", "Intensity")->isHTP()) << "an existing type keeps its settings";

    // "nop" was the last family created; the nameless entry after it added types to it but no
    // family.
    auto* nop = manager.items.getLast();
    // The empty type entry is compared as "plop", yet the item it creates keeps the default name
    // "Channel".
    EXPECT_EQ (StringArray ({ "A", "B", "Channel" }), typeNames (nop)) << "a nameless family entry merges into \"nop\"; a nameless type meets as \"plop\"";

    // Anything but a list imports nothing.
    const int before = manager.items.size();
    manager.importData (var());
    manager.importData (parse (R"({"niceName": "Loose"})"));
    EXPECT_EQ (before, manager.items.size());
}

TEST_F (DefaultFamilies, FlatListFollowsFamilyOrder)
{
    // Position's three types now fill indices 0 to 2 of the flat list, which pushes Dimmer's first
    // type, Intensity, to index 3.
    manager.moveItemToIndex (family ("Position"), 0, false);
    manager.updateChannelTypesList();
    ASSERT_GE (manager.channelTypesList.size(), 4);
    EXPECT_EQ (String ("Pan"), manager.channelTypesList[0]->niceName);
    EXPECT_EQ (String ("Tilt"), manager.channelTypesList[1]->niceName);
    EXPECT_EQ (String ("PT Speed"), manager.channelTypesList[2]->niceName);
    EXPECT_EQ (String ("Intensity"), manager.channelTypesList[3]->niceName);

    manager.clear();
    manager.updateChannelTypesList();
    EXPECT_TRUE (manager.channelTypesList.isEmpty());
}

TEST_F (DefaultFamilies, TypeCarriedByChannelsIsNotDeleted)
{
    ScopedMainEngine engine;
    LogCapture log;
    Brain::getInstance()->stopEngine();

    auto* dimmer = family ("Dimmer");
    auto* intensity = manager.getChannelTypeByNames ("Dimmer", "Intensity");
    auto* haze = manager.getChannelTypeByNames ("Dimmer", "Haze");

    {
        // The block sets how long the type is in use: when sf is destroyed at its end, no channel
        // carries intensity any more and the same removal succeeds.
        SubFixture sf;
        auto* c = sf.channelsList.add (new SubFixtureChannel());
        c->channelType = intensity;
        // The channel is built by hand, so it is entered in the map under its type as well as in
        // the list.
        sf.channelsMap[intensity] = c;

        // A refusal is not reported to the caller here; it shows in the type still being listed
        // and in the log line.
        dimmer->channelTypes.removeItem (intensity, false);
        EXPECT_TRUE (dimmer->channelTypes.containsItem (intensity));
        EXPECT_TRUE (log.anyLineContains ("Cannot delete channel type \"Intensity\"")) << joined (log.getLines());

        // Each type is judged separately, so one in use does not keep the others in the call from
        // being removed.
        dimmer->channelTypes.removeItems ({ intensity, haze }, false);
        EXPECT_TRUE (dimmer->channelTypes.containsItem (intensity));
        EXPECT_FALSE (dimmer->channelTypes.containsItem (haze)) << "the unused one of the two goes";

        // Removing the family would take intensity with it, so one carried type is enough to keep
        // the whole family.
        manager.removeItem (dimmer, false);
        EXPECT_TRUE (manager.containsItem (dimmer)) << "nor the family that holds it";

        // The undoable forms (selection removal, a drag to another list) build no removal.
        EXPECT_TRUE (dimmer->channelTypes.makeRemoveItemActions (intensity).isEmpty());
        EXPECT_TRUE (manager.makeRemoveItemsActions ({ dimmer }).isEmpty());
    }

    // Once no channel carries it, it goes.
    dimmer->channelTypes.removeItem (intensity, false);
    EXPECT_FALSE (dimmer->channelTypes.containsItem (intensity));
}

// Undoing the addition of a type that channels now carry is refused: the
// step stays in the history, where a later undo finds it.
TEST_F (DefaultFamilies, RefusedUndoOfAnAddedTypeLeavesTheStepInPlace)
{
    ScopedMainEngine engine;
    LogCapture log;
    Brain::getInstance()->stopEngine();
    auto* undo = UndoMaster::getInstance();
    // The history is shared through the singleton, so it is emptied to make the addition below the
    // only step in it.
    undo->clearUndoHistory();

    auto* dimmer = family ("Dimmer");
    const int typesBefore = dimmer->channelTypes.items.size();
    // Passing true makes the addition undoable; the other tests pass false, which is for changes
    // outside the history.
    auto* added = dimmer->channelTypes.addItem (nullptr, var(), true);
    ASSERT_NE (added, nullptr);
    ASSERT_TRUE (undo->canUndo());
    // Kept to show after the refused undo that the same step is still the next one to undo.
    const String step = undo->getUndoDescription();

    {
        SubFixture sf;
        auto* c = sf.channelsList.add (new SubFixtureChannel());
        c->channelType = added;
        sf.channelsMap[added] = c;

        EXPECT_FALSE (undo->undo());
        EXPECT_TRUE (dimmer->channelTypes.containsItem (added));
        EXPECT_EQ (dimmer->channelTypes.items.size(), typesBefore + 1);
        EXPECT_TRUE (undo->canUndo());
        EXPECT_EQ (undo->getUndoDescription(), step);
        // The refused step must not have crossed to the redo side either, or the history would no
        // longer match the list.
        EXPECT_FALSE (undo->canRedo());
        EXPECT_TRUE (log.anyLineContains ("Cannot delete channel type")) << joined (log.getLines());
    }

    // Unused now: the same step undoes, and redoes to one type again.
    ASSERT_TRUE (undo->undo());
    // From here the test goes by the count and no longer uses added, whose item the undo has taken
    // out of the list.
    EXPECT_EQ (dimmer->channelTypes.items.size(), typesBefore);
    ASSERT_TRUE (undo->redo());
    EXPECT_EQ (dimmer->channelTypes.items.size(), typesBefore + 1);
}
