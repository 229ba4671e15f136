/*
 * Builds a small project in this process, saves it, then runs the program on that file as a
 * separate process and steers it over OSC. The frame recorder comes first because its port is
 * written into the project, and the project comes next because it yields both the file to start
 * and the addresses to read. Start and stop are judged by the recorded Art-Net values, size
 * commands by OSCQuery answers.
 */
#include "Source/Definitions/Carousel/CarouselWorld.h"
#include "Source/Definitions/Fixture/RigProjectFile.h"
#include "Source/Common/DMX/device/ArtNetFrameRecorder.h"
#include "Definitions/Bundle/Bundle.h"
#include "Definitions/Bundle/BundleManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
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
    /** The OSCQuery addresses the test reads. */
    struct BundleAppAddresses
    {
        // Full OSCQuery paths, with the manager's prefix, so that the test can append them to host
        // and port as they stand.
        String carouselSize, cuelistHtp, cuelistLtp;
    };

    /** Fixtures 1 and 2 on an interface sending Art-Net to 127.0.0.1:artnetPort;
        carousel 1 holds fixture 1 at full, cuelist 2's one cue fixture 2;
        bundle 1 selects "+" "Carousel" 1 and "+" "Cuelist" 2. */
    File bundleAppProject (const File& folder, int artnetPort, BundleAppAddresses& addresses)
    {
        CarouselWorld w (2);
        auto* carousel = w.addCarousel (1, 1, { 1.0f, 1.0f });
        carousel->id->setValue (1);

        auto* cl = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        cl->id->setValue (2);
        auto* c = cl->cues.items[0]->commands.items[0];
        c->selection.clear();
        c->selection.addItem (nullptr, var(), false)->valueFrom->setValue (2);
        c->values.clear();
        w.value ("Intensity", 1.0f, -1, c);

        auto* bundle = BundleManager::getInstance()->addItem (nullptr, var(), false);
        bundle->selections.clear();
        // Type and id belong together: "Carousel" gets 1 and "Cuelist" gets 2, the ids set above.
        for (auto* type : { "Carousel", "Cuelist" })
        {
            auto* s = bundle->selections.addItem (nullptr, var(), false);
            s->targetType->setValueWithKey (type);
            s->firstId->setValue (String (type) == "Carousel" ? 1 : 2);
        }

        // Control addresses are relative to the manager passed in, so the manager's own prefix is
        // put in front. They are copied out as text because the objects behind them are cleared at
        // the end of this function.
        addresses = { "/carousel" + carousel->sizeValue->getControlAddress (CarouselManager::getInstance()),
                      "/cuelist" + cl->htpLevel->getControlAddress (CuelistManager::getInstance()),
                      "/cuelist" + cl->ltpLevel->getControlAddress (CuelistManager::getInstance()) };

        auto* di = addLoopbackArtNetInterface (artnetPort);
        // The empty File makes the caller's existsAsFile() assertion stop the test before a
        // process is started.
        if (di == nullptr)
            return {};
        w.patch (w.brain->getFixtureById (1), di, 1);
        w.patch (w.brain->getFixtureById (2), di, 2);

        auto parts = rigParts();
        parts.push_back ({ "cuelist", CuelistManager::getInstance()->getJSONData() });
        parts.push_back ({ "carousel", CarouselManager::getInstance()->getJSONData() });
        parts.push_back ({ "bundle", BundleManager::getInstance()->getJSONData() });
        auto file = writeProjectFile (folder, "bundles.vesk", w.mainEngine.engine.getJSONData()["metaData"], parts, di);
        // The JSON was taken above, so clearing costs the file nothing. It leaves both managers
        // empty before the local world is destroyed.
        BundleManager::getInstance()->clear();
        CuelistManager::getInstance()->clear();
        return file;
    }

    /** The first value of an OSCQuery "?VALUE" answer; void when there is none. */
    var bundleAppValue (int port, const String& address)
    {
        return JSON::parse (curlGet ("127.0.0.1:" + String (port) + address + "?VALUE"))["VALUE"][0];
    }
}

