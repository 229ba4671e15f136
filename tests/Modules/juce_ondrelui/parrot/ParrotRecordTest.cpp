/*
 * Checks how a record keeps timed keys for each controllable and carries them through JSON. The
 * tests fill a ParrotRecord by addKey, by a real recording or from JSON text, then compare its
 * keys, total time and pending addresses. Saved keys sit under "data" by control address, as pairs
 * of time and value. A load therefore depends on what those addresses resolve to at that moment,
 * and keys whose object is not there yet wait for resolvePending.
 */
#include "ParrotFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The record as saved, then loaded into a fresh record. */
    std::unique_ptr<ParrotRecord> roundTrip (ParrotRecord& r)
    {
        // Going through text rather than handing the var over leaves the loaded record only what
        // JSON can hold, so a type or a time lost in writing would show.
        const var saved = JSON::parse (JSON::toString (r.getJSONData()));
        auto loaded = std::make_unique<ParrotRecord>();
        loaded->loadJSONData (saved);
        return loaded;
    }
}

TEST (ParrotRecord, AddKeyRaisesTotalTimeOnly)
{
    ParrotWorld world;
    ParrotRecord r;
    r.addKey (world.level, 1.0, 0.5);
    // A key earlier than the total leaves it alone: after 1.0 and 0.25 it is still 1.0, and the
    // 2.5 below raises it.
    r.addKey (world.level, 0.25, 0.1);
    EXPECT_DOUBLE_EQ (r.getTotalTime(), 1.0);
    r.addKey (world.level, 2.5, 0.7);
    EXPECT_DOUBLE_EQ (r.getTotalTime(), 2.5);

    // Appended as recorded, never sorted.
    auto keys = r.getKeys (world.level);
    ASSERT_EQ (keys.size(), 3);
    EXPECT_DOUBLE_EQ (keys[1].time, 0.25);

    r.clearKeys();
    EXPECT_FALSE (r.hasKeys());
    EXPECT_DOUBLE_EQ (r.getTotalTime(), 0.0);
}

TEST (ParrotRecord, EveryValueKindSurvivesSaveAndLoad)
{
    ParrotWorld world;
    // The values are set before the recording because they become the start keys; set later, they
    // would be recorded as changes with times of their own.
    world.mode->setValueWithKey ("Two");
    world.colour->setValue (Array<var> { 0.25, 0.5, 0.75, 1.0 });
    world.point->setValue (Array<var> { 1.5, -2.0 });
    world.point3->setValue (Array<var> { 1.0, 2.0, 3.0 });
    world.link->setTargetControllable (world.level, false);
    world.count->setValue (42);
    world.flag->setValue (true);
    world.label->setValue ("Front wash");
    world.level->setValue (0.75);

    // Recorded as a parrot records them: start values, then a trigger.
    auto& p = *world.parrot;
    Array<Controllable*> kinds { world.level, world.count, world.flag, world.label, world.mode, world.colour,
                                 world.point, world.point3, world.link, world.go };
    for (auto* c : kinds)
        p.addTarget (c);
    p.startRecording();
    world.advance (1.5);
    world.go->trigger();
    world.advance (0.5);
    p.stopRecording();
    auto& r = *p.getCurrentRecord();

    const var saved = r.getJSONData();
    EXPECT_EQ (saved["type"].toString(), "Record");
    // A trigger carries no value, so the second place of its pair reads as void while the time
    // stays in the first.
    EXPECT_TRUE (saved["data"]["/box/go"][0][1].isVoid());
    EXPECT_EQ (JSON::toString (saved["data"]["/box/go"][0][0]), "1.5");
    EXPECT_EQ (JSON::toString (saved["data"]["/box/mode"][0][1]), "\"Two\"");
    EXPECT_EQ (JSON::toString (saved["data"]["/box/link"][0][1]), "\"/box/level\"");
    EXPECT_EQ (JSON::toString (saved["data"]["/box/colour"][0][1], true), "[0.25, 0.5, 0.75, 1.0]");
    EXPECT_EQ (JSON::toString (saved["data"]["/box/point3"][0][1], true), "[1.0, 2.0, 3.0]");
    // Comparing the written text checks the type too: var's == converts between numbers and bools,
    // so a flag stored as 1 would pass as true there.
    EXPECT_EQ (JSON::toString (saved["data"]["/box/flag"][0][1]), "true");
    EXPECT_EQ (JSON::toString (saved["data"]["/box/count"][0][1]), "42");

    auto loaded = roundTrip (r);
    // 1.5 s before the trigger and 0.5 s after it: the total is the time of the stop, not the 1.5
    // of the last key.
    EXPECT_DOUBLE_EQ (loaded->getTotalTime(), 2.0);
    for (auto* c : kinds)
    {
        const auto before = r.getKeys (c);
        const auto after = loaded->getKeys (c);
        // One key for each kind: a start value, or for go the trigger at 1.5 s.
        ASSERT_EQ (before.size(), 1) << c->niceName;
        ASSERT_EQ (after.size(), before.size()) << c->niceName;
        for (int i = 0; i < before.size(); ++i)
        {
            EXPECT_DOUBLE_EQ (after[i].time, before[i].time) << c->niceName;
            EXPECT_EQ (JSON::toString (after[i].value), JSON::toString (before[i].value)) << c->niceName;
        }
    }
}

