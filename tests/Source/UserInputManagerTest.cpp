/*
 * Feeds OSC messages, keypad words and pool button clicks into the user input and compares what
 * comes out with expected text. For the command tests a set of recording objects stands in for the
 * console's own: calls are written down as lines, levels are real parameters, and takeCalls()
 * turns both into one string and empties them for the next step. Other tests read the programmer's
 * command line, the input panel's switches or the log instead. Work posted from an interface or a
 * socket runs only while the test pumps messages, so those tests post first, then pump, then
 * check. The user input, the managers and the remote control are shared singletons, which is why
 * tests put back the state they change.
 */
#include "LVEngineFixture.h"
#include "KeypadBurst.h"
#include "OSCCommandTargets.h"
#include "UserInputManager.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Definitions/Preset/PresetManager.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include "Source/Definitions/Interface/OSCTestPeers.h"
#include "UI/InputPanel.h"
#include "helpers/FreePort.h"
#include <vector>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Targets that write down every call as a line, with levels as real
        parameters (written down when they moved from their defaults). */
    struct RecordingTargets : public OSCCommandTargets
    {
        // One list for all the recording objects, so the order of the lines is the order of the
        // calls, even across objects: "cuelist 3 next 5; cuelist 3 go" proves that the cue was set
        // before the GO.
        StringArray calls;

        // Writes into its owner's list through a reference, so it must not outlive the
        // RecordingTargets that holds it.
        struct RecCuelist : public CuelistTarget
        {
            RecCuelist (RecordingTargets& r, int i) : rec (r), id (i) {}
            RecordingTargets& rec;
            int id;
            // The numbers are default, minimum and maximum. Speed starts at 60 and not at a limit,
            // so that doubling (120) and halving (30) both show as a change.
            FloatParameter htp { "HTP Level", "", 1.0, 0.0, 1.0 }, ltp { "LTP Level", "", 1.0, 0.0, 1.0 },
                flashLevel { "Flash Level", "", 1.0, 0.0, 1.0 }, speed { "Speed", "", 60.0, 0.0, 1000.0 };

            void add (const String& call)                       { rec.calls.add ("cuelist " + String (id) + " " + call); }
            void setNextCueId (float cue) override              { add ("next " + String (cue)); }
            void userGo() override                              { add ("go"); }
            void goBack() override                              { add ("goBack"); }
            void goRandom() override                            { add ("goRandom"); }
            void off() override                                 { add ("off"); }
            void kill() override                                { add ("kill"); }
            void toggle() override                              { add ("toggle"); }
            void showLoadWindow (bool andGo) override           { add (andGo ? "loadAndGoWindow" : "loadWindow"); }
            void loadRandom() override                          { add ("loadRandom"); }
            void tapTempo() override                            { add ("tapTempo"); }
            void flash (bool on, bool timing, bool swop) override
            {
                // The first choice is wrapped in a String because two plain character pointers
                // cannot be added. With all three switches true the line reads "swop on timed".
                add (String (swop ? "swop" : "flash") + (on ? " on" : " off") + (timing ? " timed" : ""));
            }
            FloatParameter* getLevel (Level l) override
            {
                // Hands out the parameter itself, so a level change leaves no line when it
                // happens; takeCalls() finds it later by its value. A level other than htp, ltp or
                // flash gets the speed.
                return l == Level::htp ? &htp : l == Level::ltp ? &ltp : l == Level::flash ? &flashLevel : &speed;
            }
        };

        // Serves effects and carousels alike; the name given at construction is the prefix that
        // tells their lines apart.
        struct RecEffect : public EffectTarget
        {
            RecEffect (RecordingTargets& r, const String& n) : rec (r), name (n) {}
            RecordingTargets& rec;
            String name;
            FloatParameter size { "Size", "", 1.0, 0.0, 1.0 }, speed { "Speed", "", 5.0, 0.0, 100.0 };

            void add (const String& call)               { rec.calls.add (name + " " + call); }
            void userStart() override                   { add ("start"); }
            void stop() override                        { add ("stop"); }
            void tapTempo() override                    { add ("tapTempo"); }
            // There is no timing switch here, unlike on a cuelist, so "/effect/2/timedflash" and
            // "/effect/2/flash" both end as "effect 2 flash on".
            void flash (bool on, bool swop) override    { add (String (swop ? "swop" : "flash") + (on ? " on" : " off")); }
            FloatParameter* getLevel (Level l) override { return l == Level::size ? &size : &speed; }
        };

        // Serves mappers and trackers alike. It would write down a target position for either
        // kind, so the empty result expected for "/mapper/6/xyz" shows that the call is held back
        // before it gets here.
        struct RecMapper : public MapperTarget
        {
            RecMapper (RecordingTargets& r, const String& n) : rec (r), name (n) {}
            RecordingTargets& rec;
            String name;
            FloatParameter size { "Size", "", 1.0, 0.0, 1.0 };

            void add (const String& call)               { rec.calls.add (name + " " + call); }
            void start() override                       { add ("start"); }
            void stop() override                        { add ("stop"); }
            FloatParameter* getSize() override          { return &size; }
            void setTargetPosition (float x, float y, float z) override
            {
                add ("xyz " + String (x) + " " + String (y) + " " + String (z));
            }
        };

        // Has no parameters of its own: size and speed arrive as calls with their values, so they
        // appear in the list at the moment they are made and not at its end.
        struct RecBundle : public BundleTarget
        {
            explicit RecBundle (RecordingTargets& r) : rec (r) {}
            RecordingTargets& rec;

            void add (const String& call)                       { rec.calls.add ("bundle 1 " + call); }
            void start() override                               { add ("start"); }
            void stop() override                                { add ("stop"); }
            void tapTempo() override                            { add ("tapTempo"); }
            void setSize (float v, bool size, bool htp, bool ltp, bool flash) override
            {
                // Names only the switches that are on. The arguments 0.5, 0, 0, 1 give "size 0.5
                // ltp", while 0.5 alone is expected as "size 0.5 size htp", which pins down the
                // switches used when none are sent.
                add ("size " + String (v) + (size ? " size" : "") + (htp ? " htp" : "") + (ltp ? " ltp" : "") + (flash ? " flash" : ""));
            }
            void setSpeed (float v) override                    { add ("speed " + String (v)); }
            void flash (bool on, bool timing, bool swop) override
            {
                add (String (swop ? "swop" : "flash") + (on ? " on" : " off") + (timing ? " timed" : ""));
            }
            // Takes a factor and not a speed, hence the "x": doublespeed is expected as "speed x2"
            // and halfspeed as "speed x0.5".
            void multiplySpeed (float k) override               { add ("speed x" + String (k)); }
        };

        // Passing *this while the owner is still being built works because the constructors only
        // keep the reference, and the list they later write to is declared before them.
        RecCuelist cuelist3 { *this, 3 };
        RecBundle bundle1 { *this };
        BundleTarget* getBundle (int id) override               { return id == 1 ? &bundle1 : nullptr; }
        RecMapper mapper6 { *this, "mapper 6" }, tracker7 { *this, "tracker 7" };
        RecEffect effect2 { *this, "effect 2" }, carousel4 { *this, "carousel 4" };
        FloatParameter grandMaster { "Grand Master", "", 1.0, 0.0, 1.0 };

        // The ids accepted here and those answered by the getters must stay the same set. An id
        // added in one place only would be reported as existing and then give a null pointer, or
        // the reverse.
        bool exists (Kind kind, int id) override
        {
            return (kind == Kind::cuelist && id == 3) || (kind == Kind::effect && id == 2)
                || (kind == Kind::carousel && id == 4) || (kind == Kind::bundle && id == 1)
                || (kind == Kind::mapper && id == 6) || (kind == Kind::tracker && id == 7);
        }
        MapperTarget* getMapper (Kind kind, int id) override
        {
            // Kind and id must both match, so tracker 6 and mapper 7 give null although both
            // numbers are in use.
            return kind == Kind::mapper && id == 6 ? &mapper6 : kind == Kind::tracker && id == 7 ? &tracker7 : nullptr;
        }
        CuelistTarget* getCuelist (int id) override            { return id == 3 ? &cuelist3 : nullptr; }
        EffectTarget* getEffect (Kind kind, int id) override
        {
            return kind == Kind::effect && id == 2 ? &effect2 : kind == Kind::carousel && id == 4 ? &carousel4 : nullptr;
        }
        // The quotes make an empty word visible: a bare "/key" is expected as key "".
        void keyWord (const String& w) override                 { calls.add ("key \"" + w + "\""); }
        FloatParameter* getGrandMaster() override               { return &grandMaster; }
        void virtualButton (int page, int col, int row, float v) override
        {
            // Order is page, column, row, value. An address with only two numbers is expected with
            // page 0, so "/virtbutton/2/3" with 1 reads "button 0 2 3 1".
            calls.add ("button " + String (page) + " " + String (col) + " " + String (row) + " " + String (v));
        }
        void virtualFaderPart (FaderPart part, int page, int col, int number, float v) override
        {
            // A part that is neither above nor below is written as rotary.
            calls.add (String (part == FaderPart::above ? "above " : part == FaderPart::below ? "below " : "rotary ")
                       + String (page) + " " + String (col) + " " + String (number) + " " + String (v));
        }
        void virtualFader (int page, int col, float v) override
        {
            calls.add ("fader " + String (page) + " " + String (col) + " " + String (v));
        }
        void encoderWord (const String& w) override             { calls.add ("encoders " + w); }
        // The index counts from 0 while the address counts from 1: "/encoders/value/3" is expected
        // as encoder 2, and "/encoders/value/0" as no call at all.
        void encoderValue (int index, float v) override         { calls.add ("encoder " + String (index) + " " + String (v)); }
        void turnGridPage (bool buttons, int delta) override
        {
            calls.add (String (buttons ? "buttons page " : "faders page ") + String (delta));
        }

        /** The calls, then every level away from its default (reset again). */
        String takeCalls()
        {
            // Levels are added behind the calls, whatever the real order was, so a test cannot
            // tell from this text whether a level moved before or after a command.
            auto levels = [this] (const String& owner, std::initializer_list<FloatParameter*> params)
            {
                // The default is cast to float so that both sides are compared in the same
                // precision. A level set to exactly its default goes unnoticed, which is why tests
                // choose other values.
                for (auto* p : params)
                    if (p->floatValue() != (float) p->defaultValue)
                    {
                        calls.add (owner + " " + p->niceName + "=" + String (p->floatValue()));
                        // Without this the next step would start from the changed value: after
                        // doublespeed has made 120, halfspeed would give 60, which is the default
                        // and would not show, instead of the expected 30.
                        p->resetValue();
                    }
            };
            // The order of these lines fixes the order in the text when several levels have moved;
            // the grand master comes last, and the flood test relies on that.
            levels ("cuelist 3", { &cuelist3.htp, &cuelist3.ltp, &cuelist3.flashLevel, &cuelist3.speed });
            levels ("effect 2", { &effect2.size, &effect2.speed });
            levels ("carousel 4", { &carousel4.size, &carousel4.speed });
            levels ("mapper 6", { &mapper6.size });
            levels ("tracker 7", { &tracker7.size });
            levels ("panel", { &grandMaster });
            auto text = calls.joinIntoString ("; ");
            // Emptied so that each text covers only what happened since the last call.
            calls.clear();
            return text;
        }
    };

    // Integer and float arguments are kept apart on purpose, as the commands treat them
    // differently: a flash with integer 2 is expected to be off, with float 0.6 to be on.
    OSCArg i (int v)        { return OSCArg::fromInt (v); }
    OSCArg f (float v)      { return OSCArg::fromFloat (v); }

    // One line of the table: what is sent, and what must come of it. Empty calls mean that nothing
    // may be called and no level may move.
    struct Row
    {
        const char* address;
        std::vector<OSCArg> args;
        const char* calls;
        // The end of the one log line that is expected. Rows that leave it out get the empty text,
        // which demands that nothing is logged.
        const char* warning = "";
    };

    OSCMessageData message (const Row& r)
    {
        OSCMessageData m (r.address);
        for (auto& a : r.args)
            m.add (a);
        return m;
    }
}

