/*
 * Takes a parrot through its defaults, its choice of targets, its recording states and its saved
 * form. The tests start and stop recordings by method or by trigger, move time with world.advance
 * and read the outcome from the current record. Which targets are heard is settled when a
 * recording starts, so they are added before it. After a trigger or a removed record, world.settle
 * runs before the trigger states are read.
 */
#include "ParrotFixtures.h"

using namespace juce;
using namespace lumivar::test;

TEST (Parrot, ControllablesInOrderWithTheirDefaults)
{
    ParrotWorld world;
    auto& p = *world.parrot;
    StringArray names;
    for (auto* c : p.controllables)
        if (c->niceName != "Enabled" && ! c->hideInEditor)
            names.add (c->niceName);
    EXPECT_EQ (names.joinIntoString ("|"),
               "Current Record|Status|Start Record|Stop Record|Play|Pause|Stop|Trim To First Data|Trim to Last Data|Force Start Value|Play Progression|Loop");
    EXPECT_TRUE (p.status->feedbackOnly);
    EXPECT_TRUE (p.playProgression->feedbackOnly);
    EXPECT_TRUE (p.forceStartValue->boolValue());
    EXPECT_EQ (p.status->getValueKey(), "Idle");
    EXPECT_EQ (p.getTypeString(), "Parrot");
    EXPECT_FALSE (p.records.selectItemOnAdd);
    EXPECT_EQ (p.records.shortName, "records");
    EXPECT_EQ (p.targetsContainer.userAddableTypes, StringArray ("Target"));
}

TEST (Parrot, AddTargetRefusesReadOnlyAndKeepsOneTargetPerControllable)
{
    ParrotWorld world;
    auto& p = *world.parrot;

    // A refusal returns nullptr and uses up no number: the next target is still called Target 0.
    EXPECT_EQ (p.addTarget (world.readOnly), nullptr);
    EXPECT_TRUE (world.log.anyLineContains ("This parameter is read only, so it can't be parroted"));

    auto* first = p.addTarget (world.level);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->niceName, "Target 0");
    EXPECT_TRUE (first->removable);
    EXPECT_EQ (p.addTarget (world.level), first);

    // A null controllable is not refused: it makes a target that points at nothing. It takes the
    // next name, but getTargets leaves it out.
    auto* empty = p.addTarget (nullptr);
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (empty->niceName, "Target 1");
    EXPECT_EQ (p.addTarget (world.go)->niceName, "Target 2");

    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ (p.getTargets(), (Array<Controllable*> { world.level, world.go }));
    world.box.removeControllable (world.go);
    // The trigger is gone with its removal, so the world's pointer is cleared rather than left
    // dangling. The parrot needs no such help: getTargets drops the entry.
    world.go = nullptr;
    EXPECT_EQ (p.getTargets(), (Array<Controllable*> { world.level }));
}

TEST (Parrot, TriggerStatesFollowTheStatus)
{
    ParrotWorld world;
    auto& p = *world.parrot;
    p.addTarget (world.level);

    // One digit for each trigger, 1 when it is enabled, in the order start record, stop record,
    // play, pause, stop. Play opens only once there is a record, as "10100" below shows.
    EXPECT_EQ (triggerStates (p), "10000") << "idle, no record";
    p.startRecordTrigger->trigger();
    world.settle();
    EXPECT_EQ (p.getStatus(), Parrot::recording);
    EXPECT_EQ (p.status->getValueKey(), "Recording");
    EXPECT_EQ (triggerStates (p), "01000") << "recording";

    // Disabled triggers do nothing.
    p.playTrigger->trigger();
    EXPECT_EQ (p.getStatus(), Parrot::recording);

    p.stopRecordTrigger->trigger();
    world.settle();
    EXPECT_EQ (p.getStatus(), Parrot::idle);
    EXPECT_EQ (triggerStates (p), "10100") << "idle with a record";

    p.records.removeItem (p.getCurrentRecord(), false);
    world.settle();
    EXPECT_EQ (p.getCurrentRecord(), nullptr);
    EXPECT_EQ (triggerStates (p), "10000") << "idle, record removed";
}

