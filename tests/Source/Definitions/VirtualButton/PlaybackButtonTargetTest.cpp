/*
 * Tests how a playback button turns a type, an ID and an action word into calls on a playable, and
 * into a status code and a label. PlaybackButtonTarget reaches playables through the World passed
 * in, so these tests give it a world with one recording playable. The target asks for a kind and
 * ID, and the world hands the playable, or null, to a callback. Press and release are checked by
 * the text of the calls written down, computeStatus and computeText by what they return for a
 * given state.
 */
#include <gtest/gtest.h>
#include "Definitions/VirtualButton/PlaybackButtonTarget.h"

using namespace juce;

namespace
{
    // %g drops trailing zeros, so the tables can say 2, 0.5 and -1 just as they are written.
    String callNumber (float v)     { return String::formatted ("%g", (double) v); }

    /** One object that writes down every operation the table reaches. */
    struct RecordingPlayable : public PlaybackButtonTarget::Playable
    {
        StringArray calls;
        bool running = false;
        CuelistState state;
        // Handed out by getNameOfCueAfter whatever ID is asked for; without a value it stands for
        // no cue from that ID on.
        std::optional<String> cueAfter;

        void userGo() override                              { calls.add ("userGo"); }
        void goBack (float d, float f) override             { calls.add ("goBack " + callNumber (d) + " " + callNumber (f)); }
        void userGoTimed (float d, float f) override        { calls.add ("userGoTimed " + callNumber (d) + " " + callNumber (f)); }
        void switchOff() override                           { calls.add ("switchOff"); }
        void toggle() override                              { calls.add ("toggle"); }
        void goRandom() override                            { calls.add ("goRandom"); }
        void showLoadWindow (bool go) override              { calls.add (go ? "showLoadAndGoWindow" : "showLoadWindow"); }
        void setNextCueId (float id) override               { calls.add ("setNextCueId " + callNumber (id)); }
        void flash (bool on, bool timed, bool swop) override
        {
            // Three digits in the order on, timed, swop: 110 is a timed flash pressed, 011 a timed
            // swop let go.
            calls.add ("flash " + String ((int) on) + String ((int) timed) + String ((int) swop));
        }
        void start() override                               { calls.add ("start"); }
        void stop() override                                { calls.add ("stop"); }
        void tapTempo() override                            { calls.add ("tapTempo"); }
        void multiplySpeed (float f) override               { calls.add ("multiplySpeed " + callNumber (f)); }
        bool isRunning() override                           { return running; }
        String getName() override                           { return "Main"; }
        CuelistState getCuelistState() override             { return state; }
        std::optional<String> getNameOfCueAfter (float) override { return cueAfter; }
    };

    /** Finds its one playable under one kind and ID. */
    struct RecordingWorld : public PlaybackButtonTarget::World
    {
        String kind { "cuelist" };
        int id = 4;
        RecordingPlayable object;
        StringArray lookups;

        void with (const String& k, int i, const std::function<void (PlaybackButtonTarget::Playable*)>& use) override
        {
            // Logged before the match, so failed lookups count too. use is called either way, with
            // null when the kind or ID differs, so the code under test has to cope with null.
            lookups.add (k + " " + String (i));
            use (k == kind && i == id ? &object : nullptr);
        }
    };

    // The ID matches the one RecordingWorld answers to. A cueId of -1 means that the button names
    // no cue.
    PlaybackButtonTarget buttonTargetOf (const String& type, const String& action, float cueId = -1)
    {
        PlaybackButtonTarget t;
        t.type = type;
        t.id = 4;
        t.cueId = cueId;
        // The other kinds' actions are filled with a real word, so a target that read the action
        // of another kind would call start and show up in the table.
        t.cuelistAction = t.effectAction = t.carouselAction = t.mapperAction = t.trackerAction = "start";
        if (type == "cuelist")          t.cuelistAction = action;
        else if (type == "effect")      t.effectAction = action;
        else if (type == "carousel")    t.carouselAction = action;
        else if (type == "mapper")      t.mapperAction = action;
        else if (type == "tracker")     t.trackerAction = action;
        return t;
    }
}

