#include "AppShowFile.h"
#include "Source/Common/DMX/device/ArtNetFrameRecorder.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/RemoteControlHome.h"
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"
#include "helpers/WebSocketTestClient.h"

#include <atomic>
#include <csignal>
#include <thread>
#include "helpers/CurlGet.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Cuelist 3 with two cues on fixture 1, patched to an interface that
        sends Art-Net to 127.0.0.1:artnetPort at every cycle. */
    File writeHardeningShow (const File& folder, int artnetPort, String& interfaceAddress)
    {
        AppShowFile show (artnetPort);
        show.addCuelist (3, { 0.5f, 1.0f });
        auto file = show.write (folder, "show.vesk");
        if (show.artnet != nullptr)
            interfaceAddress = show.artnet->getControlAddress();
        return file;
    }

    MemoryBlock hardeningOscBytes (const String& address, const String& text)
    {
        MemoryBlock b;
        OSCMessageData m (address);
        m.add (OSCArg::fromString (text));
        OSCCodec::encode (m, b);
        return b;
    }

    /** The program, headless, its remote control on, playing the show. */
    struct RemoteHardeningConsole : public ::testing::Test
    {
        void SetUp() override
        {
            folder = uniqueTempFolder ("remote-hardening");
            const auto home = folder.getChildFile ("home");
            ASSERT_TRUE (home.createDirectory());
            project = writeHardeningShow (folder, frames.getPort(), interfaceAddress);
            ASSERT_TRUE (project.existsAsFile());
            // What a save killed before its rename left beside the project.
            staleTemporary = project.getSiblingFile (".show_temp1a2b3c4d.vesk");
            ASSERT_TRUE (staleTemporary.replaceWithText ("{"));
            ASSERT_TRUE (staleTemporary.setLastModificationTime (Time::getCurrentTime() - RelativeTime::hours (1)));
            port = freePort();
            ASSERT_GT (port, 0);
            homeWithRemoteControl (home, port);

            ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-f", project.getFullPathName(), "-headless" }, { "HOME=" + home.getFullPathName() }));
            ASSERT_TRUE (app.waitForOutput ("Session loaded", 30000)) << app.getOutput();
            ASSERT_TRUE (app.waitForOutput ("Server started on port " + String (port), 30000)) << app.getOutput();
        }

        void TearDown() override
        {
            if (app.getPid() > 0 && ! ended)
            {
                app.sendSignal (SIGTERM);
                app.waitForExit (20000);
            }
            removeFolder (folder);
        }

        /** "/?HOST_INFO" over HTTP: the body, empty when no answer came in time. */
        String hostInfo (int maxSeconds = 10)
        {
            return curlGet ("http://127.0.0.1:" + String (port) + "/?HOST_INFO", maxSeconds);
        }

        /** The program answers, still has its show, and its output still runs. */
        void expectShowRunning()
        {
            const auto info = JSON::parse (hostInfo());
            EXPECT_EQ (info["METADATA"]["fileName"].toString(), "show.vesk") << app.getOutput().getLastCharacters (3000);
            const int before = frames.count();
            EXPECT_TRUE (waitFor ([&] { return frames.count() > before + 5; }, 20000)) << "the output stopped";
        }

        void sendUDP (const void* data, size_t size)
        {
            DatagramSocket s;
            ASSERT_EQ (s.write ("127.0.0.1", port, data, (int) size), (int) size);
        }

        ArtNetFrameRecorder frames;
        File folder, project, staleTemporary;
        String interfaceAddress;
        int port = 0;
        ProcessRunner app;
        bool ended = false;
    };
}