struct UserInputManagerTest : public ConsoleEngineTest
{
    // Bound once, when the test object is made. A test that deletes the instance must not use this
    // reference afterwards.
    UserInputManager& input = *UserInputManager::getInstance();

    void TearDown() override
    {
        // Asks without creating, because a test may have deleted the user input; getInstance()
        // would make a new one during the teardown.
        if (auto* still = UserInputManager::getInstanceWithoutCreating())
            still->setCommandTargets (nullptr);
        // Interfaces that addOSC() made belong to their manager, so tests never delete them; they
        // go here, before the base class tears down the rest.
        InterfaceManager::getInstance()->clear();
        ConsoleEngineTest::TearDown();
    }

    // Adds an OSC interface listening on a free port and, if it has a first output, points that
    // output at the given port. The pointer stays valid until the interfaces are cleared.
    OSCInterface* addOSC (int outputPort)
    {
        auto* manager = InterfaceManager::getInstance();
        auto* osc = dynamic_cast<OSCInterface*> (manager->addItem (manager->factory.createByType ("OSC"), var(), false));
        osc->localPort->setValue (freePort());
        if (auto* out = osc->outputManager->getItemAt (0))
            out->remotePort->setValue (outputPort);
        return osc;
    }
};

// Address and arguments -> the calls on the objects, edge cases as rows.
TEST_F (UserInputManagerTest, OSCCommandsCallTheirTargets)
{
    auto owned = std::make_unique<RecordingTargets>();
    // Taken before the pointer is moved away. The object stays at its address, so the reference
    // works as long as these targets stay in place, which is until TearDown().
    auto& rec = *owned;
    input.setCommandTargets (std::move (owned));
    // Refused arguments are logged only the first time for each kind, and that memory outlives a
    // test. Without this, a refusal in an earlier test could swallow a warning that a row below
    // expects.
    RemoteValueCheck::forgetRefusals();
    const auto text = [] (const char* t) { return OSCArg::fromString (t); };

    // The order matters for the refused arguments near the end: the text "abc" for a level is the
    // first of its kind and is logged, so the texts "on" and "full" after it expect silence.
    // Moving such a row moves the warning too. The other rows stand alone, because the levels are
    // reset after each one.
    const std::vector<Row> rows {
        { "/cuelist/3/go", {}, "cuelist 3 go" },
        { "/CUELIST/3/GO", {}, "cuelist 3 go" },
        { "//cuelist//3/go", {}, "cuelist 3 go" },
        { "/cuelist/3", {}, "" },
        { "/cuelist/99/go", {}, "", "Cuelist 99 doesn't exist" },
        { "/cuelist/abc/go", {}, "", "Cuelist 0 doesn't exist" },
        { "/cuelist/3/go/5", {}, "cuelist 3 next 5; cuelist 3 go" },
        { "/cuelist/3/go/2.5", {}, "cuelist 3 next 2.5; cuelist 3 go" },
        { "/cuelist/3/load/5", {}, "cuelist 3 next 5" },
        { "/cuelist/3/load", {}, "cuelist 3 loadWindow" },
        { "/cuelist/3/loadandgo/7", {}, "cuelist 3 next 7; cuelist 3 go" },
        { "/cuelist/3/loadandgo", {}, "cuelist 3 loadAndGoWindow" },
        { "/cuelist/3/goback", {}, "cuelist 3 goBack" },
        { "/cuelist/3/gorandom", {}, "cuelist 3 goRandom" },
        { "/cuelist/3/off", {}, "cuelist 3 off" },
        { "/cuelist/3/kill", {}, "cuelist 3 kill" },
        { "/cuelist/3/toggle", {}, "cuelist 3 toggle" },
        { "/cuelist/3/loadrandom", {}, "cuelist 3 loadRandom" },
        { "/cuelist/3/taptempo", {}, "cuelist 3 tapTempo" },
        { "/cuelist/3/flash", {}, "" },
        { "/cuelist/3/flash", { i (1) }, "cuelist 3 flash on" },
        { "/cuelist/3/flash", { i (0) }, "cuelist 3 flash off" },
        { "/cuelist/3/flash", { i (2) }, "cuelist 3 flash off" },
        { "/cuelist/3/flash", { f (0.6f) }, "cuelist 3 flash on" },
        { "/cuelist/3/swop", { OSCArg::fromBool (true) }, "cuelist 3 swop on" },
        { "/cuelist/3/timedflash", { i (1) }, "cuelist 3 flash on timed" },
        { "/cuelist/3/timedswop", { i (1) }, "cuelist 3 swop on timed" },
        { "/cuelist/3/timedswop", { i (0) }, "cuelist 3 swop off timed" },
        { "/cuelist/3/htplevel", { f (0.5f) }, "cuelist 3 HTP Level=0.5" },
        { "/cuelist/3/ltplevel", { OSCArg::fromString ("0.25") }, "cuelist 3 LTP Level=0.25" },
        { "/cuelist/3/flashlevel", { f (3.0f) }, "" },   // clamped at its default, 1
        { "/cuelist/3/chaserspeed", { i (120) }, "cuelist 3 Speed=120" },
        { "/cuelist/3/doublespeed", {}, "cuelist 3 Speed=120" },
        { "/cuelist/3/halfspeed", {}, "cuelist 3 Speed=30" },
        { "/cuelist/3/htplevel", {}, "" },
        { "/cuelist/3/dance", {}, "" },
        { "/effect/2/start", {}, "effect 2 start" },
        { "/effect/2/stop", {}, "effect 2 stop" },
        { "/effect/2/taptempo", {}, "effect 2 tapTempo" },
        { "/effect/2/size", { f (0.3f) }, "effect 2 Size=0.3" },
        { "/effect/2/speed", { f (10.0f) }, "effect 2 Speed=10" },
        { "/effect/2/flash", { i (1) }, "effect 2 flash on" },
        { "/effect/2/timedflash", { i (1) }, "effect 2 flash on" },
        { "/effect/2/timedswop", { i (0) }, "effect 2 swop off" },
        { "/effect/2/doublespeed", {}, "effect 2 Speed=10" },
        { "/effect/9/start", {}, "", "Effect 9 doesn't exist" },
        { "/carousel/4/swop", { i (1) }, "carousel 4 swop on" },
        { "/carousel/5/start", {}, "", "Carousel 5 doesn't exist" },
        { "/mapper/5/start", {}, "", "Mapper 5 doesn't exist" },
        { "/tracker/1/xyz", { f (1), f (2), f (3) }, "", "Tracker 1 doesn't exist" },
        { "/mapper/6/start", {}, "mapper 6 start" },
        { "/mapper/6/stop", {}, "mapper 6 stop" },
        { "/mapper/6/size", { f (0.4f) }, "mapper 6 Size=0.4" },
        { "/mapper/6/size", {}, "" },
        { "/mapper/6/xyz", { f (1), f (2), f (3) }, "" },
        { "/tracker/7/start", {}, "tracker 7 start" },
        { "/tracker/7/stop", {}, "tracker 7 stop" },
        { "/tracker/7/size", { f (0.6f) }, "tracker 7 Size=0.6" },
        { "/tracker/7/xyz", { f (1), f (-2), f (0.5f) }, "tracker 7 xyz 1 -2 0.5" },
        { "/tracker/7/xyz", { f (1), f (2) }, "" },
        { "/bundle/1/start", {}, "bundle 1 start" },
        { "/bundle/1/stop", {}, "bundle 1 stop" },
        { "/bundle/1/taptempo", {}, "bundle 1 tapTempo" },
        { "/bundle/1/size", { f (0.5f) }, "bundle 1 size 0.5 size htp" },
        { "/bundle/1/size", { f (0.5f), f (0), f (0), f (1) }, "bundle 1 size 0.5 ltp" },
        { "/bundle/1/size", { f (0.25f), i (1), i (0), i (0), i (1) }, "bundle 1 size 0.25 size flash" },
        { "/bundle/1/size", {}, "" },
        { "/bundle/1/speed", { f (90) }, "bundle 1 speed 90" },
        { "/bundle/1/speed", {}, "" },
        { "/bundle/1/flash", { i (1) }, "bundle 1 flash on" },
        { "/bundle/1/swop", { f (0) }, "bundle 1 swop off" },
        { "/bundle/1/timedflash", { i (1) }, "bundle 1 flash on timed" },
        { "/bundle/1/timedswop", { i (1) }, "bundle 1 swop on timed" },
        { "/bundle/1/timedswop", {}, "" },
        { "/bundle/1/doublespeed", {}, "bundle 1 speed x2" },
        { "/bundle/1/halfspeed", {}, "bundle 1 speed x0.5" },
        { "/bundle/1/dance", {}, "" },
        { "/bundle/2/size", { f (0.5f) }, "", "Bundle 2 doesn't exist" },
        { "/key/Fixture", {}, "key \"fixture\"" },
        { "/key", {}, "key \"\"" },
        { "/grandmaster", { f (0.4f) }, "panel Grand Master=0.4" },
        { "/grandmaster", { i (2) }, "" },   // clamped at its default, 1
        { "/grandmaster", {}, "" },
        { "/virtbutton/2/3", { i (1) }, "button 0 2 3 1" },
        { "/virtbutton/0/2/3", { i (1) }, "button 0 2 3 1" },
        { "/virtbutton/4/2/3", { i (0) }, "button 4 2 3 0" },
        { "/virtbutton/1/2/3/9", { i (1) }, "button 0 1 2 1" },
        { "/virtbutton/1/2", {}, "" },
        { "/virtabove/1/1", { f (0.5f) }, "above 0 1 1 0.5" },
        { "/virtbelow/2/4/1", { f (1) }, "below 2 4 1 1" },
        { "/virtrotary/3/2", { f (0.25f) }, "rotary 0 3 2 0.25" },
        { "/virtfader/3", { f (0.5f) }, "fader 0 3 0.5" },
        { "/virtfader/2/3", { f (0.5f) }, "fader 2 3 0.5" },
        { "/encoders/hl", {}, "encoders hl" },
        { "/encoders/explodecommand", {}, "encoders explodecommand" },
        { "/encoders/spin", {}, "" },
        { "/encoders/value/3", { f (0.5f) }, "encoder 2 0.5" },
        { "/encoders/value/0", { f (0.5f) }, "" },
        { "/encoders/value/3", {}, "" },
        { "/virtfadersgrid/pageminus", {}, "faders page -1" },
        { "/virtbuttonsgrid/pageplus", {}, "buttons page 1" },
        { "/virtbuttonsgrid/nextpage", {}, "" },
        { "/nothing/here", { i (1) }, "" },
        { "/", {}, "" },
        { "cuelist", {}, "" },
        // A command takes its own words and no more.
        { "/cuelist/3/htplevel/anything/else", { f (0.25f) }, "" },
        { "/cuelist/3/go/5/6", {}, "" },
        { "/effect/2/start/1", {}, "" },
        { "/grandmaster/x", { f (0.5f) }, "" },
        { "/key/enter/extra", {}, "" },
        { "/encoders/hl/x", {}, "" },
        { "/virtfadersgrid/pageminus/2", {}, "" },
        // An argument of the wrong type is refused, never read as 0; the
        // first of each kind is logged, later ones only counted.
        { "/cuelist/3/htplevel", { text ("abc") }, "", "Parameter HTP Level takes a number, refused the text \"abc\"" },
        { "/cuelist/3/flash", { text ("on") }, "" },
        { "/grandmaster", { text ("full") }, "" },
        { "/virtfader/3", { OSCArg::fromBlob (MemoryBlock (4)) }, "", "/virtfader/3 takes a number, refused binary data (4 bytes)" },
        { "/bundle/1/size", { f (0.5f), text ("zz") }, "", "Bundle 1 size switch 1 takes a number or true or false, refused the text \"zz\"" },
        { "/bundle/1/size", { f (0.5f), text ("false") }, "bundle 1 size 0.5 htp" },
        { "/tracker/7/xyz", { f (1), text ("a"), f (2) }, "", "Tracker 7 xyz takes 3 numbers, refused the array [1.0, \"a\", 2.0]" },
    };

    for (auto& r : rows)
    {
        SCOPED_TRACE (String (r.address) + " with " + String ((int) r.args.size()) + " arguments");
        // The log keeps growing over the whole table, so only what comes after this count belongs
        // to the row.
        const int linesBefore = log.getLines().size();
        // Called directly on the test's own thread, so the result can be read at once without
        // pumping messages.
        input.processMessage (message (r), "client");
        EXPECT_EQ (rec.takeCalls(), r.calls);

        StringArray logged = log.getLines();
        logged.removeRange (0, linesBefore);
        if (String (r.warning).isEmpty())
        {
            EXPECT_TRUE (logged.isEmpty()) << logged.joinIntoString ("\n");
        }
        else
        {
            // An ASSERT, since the checks below read the first line. A failure here leaves the
            // test and skips the remaining rows, while the EXPECT checks let the table go on.
            ASSERT_EQ (logged.size(), 1) << logged.joinIntoString ("\n");
            EXPECT_TRUE (logged[0].startsWith ("UserInputManager") && logged[0].contains ("!!")) << logged[0];
            // Only the end is compared, because the line begins with its source and the warning
            // mark checked above.
            EXPECT_TRUE (logged[0].endsWith (r.warning)) << logged[0];
        }
    }
}

