/*
 * Builds exchange data by hand as JSON, passes it through a remapper and checks which ids come
 * out. Each test first registers the numbers in use for a kind of object with setTakenIds, then
 * calls remap, which returns renumbered data that readItemId and paramValue read back. The first
 * test covers how a new number is chosen, the other two how references between imported objects
 * follow a move.
 */
#include <gtest/gtest.h>
#include "ExchangeIdRemapper.h"

using namespace juce;

namespace
{
    // An id of 0 or less stores no id at all, which the remapper reads as number 1. The name is
    // pasted unescaped into the JSON text, so it must hold no quotes or backslashes.
    var item (const String& name, int id)
    {
        var v = JSON::parse (R"({ "niceName": ")" + name + R"(", "parameters": [] })");
        if (id > 0)
            ExchangeIdRemapper::writeItemId (v, id);
        return v;
    }

    /** A command: one selection of a group or fixture, one range, one preset value. */
    var command (const String& target, int id, int rangeFrom, int presetId)
    {
        // Both selections keep their number under "/id"; only "/thru" marks the second as a range.
        // With id and rangeFrom both 5, a test can tell whether the range is left alone while the
        // single selection moves.
        return JSON::parse (R"({ "niceName": "Cmd", "containers": {
            "selections": { "items": [
                { "niceName": "One", "parameters": [ { "controlAddress": "/targetType", "value": ")" + target + R"(" },
                                                      { "controlAddress": "/id", "value": )" + String (id) + R"( } ] },
                { "niceName": "Range", "parameters": [ { "controlAddress": "/targetType", "value": ")" + target + R"(" },
                                                        { "controlAddress": "/id", "value": )" + String (rangeFrom) + R"( },
                                                        { "controlAddress": "/thru", "value": true } ] } ] },
            "values": { "items": [
                { "niceName": "Val", "parameters": [ { "controlAddress": "/valueType", "value": "preset" },
                                                      { "controlAddress": "/idFrom", "value": )" + String (presetId) + R"( } ] } ] } } })");
    }

    // Returns the first match, or -1 when the address is absent, a value no check expects. The
    // node must have a "parameters" array, since the pointer is dereferenced unchecked.
    int paramValue (const var& node, const String& address)
    {
        for (auto& p : *node["parameters"].getArray())
            if (p["controlAddress"].toString() == address)
                return (int) p["value"];
        return -1;
    }
}

TEST (ExchangeIdRemapper, TakenNumbersMoveToTheNextFreeOneAndFreeOnesStay)
{
    // The expected ids are matched to the stored ones by position. In the last case 4 is taken, so
    // the first object moves to 5; the second, stored as 5, then finds that number used and gets
    // 6.
    struct Case { const char* name; Array<int> taken; Array<int> stored; Array<int> expected; };
    const Case cases[] = {
        { "free number kept", { 1, 2 }, { 5 }, { 5 } },
        { "taken number moves up", { 5 }, { 5 }, { 6 } },
        { "skips a run of taken numbers", { 5, 6, 7 }, { 5 }, { 8 } },
        { "unstored ID (1) moves when 1 is taken", { 1 }, { 0 }, { 2 } },
        { "two imported objects with one number", {}, { 3, 3 }, { 3, 4 } },
        { "an earlier import takes a number a later one wanted", { 4 }, { 4, 5 }, { 5, 6 } },
    };

    for (auto& c : cases)
    {
        // A new remapper per case, because taken numbers and moves stay in the object.
        ExchangeIdRemapper remapper;
        remapper.setTakenIds ("cuelist", c.taken);

        Array<var> list;
        for (auto id : c.stored)
            list.add (item ("c", id));
        var data (new DynamicObject());
        data.getDynamicObject()->setProperty ("cuelist", list);

        const var out = remapper.remap (data);
        // A wrong size ends the whole test here, before the loop indexes the result.
        ASSERT_EQ (out["cuelist"].size(), c.expected.size()) << c.name;
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ (ExchangeIdRemapper::readItemId (out["cuelist"][i]), c.expected[i]) << c.name;
    }
}

TEST (ExchangeIdRemapper, ReferencesInsideTheBatchFollowTheMovedObjects)
{
    ExchangeIdRemapper remapper;
    remapper.setTakenIds ("group", { 5 });
    remapper.setTakenIds ("preset", { 2 });

    var timing = item ("Slow", 3);
    var follower = JSON::parse (R"({ "niceName": "Follower", "parameters": [ { "controlAddress": "/useAnother", "value": 3 } ] })");
    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("group", Array<var> { item ("G", 5) });
    data.getDynamicObject()->setProperty ("preset", Array<var> { item ("P", 2) });
    // The first two commands share number 5 but differ in target, so matching by number alone
    // would wrongly move the fixture selection to 6.
    data.getDynamicObject()->setProperty ("command", Array<var> { command ("group", 5, 5, 2), command ("fixture", 5, 1, 9),
                                                                            command ("Group", 5, 5, 2) });
    // Timing preset 3 is free: "Use another" 3 stays.
    data.getDynamicObject()->setProperty ("timingPreset", Array<var> { timing, follower });

    const var out = remapper.remap (data);

    EXPECT_EQ (ExchangeIdRemapper::readItemId (out["group"][0]), 6);
    EXPECT_EQ (ExchangeIdRemapper::readItemId (out["preset"][0]), 3);

    const var groupCommand = out["command"][0]["containers"];
    EXPECT_EQ (paramValue (groupCommand["selections"]["items"][0], "/id"), 6) << "the selection follows its group";
    EXPECT_EQ (paramValue (groupCommand["selections"]["items"][1], "/id"), 5) << "a range is never renumbered";
    EXPECT_EQ (paramValue (groupCommand["values"]["items"][0], "/idFrom"), 3) << "the preset value follows its preset";

    // No fixture moved: a fixture selection of the same number stays; preset 9 was not imported.
    const var fixtureCommand = out["command"][1]["containers"];
    EXPECT_EQ (paramValue (fixtureCommand["selections"]["items"][0], "/id"), 5);
    EXPECT_EQ (paramValue (fixtureCommand["values"]["items"][0], "/idFrom"), 9);

    // A saved selection carries its option's label.
    EXPECT_EQ (paramValue (out["command"][2]["containers"]["selections"]["items"][0], "/id"), 6);

    EXPECT_EQ (paramValue (out["timingPreset"][1], "/useAnother"), 3);

    // The input is left as it was.
    EXPECT_EQ (ExchangeIdRemapper::readItemId (data["group"][0]), 5);
}

TEST (ExchangeIdRemapper, UseAnotherFollowsAMovedObjectOfItsOwnKind)
{
    ExchangeIdRemapper remapper;
    remapper.setTakenIds ("timingPreset", { 3 });

    // Slow moves from 3 to 4, so the reference must become 4, while the follower's own free number
    // 8 stays.
    var follower = JSON::parse (R"({ "niceName": "Follower", "parameters": [ { "controlAddress": "/id", "value": 8 },
                                                                            { "controlAddress": "/useAnother", "value": 3 } ] })");
    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("timingPreset", Array<var> { item ("Slow", 3), follower });

    const var out = remapper.remap (data);
    EXPECT_EQ (ExchangeIdRemapper::readItemId (out["timingPreset"][0]), 4);
    EXPECT_EQ (paramValue (out["timingPreset"][1], "/useAnother"), 4);
    // After remap, getNewId maps an old number to its new one, and returns an unmoved number
    // unchanged.
    EXPECT_EQ (remapper.getNewId ("timingPreset", 3), 4);
    EXPECT_EQ (remapper.getNewId ("timingPreset", 8), 8);
}