TEST (PlaybackButtonTargetTest, PressAndReleaseFollowTheTable)
{
    struct Case { const char* type; const char* action; float cueId; bool running; const char* press; const char* release; };
    // An empty string means no call. toggle is passed straight on to a cuelist, while for the
    // other kinds isRunning decides between start and stop. A load word with a cue ID sets the
    // next cue directly; without one it opens the chooser window. loadandgo has to set the cue
    // before userGo, which the joined text checks through its order.
    const Case cases[] = {
        { "cuelist", "go",            -1, false, "userGo",              "" },
        { "cuelist", "goback",        -1, false, "goBack -1 -1",        "" },
        { "cuelist", "goinstant",     -1, false, "userGoTimed 0 0",     "" },
        { "cuelist", "gobackinstant", -1, false, "goBack 0 0",          "" },
        { "cuelist", "off",           -1, false, "switchOff",           "" },
        { "cuelist", "toggle",        -1, false, "toggle",              "" },
        { "cuelist", "load",          -1, false, "showLoadWindow",      "" },
        { "cuelist", "load",         2.5, false, "setNextCueId 2.5",    "" },
        { "cuelist", "loadandgo",     -1, false, "showLoadAndGoWindow", "" },
        { "cuelist", "loadandgo",      3, false, "setNextCueId 3,userGo", "" },
        { "cuelist", "flash",         -1, false, "flash 100",           "flash 000" },
        { "cuelist", "swop",          -1, false, "flash 101",           "flash 001" },
        { "cuelist", "flashtimed",    -1, false, "flash 110",           "flash 010" },
        { "cuelist", "swoptimed",     -1, false, "flash 111",           "flash 011" },
        { "cuelist", "gorandom",      -1, false, "goRandom",            "" },
        { "effect", "start",          -1, false, "start",               "" },
        { "effect", "stop",           -1, false, "stop",                "" },
        { "effect", "toggle",         -1, false, "start",               "" },
        { "effect", "toggle",         -1, true,  "stop",                "" },
        { "effect", "flash",          -1, false, "flash 100",           "flash 000" },
        { "effect", "swop",           -1, false, "flash 101",           "flash 001" },
        { "effect", "taptempo",       -1, false, "tapTempo",            "" },
        { "effect", "doublespeed",    -1, false, "multiplySpeed 2",     "" },
        { "effect", "halfspeed",      -1, false, "multiplySpeed 0.5",   "" },
        { "carousel", "toggle",       -1, true,  "stop",                "" },
        { "carousel", "swop",         -1, false, "flash 101",           "flash 001" },
        { "carousel", "halfspeed",    -1, false, "multiplySpeed 0.5",   "" },
        { "mapper", "start",          -1, false, "start",               "" },
        { "mapper", "toggle",         -1, true,  "stop",                "" },
        { "tracker", "stop",          -1, false, "stop",                "" },
        { "tracker", "toggle",        -1, false, "start",               "" },
        // A word the kind does not know does nothing.
        { "mapper", "flash",          -1, false, "",                    "" },
        { "cuelist", "start",         -1, false, "",                    "" },
    };

    for (auto& c : cases)
    {
        RecordingWorld world;
        world.kind = c.type;
        // Set by the row alone: the recorded start and stop do not change it.
        world.object.running = c.running;
        const auto t = buttonTargetOf (c.type, c.action, c.cueId);
        t.press (world);
        EXPECT_EQ (world.object.calls.joinIntoString (","), c.press) << c.type << " " << c.action;
        // Emptied so that the second comparison sees what release adds and nothing from press.
        world.object.calls.clear();
        t.release (world);
        EXPECT_EQ (world.object.calls.joinIntoString (","), c.release) << c.type << " " << c.action;
    }
}

TEST (PlaybackButtonTargetTest, NothingHappensWithoutATarget)
{
    RecordingWorld world;
    auto t = buttonTargetOf ("cuelist", "go");
    t.id = 5;                      // no cuelist 5
    t.press (world);
    t.type = "effect";             // cuelist 4 is no effect
    t.id = 4;
    t.press (world);
    t.type = "nonsense";
    t.press (world);
    // One check covers the three presses above. The status and text below are then asked for with
    // the unknown type still set.
    EXPECT_TRUE (world.object.calls.isEmpty());
    EXPECT_EQ (t.computeStatus (world), 0);
    EXPECT_EQ (t.computeText (world), "");
}

