/*
 * Sets the Assistant's parameters, calls one of its tools directly and then inspects the objects
 * the tool left in the singleton managers and the lines it logged. Parameters keep their values
 * between calls inside a test, so a second run changes only what differs from the first. Cuelists
 * made by a tool are mostly fetched as the last item of their manager, which holds only while
 * nothing else adds one in between. World building, such as addType, addGroup and setUpPatch,
 * comes from the AssistantTest fixture.
 */
#include "AssistantWorld.h"
#include "Definitions/Fixture/FixturePatch.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/Preset/PresetManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Command/CommandValue.h"
#include "Definitions/Task/Task.h"
#include "Definitions/TimingPreset/TimingPreset.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "Definitions/Interface/interfaces/midi/MIDIMapping.h"
#include <juce_ondrelui/parrot/ParrotManager.h>

using namespace juce;
using namespace lumivar::test;

// The Assistant's tools called on the message thread (where their lock is
// granted at once); the worker is tested in AssistantConcurrencyTest.
namespace
{
    // Lists the start address of each patch, fixture by fixture in manager order, so that a whole
    // run can be compared with one array. A fixture without a patch adds nothing.
    Array<int> assistantTestAddresses()
    {
        Array<int> addresses;
        for (auto* f : FixtureManager::getInstance()->getItemsArray())
            for (auto* p : f->patchs.getItemsArray())
                addresses.add (p->address->intValue());
        return addresses;
    }

    StringArray assistantTestCueNames (Cuelist* cl)
    {
        StringArray names;
        for (auto* c : cl->cues.getItemsArray())
            names.add (c->niceName);
        return names;
    }

    // Makes a preset that has an ID and a name but no values. Such a preset reaches nothing in a
    // group, so group palettes built from it need paletteKeepUnused to get any cues.
    Preset* assistantTestPreset (int id, const String& name)
    {
        // The var passed to the constructor holds a counted reference to this object, so it is
        // freed without a delete here.
        auto* o = new DynamicObject();
        o->setProperty ("ID", id);
        auto* p = PresetManager::getInstance()->addItem (new Preset (var (o)), var(), false);
        p->userName->setValue (name);
        return p;
    }
}

TEST_F (AssistantTest, SectionsComeInOrderUnderTheAssistantsAddressAndOutliveProjects)
{
    StringArray names;
    for (auto& c : assistant.getAllContainers())
        names.add (c->niceName);
    EXPECT_EQ (names.joinIntoString ("|"), "Patch Helper|Palette maker|Masters maker|SoloPool palette maker|"
                                           "Fixture Type Swapper|ASCII import / export|Generic controls|Midi mappings");
    // masterValues is nested inside the masters section, which is why it is absent from the names
    // above.
    EXPECT_EQ (assistant.masterValues.parentContainer.get(), &assistant.mastersMaker);
    EXPECT_FALSE (assistant.removableByUser);

    EXPECT_EQ (assistant.niceName, "Assistant");
    EXPECT_EQ (engine.getControllableForAddress ("/assistant/patchHelper/addFixtures"), assistant.patchAddFixtures);
    EXPECT_EQ (engine.getControllableForAddress ("/assistant/midiMappings/createMappings"), assistant.midiCreate);
    EXPECT_EQ (assistant.midiKind->getAllKeys().joinIntoString (","), "Cuelist,Effect,Carousel");
    EXPECT_EQ (assistant.midiTargetId->intValue(), 1);
    EXPECT_EQ (assistant.paletteLastPresetId->intValue(), 0);
    // The start address has no lower bound of its own.
    EXPECT_EQ ((int) assistant.patchStartAddress->minimumValue, std::numeric_limits<int>::min());

    assistant.patchAmount->setValue (7);
    assistant.randomSeed->setValue (42);
    // Neither a new project nor a clear recreates the Assistant or resets its parameters; the same
    // object still holds 7 and 42 afterwards.
    startNewProject();
    engine.clear();
    EXPECT_EQ (Assistant::getInstance(), &assistant);
    EXPECT_EQ (assistant.patchAmount->intValue(), 7);
    EXPECT_EQ (assistant.randomSeed->intValue(), 42);
}