// The keypad's own four words act and still reach the programmer; the first
// word of a project without programmers makes programmer 1.
TEST_F (UserInputManagerTest, KeypadWordsMakeTheMainProgrammerAndToggleTheSwitches)
{
    auto* programmers = ProgrammerManager::getInstance();
    // The first word must find no programmer, or the test would not show that one is made.
    ASSERT_TRUE (programmers->items.isEmpty());
    auto* panel = InputPanel::getInstance();
    // The words toggle, so the checks below hold only if the switch starts off.
    ASSERT_FALSE (panel->blackOut->boolValue());

    input.processInput ("Fixture");
    ASSERT_EQ (programmers->items.size(), 1);
    auto* p = programmers->items[0];
    EXPECT_EQ (p->id->intValue(), 1);
    EXPECT_EQ (input.getProgrammer (false), p);
    input.processInput ("2");
    EXPECT_EQ (p->getTextCommand (false), "Fixture 2");

    // Sent once in mixed case and once in lower case: the pair shows both that case does not
    // matter and that a second word switches back.
    input.processInput ("Blackout");
    EXPECT_TRUE (panel->blackOut->boolValue());
    input.processInput ("blackout");
    EXPECT_FALSE (panel->blackOut->boolValue());
    input.processInput ("MidiLock");
    EXPECT_TRUE (panel->remoteLock->boolValue());
    input.processInput ("midilock");
    EXPECT_FALSE (panel->remoteLock->boolValue());
    // Words the command line does not take leave it as it was.
    EXPECT_EQ (p->getTextCommand (false), "Fixture 2");
    // Four switch words later there is still one programmer, so only the first word of the test
    // made one.
    EXPECT_EQ (programmers->items.size(), 1);

    // Removing a fixture clears the programmer as the operator's "ClearAll" does.
    auto* fixture = FixtureManager::getInstance()->addItem (nullptr, var(), false);
    FixtureManager::getInstance()->removeItem (fixture, false);
    // The line goes from "Fixture 2" to "Fixture" and not to an empty text.
    EXPECT_EQ (p->getTextCommand (false), "Fixture") << "one fresh command left";
    EXPECT_EQ (programmers->items.size(), 1);
}

