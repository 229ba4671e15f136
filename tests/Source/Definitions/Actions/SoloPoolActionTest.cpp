/*
 * Checks which calls the solo pool actions make on their pools for a given value. Each action is
 * made by type name through ActionFactory, pointed at a RecordingPools and then given a value; the
 * recorder turns each call into a line of text, and the lines are compared with the expected ones
 * in order. The recorder has to be assigned to the action before the value is set, because setting
 * the value is what makes the calls.
 */
#include <gtest/gtest.h>
#include "Definitions/Actions/SoloPoolAction.h"
#include "Definitions/Actions/ActionFactory.h"

using namespace juce;

namespace
{
    /** Writes each call as a line: "stop 3 -1". */
    struct RecordingPools : public SoloPoolAction::Pools
    {
        StringArray calls;
        static String b (bool x) { return x ? "1" : "0"; }
        // "%g" drops trailing zeros, so 300 is written "300" and 0.4 as "0.4"; the expected lines
        // depend on this form.
        static String n (float x) { return String::formatted ("%g", (double) x); }
        void add (const String& s) { calls.add (s); }

        void random (int p) override                     { add ("random " + String (p)); }
        void start (int p, float f) override             { add ("start " + String (p) + " " + n (f)); }
        void stop (int p, float f) override              { add ("stop " + String (p) + " " + n (f)); }
        void flash (int p, bool on, bool t, bool s) override { add ("flash " + String (p) + " " + b (on) + b (t) + b (s)); }
        // The four flags are written as digits in argument order, without spaces: "1100" has the
        // first two on and the last two off.
        void setSize (int p, float v, bool a, bool h, bool l, bool f) override { add ("setSize " + String (p) + " " + n (v) + " " + b (a) + b (h) + b (l) + b (f)); }
        void addSize (int p, float v, bool a, bool h, bool l, bool f) override { add ("addSize " + String (p) + " " + n (v) + " " + b (a) + b (h) + b (l) + b (f)); }
        void setSpeed (int p, float v, bool a) override  { add ("setSpeed " + String (p) + " " + n (v) + " " + b (a)); }
        void addSpeed (int p, float v, bool a) override  { add ("addSpeed " + String (p) + " " + n (v) + " " + b (a)); }
        void multiplySpeed (int p, float f) override     { add ("multiplySpeed " + String (p) + " " + n (f)); }
        void setFadeIn (int p, float s) override         { add ("fadeIn " + String (p) + " " + n (s)); }
        void setFadeOut (int p, float s) override        { add ("fadeOut " + String (p) + " " + n (s)); }
        void tapTempo (int p) override                   { add ("tap " + String (p)); }

        /** The pools that have members. */
        Array<int> existing { 1, 2, 3, 4, 5 };
        // Both ends are included and the pools come back in the order of the existing list. With
        // lo above hi nothing is found, so a caller has to put the two numbers in order first.
        Array<int> poolsBetween (int lo, int hi) override
        {
            Array<int> found;
            for (int p : existing)
                if (p >= lo && p <= hi)
                    found.add (p);
            return found;
        }
    };
}

// Each type and value against the calls the pools receive.
TEST (SoloPoolAction, TypesAndValuesCallThePools)
{
    // One row: the parameters to set by name, the value sent, and the lines expected. An empty
    // expected list means the value must reach no pool.
    struct Case
    {
        const char* type; std::vector<std::pair<const char*, double>> settings; double value; bool relative;
        StringArray expected;
    };
    // Speed values scale by 600: 0.5 gives 300 and a relative 0.1 gives 60. Set Fade runs between
    // its two durations: from 1 to 5 at 0.25 gives 1 + 0.25 * 4 = 2. Random does nothing at 0.99
    // and fires at 1, while the flash types also call the pool at 0, to release it. A fade of -1
    // is what Start and Stop pass when no fade is forced.
    const Case cases[] = {
        { "SoloPool Random",        {}, 0.99, false, {} },
        { "SoloPool Random",        {}, 1, false, { "random 1" } },
        { "SoloPool Start",         {}, 1, false, { "start 1 -1" } },
        { "SoloPool Stop",          {}, 1, false, { "stop 1 -1" } },
        { "SoloPool Stop Instant",  {}, 1, false, { "stop 1 0" } },
        { "SoloPool Size",          {}, 0.4, false, { "setSize 1 0.4 1100" } },
        { "SoloPool Size",          { { "Move LTP", 1 }, { "Move Size", 0 } }, -0.1, true, { "addSize 1 -0.1 0110" } },
        { "SoloPool Set Size",      { { "Size", 0.7 } }, 0, false, {} },
        { "SoloPool Set Size",      { { "Size", 0.7 }, { "Move Flash", 1 } }, 1, false, { "setSize 1 0.7 1101" } },
        { "SoloPool Speed",         {}, 0.5, false, { "setSpeed 1 300 0" } },
        { "SoloPool Speed",         { { "Adapt with beat by cycles", 1 } }, 0.1, true, { "addSpeed 1 60 1" } },
        { "SoloPool Set Speed",     { { "Speed", 90 } }, 1, false, { "setSpeed 1 90 0" } },
        { "SoloPool Double Speed",  {}, 1, false, { "multiplySpeed 1 2" } },
        { "SoloPool Half Speed",    {}, 1, false, { "multiplySpeed 1 0.5" } },
        { "SoloPool Tap Tempo",     {}, 0, false, {} },
        { "SoloPool Tap Tempo",     {}, 1, false, { "tap 1" } },
        { "SoloPool Flash",         {}, 1, false, { "flash 1 100" } },
        { "SoloPool Flash",         {}, 0, false, { "flash 1 000" } },
        { "SoloPool Swop",          {}, 0.5, false, { "flash 1 001" } },
        { "SoloPool Timed Flash",   {}, 0, false, { "flash 1 010" } },
        { "SoloPool Timed Swop",    {}, 1, false, { "flash 1 111" } },
        { "SoloPool Set Fade",      { { "Fade duration from", 1 }, { "Fade duration to", 5 } }, 0.25, false, { "fadeIn 1 2", "fadeOut 1 2" } },
        { "SoloPool Set Fade",      { { "In fade", 0 } }, 0.5, false, { "fadeOut 1 0" } },
        { "SoloPool Set Fade Fixed", { { "Fade duration", 3 }, { "Out fade", 0 } }, 0, false, { "fadeIn 1 3" } },
    };
    for (auto& k : cases)
    {
        SCOPED_TRACE (String (k.type) + " at " + String (k.value));
        // The cast gives null when the factory makes nothing or another kind of action, and the
        // assertion below then stops the test before the pointer is used.
        std::unique_ptr<SoloPoolAction> a (dynamic_cast<SoloPoolAction*> (ActionFactory::getInstance()->createByType (k.type)));
        ASSERT_NE (a, nullptr);
        // A new recorder for each row, so no line is carried over from the row before.
        RecordingPools pools;
        a->pools = &pools;
        for (auto& [name, v] : k.settings)
            a->param (name)->setValue (v);
        a->setValue (k.value, "", 0, k.relative);
        EXPECT_EQ (pools.calls, k.expected);
        // These actions report no value of their own, even just after one was set.
        EXPECT_TRUE (a->getValue().isVoid());
    }
}