// Before it was "Assistant" the object had a name of its own; a project that
// points at it by that old address (a parrot's target here) loads into it.
TEST_F (AssistantTest, AnAddressSavedWithTheFormerNameStillReachesTheAssistant)
{
    const String former = "/derirozIrevirurUruvivuVudivized";
    EXPECT_EQ (engine.getControllableForAddress (former + "/patchHelper/amount"), assistant.patchAmount);
    EXPECT_EQ (engine.getContainerForAddress (former + "/patchHelper"), &assistant.patchHelper);
    EXPECT_EQ (engine.getContainerForAddress (former), &assistant);
    // Only the former name is translated. Another unknown first part still finds nothing, even
    // when the rest of the address is valid.
    EXPECT_EQ (engine.getControllableForAddress ("/somethingElse/patchHelper/amount"), nullptr);

    auto* parrot = ParrotManager::getInstance()->addItem (nullptr, var(), false);
    ASSERT_NE (parrot->addTarget (assistant.patchAmount), nullptr);
    const File project = folder.getChildFile ("former.vesk");
    ASSERT_TRUE (engine.saveDocument (project).wasOk());
    const String saved = project.loadFileAsString();
    // Without this check a change in the saved form would turn the replacement below into a no-op,
    // and the test would pass without loading a former address.
    ASSERT_TRUE (saved.contains ("/assistant/patchHelper/amount"));
    ASSERT_TRUE (project.replaceWithText (saved.replace ("/assistant/", former + "/")));

    engine.clear();
    ASSERT_TRUE (engine.loadDocument (project).wasOk());
    // Messages are pumped before the targets are read, so that work the load has posted to the
    // message thread is done.
    pumpMessagesFor (50);
    ASSERT_EQ (ParrotManager::getInstance()->items.size(), 1);
    EXPECT_EQ (ParrotManager::getInstance()->items[0]->getTargets(), Array<Controllable*> { assistant.patchAmount });
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
}

//==============================================================================
// Patch maker

TEST_F (AssistantTest, PatchAddressesStepByFootprintOrIntervalAndStopWhereTheUniverseEnds)
{
    // The step is the larger of footprint and interval in the first three cases: footprint 17
    // beats 1 and 0, while 20 beats 17. A negative interval walks down, 100, 80, 60, 40, 20, and
    // stops because the next address would be 0. From 505, eight channels end exactly at 512, so
    // one fixture fits and a second does not. With no channels and no interval, all fixtures share
    // address 1.
    struct Case { int highest; bool sixteen; int start, interval, amount; std::vector<int> addresses; bool full; };
    const Case cases[] = {
        { 16, true, 1, 1, 3, { 1, 18, 35 }, false },
        { 16, true, 1, 20, 3, { 1, 21, 41 }, false },
        { 16, true, 1, 0, 3, { 1, 18, 35 }, false },
        { 10, false, 100, -20, 10, { 100, 80, 60, 40, 20 }, true },
        { 8, false, 505, 1, 3, { 505 }, true },
        { 8, false, 510, 1, 3, {}, true },     // 510..517 would not fit
        { 0, false, 1, 0, 3, { 1, 1, 1 }, false },
    };

    int n = 0;
    for (auto& c : cases)
    {
        SCOPED_TRACE ("case " + std::to_string (n));
        // Each case patches from ID 1 again, so fixtures left from the previous case would make
        // the tool refuse the run, and a leftover group would be picked up as the first one below.
        FixtureManager::getInstance()->clear();
        GroupManager::getInstance()->clear();
        auto* type = addType ("T" + String (n++), c.highest, c.sixteen);
        setUpPatch (type, c.amount, 1, addUniverse(), c.start, c.interval);
        // A new capture for each case keeps a "universe full" line of an earlier case from
        // counting for this one.
        LogCapture lines;

        assistant.addFixtures();

        Array<int> expected;
        for (int a : c.addresses)
            expected.add (a);
        EXPECT_EQ (assistantTestAddresses(), expected);
        EXPECT_EQ (fixtureCount(), (int) c.addresses.size());
        // Compared with c.full rather than expected true, so the message must also be absent when
        // all the fixtures fit.
        EXPECT_EQ (lines.anyLineContains ("Patched " + String ((int) c.addresses.size()) + " of " + String (c.amount)
                                          + " fixtures: universe full"), c.full);

        // The group covers the fixtures that were made, and only those.
        auto* g = GroupManager::getInstance()->items.getFirst();
        // A run that places no fixture, as from 510, must not leave an empty group behind.
        ASSERT_EQ (g != nullptr, ! c.addresses.empty());
        if (g != nullptr)
        {
            auto* sel = g->selection.getItemAt (0);
            EXPECT_EQ (sel->valueFrom->intValue(), 1);
            EXPECT_EQ (sel->thru->boolValue(), c.addresses.size() > 1);
            if (c.addresses.size() > 1)
            {
                EXPECT_EQ (sel->valueTo->intValue(), (int) c.addresses.size());
            }
        }
    }
}

