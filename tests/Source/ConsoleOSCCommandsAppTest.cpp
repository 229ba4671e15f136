#include "Source/Definitions/Command/CommandWorld.h"
#include "Source/Definitions/Fixture/RigProjectFile.h"
#include "Source/Common/DMX/device/ArtNetFrameRecorder.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/OscSend.h"
#include "helpers/ProcessRunner.h"
#include "helpers/RemoteControlledConsole.h"
#include "helpers/TempFolder.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>
#include "helpers/TestPaths.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Cuelist 3 with five cues, cue k holding fixture 1 at k/5, the fixture
        on an interface that sends Art-Net to 127.0.0.1:artnetPort; no
        programmer. */
    File writeProject (const File& folder, int artnetPort)
    {
        CommandWorld w (1, { "Intensity" });
        auto* cl = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        cl->id->setValue (3);
        while (cl->cues.items.size() < 5)
            cl->cues.addItem (nullptr, var(), false);
        for (int k = 0; k < 5; ++k)
        {
            auto* cue = cl->cues.items[k];
            cue->cueId->setValue (k + 1);
            auto* c = cue->commands.items[0];
            c->selection.clear();
            c->selection.addItem (nullptr, var(), false)->valueFrom->setValue (1);
            c->values.clear();
            w.value ("Intensity", (float) (k + 1) / 5.0f, -1, c);
        }

        auto* di = addLoopbackArtNetInterface (artnetPort);
        if (di == nullptr)
            return {};
        w.patch (w.brain->getFixtureById (1), di, 1);

        auto parts = rigParts();
        parts.push_back ({ "cuelist", CuelistManager::getInstance()->getJSONData() });
        auto file = writeProjectFile (folder, "show.vesk", w.mainEngine.engine.getJSONData()["metaData"], parts, di);
        CuelistManager::getInstance()->clear();
        return file;
    }

    int occurrences (const String& text, const String& part)
    {
        int n = 0;
        for (int i = text.indexOf (part); i >= 0; i = text.indexOf (i + 1, part))
            ++n;
        return n;
    }
}

// The program, headless with its remote control on, runs the console's OSC
// commands: unknown cuelists are reported, a loaded cue plays on the
// Art-Net output, and a key makes the main programmer that the saved file keeps.
TEST (ConsoleOSCCommandsApp, CommandsOverTheRemoteControlPlayAndReport)
{
    const auto folder = uniqueTempFolder ("osc-commands");
    const auto home = folder.getChildFile ("home");
    ASSERT_TRUE (home.createDirectory());
    ArtNetFrameRecorder frames;
    const auto project = writeProject (folder, frames.getPort());
    ASSERT_TRUE (project.existsAsFile());
    ProcessRunner app;
    int port = 0;
    ASSERT_TRUE (startRemoteControlledConsole (app, project, home, port));

    const String warning ("Cuelist 99 doesn't exist");
    int expected = 0;
    for (auto* address : { "/cuelist/99/go", "/CUELIST/99/GO", "/cuelist//99/go" })
    {
        SCOPED_TRACE (address);
        ASSERT_TRUE (oscSend (port, { address }));
        ++expected;
        EXPECT_TRUE (waitFor ([&] { return occurrences (app.getOutput(), warning) >= expected; }, 20000)) << app.getOutput();
    }
    for (auto& line : StringArray::fromLines (app.getOutput()))
    {
        if (line.contains (warning))
        {
            EXPECT_TRUE (line.contains ("UserInputManager")) << line;
        }
    }

    // Cue 1 alone gives 51, cue 5 gives 255.
    ASSERT_TRUE (oscSend (port, { "/cuelist/3/load/5" }));
    ASSERT_TRUE (oscSend (port, { "/cuelist/3/go" }));
    EXPECT_TRUE (waitFor ([&] { auto v = frames.valuesOf (0); return ! v.empty() && v.back() == 255; }, 30000)) << app.getOutput();
    const auto seen = frames.valuesOf (0);
    EXPECT_EQ (std::count (seen.begin(), seen.end(), 51), 0) << "cue 1 never played";

    ASSERT_TRUE (oscSend (port, { "/key/clear" }));
    ASSERT_TRUE (oscSend (port, { "/saveFile" }));
    EXPECT_TRUE (app.waitForOutput ("File saved.", 20000)) << app.getOutput();
    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();

    const var saved = JSON::parse (project);
    const var programmers = saved["programmer"]["items"];
    ASSERT_EQ (programmers.size(), 1) << JSON::toString (saved["programmer"]);
    var id;
    if (auto* params = programmers[0]["parameters"].getArray())
        for (auto& p : *params)
            if (p["controlAddress"].toString() == "/id")
                id = p["value"];
    EXPECT_EQ (id, var (1)) << JSON::toString (programmers[0]);
    removeFolder (folder);
}
