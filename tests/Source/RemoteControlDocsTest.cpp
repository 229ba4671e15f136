/*
 * Holds docs/remote-control.md to what the console does, without a network. One test turns each
 * row of the command table into an OSC message and hands it to the input manager, whose command
 * targets are replaced by ones that write down the operation reached. The other calls the remote
 * control's entry points directly and waits for the project, the grand master or the file lists to
 * follow. Both use the engine fixture and its log: the first allows no new line at all, the second
 * no error.
 */
#include "LVEngineFixture.h"
#include "OSCCommandTargets.h"
#include "UserInputManager.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "UI/InputPanel.h"
#include "helpers/TestPaths.h"

using namespace juce;
using namespace lumivar::test;

// docs/remote-control.md's table of the console's commands, read from the
// document: every address it lists, with its placeholders filled in, reaches
// a command of the console (not silence), and none of them logs anything.
namespace
{
    /** Targets that only note which operation each message reached. */
    struct DocsRecordingTargets : public OSCCommandTargets
    {
        // The one list that the three nested targets and the outer methods write to. The test
        // empties it after each row.
        StringArray calls;

        // Stands in for whichever cuelist a message names. Each operation leaves a word and
        // changes nothing else, so a row passes by reaching any of them, not a particular one.
        struct Cuelist : public CuelistTarget
        {
            explicit Cuelist (StringArray& c) : calls (c) {}
            StringArray& calls;
            FloatParameter level { "Level", "", 1.0, 0.0, 1000.0 };
            void setNextCueId (float cue) override              { calls.add ("next " + String (cue)); }
            void userGo() override                              { calls.add ("go"); }
            void goBack() override                              { calls.add ("goBack"); }
            void goRandom() override                            { calls.add ("goRandom"); }
            void off() override                                 { calls.add ("off"); }
            void kill() override                                { calls.add ("kill"); }
            void toggle() override                              { calls.add ("toggle"); }
            void showLoadWindow (bool andGo) override           { calls.add (andGo ? "loadAndGoWindow" : "loadWindow"); }
            void loadRandom() override                          { calls.add ("loadRandom"); }
            void tapTempo() override                            { calls.add ("tapTempo"); }
            void flash (bool, bool, bool) override              { calls.add ("flash"); }
            // Asking for the level already counts as reaching a command. The parameter returned is
            // a real one owned by this target, so a caller has something to write to, and the
            // pointer holds as long as the target does.
            FloatParameter* getLevel (Level) override           { calls.add ("level"); return &level; }
        };

        // Serves all kinds of effect alike, as getEffect ignores the kind and the id.
        struct Effect : public EffectTarget
        {
            explicit Effect (StringArray& c) : calls (c) {}
            StringArray& calls;
            FloatParameter level { "Level", "", 1.0, 0.0, 1000.0 };
            void userStart() override                   { calls.add ("start"); }
            void stop() override                        { calls.add ("stop"); }
            void tapTempo() override                    { calls.add ("tapTempo"); }
            void flash (bool, bool) override            { calls.add ("flash"); }
            FloatParameter* getLevel (Level) override   { calls.add ("level"); return &level; }
        };

        struct Mapper : public MapperTarget
        {
            explicit Mapper (StringArray& c) : calls (c) {}
            StringArray& calls;
            FloatParameter size { "Size", "", 1.0, 0.0, 1.0 };
            void start() override                               { calls.add ("start"); }
            void stop() override                                { calls.add ("stop"); }
            FloatParameter* getSize() override                  { calls.add ("size"); return &size; }
            void setTargetPosition (float, float, float) override { calls.add ("xyz"); }
        };

        // These three keep references to the list above, which is declared first and so destroyed
        // last. A copy of the whole struct would still write to the original's list.
        Cuelist cuelist { calls };
        Effect effect { calls };
        Mapper mapper { calls };
        FloatParameter grandMaster { "Grand Master", "", 1.0, 0.0, 1.0 };

        // Yes to any id, so the numbers filled into the addresses need no matching items in the
        // project.
        bool exists (Kind, int) override                        { return true; }
        CuelistTarget* getCuelist (int) override                { return &cuelist; }
        EffectTarget* getEffect (Kind, int) override            { return &effect; }
        MapperTarget* getMapper (Kind, int) override            { return &mapper; }
        void keyWord (const String& w) override                 { calls.add ("key " + w); }
        FloatParameter* getGrandMaster() override               { calls.add ("grandMaster"); return &grandMaster; }
        void virtualButton (int, int, int, float) override      { calls.add ("button"); }
        void virtualFaderPart (FaderPart, int, int, int, float) override { calls.add ("faderPart"); }
        void virtualFader (int, int, float) override            { calls.add ("fader"); }
        void encoderWord (const String& w) override             { calls.add ("encoders " + w); }
        void encoderValue (int, float) override                 { calls.add ("encoder"); }
        void turnGridPage (bool, int) override                  { calls.add ("page"); }
    };

    struct DocsCommandRow
    {
        String address, arguments;
    };

