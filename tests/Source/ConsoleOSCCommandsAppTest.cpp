#include "AppShowFile.h"
#include "RemoteControlledShowTest.h"
#include "helpers/MessageLoop.h"
#include "helpers/OscSend.h"
#include "helpers/ProcessRunner.h"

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
        AppShowFile show (artnetPort);
        show.addCuelist (3, { 0.2f, 0.4f, 0.6f, 0.8f, 1.0f });
        return show.write (folder, "show.vesk");
    }

    int occurrences (const String& text, const String& part)
    {
        int n = 0;
        for (int i = text.indexOf (part); i >= 0; i = text.indexOf (i + 1, part))
            ++n;
        return n;
    }

    struct ConsoleOSCCommandsApp : public RemoteControlledShowTest {};
}

// The program, headless with its remote control on, runs the console's OSC
// commands: unknown cuelists are reported, a loaded cue plays on the
// Art-Net output, and a key makes the main programmer that the saved file keeps.
TEST_F (ConsoleOSCCommandsApp, CommandsOverTheRemoteControlPlayAndReport)
{
    ASSERT_TRUE (startShow ("osc-commands", writeProject));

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
    expectCleanStop();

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