TEST_F (AssistantTest, PatchNamesNumberFromOneAndTheGroupSpansTheIds)
{
    auto* type = addType ("Spot", 16, true);
    // The IDs start at 10 but the names at 1, so a mix-up of the two counters shows up in the loop
    // below.
    setUpPatch (type, 3, 10, addUniverse(), 1, 1);
    assistant.addFixtures();

    ASSERT_EQ (fixtureCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        auto* f = FixtureManager::getInstance()->getItemAt (i);
        EXPECT_EQ (f->getID(), 10 + i);
        EXPECT_EQ (f->userName->stringValue(), "Spot " + String (i + 1));
        EXPECT_EQ (f->getFixtureType(), type);
    }
    auto* g = GroupManager::getInstance()->items.getFirst();
    ASSERT_NE (g, nullptr);
    EXPECT_EQ (g->userName->stringValue(), "Spot");
    EXPECT_EQ (g->selection.getItemAt (0)->valueFrom->intValue(), 10);
    EXPECT_TRUE (g->selection.getItemAt (0)->thru->boolValue());
    EXPECT_EQ (g->selection.getItemAt (0)->valueTo->intValue(), 12);
    EXPECT_TRUE (loggedLine ("Patching your fixtures, please wait"));
    EXPECT_TRUE (loggedLine ("3 fixtures added, with group Spot"));

    // One more, alone: no number, no "Thru"; the fixtures of the batch undo together.
    GroupManager::getInstance()->clear();
    // Without an interface the fixture is still made, only with no patch. The earlier group was
    // cleared so that getFirst finds the one made here.
    setUpPatch (type, 1, 20, nullptr, 1, 1);
    assistant.patchName->setValue ("Wash");
    assistant.addFixtures();
    auto* alone = FixtureManager::getInstance()->getItemWithID (20);
    ASSERT_NE (alone, nullptr);
    EXPECT_EQ (alone->userName->stringValue(), "Wash");
    EXPECT_EQ (alone->patchs.items.size(), 0);
    EXPECT_TRUE (loggedLine ("1 fixture added, with group Wash"));
    EXPECT_FALSE (GroupManager::getInstance()->items.getFirst()->selection.getItemAt (0)->thru->boolValue());
}

TEST_F (AssistantTest, PatchRefusesTakenIdsMissingTypesAndStartsPastTheUniverse)
{
    auto* type = addType ("Spot", 4);
    addFixture (6);
    // The wanted IDs are 5, 6 and 7. With only 6 taken the message names a single ID; once 5 and 7
    // are taken and 6 is free, it lists both. In either case no fixture is added.
    setUpPatch (type, 3, 5, addUniverse(), 1, 1);
    assistant.addFixtures();
    EXPECT_TRUE (loggedLine ("there is already a fixture with ID 6"));
    EXPECT_EQ (fixtureCount(), 1);
    EXPECT_EQ (GroupManager::getInstance()->items.size(), 0);

    addFixture (5);
    addFixture (7);
    FixtureManager::getInstance()->removeItem (FixtureManager::getInstance()->getItemWithID (6), false);
    assistant.addFixtures();
    EXPECT_TRUE (loggedLine ("The following IDs are already taken : 5, 7"));
    EXPECT_EQ (fixtureCount(), 2);

    // The first ID moves to 100 so that the IDs are free and the start address, past channel 512,
    // is the only ground left for refusing.
    assistant.patchFirstId->setValue (100);
    assistant.patchStartAddress->setValue (600);
    assistant.addFixtures();
    EXPECT_TRUE (loggedError());
    EXPECT_EQ (fixtureCount(), 2);

    assistant.patchFixtureType->setTargetContainer (nullptr);
    assistant.addFixtures();
    EXPECT_TRUE (loggedLine ("Assistant::!!!You must provide me a valid fixture type"));
    EXPECT_EQ (fixtureCount(), 2);
}

TEST_F (AssistantTest, PatchFixturesAreOneUndoStep)
{
    setUpPatch (addType ("Spot", 4), 4, 1, addUniverse(), 1, 1);
    // With the group switched off, the fixtures are all the tool adds, and a single undo has to
    // take back all four.
    assistant.patchCreateGroup->setValue (false);
    assistant.addFixtures();
    ASSERT_EQ (fixtureCount(), 4);

    ASSERT_TRUE (UndoMaster::getInstance()->undo());
    EXPECT_EQ (fixtureCount(), 0);
}

//==============================================================================
// Group palette maker