TEST (Parrot, RecordingOnTheClock)
{
    struct Case
    {
        const char* name;
        bool force, trimFirst, trimLast;
        double firstLevelKey;   // time of the first key of "Level"
        double totalTime;
    };
    // Every case runs the same timeline: level changes at 1.0, go fires at 2.0, the stop comes at
    // 3.0. Trimming the start moves the level key from 1.0 to 0.0 and the total from 3.0 to 2.0.
    // Trimming the end leaves the keys and takes the total back to go's key at 2.0. With start
    // values there is already a key at 0.0, so nothing is cut from the front.
    const Case cases[] = {
        { "start values, stop time",         true,  false, false, 0.0,  3.0 },
        { "trim first ignored with start values", true, true, false, 0.0, 3.0 },
        { "trim first without start values", false, true,  false, 0.0,  2.0 },
        { "no trim: time since start",       false, false, false, 1.0,  3.0 },
        { "trim last: last key",             false, false, true,  1.0,  2.0 },
    };

    ParrotWorld world;
    for (auto& c : cases)
    {
        // A parrot of its own for each case keeps the options, targets and records of the case
        // before out of this one. It also has to be put on the fake clock itself.
        auto& p = *world.parrots().addItem (nullptr, var(), false);
        world.useFakeClock (p);
        p.addTarget (world.level);
        p.addTarget (world.go);
        p.forceStartValue->setValue (c.force);
        p.trimToFirstData->setValue (c.trimFirst);
        p.trimToLastData->setValue (c.trimLast);
        // The case before left level at 0.9. Setting it ahead of the start makes 0.1 the start
        // value without recording this change.
        world.level->setValue (0.1);

        p.startRecording();
        // A parrot without records makes one when a recording starts and takes it as current.
        ASSERT_NE (p.getCurrentRecord(), nullptr) << c.name;
        EXPECT_EQ (p.getCurrentRecord()->niceName, "Record") << c.name;

        world.advance (1.0);
        world.level->setValue (0.5);
        world.advance (1.0);
        world.go->trigger();
        world.advance (1.0);
        p.stopRecording();

        // Changes after the stop are not recorded.
        world.level->setValue (0.9);

        auto* r = p.getCurrentRecord();
        auto levelKeys = r->getKeys (world.level);
        // With start values there are two keys, 0.1 and 0.5; without them just the change to 0.5.
        // The 0.9 set after the stop would add one more.
        ASSERT_EQ (levelKeys.size(), c.force ? 2 : 1) << c.name;
        EXPECT_NEAR (levelKeys[0].time, c.firstLevelKey, 1e-9) << c.name;
        EXPECT_EQ ((double) levelKeys.getLast().value, 0.5) << c.name;
        if (c.force)
        {
            EXPECT_EQ ((double) levelKeys[0].value, 0.1) << c.name;
        }

        auto goKeys = r->getKeys (world.go);
        // A trigger gets no start key even when start values are forced, so one key is right in
        // every case.
        ASSERT_EQ (goKeys.size(), 1) << c.name;
        EXPECT_TRUE (goKeys[0].value.isVoid()) << c.name;

        EXPECT_NEAR (r->getTotalTime(), c.totalTime, 1e-9) << c.name;
        EXPECT_NEAR ((double) p.playProgression->maximumValue, c.totalTime, 1e-6) << c.name;
    }
}

TEST (Parrot, StartRecordWithRecordsButNoneCurrentWarns)
{
    ParrotWorld world;
    auto& p = *world.parrot;
    p.records.addItem (nullptr, var(), false);
    p.records.addItem (nullptr, var(), false);
    ASSERT_NE (p.getCurrentRecord(), nullptr);
    EXPECT_EQ (p.currentRecordParam->getAllKeys(), StringArray ({ "Record", "Record 1" }));

    // Adding records has already made one of them current, so the state with none has to be set by
    // hand.
    p.setCurrentRecord (nullptr);
    // With two records to choose from, the parrot does not pick one or add a third: it warns and
    // stays idle.
    p.startRecording();
    EXPECT_EQ (p.getStatus(), Parrot::idle);
    EXPECT_TRUE (world.log.anyLineContains ("Can't start recording, Current Record is not set"));
    EXPECT_EQ (p.records.getNumItems(), 2);

    // Choosing an option makes its record current.
    p.currentRecordParam->setValueWithKey ("Record 1");
    EXPECT_EQ (p.getCurrentRecord(), p.records.getItemAt (1));
    // Removing another record only rebuilds the options.
    p.records.removeItem (p.records.getItemAt (0), false);
    // The index moves, the choice does not: Record 1 was at 1 and stands at 0 once the other is
    // gone.
    EXPECT_EQ (p.getCurrentRecord(), p.records.getItemAt (0));
    EXPECT_EQ (p.currentRecordParam->getAllKeys(), StringArray ("Record 1"));
}

