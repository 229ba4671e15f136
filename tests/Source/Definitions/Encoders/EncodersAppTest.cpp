/*
 * Runs the console as a process of its own and checks that encoders turned over OSC reach its
 * Art-Net output. A project with three patched fixtures is written and loaded, OSC messages select
 * the fixtures and move the encoders, and the results are read back as OSCQuery JSON and as
 * recorded frames. The recorder has to exist before the project is written, because the project
 * stores its port.
 */
#include "Source/Definitions/Command/CommandWorld.h"
#include "Source/Definitions/Fixture/RigProjectFile.h"
#include "Source/Common/DMX/device/ArtNetFrameRecorder.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/OscSend.h"
#include "helpers/ProcessRunner.h"
#include "helpers/RemoteControlledConsole.h"
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>
#include "helpers/CurlGet.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Fixtures 1 to 3 with Red, Green, Blue on Art-Net channels 1 to 9, sent to 127.0.0.1:artnetPort. */
    File writeEncoderRig (const File& folder, int artnetPort)
    {
        CommandWorld w (3, { "Red", "Green", "Blue" });
        auto* di = addLoopbackArtNetInterface (artnetPort);
        if (di == nullptr)
            return {};
        // Three channels per fixture: 3 * id - 2 gives the start channels 1, 4 and 7.
        for (int id = 1; id <= 3; ++id)
            w.patch (w.brain->getFixtureById (id), di, 3 * id - 2);
        return writeProjectFile (folder, "encoders.vesk", w.mainEngine.engine.getJSONData()["metaData"], rigParts(), di);
    }

    var encodersOscQuery (int port, const String& path)
    {
        // A failed or unfinished answer parses to a void var, whose lookups are void too, so a
        // polling caller simply tries again.
        return JSON::parse (curlGet ("127.0.0.1:" + String (port) + path));
    }
}

// Headless and remote controlled: the keypad selects three fixtures, the
// bank names its encoders after their channel types, and both the bank's own
// value word and the encoder parameters move the programmer's output.
TEST (EncodersApp, RemoteEncodersMoveTheMainProgrammer)
{
    const auto folder = uniqueTempFolder ("encoders-app");
    const auto home = folder.getChildFile ("home");
    ASSERT_TRUE (home.createDirectory());
    ArtNetFrameRecorder frames (9);
    const auto project = writeEncoderRig (folder, frames.getPort());
    ASSERT_TRUE (project.existsAsFile());
    ProcessRunner app;
    int port = 0;
    ASSERT_TRUE (startRemoteControlledConsole (app, project, home, port));

    // Order matters: together the words read "fixture 1 thru 3".
    for (auto* key : { "/key/fixture", "/key/1", "/key/thru", "/key/3" })
        ASSERT_TRUE (oscSend (port, { key }));

    const StringArray names { "Red", "Green", "Blue" };
    var bank;
    EXPECT_TRUE (waitFor ([&]
    {
        // Kept outside the lambda so that a timeout prints the last answer. The names appear once
        // the selection has arrived, so no value is sent to an encoder without a channel type.
        bank = encodersOscQuery (port, "/encoders");
        for (int n = 1; n <= 3; ++n)
            if (bank["CONTENTS"][Identifier ("encoder" + String (n))]["DESCRIPTION"].toString() != names[n - 1])
                return false;
        return true;
    }, 20000)) << JSON::toString (bank);

    auto* contents = bank["CONTENTS"].getDynamicObject();
    ASSERT_NE (contents, nullptr);
    for (auto* shortName : { "verbose", "hl", "blind", "valThru", "moveLeftBig", "moveLeft", "moveRightBig", "moveRight",
                             "range", "cmdDown", "cmdUp", "explode" })
        EXPECT_TRUE (contents->hasProperty (shortName)) << shortName;
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE (contents->hasProperty ("encoder" + String (n))) << n;

    // Encoder 2 (Green) to half through the bank's value word.
    ASSERT_TRUE (oscSend (port, { "/encoders/value/2", "f", "0.5" }));
    // 0.5 * 255 is 127.5, so both roundings pass. Indices 1, 4 and 7 are Green of the three
    // fixtures; the size check comes first so that a missing frame is not indexed.
    const auto half = [&]
    {
        const auto c = frames.last();
        auto near = [] (int v) { return v == 127 || v == 128; };
        return c.size() == 9 && near (c[1]) && near (c[4]) && near (c[7]);
    };
    EXPECT_TRUE (waitFor (half, 20000)) << app.getOutput();

    // Encoder 1 (Red) to full through its parameter.
    ASSERT_TRUE (oscSend (port, { "/encoders/encoder1", "f", "1" }));
    EXPECT_TRUE (waitFor ([&]
    {
        const auto c = frames.last();
        return c.size() == 9 && c[0] == 255 && c[3] == 255 && c[6] == 255;
    }, 20000)) << app.getOutput();
    // Moving Red must leave Green where it was.
    EXPECT_TRUE (half());

    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
    removeFolder (folder);
}