TEST_F (AssistantTest, GroupPaletteWalksTheRangeEitherWayAndMarksGaps)
{
    addGroup (1, "Front");
    for (int id : { 1, 2, 3, 4, 5 })
        assistantTestPreset (id, "P" + String (id));
    assistant.paletteGroupId->setValue (1);
    assistant.paletteKeepUnused->setValue (true);

    // A first ID above the last one makes the tool walk downwards.
    assistant.paletteFirstPresetId->setValue (5);
    assistant.paletteLastPresetId->setValue (2);
    assistant.createGroupPalette();
    auto* down = CuelistManager::getInstance()->items.getLast();
    EXPECT_EQ (down->userName->stringValue(), "Palette Front");
    // Made 5, 4, 3, 2; the cue list keeps its cues in ID order.
    EXPECT_EQ (assistantTestCueNames (down).joinIntoString (","), "P2,P3,P4,P5");
    EXPECT_TRUE (log.getLines().joinIntoString ("\n").contains ("Cue P5 Created\nAssistant::Cue P4 Created"))
        << log.getLines().joinIntoString ("\n");
    // Index 3 is the last cue in ID order but the first one made: the cue takes the preset's
    // number, 5, as its own ID.
    auto* firstCue = down->cues.getItemAt (3);
    EXPECT_EQ (firstCue->cueId->floatValue(), 5.0f);
    auto* command = firstCue->commands.getItemAt (0);
    EXPECT_EQ (command->selection.getItemAt (0)->targetType->getValueKey(), "Group");
    EXPECT_EQ (command->selection.getItemAt (0)->valueFrom->intValue(), 1);
    EXPECT_EQ (command->values.getItemAt (0)->presetOrValue->getValueKey(), "Preset");
    EXPECT_EQ (command->values.getItemAt (0)->presetIdFrom->intValue(), 5);
    EXPECT_TRUE (loggedLine ("Palette created :)"));

    // Preset 3 ignored, 5 missing from 1..6: the cue after each gap starts a line.
    PresetManager::getInstance()->getItemWithID (3)->ignoreInPalettes->setValue (true);
    // The range 1 to 6 now has presets 1, 2, 4 and 6 to offer. An ignored preset counts as a gap
    // just like a missing one, so P4 and P6 get the line break and the marks read 0011.
    PresetManager::getInstance()->removeItem (PresetManager::getInstance()->getItemWithID (5), false);
    assistantTestPreset (6, "P6");
    assistant.paletteFirstPresetId->setValue (1);
    assistant.paletteLastPresetId->setValue (6);
    assistant.createGroupPalette();
    auto* up = CuelistManager::getInstance()->items.getLast();
    ASSERT_NE (up, down);
    EXPECT_EQ (assistantTestCueNames (up).joinIntoString (","), "P1,P2,P4,P6");
    StringArray breaks;
    for (auto* c : up->cues.getItemsArray())
        breaks.add (c->loadWindowBreakLine->boolValue() ? "1" : "0");
    EXPECT_EQ (breaks.joinIntoString (""), "0011");
}

// Ranges up to the top ID walk the objects that exist: the palette's line
// breaks still mark the numbers without a preset, either way round, the
// masters come from the groups there are, and a huge patch names the IDs taken.
TEST_F (AssistantTest, RangesToTheTopIdCostWhatExists)
{
    addGroup (1, "Front");
    for (int id : { 3, 4, 1000000 })
        assistantTestPreset (id, "P" + String (id));
    assistant.paletteGroupId->setValue (1);
    assistant.paletteKeepUnused->setValue (true);
    // A break marks a gap passed since the previous cue made, so it depends on the direction.
    // Upwards, P3 follows the missing 1 and 2, P4 follows P3 directly and P1000000 follows a gap:
    // 101. Downwards, P1000000 comes after a gap, P4 too, and P3 directly after P4, which in ID
    // order reads 011.
    for (auto [first, last, breaks] : { std::tuple<int, int, const char*> { 1, INT_MAX, "101" }, { INT_MAX, 1, "011" } })
    {
        SCOPED_TRACE (String (first) + " thru " + String (last));
        assistant.paletteFirstPresetId->setValue (first);
        assistant.paletteLastPresetId->setValue (last);
        assistant.createGroupPalette();
        auto* cl = CuelistManager::getInstance()->items.getLast();
        EXPECT_EQ (assistantTestCueNames (cl).joinIntoString (","), "P3,P4,P1000000");
        StringArray marks;
        for (auto* c : cl->cues.getItemsArray())
            marks.add (c->loadWindowBreakLine->boolValue() ? "1" : "0");
        EXPECT_EQ (marks.joinIntoString (""), breaks);
    }

    // The two palettes are removed so that the names collected below are those of the masters
    // alone.
    CuelistManager::getInstance()->clear();
    // INT_MAX is a valid ID here, and an int counter stepped past it would overflow.
    addGroup (INT_MAX, "Top");
    assistant.mastersFirstGroupId->setValue (1);
    assistant.mastersLastGroupId->setValue (INT_MAX);
    assistant.createMasters();
    StringArray masters;
    for (auto* cl : CuelistManager::getInstance()->items)
        masters.add (cl->userName->stringValue());
    EXPECT_EQ (masters.joinIntoString (","), "Master Front,Master Top");

    addFixture (5);
    addFixture (INT_MAX);
    // INT_MAX - 1 fixtures from ID 2 end exactly at INT_MAX, so both existing fixtures, 5 and
    // INT_MAX, lie in the wanted range.
    setUpPatch (addType ("Spot", 4), INT_MAX - 1, 2, nullptr, 0, 0);
    assistant.addFixtures();
    EXPECT_TRUE (loggedLine ("The following IDs are already taken : 5, 2147483647"));
    EXPECT_EQ (fixtureCount(), 2);
}