// "Thru" handles every pool between the two numbers, either way round; without
// it only the first; a switched-on "Force fade" replaces the members' own fades.
TEST (SoloPoolAction, ThruRangesAndForcedFade)
{
    std::unique_ptr<SoloPoolAction> a (dynamic_cast<SoloPoolAction*> (ActionFactory::getInstance()->createByType ("SoloPool Stop")));
    ASSERT_NE (a, nullptr);
    RecordingPools pools;
    a->pools = &pools;

    auto* to = a->param ("Solo pool ID To");
    EXPECT_TRUE (to->hideInEditor);
    a->param ("Solo pool ID")->setValue (5);
    to->setValue (3);
    // "Thru" is still off, so the second number, 3, is ignored and only pool 5 is stopped.
    a->setValue (1, "", 0, false);
    EXPECT_EQ (pools.calls, StringArray ({ "stop 5 -1" }));

    a->param ("Thru")->setValue (true);
    EXPECT_FALSE (to->hideInEditor);
    auto* force = a->param ("Force fade");
    // While "Force fade" is disabled, Stop passes -1, as seen above. Once it is enabled with the
    // value 2, each call carries 2 instead.
    EXPECT_FALSE (force->enabled);
    force->setEnabled (true);
    force->setValue (2);
    // The recorder only appends, so the line of the first press has to go before the next
    // comparison.
    pools.calls.clear();
    a->setValue (1, "", 0, false);
    // The numbers were entered as 5 and 3, but the calls come in ascending order: the action sorts
    // the two ends before it asks for the pools between them.
    EXPECT_EQ (pools.calls, StringArray ({ "stop 3 2", "stop 4 2", "stop 5 2" }));
}

// A "Thru" range reaches only the pools that exist, however wide; a single
// pool is handed on as typed.
TEST (SoloPoolAction, WidestThruReachesOnlyExistingPools)
{
    std::unique_ptr<SoloPoolAction> a (dynamic_cast<SoloPoolAction*> (ActionFactory::getInstance()->createByType ("SoloPool Tap Tempo")));
    ASSERT_NE (a, nullptr);
    RecordingPools pools;
    // INT_MAX is a member so that the test shows the top end of the widest range to be included,
    // not just approached.
    pools.existing = { 2, 7, INT_MAX };
    a->pools = &pools;

    a->param ("Solo pool ID")->setValue (9);
    a->setValue (1, "", 0, false);
    // Pool 9 is not among the existing ones, yet it gets its tap: the list of existing pools plays
    // no part when "Thru" is off.
    EXPECT_EQ (pools.calls, StringArray ({ "tap 9" }));

    a->param ("Thru")->setValue (true);
    // The same range in both directions must give the same three calls. It spans more than two
    // thousand million numbers, of which only three are pools.
    for (auto [first, last] : { std::pair<int, int> { 1, INT_MAX }, { INT_MAX, 1 } })
    {
        pools.calls.clear();
        a->param ("Solo pool ID")->setValue (first);
        a->param ("Solo pool ID To")->setValue (last);
        a->setValue (1, "", 0, false);
        EXPECT_EQ (pools.calls, StringArray ({ "tap 2", "tap 7", "tap 2147483647" })) << first << " thru " << last;
    }
}