TEST (Parrot, TargetAddedWhileRecordingIsHeardFromTheNextRecording)
{
    ParrotWorld world;
    auto& p = *world.parrot;
    // Start values are off so that the keys counted come from changes alone; otherwise the second
    // recording would hold a start key beside the 0.6.
    p.forceStartValue->setValue (false);
    p.startRecording();
    p.addTarget (world.level);
    world.level->setValue (0.4);
    p.stopRecording();
    EXPECT_EQ (p.getCurrentRecord()->getNumKeys (world.level), 0);

    p.startRecording();
    world.level->setValue (0.6);
    p.stopRecording();
    EXPECT_EQ (p.getCurrentRecord()->getNumKeys (world.level), 1);
}

TEST (Parrot, SavesTargetsAndRecordsAndLoadsTheNamedRecord)
{
    ParrotWorld world;
    auto& p = *world.parrot;
    p.addTarget (world.level);
    p.addTarget (nullptr);
    p.startRecording();
    world.advance (0.5);
    world.level->setValue (0.8);
    p.stopRecording();
    p.records.addItem (nullptr, var(), false);
    p.currentRecordParam->setValueWithKey ("Record 1");

    const var saved = JSON::parse (JSON::toString (p.getJSONData()));
    // The empty target names nothing and is not saved.
    EXPECT_EQ (JSON::toString (saved["targets"], true), "[\"/box/level\"]");
    EXPECT_EQ (saved["records"]["items"].size(), 2);
    EXPECT_EQ (saved["type"].toString(), "Parrot");

    // A saved name that matches a record selects it, here index 1; one that matches none falls
    // back to the first record, index 0.
    for (auto [key, expectedIndex] : { std::pair<const char*, int> { "Record 1", 1 }, { "Nothing like it", 0 } })
    {
        // The edits below reach into shared arrays and objects, so each round works on a deep
        // copy. Without it the second round would carry the empty target added in the first.
        var data = saved.clone();
        data["targets"].getArray()->add ("");   // as older files kept for a refused target
        for (auto& param : *data["parameters"].getArray())
            if (param["controlAddress"] == "/currentRecord")
                param.getDynamicObject()->setProperty ("value", key);

        auto* loaded = world.parrots().addItem (nullptr, var(), false);
        loaded->loadJSONData (data);
        ASSERT_EQ (loaded->records.getNumItems(), 2) << key;
        EXPECT_EQ (loaded->getCurrentRecord(), loaded->records.getItemAt (expectedIndex)) << key;
        EXPECT_EQ (loaded->getTargets(), (Array<Controllable*> { world.level })) << key;
        // One target, not two: the added empty address makes none, unlike addTarget (nullptr).
        EXPECT_EQ (loaded->targetsContainer.controllables.size(), 1) << key;
        // The start value at 0 and the 0.8 set after 0.5 s.
        EXPECT_EQ (loaded->records.getItemAt (0)->getNumKeys (world.level), 2) << key;
    }

    var none = saved.clone();
    none.getDynamicObject()->removeProperty ("targets");
    none.getDynamicObject()->removeProperty ("records");
    auto* bare = world.parrots().addItem (nullptr, var(), false);
    bare->loadJSONData (none);
    EXPECT_EQ (bare->getCurrentRecord(), nullptr);
    // With no targets the entry is left out of the saved form altogether, not written as an empty
    // list.
    EXPECT_TRUE (bare->getJSONData()["targets"].isVoid());
}