// The input panel's reports reach the interfaces through the user input.
TEST_F (UserInputManagerTest, GrandMasterFeedbackReachesAnOSCInterfaceOutput)
{
    // The sink comes first because the interface needs its port number as the output port.
    OSCSink sink;
    ASSERT_GT (sink.port(), 0);
    auto* osc = addOSC (sink.port());
    osc->sendInternalFeedbacks->setValue (true);

    // 0.25 has an exact binary form, so the value arrives as "f0.25" without rounding digits.
    InputPanel::getInstance()->grandMaster->setValue (0.25);
    // Must hold before the first line is read below; on failure the log is printed, as the sink
    // alone could not say why nothing came.
    ASSERT_TRUE (sink.waitForCount (1)) << log.getLines().joinIntoString ("\n");
    EXPECT_EQ (sink.lines()[0], "/grandmaster f0.25");
}

// With "Internal mappings" on, an OSC interface hands what it receives to
// the console's commands, on the message thread; with it off, nothing.
TEST_F (UserInputManagerTest, AnOSCInterfaceHandsItsMessagesToTheCommandsWhenAsked)
{
    auto owned = std::make_unique<RecordingTargets>();
    auto& rec = *owned;
    input.setCommandTargets (std::move (owned));

    auto* osc = addOSC (freePort());
    osc->processMessage (OSCMessageData ("/cuelist/3/go"));
    // Gives a wrongly posted command time to run. Without pumping, the empty result would prove
    // nothing.
    pumpMessagesFor (50);
    EXPECT_EQ (rec.takeCalls(), "");

    osc->useInternalMappings->setValue (true);
    osc->processMessage (OSCMessageData ("/cuelist/3/kill"));
    EXPECT_EQ (rec.takeCalls(), "") << "posted, not run on the receiving thread";
    // Watches the list itself, as takeCalls() would empty it while waiting.
    ASSERT_TRUE (pumpUntil ([&] { return rec.calls.size() > 0; }, 10000));
    EXPECT_EQ (rec.takeCalls(), "cuelist 3 kill");
}