TEST (PlaybackButtonTargetTest, StatusCodes)
{
    using State = PlaybackButtonTarget::Playable::CuelistState;
    // A plain button gets 1 or 2 for on or off, and 3 or 4 when a next cue is loaded. A loading
    // button compares its own cue first, with the current one for 6 and with the next one for 7,
    // and falls back to 1 to 4 otherwise. So cue 1 with current 1 and next 2 gives 6, not 3.
    struct Case { const char* action; float cueId; bool on; std::optional<float> next, current; int status; };
    const Case cases[] = {
        { "go",   -1, true,  std::nullopt, 1.0f,         1 },
        { "go",   -1, false, std::nullopt, std::nullopt, 2 },
        { "go",   -1, true,  2.0f,         1.0f,         3 },
        { "go",   -1, false, 2.0f,         std::nullopt, 4 },
        { "load",  1, true,  std::nullopt, 1.0f,         6 },    // its cue is the current one
        { "load",  1, true,  2.0f,         1.0f,         6 },
        { "load",  2, true,  2.0f,         1.0f,         7 },    // its cue is loaded next: on or off
        { "loadandgo", 2, false, 2.0f,     std::nullopt, 7 },
        { "load",  5, true,  2.0f,         1.0f,         3 },    // another cue loaded
        { "load",  5, false, std::nullopt, std::nullopt, 2 },
        { "go",    1, true,  std::nullopt, 1.0f,         1 },    // only loading buttons compare their cue
    };
    for (auto& c : cases)
    {
        RecordingWorld world;
        // Fields in order: on, chaser, number of cues, next cue, current cue, name of the current
        // cue.
        world.object.state = State { c.on, false, 2, c.next, c.current, {} };
        EXPECT_EQ (buttonTargetOf ("cuelist", c.action, c.cueId).computeStatus (world), c.status) << c.action << " " << c.cueId;
    }

    // For these kinds no cue takes part, so running or not is the whole status.
    for (const char* kind : { "effect", "carousel", "mapper", "tracker" })
    {
        RecordingWorld world;
        world.kind = kind;
        EXPECT_EQ (buttonTargetOf (kind, "start").computeStatus (world), 2) << kind;
        world.object.running = true;
        EXPECT_EQ (buttonTargetOf (kind, "start").computeStatus (world), 1) << kind;
    }

    RecordingWorld world;
    EXPECT_EQ (buttonTargetOf ("actions", "").computeStatus (world), 5);
    EXPECT_TRUE (world.lookups.isEmpty()) << "generic actions look nothing up";
}

TEST (PlaybackButtonTargetTest, TextNamesTheTargetAndItsCue)
{
    using State = PlaybackButtonTarget::Playable::CuelistState;
    // The second line of the text is the current cue's name, and needs a list that is no chaser
    // and has more than one cue. A loading button with a cue ID shows the cue found from that ID
    // on instead; when none is found it falls back to the list's name alone, not to "Intro".
    struct Case { const char* action; float cueId; State state; std::optional<String> cueAfter; const char* text; };
    const Case cases[] = {
        { "go",   -1, { true, false, 2, std::nullopt, 1.0f, "Intro" }, std::nullopt, "Main\nIntro" },
        { "go",   -1, { false, false, 2, std::nullopt, std::nullopt, {} }, std::nullopt, "Main" },   // no current cue
        { "go",   -1, { true, true, 2, std::nullopt, 1.0f, "Intro" }, std::nullopt, "Main" },        // a chaser
        { "go",   -1, { true, false, 1, std::nullopt, 1.0f, "Intro" }, std::nullopt, "Main" },       // one cue
        { "load",  2, { true, false, 3, std::nullopt, 1.0f, "Intro" }, String ("Verse"), "Main\nVerse" },
        { "load",  9, { true, false, 3, std::nullopt, 1.0f, "Intro" }, std::nullopt, "Main" },       // no cue from 9 on
        { "load", -1, { true, false, 3, std::nullopt, 1.0f, "Intro" }, String ("Verse"), "Main" },   // the chooser
    };
    for (auto& c : cases)
    {
        RecordingWorld world;
        world.object.state = c.state;
        world.object.cueAfter = c.cueAfter;
        EXPECT_EQ (buttonTargetOf ("cuelist", c.action, c.cueId).computeText (world), c.text) << c.action << " " << c.cueId;
    }

    RecordingWorld world;
    world.kind = "effect";
    EXPECT_EQ (buttonTargetOf ("effect", "start").computeText (world), "Main");
    auto none = buttonTargetOf ("effect", "start");
    // The world answers to ID 4, so 0 finds nothing and the text is empty, name included.
    none.id = 0;
    EXPECT_EQ (none.computeText (world), "");
    EXPECT_EQ (buttonTargetOf ("actions", "").computeText (world), "");
}