TEST (ParrotRecord, LoadingReadsWhatTheFileHolds)
{
    ParrotWorld world;
    struct Case
    {
        const char* name;
        const char* json;
        int levelKeys;
        double totalTime;
    };
    // In the last row five entries leave two keys: "x" is no array, [] has no time and "a" is no
    // number, while [0.75] has a time without a value and still counts, which makes the total
    // 0.75.
    const Case cases[] = {
        { "total time missing: the largest key", R"({"data":{"/box/level":[[0.5,0.1],[1.25,0.2]]}})", 2, 1.25 },
        { "total time given", R"({"data":{"/box/level":[[0.5,0.1]]},"totalTime":3})", 1, 3.0 },
        { "data not an object", R"({"data":[1,2],"totalTime":1})", 0, 1.0 },
        { "keys not an array", R"({"data":{"/box/level":7}})", 0, 0.0 },
        { "malformed keys skipped", R"({"data":{"/box/level":[[0.5,0.1],"x",[],["a",1],[0.75]]}})", 2, 0.75 },
    };

    for (auto& c : cases)
    {
        ParrotRecord r;
        // The time 9.0 lies above every total expected here, so a total left from before the load
        // would show as well.
        r.addKey (world.flag, 9.0, true);   // cleared by the load
        r.loadJSONData (JSON::parse (c.json));
        EXPECT_EQ (r.getNumKeys (world.level), c.levelKeys) << c.name;
        EXPECT_EQ (r.getNumKeys (world.flag), 0) << c.name;
        EXPECT_DOUBLE_EQ (r.getTotalTime(), c.totalTime) << c.name;
    }
}

TEST (ParrotRecord, UnresolvedAddressesAreKeptAndLinkedLater)
{
    ParrotWorld world;
    ParrotRecord r;
    r.loadJSONData (JSON::parse (R"({"data":{"/box/level":[[0,0.3]],"/later/fader":[[0.5,0.6],[1,0.9]]},"totalTime":1.5})"));
    EXPECT_EQ (r.getNumKeys (world.level), 1);
    EXPECT_EQ (r.getPendingAddresses(), StringArray ("/later/fader"));

    // Saved again as it was while its object has not loaded.
    const var saved = r.getJSONData();
    // The time given as 1 comes back as 1.0: waiting keys are written with double times, like
    // linked ones.
    EXPECT_EQ (JSON::toString (saved["data"]["/later/fader"], true), "[[0.5, 0.6], [1.0, 0.9]]");

    ControllableContainer later ("Later");
    auto* fader = new FloatParameter ("Fader", "", 0.0, 0.0, 1.0);
    later.addControllable (fader);
    world.main.engine.addChildContainer (&later, false);

    r.resolvePending();
    EXPECT_TRUE (r.getPendingAddresses().isEmpty());
    ASSERT_EQ (r.getNumKeys (fader), 2);
    EXPECT_DOUBLE_EQ (r.getKeys (fader)[1].time, 1.0);

    // The container is declared after the world and so destroyed before it; it has to leave the
    // engine while it still exists.
    world.main.engine.removeChildContainer (&later);
}

TEST (ParrotRecord, DeletedTargetsAreNotSaved)
{
    ParrotWorld world;
    auto* gone = world.add (new FloatParameter ("Gone", "", 0.0, 0.0, 1.0));
    ParrotRecord r;
    r.addKey (world.level, 0.5, 0.5);
    r.addKey (gone, 0.5, 0.5);
    // The record still has a key for this parameter when it goes. The pointer must not be used
    // from here on, so the checks below go by address.
    world.box.removeControllable (gone);

    const var data = r.getJSONData()["data"];
    EXPECT_TRUE (data.hasProperty ("/box/level"));
    EXPECT_FALSE (data.hasProperty ("/box/gone"));
}