// A receiver faster than the message thread: what waits for the commands
// stays bounded (the oldest dropped and counted), while a level keeps only
// its newest value and so survives the flood.
TEST_F (UserInputManagerTest, AnOSCInterfaceFloodStaysBoundedAndKeepsTheNewestLevel)
{
    auto owned = std::make_unique<RecordingTargets>();
    auto& rec = *owned;
    input.setCommandTargets (std::move (owned));
    auto* osc = addOSC (freePort());
    osc->useInternalMappings->setValue (true);

    // As the receiver's thread would hand them over, faster than the message
    // thread, which runs none of them before the test pumps.
    for (int i = 1; i <= 1000; ++i)
    {
        osc->processMessage (OSCMessageData ("/cuelist/3/go"));
        // The values climb from 0.0005 to 1000 / 2000 = 0.5. None equals the default of 1, so
        // whichever value is left at the end shows up in takeCalls().
        osc->processMessage (OSCMessageData ("/GrandMaster", { OSCArg::fromFloat ((float) i / 2000.0f) }));
    }

    ASSERT_TRUE (pumpUntil ([&] { return log.anyLineContains ("dropped: they came faster than the console could apply them"); }, 10000));
    pumpMessagesFor (50);
    // Splitting at ";" leaves a space in front of every entry but the first. So the last entry is
    // trimmed before it is compared, and the exact text "cuelist 3 go" is found only at position
    // 0.
    const auto calls = StringArray::fromTokens (rec.takeCalls(), ";", "");
    // The level counts as one entry, so the commands that ran are one fewer than the limit, out of
    // the 1000 sent.
    EXPECT_EQ (calls.size(), RemoteMessageQueue::defaultLimit);
    EXPECT_EQ (calls[calls.size() - 1].trim(), "panel Grand Master=0.5") << "the last value, after the commands that waited";
    EXPECT_EQ (calls.indexOf ("cuelist 3 go"), 0);

    // A load window weighs as much as many commands: few of them wait.
    for (int i = 0; i < 20; ++i)
        osc->processMessage (OSCMessageData ("/cuelist/3/load"));
    // Pumped only after all 20 messages are in, so that they pile up; the next line expects four
    // of them to have run.
    pumpMessagesFor (50);
    EXPECT_EQ (rec.takeCalls(), "cuelist 3 loadWindow; cuelist 3 loadWindow; cuelist 3 loadWindow; cuelist 3 loadWindow");
}

