#include "Source/Definitions/Command/CommandWorld.h"
#include "Source/Definitions/Fixture/RigProjectFile.h"
#include "Source/Definitions/Interface/OSCTestPeers.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/VirtualButton/VirtualButtonManager.h"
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
    /** The first DMX byte of every Art-Net frame that arrives while it exists. */
    struct VirtualButtonsFrameReader
    {
        VirtualButtonsFrameReader()
        {
            thread = std::thread ([this]
            {
                Bytes d;
                while (! stop)
                    if (receiver.receive (d, 100) && d.size() >= 19 && String ((const char*) d.data(), 7) == "Art-Net")
                        last = d[18];
            });
        }

        ~VirtualButtonsFrameReader()
        {
            stop = true;
            thread.join();
        }

        LoopbackReceiver receiver;
        std::atomic<bool> stop { false };
        std::atomic<int> last { -1 };
        std::thread thread;
    };

    /** Cuelist 1 "Main" with cues "Full" (fixture 1 at 255) and "Out"; a "Go"
        button on page 1, column 2, row 3; Art-Net to artnetPort; an OSC
        interface that sends every internal feedback to feedbackPort. */
    File writeVirtualButtonsProject (const File& folder, int artnetPort, int feedbackPort)
    {
        CommandWorld w (1, { "Intensity" });
        auto* cl = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        cl->id->setValue (1);
        cl->userName->setValue ("Main");
        while (cl->cues.items.size() < 2)
            cl->cues.addItem (nullptr, var(), false);
        for (int k = 0; k < 2; ++k)
        {
            auto* cue = cl->cues.items[k];
            cue->cueId->setValue (k + 1);
            cue->setNiceName (k == 0 ? "Full" : "Out");
            auto* c = cue->commands.items[0];
            c->selection.clear();
            c->selection.addItem (nullptr, var(), false)->valueFrom->setValue (1);
            c->values.clear();
            w.value ("Intensity", k == 0 ? 1.0f : 0.0f, -1, c);
        }

        auto* b = VirtualButtonManager::getInstance()->addItem (nullptr, var(), false);
        b->pageNumber->setValue (1);
        b->colNumber->setValue (2);
        b->rowNumber->setValue (3);
        b->targetId->setValue (1);
        const var buttons = VirtualButtonManager::getInstance()->getJSONData();
        VirtualButtonManager::getInstance()->clear();

        auto* di = addLoopbackArtNetInterface (artnetPort);
        if (di == nullptr)
            return {};
        w.patch (w.brain->getFixtureById (1), di, 1);

        auto* interfaces = InterfaceManager::getInstance();
        auto* osc = dynamic_cast<OSCInterface*> (interfaces->addItem (interfaces->factory.createByType ("OSC"), var(), false));
        osc->localPort->setValue (freePort());
        osc->outputManager->getItemAt (0)->remotePort->setValue (feedbackPort);
        osc->sendInternalFeedbacks->setValue (true);

        auto parts = rigParts();
        interfaces->removeItem (osc, false);
        parts.push_back ({ "cuelist", CuelistManager::getInstance()->getJSONData() });
        parts.push_back ({ "virtualButton", buttons });
        auto file = writeProjectFile (folder, "buttons.vesk", w.mainEngine.engine.getJSONData()["metaData"], parts, di);
        CuelistManager::getInstance()->clear();
        return file;
    }

    bool sendOSCWithLiblo (int port, const StringArray& words)
    {
        ChildProcess p;
        StringArray args { "oscsend", "127.0.0.1", String (port) };
        args.addArray (words);
        return p.start (args) && p.waitForProcessToFinish (10000) && p.getExitCode() == 0;
    }
}

// The program, headless with its remote control on: a press by address plays
// the button's cuelist on Art-Net and reports the button's text and status.
TEST (VirtualButtonsApp, APressByAddressPlaysAndReports)
{
    const auto folder = uniqueTempFolder ("virtual-buttons");
    const auto home = folder.getChildFile ("home");
    ASSERT_TRUE (home.createDirectory());
    VirtualButtonsFrameReader frames;
    OSCSink sink;
    const auto project = writeVirtualButtonsProject (folder, frames.receiver.getPort(), sink.port());
    ASSERT_TRUE (project.existsAsFile());
    const int port = freePort();
    ASSERT_GT (port, 0);
    homeWithRemoteControl (home, port);

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-f", project.getFullPathName(), "-headless" }, { "HOME=" + home.getFullPathName() }));
    ASSERT_TRUE (app.waitForOutput ("Session loaded", 30000)) << app.getOutput();
    ASSERT_TRUE (app.waitForOutput ("Server started on port " + String (port), 30000)) << app.getOutput();

    ASSERT_TRUE (sendOSCWithLiblo (port, { "/virtbutton/1/2/3", "f", "1" }));
    EXPECT_TRUE (waitFor ([&] { return frames.last.load() == 255; }, 30000)) << app.getOutput();
    for (auto* line : { "/virtbutton/1/2/3/name sMain\nFull", "/virtbutton/0/2/3/name sMain\nFull",
                        "/virtbutton/1/2/3 f1", "/virtbutton/0/2/3 f1" })
        EXPECT_TRUE (waitFor ([&] { return sink.lines().contains (line); }, 20000))
            << line << "\n" << sink.lines().joinIntoString ("\n");

    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
    removeFolder (folder);
}