    /** The rows of the table under "## The console's commands": the address
        in the first column's backticks and the second column. */
    std::vector<DocsCommandRow> docsReadCommandRows (const File& document)
    {
        // Matched with the line breaks around it, so a mention of the heading inside a paragraph
        // does not count. Without the heading the text is empty, no rows come out and the caller's
        // size check fails.
        auto text = document.loadFileAsString().fromFirstOccurrenceOf ("\n## The console's commands\n", false, false);
        // Ends at the next heading of the same level; one with three # signs does not match and
        // stays in. If no such heading follows, the rest of the document is kept.
        text = text.upToFirstOccurrenceOf ("\n## ", false, false);
        std::vector<DocsCommandRow> rows;
        for (auto& line : StringArray::fromLines (text))
        {
            // Skips the header and the separator row along with the prose, as their first cell
            // does not open with a backtick and a slash.
            if (! line.startsWith ("| `/"))
                continue;
            StringArray cells;
            // The backtick acts as the quote character, so a bar inside an address does not split
            // it. The line begins with a bar, which makes the first cell empty: "| `/x/ID` | VALUE
            // |" gives "", "`/x/ID`" and "VALUE", hence the indexes 1 and 2 below.
            cells.addTokens (line, "|", "`");
            cells.trim();
            rows.push_back ({ cells[1].unquoted().removeCharacters ("`"), cells[2] });
        }
        return rows;
    }

    /** The placeholders of the table as a user would fill them in. */
    String docsFilledAddress (const String& address)
    {
        // Matching is case-sensitive, so only the capitals are replaced. The word depends on the
        // address as passed in: "/encoders/WORD" becomes "/encoders/hl", and any other address
        // ending in "/WORD" ends in "/enter".
        return address.replace ("ID", "3").replace ("/CUE", "/2.5").replace ("PAGE", "2").replace ("COLUMN", "4")
                      .replace ("ROW", "1").replace ("NUMBER", "2").replace ("/WORD", address.startsWith ("/encoders") ? "/hl" : "/enter");
    }

    // VALUE becomes the float 0.5 and ON the integer 1; any other text in the second column sends
    // the address without arguments.
    OSCMessageData docsMessage (const DocsCommandRow& row)
    {
        OSCMessageData m (docsFilledAddress (row.address));
        if (row.arguments == "VALUE")
            m.add (OSCArg::fromFloat (0.5f));
        else if (row.arguments == "ON")
            m.add (OSCArg::fromInt (1));
        return m;
    }
}

struct RemoteControlDocsTest : public ConsoleEngineTest
{
    // Takes the recording targets out before the engine is torn down, also when an ASSERT has
    // ended the test early. The manager is looked up without creating it, so that clean-up does
    // not bring one into being.
    void TearDown() override
    {
        if (auto* input = UserInputManager::getInstanceWithoutCreating())
            input->setCommandTargets (nullptr);
        ConsoleEngineTest::TearDown();
    }
};

TEST_F (RemoteControlDocsTest, EveryConsoleCommandInTheTableReachesACommand)
{
    const auto rows = docsReadCommandRows (File (sourceDir()).getChildFile ("docs/remote-control.md"));
    // Without a minimum, a renamed heading would leave no rows and the loop below would pass
    // having checked nothing.
    ASSERT_GE (rows.size(), 40u) << "the table was not found";

    auto owned = std::make_unique<DocsRecordingTargets>();
    // Taken before the move, as the pointer is empty afterwards. The reference is good only while
    // these targets stay set, which is until TearDown.
    auto& rec = *owned;
    auto& input = *UserInputManager::getInstance();
    input.setCommandTargets (std::move (owned));

    for (auto& row : rows)
    {
        const auto m = docsMessage (row);
        SCOPED_TRACE (m.address + " (" + row.arguments + ")");
        EXPECT_FALSE (m.address.containsAnyOf ("ABCDEFGHIJKLMNOPQRSTUVWXYZ")) << "a placeholder this test does not fill in";
        const int linesBefore = log.getLines().size();
        // The calls are checked right after this, without pumping messages, so the command has to
        // reach its target within this call.
        input.processMessage (m, {});
        EXPECT_FALSE (rec.calls.isEmpty()) << "no command answered";
        // Otherwise the call of one row would satisfy the check of the next.
        rec.calls.clear();
        EXPECT_EQ (log.getLines().size(), linesBefore) << log.getLines().joinIntoString ("\n");
    }
}

namespace
{
    struct DocsListener : public OSCRemoteControl::RemoteControlListener
    {
        // Notes what the remote control hands on to its listeners, which shows whether an address
        // was kept as a special one.
        void processMessage (const OSCMessageData& m, const String&) override { passedOn.add (m.address); }
        StringArray passedOn;
    };

    /** A text frame from a WebSocket client, applied as the server thread would hand it over. */
    void docsSendText (OSCRemoteControl& remote, const String& json)
    {
        remote.messageReceived ("127.0.0.1:50000", json);
    }