// Fifty keypad words sent over UDP in one burst reach the programmer in
// order, on the message thread.
TEST_F (UserInputManagerTest, KeyWordsOverUDPReachTheProgrammerInOrder)
{
    auto* remote = OSCRemoteControl::getInstance();
    // Gives the port the remote control listens on; the check below stops the test if there is
    // none.
    const int port = switchOnOSCRemoteControl();
    ASSERT_GT (port, 0);

    // The same object supplies the words to send and later waits for the lines they should
    // produce.
    KeypadBurst burst;
    OSCUDPSender sender;
    ASSERT_TRUE (sender.connect ("127.0.0.1", port));
    // The word travels as part of the address, so it must not contain a slash: "/key/enter/extra"
    // is refused in the table above.
    for (auto& w : burst.words)
        ASSERT_TRUE (sender.send (OSCMessageData ("/key/" + w)));

    EXPECT_TRUE (burst.waitForAllLines());
    // The remote control is shared between tests, so it is switched off again here.
    remote->enabled->setValue (false);
}

// Pool buttons type what selects the object; a second click on a group of
// the selection takes it out. "Test me" types the whole rig and the preset.
TEST_F (UserInputManagerTest, PoolButtonsAndPresetTestTypeIntoTheCommandLine)
{
    auto* fixtures = FixtureManager::getInstance();
    // The ids are set by hand to run from 1 to 40 without gaps, which lets the whole rig be typed
    // as the single range "1 Thru 40".
    for (int id = 1; id <= 40; ++id)
        fixtures->addItem (nullptr, var(), false)->id->setValue (id);
    auto* p = input.getProgrammer (true);
    ASSERT_NE (p, nullptr);

    struct Click { const char* type; int id; const char* text; };
    // Each text builds on the click before it, so the rows cannot be reordered. Group 3 clicked
    // twice leaves just "Fixture"; groups 4 and 5 are joined with a plus; the second click on 4
    // leaves "Group 5". The last row has a type the pool does not type, and the line stays as it
    // was.
    const std::vector<Click> clicks {
        { "Group", 3, "Group 3" },
        { "group", 3, "Fixture" },
        { "group", 4, "Group 4" },
        { "group", 5, "Group 4 + Group 5" },
        { "group", 4, "Group 5" },
        { "fixture", 7, "Group 5 + Fixture 7" },
        { "stamp", 1, "Group 5 + Fixture 7" },
    };
    for (auto& c : clicks)
    {
        SCOPED_TRACE (String (c.type) + " " + String (c.id));
        input.gridViewButtonPressed (c.type, c.id);
        EXPECT_EQ (p->getTextCommand (false), c.text);
    }

    // Empties the command line first, so that the text checked below comes from the preset's
    // button alone.
    p->processUserInput ("clearall");
    auto* preset = PresetManager::getInstance()->addItem (nullptr, var(), false);
    preset->id->setValue (12);
    preset->testMe->trigger();
    EXPECT_EQ (p->getTextCommand (false), "Fixture 1 Thru 40 Preset 12");
    PresetManager::getInstance()->clear();
}