// The program, headless with its remote control on, drives a bundle's
// carousel and cuelist from the console's OSC commands.
TEST (BundleCommandsApp, BundleVerbsDriveTheMembersOnTheWire)
{
    const auto folder = uniqueTempFolder ("bundle-commands");
    const auto home = folder.getChildFile ("home");
    ASSERT_TRUE (home.createDirectory());
    ArtNetFrameRecorder frames (2);
    BundleAppAddresses at;
    const auto project = bundleAppProject (folder, frames.getPort(), at);
    ASSERT_TRUE (project.existsAsFile());
    ProcessRunner app;
    int port = 0;
    ASSERT_TRUE (startRemoteControlledConsole (app, project, home, port));
    // Both channels at 0 first: without this baseline, 255 after the start would say nothing about
    // the command.
    EXPECT_TRUE (waitFor ([&] { return frames.last() == std::vector<int> { 0, 0 }; }, 30000)) << app.getOutput();

    ASSERT_TRUE (oscSend (port, { "/bundle/1/start" }));
    // Carousel and cue both hold intensity 1.0, hence 255 on each channel. Both must rise, so a
    // start that reached only one member would fail here.
    EXPECT_TRUE (waitFor ([&] { return frames.last() == std::vector<int> { 255, 255 }; }, 30000))
        << frames.lastValue (0) << " " << frames.lastValue (1) << "\n" << app.getOutput();
    ASSERT_TRUE (oscSend (port, { "/bundle/1/stop" }));
    EXPECT_TRUE (waitFor ([&] { return frames.last() == std::vector<int> { 0, 0 }; }, 30000))
        << frames.lastValue (0) << " " << frames.lastValue (1) << "\n" << app.getOutput();

    ASSERT_TRUE (oscSend (port, { "/bundle/1/size", "f", "0.5" }));
    // 0.5, 0.25 and 1.0 are exact in binary floating point, so comparing with == holds although
    // the values travelled as floats.
    EXPECT_TRUE (waitFor ([&] { return bundleAppValue (port, at.carouselSize) == var (0.5); }, 20000)) << at.carouselSize;
    EXPECT_EQ (bundleAppValue (port, at.cuelistHtp), var (0.5)) << at.cuelistHtp;
    // A single size argument scales the HTP level but must leave the LTP level at 1.0.
    EXPECT_EQ (bundleAppValue (port, at.cuelistLtp), var (1.0)) << at.cuelistLtp;

    // With 0, 0, 1 after the 0.25, just the LTP level may move. The carousel size and HTP level
    // keep the 0.5 of the command before.
    ASSERT_TRUE (oscSend (port, { "/bundle/1/size", "ffff", "0.25", "0", "0", "1" }));
    EXPECT_TRUE (waitFor ([&] { return bundleAppValue (port, at.cuelistLtp) == var (0.25); }, 20000)) << at.cuelistLtp;
    EXPECT_EQ (bundleAppValue (port, at.cuelistHtp), var (0.5));
    EXPECT_EQ (bundleAppValue (port, at.carouselSize), var (0.5));

    // The project holds bundle 1 alone, so 99 has nothing to act on and must end in a warning.
    ASSERT_TRUE (oscSend (port, { "/bundle/99/start" }));
    const String warning ("Bundle 99 doesn't exist");
    EXPECT_TRUE (waitFor ([&] { return app.getOutput().contains (warning); }, 20000)) << app.getOutput();
    // Unrelated output is passed over. The wait above is what shows that there is a line to check.
    for (auto& line : StringArray::fromLines (app.getOutput()))
    {
        if (line.contains (warning))
        {
            EXPECT_TRUE (line.contains ("UserInputManager")) << line;
        }
    }

    // Exit code 0 means the program handled the signal and shut down in order. The folder goes
    // last because the project and the program's home lie in it.
    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
    removeFolder (folder);
}