// Each of these inputs, from a peer on the network, once crashed the program,
// unloaded its show or stopped its output.
TEST_F (RemoteHardeningConsole, NoInputFromTheNetworkCrashesOrUnloadsTheShow)
{
    const String deepArrays = String::repeatedString ("[", 100000);
    const String deepLoadData = "{\"COMMAND\": \"LOAD\", \"DATA\": {\"address\": \"/\", \"data\": \""
                                + String::repeatedString ("[", 100000) + "\"}}";
    const String deepLoadObject = "{\"COMMAND\": \"LOAD\", \"DATA\": {\"address\": \"/\", \"data\": "
                                  + String::repeatedString ("{\"a\": ", 50000) + "1" + String::repeatedString ("}", 50000) + "}}";
    const auto deepLoadFile = hardeningOscBytes ("/loadFile", String::repeatedString ("[", 65000));
    MemoryBlock garbage (65000);
    for (size_t i = 0; i < garbage.getSize(); ++i)
        garbage[i] = (char) ((i * 131 + 7) % 251);

    struct Case { const char* what; enum { udp, wsText, wsBinary } via; MemoryBlock bytes; String logged; };
    const std::vector<Case> cases {
        { "text of 100,000 [", Case::wsText, MemoryBlock (deepArrays.toRawUTF8(), deepArrays.getNumBytesAsUTF8()), {} },
        { "LOAD of data nested 100,000 deep", Case::wsText, MemoryBlock (deepLoadData.toRawUTF8(), deepLoadData.getNumBytesAsUTF8()), {} },
        { "LOAD of an object nested 50,000 deep", Case::wsText, MemoryBlock (deepLoadObject.toRawUTF8(), deepLoadObject.getNumBytesAsUTF8()), {} },
        { "/loadFile of 65,000 [ over UDP", Case::udp, deepLoadFile, "Cannot load file, argument #0 is not a valid JSON object" },
        { "/loadFile of 65,000 [ as a binary message", Case::wsBinary, deepLoadFile, "Cannot load file, argument #0 is not a valid JSON object" },
        { "/loadFile of an object that is no project", Case::udp, hardeningOscBytes ("/loadFile", "{\"a\": 1}"), "Cannot load file : it is not a project" },
        { "/openFile of /dev/zero", Case::udp, hardeningOscBytes ("/openFile", "/dev/zero"), "Cannot open /dev/zero : it is not a regular file" },
        { "/openFile of /etc/passwd", Case::udp, hardeningOscBytes ("/openFile", "/etc/passwd"), "Cannot open /etc/passwd : it is not valid JSON" },
        { "/openFile of a folder", Case::udp, hardeningOscBytes ("/openFile", folder.getFullPathName()), "Cannot open " + folder.getFullPathName() + " : it is not a regular file" },
        { "a string for a bool", Case::udp, hardeningOscBytes (interfaceAddress + "/enabled", "abc"), "takes a number or true or false, refused the text \"abc\"" },
        { "65,000 bytes of garbage", Case::udp, garbage, "OSC Error : " },
    };

    WebSocketTestClient ws (port);
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.what);
        // Two cases log the same line: each is known by its own.
        const int mark = app.outputMark();
        if (c.via == Case::udp)
            sendUDP (c.bytes.getData(), c.bytes.getSize());
        else if (c.via == Case::wsText)
            ws.sendText (c.bytes.toString());
        else
            ws.sendBinary (c.bytes.getData(), c.bytes.getSize());

        if (c.logged.isNotEmpty())
        {
            EXPECT_TRUE (app.waitForOutputAfter (mark, c.logged, 20000)) << app.getOutput().getLastCharacters (3000);
        }
        else
        {
            // Read and handled in order on one connection: the line of the
            // LOG behind it shows that the console took the input first.
            const String after = "read after input " + String ((int) i) + ".";
            ws.sendText ("{\"COMMAND\": \"LOG\", \"DATA\": {\"type\": \"info\", \"message\": \"" + after + "\"}}");
            ASSERT_TRUE (app.waitForOutputAfter (mark, after, 20000)) << app.getOutput().getLastCharacters (3000);
        }
        expectShowRunning();
    }

    // A garbage line is logged cut short, once: later ones are counted.
    for (auto& line : StringArray::fromLines (app.getOutput()))
        EXPECT_LT (line.length(), 1000) << line.substring (0, 300);
    const int garbageMark = app.outputMark();
    for (int i = 0; i < 50; ++i)
        sendUDP (garbage.getData(), garbage.getSize());
    // The count comes with the first bad packet a second after the last line.
    EXPECT_TRUE (waitFor ([&]
    {
        sendUDP (garbage.getData(), garbage.getSize());
        return app.waitForOutputAfter (garbageMark, "more OSC (", 200);
    }, 20000)) << app.getOutput().getLastCharacters (3000);
    EXPECT_EQ (app.getOutput().indexOf ("OSC Error : \\x07"), app.getOutput().lastIndexOf ("OSC Error : \\x07"));

    EXPECT_FALSE (staleTemporary.exists());

    // Saving twice under one name makes a second file beside the first.
    const auto saveAs = hardeningOscBytes ("/saveFile", "mytest");
    const int saveMark = app.outputMark();
    sendUDP (saveAs.getData(), saveAs.getSize());
    ASSERT_TRUE (app.waitForOutputAfter (saveMark, "File saved.", 20000)) << app.getOutput().getLastCharacters (3000);
    sendUDP (saveAs.getData(), saveAs.getSize());
    EXPECT_TRUE (waitFor ([&] { return app.countAfter (saveMark, "File saved.") == 2; }, 20000)) << app.getOutput().getLastCharacters (3000);
    const auto home = folder.getChildFile ("home");
    EXPECT_EQ (home.findChildFiles (File::findFiles, true, "mytest*.vesk").size(), 2);

    // The connection that sent all this still works.
    ws.sendText ("{\"COMMAND\": \"LOG\", \"DATA\": {\"type\": \"info\", \"message\": \"still\\nhere\"}}");
    EXPECT_TRUE (app.waitForOutput ("still\\nhere", 20000)) << app.getOutput().getLastCharacters (3000);
}

// A burst of GOs leaves the message thread free to answer, and a quit signal
// gets through at once.
TEST_F (RemoteHardeningConsole, AFloodOfGosNeitherDeafensNorHoldsTheProgram)
{
    const auto go = [] { MemoryBlock b; OSCCodec::encode (OSCMessageData ("/cuelist/3/go"), b); return b; }();
    for (int i = 0; i < 1000; ++i)
        sendUDP (go.getData(), go.getSize());
    EXPECT_EQ (JSON::parse (hostInfo())["METADATA"]["fileName"].toString(), "show.vesk") << app.getOutput().getLastCharacters (3000);
    expectShowRunning();

    for (int i = 0; i < 1000; ++i)
        sendUDP (go.getData(), go.getSize());
    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput().getLastCharacters (3000);
    ended = true;
}