TEST_F (AssistantTest, GroupPaletteInputErrorsCreateNothing)
{
    // The rows follow the inputs one by one: neither a group nor another preset, no first ID, no
    // last ID, equal IDs, and a range without presets. Group 1 is not added in this test, so the
    // messages about presets come without that group having to exist.
    struct Case { int group, first, last, useAnother; const char* text; };
    const Case cases[] = {
        { 0, 1, 2, 0, "you must type a valid group id or a use another preset" },
        { 1, 0, 2, 0, "you must type a valid first preset id" },
        { 1, 1, 0, 0, "you must type a valid lat preset id" },
        { 1, 3, 3, 0, "you must specify different preset ids" },
        { 1, 7, 9, 0, "there is no preset in the given range" },
    };
    for (auto& c : cases)
    {
        // Captured anew for each row, so a message logged for an earlier row cannot satisfy this
        // one.
        LogCapture lines;
        assistant.paletteGroupId->setValue (c.group);
        assistant.paletteFirstPresetId->setValue (c.first);
        assistant.paletteLastPresetId->setValue (c.last);
        assistant.paletteUseAnotherId->setValue (c.useAnother);
        assistant.createGroupPalette();
        EXPECT_TRUE (lines.anyLineContains (c.text)) << c.text;
        EXPECT_EQ (cuelistCount(), 0) << c.text;
    }
}

TEST_F (AssistantTest, PaletteIdSkipsTakenCuelistsAndKeepsALowerReceivedId)
{
    addCuelist (50);
    addCuelist (51);
    // The first argument is the wanted ID and the second the one already received. 50 and 51 are
    // taken, which leads to 52. A wanted ID of 0 keeps the received 3, and so does a wanted 2,
    // although no cuelist has that ID.
    EXPECT_EQ (Assistant::paletteCuelistId (50, 1), 52);
    EXPECT_EQ (Assistant::paletteCuelistId (0, 3), 3);
    EXPECT_EQ (Assistant::paletteCuelistId (2, 3), 3);

    assistantTestPreset (1, "A");
    assistantTestPreset (2, "B");
    addGroup (1, "Front");
    // The last preset ID starts at 0, which the tool refuses, so it must be set; the first one is
    // left at its starting value of 1.
    assistant.paletteLastPresetId->setValue (2);
    assistant.paletteId->setValue (50);
    assistant.paletteName->setValue ("Mine");
    assistant.paletteKeepUnused->setValue (true);
    assistant.createGroupPalette();
    auto* brain = Brain::getInstance();
    ASSERT_NE (brain->getCuelistById (52), nullptr);
    EXPECT_EQ (brain->getCuelistById (52)->userName->stringValue(), "Mine");
}

