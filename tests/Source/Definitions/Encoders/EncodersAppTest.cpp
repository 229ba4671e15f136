#include "Source/Definitions/Command/CommandWorld.h"
#include "Source/Definitions/Fixture/RigProjectFile.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/RemoteControlHome.h"
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>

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
        for (int id = 1; id <= 3; ++id)
            w.patch (w.brain->getFixtureById (id), di, 3 * id - 2);
        return writeProjectFile (folder, "encoders.vesk", w.mainEngine.engine.getJSONData()["metaData"], rigParts(), di);
    }

    bool encodersOscSend (int port, const StringArray& words)
    {
        ChildProcess p;
        StringArray args { "oscsend", "127.0.0.1", String (port) };
        args.addArray (words);
        return p.start (args) && p.waitForProcessToFinish (10000) && p.getExitCode() == 0;
    }

    var encodersOscQuery (int port, const String& path)
    {
        ChildProcess p;
        if (! p.start (StringArray { "curl", "-s", "--max-time", "10", "127.0.0.1:" + String (port) + path }))
            return {};
        return JSON::parse (p.readAllProcessOutput());
    }

    /** The first nine DMX bytes of the last Art-Net frame. */
    struct EncodersFrameReader
    {
        EncodersFrameReader()
        {
            thread = std::thread ([this]
            {
                Bytes d;
                while (! stop)
                    if (receiver.receive (d, 100) && d.size() >= 27 && String ((const char*) d.data(), 7) == "Art-Net")
                    {
                        const std::lock_guard<std::mutex> g (lock);
                        last.assign (d.begin() + 18, d.begin() + 27);
                    }
            });
        }

        ~EncodersFrameReader()
        {
            stop = true;
            thread.join();
        }

        std::vector<int> channels()
        {
            const std::lock_guard<std::mutex> g (lock);
            return last;
        }

        LoopbackReceiver receiver;
        std::atomic<bool> stop { false };
        std::mutex lock;
        std::vector<int> last;
        std::thread thread;
    };
}

// Headless and remote controlled: the keypad selects three fixtures, the
// bank names its encoders after their channel types, and both the bank's own
// value word and the encoder parameters move the programmer's output.
TEST (EncodersApp, RemoteEncodersMoveTheMainProgrammer)
{
    const auto folder = uniqueTempFolder ("encoders-app");
    const auto home = folder.getChildFile ("home");
    ASSERT_TRUE (home.createDirectory());
    EncodersFrameReader frames;
    const auto project = writeEncoderRig (folder, frames.receiver.getPort());
    ASSERT_TRUE (project.existsAsFile());
    const int port = freePort();
    ASSERT_GT (port, 0);
    homeWithRemoteControl (home, port);

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-f", project.getFullPathName(), "-headless" }, { "HOME=" + home.getFullPathName() }));
    ASSERT_TRUE (app.waitForOutput ("Session loaded", 30000)) << app.getOutput();
    ASSERT_TRUE (app.waitForOutput ("Server started on port " + String (port), 30000)) << app.getOutput();

    for (auto* key : { "/key/fixture", "/key/1", "/key/thru", "/key/3" })
        ASSERT_TRUE (encodersOscSend (port, { key }));

    const StringArray names { "Red", "Green", "Blue" };
    var bank;
    EXPECT_TRUE (waitFor ([&]
    {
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
    ASSERT_TRUE (encodersOscSend (port, { "/encoders/value/2", "f", "0.5" }));
    const auto half = [&]
    {
        const auto c = frames.channels();
        auto near = [] (int v) { return v == 127 || v == 128; };
        return c.size() == 9 && near (c[1]) && near (c[4]) && near (c[7]);
    };
    EXPECT_TRUE (waitFor (half, 20000)) << app.getOutput();

    // Encoder 1 (Red) to full through its parameter.
    ASSERT_TRUE (encodersOscSend (port, { "/encoders/encoder1", "f", "1" }));
    EXPECT_TRUE (waitFor ([&]
    {
        const auto c = frames.channels();
        return c.size() == 9 && c[0] == 255 && c[3] == 255 && c[6] == 255;
    }, 20000)) << app.getOutput();
    EXPECT_TRUE (half());

    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
    removeFolder (folder);
}
