/*
 * Checks how presets get their IDs, sort their targets and values, work out what each sub-fixture
 * receives and feed the default preset into the channels. Presets are built with the PresetWorld
 * helpers and read back through the brain's registry or valueFor, which sees the result of the
 * last computation and not later edits. The default preset has a path of its own: a change raises
 * defaultPresetChanged, and the next runCycle applies it and lowers the flag. The channel's value
 * follows one cycle later, so tests of values or output run two.
 */
#include "PresetFixtures.h"
#include "Definitions/Command/CommandValue.h"

using namespace lumivar::test;
using namespace juce;

namespace
{
    // GoogleTest makes a new object for each test, so PresetWorld's destructor empties the shared
    // preset list between tests.
    struct PresetTest : public ::testing::Test, public PresetWorld {};

    // Keeps the order of the list, so comparing the result checks the order as well as the IDs.
    Array<int> idsOf (const Array<Preset*>& presets)
    {
        Array<int> ids;
        for (auto* p : presets)
            ids.add (p->getID());
        return ids;
    }

    // Writes each target as fixture.sub-fixture, such as "2.9" for sub-fixture 9 of fixture 2, in
    // the list's present order; nothing is sorted here.
    StringArray targetOrder (Preset* p)
    {
        StringArray s;
        for (auto* t : p->getTargets())
            s.add (String (t->fixtureId->intValue()) + "." + String (t->subFixtureId->intValue()));
        return s;
    }

    // A value without a channel type shows as "-", so that its place in the order can be checked
    // too.
    StringArray valueOrder (PresetSubFixtureValues* t)
    {
        StringArray s;
        for (auto* v : t->getValues())
            s.add (v->getChannelType() != nullptr ? v->getChannelType()->niceName : "-");
        return s;
    }
}

TEST_F (PresetTest, ANewPresetStartsWithOneTargetHoldingOneEmptyValue)
{
    // Made directly, because addPreset would clear the target this test is about.
    auto* p = PresetManager::getInstance()->addItem (nullptr, var(), false);

    EXPECT_EQ (String ("1 - New preset"), p->niceName);
    EXPECT_FALSE (p->canBeDisabled);
    EXPECT_EQ (StringArray ({ "SubFixture", "Fixture Type", "Same Channels type" }), p->presetType->getAllKeys());
    EXPECT_EQ (1, p->getMode());
    EXPECT_EQ (brain->getPresetById (1), p);

    ASSERT_EQ (1, p->getTargets().size());
    auto* target = p->getTargets()[0];
    EXPECT_EQ (String ("SubFixture Value"), target->niceName);
    EXPECT_EQ (0, target->fixtureId->intValue());
    ASSERT_EQ (1, target->getValues().size());
    auto* v = target->getValues()[0];
    EXPECT_EQ (String ("Value"), v->niceName);
    EXPECT_EQ (nullptr, v->getChannelType());
    EXPECT_EQ (0.0f, v->value->floatValue());

    // Saved, both keep the framework's type; the preset its own.
    const var data = p->getJSONData();
    EXPECT_EQ (String ("Preset"), data["type"].toString());
    const var saved = target->getJSONData();
    EXPECT_EQ (String ("BaseItem"), saved["type"].toString());
    EXPECT_EQ (String ("BaseItem"), v->getJSONData()["type"].toString());
}