TEST_F (AssistantTest, UseAnotherPaletteHasTasksInsteadOfCommandsAndMakesItsTimingPreset)
{
    assistantTestPreset (1, "A");
    assistantTestPreset (2, "B");
    assistantTestPreset (7, "Wash");
    // A group ID of 0 is accepted here because another preset is given instead.
    assistant.paletteGroupId->setValue (0);
    assistant.paletteUseAnotherId->setValue (7);
    assistant.paletteLastPresetId->setValue (2);
    // No timing preset 3 is added beforehand; the tool has to make it, as well as point the
    // cuelist at it.
    assistant.paletteTimingPresetId->setValue (3);
    assistant.createGroupPalette();

    auto* cl = CuelistManager::getInstance()->items.getLast();
    ASSERT_NE (cl, nullptr);
    EXPECT_EQ (cl->userName->stringValue(), "Palette Wash");
    EXPECT_EQ (cl->timing.timingType->getValueKey(), "Preset");
    EXPECT_EQ (cl->timing.presetId->intValue(), 3);
    ASSERT_NE (Brain::getInstance()->getTimingPresetById (3), nullptr);
    ASSERT_EQ (cl->cues.items.size(), 2);

    // The second cue stands for preset 2. Its task points at the shared preset 7 as target and at
    // the cue's own preset as the other ID, so swapping the two would show in the values below.
    auto* cue = cl->cues.getItemAt (1);
    EXPECT_EQ (cue->commands.items.size(), 0);
    ASSERT_EQ (cue->tasks->items.size(), 1);
    auto* action = cue->tasks->getItemAt (0)->actionManager.getItemAt (0);
    ASSERT_NE (action, nullptr);
    EXPECT_EQ (action->param ("Target ID")->intValue(), 7);
    EXPECT_EQ (action->param ("Other ID")->intValue(), 2);
}

TEST_F (AssistantTest, GroupPaletteDropsPresetsThatReachNothingInTheGroupUnlessKept)
{
    auto* type = addType ("Dim", 1);
    addFixture (1, type);
    addGroup (1, "Front");
    assistantTestPreset (1, "Empty");
    assistantTestPreset (2, "AlsoEmpty");
    assistant.paletteLastPresetId->setValue (2);
    assistant.createGroupPalette();
    ASSERT_EQ (cuelistCount(), 1);
    // The cuelist itself is still made, only without cues, when both presets are dropped.
    EXPECT_EQ (CuelistManager::getInstance()->items.getFirst()->cues.items.size(), 0);

    assistant.paletteKeepUnused->setValue (true);
    assistant.createGroupPalette();
    EXPECT_EQ (CuelistManager::getInstance()->items.getLast()->cues.items.size(), 2);
}

//==============================================================================
// Solo-pool palette maker

TEST_F (AssistantTest, SoloPoolPaletteNumbersCuesAcrossCuelistsEffectsAndCarousels)
{
    for (int id : { 3, 4 })
        addCuelist (id)->soloPool->setValue (2);
    // This cuelist does two jobs: it belongs to another solo pool, so it must not appear in the
    // palette, and it occupies ID 8, so the palette asked for as 8 ends up at 9.
    addCuelist (8)->soloPool->setValue (1);
    auto* effect = EffectManager::getInstance()->addItem (new Effect (withId (1)), var(), false);
    effect->soloPool->setValue (2);
    for (int id : { 5, 6 })
        CarouselManager::getInstance()->addItem (new Carousel (withId (id)), var(), false)->soloPool->setValue (2);
    assistant.soloPoolId->setValue (2);
    assistant.soloPaletteId->setValue (8);

    assistant.createSoloPoolPalette();
    auto* cl = Brain::getInstance()->getCuelistById (9);
    ASSERT_NE (cl, nullptr);
    EXPECT_EQ (cl->userName->stringValue(), "Palette SoloPool 2");
    ASSERT_EQ (cl->cues.items.size(), 5);

    // Each cue is folded into one string, number:kind and ID:on action/off action, with a trailing
    // bar for a line break, so that a single comparison covers the order, the targets and the
    // breaks.
    StringArray seen;
    for (auto* cue : cl->cues.getItemsArray())
    {
        auto* on = cue->tasks->getItemAt (0);
        auto* off = cue->tasksOff->getItemAt (0);
        ASSERT_NE (on, nullptr);
        ASSERT_NE (off, nullptr);
        EXPECT_EQ (cue->commands.items.size(), 0);
        const String kind = on->targetType->getValueDataAsString();
        // A task has a separate action parameter for each kind of target, so the one to read must
        // follow the target type.
        auto* action = kind == "cuelist" ? on->cuelistAction : kind == "effect" ? on->effectAction : on->carouselAction;
        auto* offAction = kind == "cuelist" ? off->cuelistAction : kind == "effect" ? off->effectAction : off->carouselAction;
        seen.add (String (cue->cueId->intValue()) + ":" + kind + String (on->targetId->intValue()) + ":"
                  + action->getValueDataAsString() + "/" + offAction->getValueDataAsString()
                  + (cue->loadWindowBreakLine->boolValue() ? "|" : ""));
    }
    // The numbers run from 1 to 5 through all three kinds without restarting. The bar stands on
    // the first effect and the first carousel, where a new kind begins, and not on the very first
    // cue.
    EXPECT_EQ (seen.joinIntoString (" "), "1:cuelist3:go/off 2:cuelist4:go/off 3:effect1:start/stop| "
                                          "4:carousel5:start/stop| 5:carousel6:start/stop");

    assistant.soloPoolId->setValue (0);
    assistant.createSoloPoolPalette();
    EXPECT_TRUE (loggedLine ("Assistant::!!!you must type a valid group id"));
}

