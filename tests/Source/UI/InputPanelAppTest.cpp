/*
 * Starts the real program on a small project and operates its keypad purely by remote control. An
 * engine inside the test process first builds the rig and writes the project file, then the
 * program loads it in a home folder of its own. Key presses go out as OSC messages, the resulting
 * command line is read back as JSON over HTTP, and the file saved at the end shows whether the
 * selection reached the programmer's data.
 */
#include "Source/Definitions/Command/CommandWorld.h"
#include "Source/Definitions/Fixture/RigProjectFile.h"
#include "Source/Common/DMX/device/ArtNetFrameRecorder.h"
#include "helpers/MessageLoop.h"
#include "helpers/OscSend.h"
#include "helpers/ProcessRunner.h"
#include "helpers/RemoteControlledConsole.h"
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"

#include <csignal>
#include "helpers/CurlGet.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // An answer that cannot be parsed gives a void var. Looking up a property in it gives void
    // again, so the caller's own check fails rather than this helper.
    var inputPanelOscQuery (int port, const String& path)
    {
        return JSON::parse (curlGet ("127.0.0.1:" + String (port) + path));
    }

    /** The selection lines of the saved programmers' commands as "from thru to". */
    StringArray inputPanelSavedSelections (const var& saved)
    {
        // Looks a parameter up by its address, ignoring case. One that is absent gives void, so a
        // selection without "/thru" reads as a single id.
        auto valueOf = [] (const var& item, const String& address)
        {
            if (auto* params = item["parameters"].getArray())
                for (auto& p : *params)
                    if (p["controlAddress"].toString().equalsIgnoreCase (address))
                        return p["value"];
            return var();
        };
        // A missing list counts as empty, so the nested loops below need no checks of their own.
        auto itemsOf = [] (const var& list)
        {
            auto* a = list["items"].getArray();
            return a != nullptr ? *a : Array<var>();
        };

        // A selection with id 1, thru set and last id 3 becomes "1 thru 3"; with thru off it is
        // just "1".
        StringArray lines;
        for (auto& programmer : itemsOf (saved["programmer"]))
            for (auto& c : itemsOf (programmer["containers"]["commands"]))
                for (auto& s : itemsOf (c["containers"]["selections"]))
                    lines.add (valueOf (s, "/id").toString() + (valueOf (s, "/thru") ? " thru " + valueOf (s, "/lastId").toString() : String()));
        return lines;
    }
}

// Headless and remote controlled: the keypad's keys are listed by their short
// names and, fired by address, type the main programmer's selection.
TEST (InputPanelApp, KeysByAddressTypeTheMainProgrammersSelection)
{
    const auto folder = uniqueTempFolder ("input-panel-app");
    const auto home = folder.getChildFile ("home");
    ASSERT_TRUE (home.createDirectory());
    ArtNetFrameRecorder frames (3);
    File project;
    {
        // The block ends the in-process engine before the program is started. Only the project
        // file and the frame recorder, whose port the file refers to, are carried over.
        CommandWorld w (3, { "Intensity" });
        auto* di = addLoopbackArtNetInterface (frames.getPort());
        ASSERT_NE (di, nullptr);
        for (int id = 1; id <= 3; ++id)
            w.patch (w.brain->getFixtureById (id), di, id);
        project = writeProjectFile (folder, "keys.vesk", w.mainEngine.engine.getJSONData()["metaData"], rigParts(), di);
    }
    ASSERT_TRUE (project.existsAsFile());
    ProcessRunner app;
    int port = 0;
    ASSERT_TRUE (startRemoteControlledConsole (app, project, home, port));

    const auto panel = inputPanelOscQuery (port, "/inputPanel");
    auto* contents = panel["CONTENTS"].getDynamicObject();
    ASSERT_NE (contents, nullptr) << JSON::toString (panel);
    for (auto* shortName : { "clear", "edit", "record", "delete", "copy", "fixture", "group", "subfixture", "preset",
                             "cuelist", "cue", "effect", "carousel", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
                             "plus", "minux", "dot", "thru", "backspace", "enter", "assistant",
                             "grandMaster", "blackOut", "remoteLock" })
        EXPECT_TRUE (contents->hasProperty (shortName)) << shortName;
    // Each of the 33 names above was found, so an equal count means there is no further key.
    EXPECT_EQ (contents->getProperties().size(), 33);

    // The order matters, as each key adds to the command line typed so far.
    for (auto* key : { "/inputPanel/fixture", "/inputPanel/1", "/inputPanel/thru", "/inputPanel/3" })
        ASSERT_TRUE (oscSend (port, { key }));
    var line;
    // The keys are handled in the other process, so the command line is polled until the complete
    // text is there.
    EXPECT_TRUE (waitFor ([&]
    {
        line = inputPanelOscQuery (port, "/encoders/commandLine")["VALUE"][0];
        return line.toString() == "Fixture 1 Thru 3";
    }, 20000)) << line.toString() << "\n" << app.getOutput();

    ASSERT_TRUE (oscSend (port, { "/saveFile" }));
    // Waits for the report before the signal below, since the program could otherwise be ended
    // before the file is written.
    EXPECT_TRUE (app.waitForOutput ("File saved.", 20000)) << app.getOutput();
    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();

    const auto selections = inputPanelSavedSelections (JSON::parse (project));
    // Comparing whole arrays also rules out a second selection in any saved programmer.
    EXPECT_EQ (selections, StringArray ("1 thru 3")) << selections.joinIntoString (" | ");
    removeFolder (folder);
}