TEST_F (PresetTest, RenumberingSlidesToTheNearestFreeIdOrStays)
{
    // The search for a free ID goes on in the direction of the move. From 2 to 7 it tries 7, 8 and
    // then 9; from 5 to 2 it tries 2 and then 1. IDs below 1 are not used, so with 1 and 2 both
    // taken the preset keeps its 5.
    struct Case { const char* name; Array<int> taken; int from, to, expected; };
    const Case cases[] = {
        { "5 to 2 with 2 taken goes down to 1",        { 2 },       5, 2, 1 },
        { "5 to 2 with 1 and 2 taken stays 5",         { 1, 2 },    5, 2, 5 },
        { "2 to 7 with 7 and 8 taken goes up to 9",    { 7, 8 },    2, 7, 9 },
        { "3 to 4, free, takes 4",                     { 1 },       3, 4, 4 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // addPreset only asks for an ID, so the starting position is confirmed before the move is
        // tried.
        for (int id : c.taken)
            ASSERT_EQ (id, addPreset (id)->getID());
        auto* moving = addPreset (c.from);
        ASSERT_EQ (c.from, moving->getID());

        moving->id->setValue (c.to);

        EXPECT_EQ (c.expected, moving->getID());
        // The parameter, the remembered ID and the registry have to agree, or a lookup by the new
        // number would miss the preset.
        EXPECT_EQ (c.expected, moving->registeredId);
        EXPECT_EQ (moving, brain->getPresetById (c.expected));
        for (int id : c.taken)
            EXPECT_EQ (id, brain->getPresetById (id)->getID());
        // The next case needs its IDs free again.
        PresetManager::getInstance()->clear();
    }
}

TEST_F (PresetTest, ARenumberingMovesTheReferencesFromTheOldIdToTheNewOne)
{
    // A real value: the Brain's registry writes its slot into each object it keeps.
    CommandValue line;
    line.presetOrValue->setValueWithData ("preset");
    line.presetIdFrom->setValue (4);

    Array<std::pair<int, int>> moves;
    // The brain's own function is kept, so that the wrapper can pass calls on and it can be put
    // back afterwards.
    const auto move = brain->movePresetReference;
    brain->movePresetReference = [&moves, move] (CommandValue* v, int oldId, int newId)
    {
        moves.add ({ oldId, newId });
        move (v, oldId, newId);
    };

    auto* p = addPreset (4);
    // Giving the new preset the ID 4 may itself count as a move; only the step from 4 to 9 is to
    // be counted.
    moves.clear();
    p->id->setValue (9);
    // The wrapper holds a reference to the local array, so it is taken out before the first ASSERT
    // that could leave the function.
    brain->movePresetReference = move;

    ASSERT_EQ (1, moves.size());
    EXPECT_EQ (4, moves[0].first);
    EXPECT_EQ (9, moves[0].second);
    EXPECT_EQ (9, line.presetIdFrom->intValue());
}

TEST_F (PresetTest, UseAnotherIsFollowedOneLevelOnlyWhenAsked)
{
    auto* p2 = addPreset (2);
    auto* p3 = addPreset (3);
    auto* p4 = addPreset (4);
    p2->useAnother->setValue (3);
    p3->useAnother->setValue (4);

    EXPECT_EQ (p2, brain->getPresetById (2));
    // 2 points at 3 and 3 points at 4, yet the answer is 3: the link of the preset reached is not
    // followed in turn.
    EXPECT_EQ (p3, brain->getPresetById (2, true));
    EXPECT_EQ (p4, brain->getPresetById (3, true));

    // No preset has the ID 7. The lookup then gives null and does not fall back to preset 2
    // itself.
    p2->useAnother->setValue (7);
    EXPECT_EQ (nullptr, brain->getPresetById (2, true));
}

TEST_F (PresetTest, TypeDecidesHowFarTheValuesReachAndOwnValuesWin)
{
    // Fixtures 1 and 2 share type A, with Intensity in sub-fixtures 1 and 2; fixture 3 has type B,
    // so only a reach across types can give it a value.
    auto* a = addTypeWith ("A", { "Intensity" }, 1);
    addChannel (a, "8bits", "Intensity", 2);
    auto* b = addTypeWith ("B", { "Intensity" }, 1);
    auto* f1 = addFixtureWithId (a, 1);
    auto* f2 = addFixtureWithId (a, 2);
    auto* f3 = addFixtureWithId (b, 3);

    auto* p = addPreset (1);
    addValue (addTarget (p, 1, 1), "Intensity", 0.6f);
    addValue (addTarget (p, 0, 0), "Intensity", 0.3f);   // no sub-fixture: only "Same Channels type" reads it
    ASSERT_EQ (StringArray ({ "0.0", "1.1" }), targetOrder (p));

    struct Case { int mode; float f1s1, f1s2, f2s1, f3s1; };
    // Each mode widens the reach of the one before. The 0.6 on 1.1 first serves only that
    // sub-fixture, then everything of type A. Fixture 3 is reached last and gets 0.3, because
    // target 0.0 sorts ahead of 1.1 and the first value found stays.
    const Case cases[] = {
        { Preset::subFixtureMode,   0.6f, -1.0f, -1.0f, -1.0f },
        { Preset::fixtureTypeMode,  0.6f,  0.6f,  0.6f, -1.0f },
        { Preset::sameChannelsMode, 0.6f,  0.6f,  0.6f,  0.3f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        p->presetType->setValueWithData (c.mode);
        // Needed after the change of mode, which does not refill the maps by itself.
        p->computeValues();
        EXPECT_EQ (c.f1s1, valueFor (p, f1, "Intensity", 1));
        EXPECT_EQ (c.f1s2, valueFor (p, f1, "Intensity", 2));
        EXPECT_EQ (c.f2s1, valueFor (p, f2, "Intensity", 1));
        EXPECT_EQ (c.f3s1, valueFor (p, f3, "Intensity", 1));
    }

    // The maps hold what the last computation found, whatever changed since.
    p->presetType->setValueWithData ((int) Preset::subFixtureMode);
    // Sub-fixture mode would give fixture 3 nothing; 0.3 is left from the last pass of the loop,
    // in "Same Channels type" mode.
    EXPECT_EQ (0.3f, valueFor (p, f3, "Intensity", 1));
}

TEST_F (PresetTest, TiesGoToTheLastTargetInListOrderExceptAcrossAllSubFixtures)
{
    auto* a = addTypeWith ("A", { "Intensity", "Red", "Green" }, 1);
    auto* b = addTypeWith ("B", { "Intensity", "Green" }, 1);
    auto* f1 = addFixtureWithId (a, 1);
    addFixtureWithId (a, 2);
    auto* f3 = addFixtureWithId (b, 3);
    // Fixture 4 has no target of its own, so it shows what the type alone provides.
    auto* f4 = addFixtureWithId (a, 4);
    // Values of one type then stand in the order they were added.
    ChannelFamilyManager::getInstance()->updateChannelTypesList();

    auto* p = addPreset (1);
    p->presetType->setValueWithData ((int) Preset::sameChannelsMode);
    auto* own = addTarget (p, 1, 1);
    addValue (own, "Intensity", 0.2f);
    addValue (own, "Green", 0.1f);
    addValue (own, "Green", 0.15f);          // within a target the later value of a type wins
    addValue (own, "", 0.9f);                // no channel type: ignored everywhere
    addValue (addTarget (p, 2, 1), "Intensity", 0.7f);
    // The type is found through fixture 2, so the target counts for type A although sub-fixture 9
    // does not exist.
    addValue (addTarget (p, 2, 9), "Red", 0.5f);   // no such sub-fixture: still the type's
    addValue (addTarget (p, 0, 0), "Green", 0.3f);
    auto* second = addTarget (p, 0, 0);
    addValue (second, "Green", 0.8f);
    addValue (second, "Intensity", 0.05f);
    ASSERT_EQ (StringArray ({ "0.0", "0.0", "1.1", "2.1", "2.9" }), targetOrder (p));
    p->computeValues();

    // Type A has 0.2 from 1.1 and then 0.7 from 2.1, and the later target wins. The 0.05 on a 0.0
    // target belongs to no type and is used only where the type gives nothing.
    EXPECT_EQ (0.7f, valueFor (p, f4, "Intensity", 1));   // the type's last, over the all-sub-fixtures value
    // Only 1.1 holds Green for type A: 0.1 and then 0.15, of which the later stays.
    EXPECT_EQ (0.15f, valueFor (p, f4, "Green", 1));
    EXPECT_EQ (0.5f, valueFor (p, f4, "Red", 1));
    // Intensity, Red and Green; the value without a channel type adds no entry.
    EXPECT_EQ (3u, p->getSubFixtureValues (f4->getSubFixture (1))->size());

    EXPECT_EQ (0.2f, valueFor (p, f1, "Intensity", 1));   // its own over its type's
    EXPECT_EQ (0.15f, valueFor (p, f1, "Green", 1));

    // No target belongs to type B, so the whole list is read from the front: 0.3 comes before 0.8
    // on the second 0.0 target and before the values on 1.1.
    EXPECT_EQ (0.3f, valueFor (p, f3, "Green", 1));       // across all sub-fixtures the first stays
    // The second 0.0 target is the first in the list with an Intensity, ahead of the 0.2 on 1.1.
    EXPECT_EQ (0.05f, valueFor (p, f3, "Intensity", 1));
    EXPECT_EQ (0.5f, valueFor (p, f3, "Red", 1));         // whether or not the sub-fixture has it
}

TEST_F (PresetTest, TargetsAndValuesSortWhenAddedOrReorderedButNotWhenEdited)
{
    auto* families = ChannelFamilyManager::getInstance();
    families->updateChannelTypesList();

    auto* p = addPreset (1);
    addTarget (p, 2, 3);
    auto* moved = addTarget (p, 1, 5);
    addTarget (p, 2, 1);
    EXPECT_EQ (StringArray ({ "1.5", "2.1", "2.3" }), targetOrder (p));

    // An edit leaves the target where it is, so the list is out of order until the trigger or
    // another insertion sorts it.
    moved->fixtureId->setValue (9);
    EXPECT_EQ (StringArray ({ "9.5", "2.1", "2.3" }), targetOrder (p));
    p->reorderDataTrigger->trigger();
    EXPECT_EQ (StringArray ({ "2.1", "2.3", "9.5" }), targetOrder (p));

    auto* target = p->getTargets()[0];
    auto* green = addValue (target, "Green", 0.1f);
    addValue (target, "Intensity", 0.2f);
    addValue (target, "Red", 0.3f);
    addValue (target, "", 0.4f);
    // The order is that of the channel types list, not of names or amounts, and a value without a
    // type comes first.
    EXPECT_EQ (StringArray ({ "-", "Intensity", "Red", "Green" }), valueOrder (target));

    green->channelType->setTargetContainer (channelType ("Intensity"));
    EXPECT_EQ (StringArray ({ "-", "Intensity", "Red", "Intensity" }), valueOrder (target));
    // The preset's trigger sorts the values inside its targets as well as the targets.
    p->reorderDataTrigger->trigger();
    EXPECT_EQ (StringArray ({ "-", "Intensity", "Intensity", "Red" }), valueOrder (target));
}

TEST_F (PresetTest, ThePresetListStaysInIdOrderOnRenumberingAndPaste)
{
    auto* manager = PresetManager::getInstance();
    auto* p1 = addPreset (1, "A");
    addPreset (3, "B");
    // Moving from 1 to 5 passes preset 3, so the list has to be sorted again.
    p1->id->setValue (5);
    EXPECT_EQ (Array<int> ({ 3, 5 }), idsOf (manager->getItemsArray()));

    // Three presets copied, removed and pasted back: they keep their IDs and all end in order.
    Array<var> entries;
    // The IDs are out of order on purpose and avoid 3 and 5, which are in use. Each preset is
    // removed once copied, so its ID is free again when it is pasted.
    for (int id : { 4, 1, 2 })
    {
        auto* copied = addPreset (id);
        entries.add (copied->getCopyData());
        manager->removeItem (copied, false);
    }
    // A clip of several items names their kind once and holds the single copies in an array.
    var clip (new DynamicObject());
    clip.getDynamicObject()->setProperty ("itemType", "Preset");
    clip.getDynamicObject()->setProperty ("items", entries);
    EXPECT_EQ (3, manager->pasteItemsFromData (clip, false).size());

    auto ids = idsOf (manager->getItemsArray());
    // The three pasted presets join 3 and 5.
    ASSERT_EQ (5, ids.size());
    auto sorted = ids;
    sorted.sort();
    EXPECT_EQ (sorted, ids);
    EXPECT_EQ (String ("5 - A"), p1->niceName);
}

TEST_F (PresetTest, CopiedValuesAndTargetsPasteBackIntoTheirOwnKindOfList)
{
    auto* p = addPreset (1);
    auto* from = addTarget (p, 3, 1);
    addValue (from, "Intensity", 0.4f);
    auto* to = addTarget (p, 4, 1);

    const var valueCopy = from->getValues()[0]->getCopyData();
    // Saved data says "BaseItem" for values and targets alike, so the copy carries the class name
    // to tell the kinds apart.
    EXPECT_EQ (String ("PresetValue"), valueCopy["itemType"].toString());
    auto pastedValues = to->values.pasteItemsFromData (valueCopy, false);
    ASSERT_EQ (1, pastedValues.size());
    EXPECT_EQ (channelType ("Intensity"), pastedValues[0]->getChannelType());
    EXPECT_EQ (0.4f, pastedValues[0]->value->floatValue());

    const var targetCopy = from->getCopyData();
    EXPECT_EQ (String ("PresetSubFixtureValues"), targetCopy["itemType"].toString());
    ASSERT_EQ (1, p->subFixtureValues.pasteItemsFromData (targetCopy, false).size());
    // The pasted target keeps 3.1 although the list already has one: duplicates are allowed, and
    // the paste lands at its sorted place.
    EXPECT_EQ (StringArray ({ "3.1", "3.1", "4.1" }), targetOrder (p));

    // A list refuses the other kind.
    EXPECT_TRUE (to->values.pasteItemsFromData (targetCopy, false).isEmpty());
    EXPECT_TRUE (p->subFixtureValues.pasteItemsFromData (valueCopy, false).isEmpty());
}

TEST_F (PresetTest, CopiedFixtureTypeChannelsPasteBackIntoTheirLists)
{
    auto* t = addTypeWith ("A", { "Intensity" });
    auto* channel = t->chansManager.getItemsArray()[0];
    auto* virtualChannel = addVirtual (t, "Red");

    const var channelCopy = channel->getCopyData();
    EXPECT_EQ (String ("FixtureTypeChannel"), channelCopy["itemType"].toString());
    EXPECT_EQ (String ("BaseItem"), channel->getJSONData()["type"].toString());
    auto pasted = t->chansManager.pasteItemsFromData (channelCopy, false);
    ASSERT_EQ (1, pasted.size());
    EXPECT_EQ (channelType ("Intensity"), pasted[0]->channelType->targetContainer.get());

    const var virtualCopy = virtualChannel->getCopyData();
    EXPECT_EQ (String ("FixtureTypeVirtualChannel"), virtualCopy["itemType"].toString());
    EXPECT_EQ (1, t->virtualChansManager.pasteItemsFromData (virtualCopy, false).size());
    // Both kinds of channel belong to the same fixture type, but their lists do not accept each
    // other's copies.
    EXPECT_TRUE (t->chansManager.pasteItemsFromData (virtualCopy, false).isEmpty());
}

TEST_F (PresetTest, TheDefaultPresetSetsChannelDefaultsAndMarksOnlyChangedChannelsDirty)
{
    auto* t = addTypeWith ("Dimmer", { "Intensity" });
    auto* di = addInterface();
    auto* f1 = addFixtureWithId (t, 1);
    auto* f2 = addFixtureWithId (t, 2);
    patch (f1, di, 1);
    patch (f2, di, 2);
    auto* c1 = f1->getSubFixture (0)->getChannel (channelType ("Intensity"));
    auto* c2 = f2->getSubFixture (0)->getChannel (channelType ("Intensity"));
    ASSERT_NE (nullptr, c1);
    ASSERT_NE (nullptr, c2);

    auto* p = addPreset (7);
    addValue (addTarget (p, 1), "Intensity", 0.6f);
    // Settles the newly patched channels, so that a dirty mark seen later comes from the preset.
    runCycle();
    ASSERT_FALSE (c1->isDirty.load());

    brain->setDefaultPresetId (7);
    runCycle();
    EXPECT_FALSE (brain->defaultPresetChanged.load());
    // The preset has a target for fixture 1 only; -1 on the other channel means that it has no
    // default preset value.
    EXPECT_EQ (0.6f, c1->defaultPresetValue);
    EXPECT_EQ (-1.0f, c2->defaultPresetValue);
    EXPECT_TRUE (c1->isDirty.load());
    EXPECT_FALSE (c2->isDirty.load());
    // The previous cycle only set the default and marked the channel; this one works out its
    // value.
    runCycle();
    EXPECT_EQ (0.6f, c1->currentValue.load());

    // The whole fixture type, from a change of "Type": applied only when asked.
    p->presetType->setValueWithData ((int) Preset::fixtureTypeMode);
    EXPECT_FALSE (brain->defaultPresetChanged.load());
    // Raised by hand, since changing the type does not raise it.
    brain->defaultPresetChanged = true;
    runCycle();
    EXPECT_EQ (0.6f, c2->defaultPresetValue);

    // An edit inside the default preset applies again; one inside another preset does not.
    auto* other = addPreset (8);
    // Preset 8 is not the default, so neither adding this value nor changing it from 0.1 to 0.2
    // may raise the flag.
    addValue (addTarget (other, 2), "Intensity", 0.1f)->value->setValue (0.2f);
    EXPECT_FALSE (brain->defaultPresetChanged.load());
    p->getTargets()[0]->getValues()[0]->value->setValue (0.4f);
    EXPECT_TRUE (brain->defaultPresetChanged.load());
    runCycle();
    EXPECT_EQ (0.4f, c2->defaultPresetValue);

    // So does a value removed from it.
    auto* target = p->getTargets()[0];
    target->values.removeItem (target->getValues()[0], false);
    EXPECT_TRUE (brain->defaultPresetChanged.load());
    runCycle();
    EXPECT_EQ (-1.0f, c1->defaultPresetValue);
    EXPECT_TRUE (c1->isDirty.load());

    addValue (target, "Intensity", 0.5f);
    // The flag is not set by hand here: adding a value to the default preset is enough.
    runCycle();
    ASSERT_EQ (0.5f, c1->defaultPresetValue);

    // Deleting the default preset gives every channel no default preset value.
    PresetManager::getInstance()->removeItem (p, false);
    EXPECT_TRUE (brain->defaultPresetChanged.load());
    runCycle();
    EXPECT_EQ (-1.0f, c1->defaultPresetValue);
    EXPECT_EQ (-1.0f, c2->defaultPresetValue);

    // "Use another" is not followed for the default preset.
    other->useAnother->setValue (9);
    brain->setDefaultPresetId (8);
    runCycle();
    EXPECT_EQ (0.2f, c2->defaultPresetValue);
}

TEST_F (PresetTest, TheDefaultPresetReachesTheOutputAndLeavesItWhenTheSettingGoesTo0)
{
    auto* t = addTypeWith ("Dimmer", { "Intensity" });
    auto* di = addInterface();
    auto* device = deviceOf (di);
    for (int id = 1; id <= 3; ++id)
        patch (addFixtureWithId (t, id), di, id);
    auto* p = addPreset (2);
    addValue (addTarget (p, 1), "Intensity", 0.6f);

    // A channel may be written more than once, so the last write counts; -1 means that it was not
    // written at all.
    auto lastWriteAt = [] (const std::vector<std::pair<int, int>>& writes, int channel)
    {
        int value = -1;
        for (auto& [c, v] : writes)
            if (c == channel)
                value = v;
        return value;
    };

    runCycle();
    // Drops the writes of the first cycle, so that the next batch holds only what the default
    // preset caused.
    device->takeWrites();
    brain->setDefaultPresetId (2);
    // Two cycles: one sets the default and marks the channel dirty, the next carries the value to
    // the output.
    runCycle();
    runCycle();
    auto writes = device->takeWrites();
    // 0.6 of the 8-bit range is 0.6 * 255 = 153.
    EXPECT_EQ (153, lastWriteAt (writes, 1));
    EXPECT_EQ (-1, lastWriteAt (writes, 2));   // unchanged: not written again

    brain->setDefaultPresetId (0);
    runCycle();
    runCycle();
    writes = device->takeWrites();
    EXPECT_EQ (0, lastWriteAt (writes, 1));
}

TEST_F (PresetTest, ASavedPresetLoadsBackWithExactlyItsTargetsAndValues)
{
    auto* manager = PresetManager::getInstance();
    // Saved without targets, to show that loading does not add the starting target a new preset
    // gets.
    auto* empty = addPreset (2, "Empty");
    auto* full = addPreset (3, "Full");
    full->presetType->setValueWithData ((int) Preset::sameChannelsMode);
    auto* target = addTarget (full, 1, 2);
    addValue (target, "Intensity", 0.6f);
    addValue (target, "Red", 0.2f);
    // Taken before clear(), which removes the presets the data comes from.
    const var emptyData = empty->getJSONData(), fullData = full->getJSONData();
    manager->clear();

    auto* loadedEmpty = manager->addItem (nullptr, emptyData, false);
    auto* loadedFull = manager->addItem (nullptr, fullData, false);

    EXPECT_EQ (String ("2 - Empty"), loadedEmpty->niceName);
    EXPECT_TRUE (loadedEmpty->getTargets().isEmpty());
    EXPECT_EQ (String ("3 - Full"), loadedFull->niceName);
    EXPECT_EQ ((int) Preset::sameChannelsMode, loadedFull->getMode());
    ASSERT_EQ (1, loadedFull->getTargets().size());
    auto* loadedTarget = loadedFull->getTargets()[0];
    EXPECT_EQ (1, loadedTarget->fixtureId->intValue());
    EXPECT_EQ (2, loadedTarget->subFixtureId->intValue());
    ASSERT_EQ (2, loadedTarget->getValues().size());
    EXPECT_EQ (channelType ("Intensity"), loadedTarget->getValues()[0]->getChannelType());
    // Red stands second, after Intensity, so this is its 0.2.
    EXPECT_EQ (0.2f, loadedTarget->getValues()[1]->value->floatValue());

    // Two presets saved with one ID: one keeps it, the other moves to a
    // free one, and the registry agrees with both.
    manager->clear();
    Array<var> twins;
    // Each twin is removed before the next is made, which lets both be saved with ID 3.
    for (auto* name : { "A", "B" })
    {
        auto* twin = addPreset (3, name);
        twins.add (twin->getJSONData());
        manager->removeItem (twin, false);
    }
    auto loaded = manager->addItemsFromJSON (var (twins), false);
    ASSERT_EQ (2, loaded.size());
    EXPECT_NE (loaded[0]->getID(), loaded[1]->getID());
    // Either twin may keep the 3; only that one of them does is fixed.
    EXPECT_TRUE (loaded[0]->getID() == 3 || loaded[1]->getID() == 3);
    for (auto* p : loaded)
        EXPECT_EQ (p, brain->getPresetById (p->getID())) << p->niceName;
}

TEST_F (PresetTest, RemovalsAreUndoStepsNamedAfterTheTypeString)
{
    auto* um = UndoMaster::getInstance();
    ASSERT_NE (nullptr, um);
    um->clearUndoHistory();

    auto* p = addPreset (1);
    auto* target = addTarget (p, 2, 1);
    addValue (target, "Intensity", 0.5f);

    // Without the false passed elsewhere in these tests, the removal is recorded as an undo step.
    p->subFixtureValues.removeItem (target);
    // The step is named after the saved type, which is "BaseItem" for a target and "Preset" for a
    // preset.
    EXPECT_EQ (String ("Remove BaseItem"), um->getUndoDescription());
    EXPECT_TRUE (p->getTargets().isEmpty());
    ASSERT_TRUE (um->undo());
    // The target is read from the list again, as the old pointer may not be used after the
    // removal.
    ASSERT_EQ (1, p->getTargets().size());
    EXPECT_EQ (2, p->getTargets()[0]->fixtureId->intValue());
    EXPECT_EQ (1, p->getTargets()[0]->getValues().size());

    PresetManager::getInstance()->removeItem (p);
    EXPECT_EQ (String ("Remove Preset"), um->getUndoDescription());
    // Leaves no step about this test's preset in the shared history.
    um->clearUndoHistory();
}