//==============================================================================
// Masters maker

TEST_F (AssistantTest, MastersTakeTheNextCuelistIdsAndSkipMissingGroups)
{
    // With 1 and 2 taken, the masters get 3 and 4.
    addCuelist (1);
    addCuelist (2);
    addGroup (3, "Front");
    addGroup (5, "Back");
    // Values held by the Assistant serve as the pattern for the command of each master; the 0.5
    // set here is looked for in the result.
    auto* value = assistant.masterValues.addItem (nullptr, var(), false);
    value->valueFrom->setValue (0.5f);
    // Walking from 5 down to 3 makes Back first, so it gets cuelist 3 and Front gets 4. The
    // missing group 4 is skipped without using up a cuelist ID.
    assistant.mastersFirstGroupId->setValue (5);
    assistant.mastersLastGroupId->setValue (3);

    assistant.createMasters();

    auto* brain = Brain::getInstance();
    auto* back = brain->getCuelistById (3);
    auto* front = brain->getCuelistById (4);
    ASSERT_NE (back, nullptr);
    ASSERT_NE (front, nullptr);
    EXPECT_EQ (cuelistCount(), 4);
    EXPECT_EQ (back->userName->stringValue(), "Master Back");
    EXPECT_EQ (front->userName->stringValue(), "Master Front");
    EXPECT_TRUE (loggedLine ("MasterFront Created"));
    EXPECT_TRUE (loggedLine ("Masters created :)"));
    EXPECT_TRUE (front->autoStart->boolValue());
    EXPECT_TRUE (front->autoStop->boolValue());
    EXPECT_EQ (front->htpLevel->floatValue(), 0.0f);

    auto* cue = front->cues.getItemAt (0);
    EXPECT_EQ (cue->niceName, "Master");
    auto* command = cue->commands.getItemAt (0);
    EXPECT_EQ (command->selection.items.size(), 1);
    EXPECT_EQ (command->selection.getItemAt (0)->targetType->getValueKey(), "Group");
    EXPECT_EQ (command->selection.getItemAt (0)->valueFrom->intValue(), 3);
    // Exactly one value: the pattern's value must not be added next to one the command already
    // had.
    ASSERT_EQ (command->values.items.size(), 1);
    EXPECT_FLOAT_EQ (command->values.getItemAt (0)->valueFrom->floatValue(), 0.5f);
}

TEST_F (AssistantTest, MastersRefuseEqualBoundsAndEmptyRanges)
{
    addGroup (1, "Front");
    assistant.createMasters();   // both bounds at 1
    EXPECT_TRUE (loggedLine ("Assistant::!!!first and last group ID must be differents"));
    // Unequal bounds get past the first check, but the only group has ID 1, outside 7 to 9.
    assistant.mastersFirstGroupId->setValue (7);
    assistant.mastersLastGroupId->setValue (9);
    assistant.createMasters();
    EXPECT_TRUE (loggedLine ("there is no group in the given range"));
    EXPECT_EQ (cuelistCount(), 0);
}

//==============================================================================
// Fixture type swapper and generic controls

TEST_F (AssistantTest, SwapperRetypesOnlyTheOldTypesFixturesWithoutUndo)
{
    auto* a = addType ("A", 1);
    auto* b = addType ("B", 1);
    auto* c = addType ("C", 2);
    for (int id : { 1, 2, 3 })
        addFixture (id, a);
    for (int id : { 4, 5 })
        addFixture (id, b);
    // Creating the types and fixtures may have left undo steps. With the history emptied here, the
    // failing undo at the end shows that the swap recorded none.
    UndoMaster::getInstance()->clearUndoHistory();

    assistant.swapTo->setTargetContainer (nullptr);
    assistant.swapFixtureTypes();
    EXPECT_TRUE (loggedLine ("Assistant::!!You must specify a new fixture type"));

    assistant.swapFrom->setTargetContainer (a);
    assistant.swapTo->setTargetContainer (c);
    assistant.swapFixtureTypes();
    EXPECT_TRUE (loggedLine ("3 fixtures changed."));
    // IDs 1 to 3 had type A and move to C; 4 and 5 had type B and must keep it.
    for (auto* f : FixtureManager::getInstance()->getItemsArray())
        EXPECT_EQ (f->getFixtureType(), f->getID() <= 3 ? c : b);
    EXPECT_FALSE (UndoMaster::getInstance()->undo());
}