    // Asks for the answer's text directly, with no socket or server thread between. Text that is
    // not JSON parses to a void var, and looking up a property in that gives void again.
    var docsAnswer (OSCRemoteControl& remote, const String& path)
    {
        HTTPServerRequest request;
        request.method = "GET";
        request.path = path;
        StringPairArray fields;
        return JSON::parse (remote.buildHTTPAnswer (request, fields));
    }
}

// The addresses and commands of the document that the remote control's own
// tests leave out, each once, without a network: the remote control's entry
// points for a received message, a text frame and an HTTP request.
TEST_F (RemoteControlDocsTest, TheSpecialAddressesAndCommandsOtherTestsLeaveOutAct)
{
    auto& remote = *OSCRemoteControl::getInstance();
    DocsListener listener;
    remote.addRemoteControlListener (&listener);
    auto* grandMaster = InputPanel::getInstance()->grandMaster;

    // Handled as special addresses, not passed on; without a window or an
    // application object the window and quit addresses do nothing.
    for (auto* address : { "/minimize", "/toTray", "/maximize", "/closeApp" })
        remote.processMessage (OSCMessageData (address));
    EXPECT_TRUE (listener.passedOn.isEmpty()) << listener.passedOn.joinIntoString (" ");

    // "/newFile": a new project, with its built-in content.
    ASSERT_EQ (ChannelFamilyManager::getInstance()->items.size(), 0);
    remote.processMessage (OSCMessageData ("/newFile"));
    // No families existed before the message, so the first one can only come from the new project.
    // The wait ends at that first one; the pumping after it leaves time for the rest.
    EXPECT_TRUE (pumpUntil ([] { return ChannelFamilyManager::getInstance()->items.size() > 0; }, 10000));
    pumpMessagesFor (50);

    // ADD, an undoable value, UNDO and REDO, LOAD.
    docsSendText (remote, R"({"COMMAND": "ADD", "DATA": {"address": "/cuelist", "niceName": "From remote"}})");
    // Exactly one, so this also relies on the new project bringing no cuelist of its own.
    EXPECT_TRUE (pumpUntil ([] { return CuelistManager::getInstance()->items.size() == 1; }, 10000));

    grandMaster->setValue (1.0);
    // The pair is the old value and the new one: UNDO goes back to 1.0 and REDO forward to 0.25.
    // These numbers are exact in binary, so comparing floats with == works.
    docsSendText (remote, R"({"undoable:/inputPanel/grandMaster": [1.0, 0.25]})");
    EXPECT_TRUE (pumpUntil ([&] { return grandMaster->floatValue() == 0.25f; }, 10000)) << grandMaster->floatValue();
    docsSendText (remote, R"({"COMMAND": "UNDO"})");
    // The earlier wait for 0.25 matters here: 1.0 is also the starting value, and without that
    // wait this check could pass before anything had been undone.
    EXPECT_TRUE (pumpUntil ([&] { return grandMaster->floatValue() == 1.0f; }, 10000)) << grandMaster->floatValue();
    docsSendText (remote, R"({"COMMAND": "REDO"})");
    EXPECT_TRUE (pumpUntil ([&] { return grandMaster->floatValue() == 0.25f; }, 10000)) << grandMaster->floatValue();

    // The data is a string that itself holds JSON, hence the escaped quotes, and its control
    // address is relative to the container named beside it. The value differs from the 0.25 before
    // it, so the wait cannot end early.
    docsSendText (remote, R"({"COMMAND": "LOAD", "DATA": {"address": "/inputPanel",
                              "data": "{\"parameters\": [{\"controlAddress\": \"/grandMaster\", \"value\": 0.5}]}"}})");
    EXPECT_TRUE (pumpUntil ([&] { return grandMaster->floatValue() == 0.5f; }, 10000)) << grandMaster->floatValue();

    // The file lists over HTTP: the recent files, and the project's autosaves.
    EXPECT_TRUE (docsAnswer (remote, "/recentFiles")["recentFiles"].isArray());
    EXPECT_TRUE (docsAnswer (remote, "/autosaveFiles")["autosaveFiles"].isVoid()) << "an unsaved project has none";
    const auto project = folder.getChildFile ("show.vesk");
    // The autosave folder is worked out from the project's file, so the project is saved first.
    ASSERT_TRUE (engine.saveDocument (project).wasOk());
    const auto autosaves = engine.getAutosaveFolder (project);
    ASSERT_TRUE (autosaves.createDirectory());
    // Put there by hand instead of waiting for an autosave; the list is expected to show it by
    // file name, extension included.
    ASSERT_TRUE (autosaves.getChildFile ("show_autosave_1.vesk").replaceWithText ("{}"));
    const auto listed = docsAnswer (remote, "/autosaveFiles")["autosaveFiles"];
    ASSERT_EQ (listed.size(), 1) << JSON::toString (listed);
    EXPECT_EQ (listed[0]["name"].toString(), "show_autosave_1.vesk");

    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
    // The listener is a local object, so it has to be taken off before the function returns.
    remote.removeRemoteControlListener (&listener);
}