// Once the user input is gone (it goes before the remote control at
// shutdown), messages the remote control still delivers find no listener.
TEST_F (UserInputManagerTest, ARemoteControlOutlivingTheUserInputNoLongerCallsIt)
{
    auto* remote = OSCRemoteControl::getInstance();
    const int port = freePort();
    ASSERT_GT (port, 0);
    remote->localPort->setValue (port);
    // Incoming messages must be logged, as the log is the only proof further down that the second
    // GO arrived at all.
    remote->logIncoming->setValue (true);
    remote->enabled->setValue (true);
    // UDP does not repeat lost packets, so nothing is sent until the receiver really has the port.
    ASSERT_TRUE (pumpUntil ([&] { return remote->getReceiverPort() == port; }, 10000));

    OSCUDPSender sender;
    ASSERT_TRUE (sender.connect ("127.0.0.1", port));
    // A first GO while the user input still exists shows that the path works; otherwise the
    // silence expected later could have another cause. The ids 98 and 99 keep the two apart in the
    // log.
    ASSERT_TRUE (sender.send (OSCMessageData ("/cuelist/98/go")));
    ASSERT_TRUE (pumpUntil ([&] { return log.anyLineContains ("Cuelist 98 doesn't exist"); }, 10000));

    // From here on the fixture's input reference must not be used.
    UserInputManager::deleteInstance();
    ASSERT_TRUE (sender.send (OSCMessageData ("/cuelist/99/go")));
    // The remote control runs what it receives in order: the refusal of the
    // open behind the GO shows that the GO went through it before.
    ASSERT_TRUE (sender.send (OSCMessageData ("/openFile")));
    ASSERT_TRUE (pumpUntil ([&] { return log.anyLineContains ("Cannot open file, no argument provided"); }, 10000));
    EXPECT_TRUE (log.anyLineContains ("/cuelist/99/go"));
    // Together with the check before it: the message came in, yet nobody looked for the cuelist.
    EXPECT_FALSE (log.anyLineContains ("Cuelist 99 doesn't exist"));
    remote->enabled->setValue (false);
}