TEST_F (AssistantTest, ResetRandomSeedSeedsTheEnginesGenerator)
{
    // Sets a seed, fires the reset and takes the next number from the engine's generator. No
    // messages are pumped in between, so the reset has to take effect within the trigger itself.
    auto drawAfterReset = [this] (int seed)
    {
        assistant.randomSeed->setValue (seed);
        assistant.resetRandomSeed->trigger();
        return Brain::getInstance()->withRandom ([] (Random& r) { return r.nextInt(); });
    };
    const int first = drawAfterReset (0);
    EXPECT_EQ (drawAfterReset (5) != first, true);
    // Other numbers were drawn under seed 5 in between, so getting the first number again shows
    // that the reset restarts the sequence.
    EXPECT_EQ (drawAfterReset (0), first);
}

//==============================================================================
// MIDI auto-mapping

TEST_F (AssistantTest, MidiMappingsComeDisabledOnePerActionOfTheKind)
{
    // No interface is chosen yet, so the tool has to make one, which the count of 1 below checks.
    assistant.midiKind->setValueWithKey ("Effect");
    assistant.midiTargetId->setValue (3);
    assistant.createMidiMappings();

    auto midis = InterfaceManager::getInstance()->getMIDIInterfaces();
    ASSERT_EQ (midis.size(), 1);
    auto* itf = midis.getFirst();
    EXPECT_EQ (itf->niceName, "Auto mapped midi");
    ASSERT_EQ (itf->mappingManager.items.size(), 23);
    EXPECT_EQ (itf->mappingManager.getItemAt (0)->niceName, "Effect 3 Effect Start");
    for (auto* m : itf->mappingManager.getItemsArray())
    {
        EXPECT_FALSE (m->enabled->boolValue()) << m->niceName;
        EXPECT_TRUE (m->editorIsCollapsed);
        ASSERT_EQ (m->actionManager.items.size(), 1);
        EXPECT_EQ (m->actionManager.getItemAt (0)->param ("Effect ID")->intValue(), 3) << m->niceName;
    }

    // Into the chosen interface: 41 cuelist mappings, "Go All Loaded" without a target.
    assistant.midiInterface->setTargetContainer (itf);
    assistant.midiKind->setValueWithKey ("Cuelist");
    assistant.midiTargetId->setValue (12);
    assistant.createMidiMappings();
    EXPECT_EQ (InterfaceManager::getInstance()->getMIDIInterfaces().size(), 1);
    // The new mappings are appended after the 23 effect ones, so the loop below starts at index 23
    // and leaves those alone.
    ASSERT_EQ (itf->mappingManager.items.size(), 23 + 41);
    bool sawGoAllLoaded = false, sawGo = false;
    for (int i = 23; i < itf->mappingManager.items.size(); ++i)
    {
        auto* m = itf->mappingManager.getItemAt (i);
        auto* action = m->actionManager.getItemAt (0);
        sawGo = sawGo || m->niceName == "Cuelist 12 Go";
        if (m->niceName == "Cuelist 12 Go All Loaded")
        {
            sawGoAllLoaded = true;
            // param gives null for a name the action does not have, which is how an action without
            // a target is recognised.
            EXPECT_EQ (action->param ("Cuelist ID"), nullptr);
        }
        else
        {
            EXPECT_EQ (action->param ("Cuelist ID")->intValue(), 12) << m->niceName;
        }
    }
    EXPECT_TRUE (sawGoAllLoaded);
    EXPECT_TRUE (sawGo);

    // ID 0: a new interface at most, no mapping.
    assistant.midiInterface->setTargetContainer (nullptr);
    assistant.midiKind->setValueWithKey ("Carousel");
    assistant.midiTargetId->setValue (0);
    assistant.createMidiMappings();
    midis = InterfaceManager::getInstance()->getMIDIInterfaces();
    // The second interface was made because none was chosen, and it stays empty since 0 names no
    // carousel.
    ASSERT_EQ (midis.size(), 2);
    EXPECT_EQ (midis.getLast()->mappingManager.items.size(), 0);
}
