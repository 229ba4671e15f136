#include "Source/Definitions/Command/CommandWorld.h"
#include "Source/Definitions/Fixture/RigProjectFile.h"
#include "Source/Definitions/Interface/OSCTestPeers.h"
#include "Source/Common/DMX/device/ArtNetFrameRecorder.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/VirtualButton/VirtualButtonManager.h"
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

using namespace juce;
using namespace lumivar::test;

namespace
{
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
}

// The program, headless with its remote control on: a press by address plays
// the button's cuelist on Art-Net and reports the button's text and status.
TEST (VirtualButtonsApp, APressByAddressPlaysAndReports)
{
    const auto folder = uniqueTempFolder ("virtual-buttons");
    const auto home = folder.getChildFile ("home");
    ASSERT_TRUE (home.createDirectory());
    ArtNetFrameRecorder frames;
    OSCSink sink;
    const auto project = writeVirtualButtonsProject (folder, frames.getPort(), sink.port());
    ASSERT_TRUE (project.existsAsFile());
    ProcessRunner app;
    int port = 0;
    ASSERT_TRUE (startRemoteControlledConsole (app, project, home, port));

    ASSERT_TRUE (oscSend (port, { "/virtbutton/1/2/3", "f", "1" }));
    EXPECT_TRUE (waitFor ([&] { return frames.lastValue() == 255; }, 30000)) << app.getOutput();
    for (auto* line : { "/virtbutton/1/2/3/name sMain\nFull", "/virtbutton/0/2/3/name sMain\nFull",
                        "/virtbutton/1/2/3 f1", "/virtbutton/0/2/3 f1" })
        EXPECT_TRUE (waitFor ([&] { return sink.lines().contains (line); }, 20000))
            << line << "\n" << sink.lines().joinIntoString ("\n");

    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
    removeFolder (folder);
}
