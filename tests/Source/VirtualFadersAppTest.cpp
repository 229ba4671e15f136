#include "Source/Definitions/Command/CommandWorld.h"
#include "Source/Definitions/Fixture/RigProjectFile.h"
#include "Source/Definitions/Interface/OSCTestPeers.h"
#include "Source/Common/DMX/device/ArtNetFrameRecorder.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/OscSend.h"
#include "helpers/ProcessRunner.h"
#include "helpers/RemoteControlledConsole.h"
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"

#include <atomic>
#include <csignal>
#include <thread>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Cuelist 1 with one cue putting fixture 1 at 255; a column on page 1,
        column 1, on cuelist 1, whose fader is "Same as column" in "HTP Level"
        and whose above button is "Same as column" with "Off"; Art-Net to
        artnetPort; an OSC interface sending every internal feedback to
        feedbackPort. */
    File writeVirtualFadersProject (const File& folder, int artnetPort, int feedbackPort)
    {
        CommandWorld w (1, { "Intensity" });
        auto* cl = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        cl->id->setValue (1);
        cl->userName->setValue ("Main");
        auto* cue = cl->cues.items[0];
        auto* c = cue->commands.items[0];
        c->selection.clear();
        c->selection.addItem (nullptr, var(), false)->valueFrom->setValue (1);
        c->values.clear();
        w.value ("Intensity", 1.0f, -1, c);

        auto* columns = VirtualFaderColManager::getInstance();
        auto* col = columns->addItem (nullptr, var(), false);
        col->pageNumber->setValue (1);
        col->colNumber->setValue (1);
        col->targetId->setValue (1);
        col->fader.targetType->setValueWithData ("column");
        auto* above = col->aboveButtons.addItem (nullptr, var(), false);
        above->targetType->setValueWithData ("column");
        above->cuelistAction->setValueWithData ("off");
        const var faders = columns->getJSONData();
        columns->clear();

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
        parts.push_back ({ "virtualFaderCol", faders });
        auto file = writeProjectFile (folder, "faders.vesk", w.mainEngine.engine.getJSONData()["metaData"], parts, di);
        CuelistManager::getInstance()->clear();
        return file;
    }
}

// The program, headless with its remote control on: the fader by address
// levels the column's cuelist on Art-Net and reports its position; the above
// button switches the cuelist off only for exactly 1.
TEST (VirtualFadersApp, FaderAndButtonByAddressPlayTheColumnsCuelist)
{
    const auto folder = uniqueTempFolder ("virtual-faders");
    const auto home = folder.getChildFile ("home");
    ASSERT_TRUE (home.createDirectory());
    ArtNetFrameRecorder frames;
    OSCSink sink;
    const auto project = writeVirtualFadersProject (folder, frames.getPort(), sink.port());
    ASSERT_TRUE (project.existsAsFile());
    ProcessRunner app;
    int port = 0;
    ASSERT_TRUE (startRemoteControlledConsole (app, project, home, port));

    auto channelBecomes = [&] (std::function<bool (int)> ok)
    {
        return waitFor ([&] { return ok (frames.lastValue()); }, 30000);
    };
    auto half = [] (int v) { return v == 127 || v == 128; };

    ASSERT_TRUE (oscSend (port, { "/cuelist/1/go" }));
    ASSERT_TRUE (channelBecomes ([] (int v) { return v == 255; })) << app.getOutput();
    ASSERT_TRUE (oscSend (port, { "/virtfader/1/1", "f", "0.5" }));
    EXPECT_TRUE (channelBecomes (half)) << frames.lastValue();
    for (auto* line : { "/virtfader/1/1 f0.5", "/virtfader/0/1 f0.5" })
        EXPECT_TRUE (waitFor ([&] { return sink.lines().contains (line); }, 20000))
            << line << "\n" << sink.lines().joinIntoString ("\n");
    ASSERT_TRUE (oscSend (port, { "/virtfader/1/1", "f", "0" }));
    EXPECT_TRUE (channelBecomes ([] (int v) { return v == 0; })) << frames.lastValue();
    ASSERT_TRUE (oscSend (port, { "/virtfader/1/1", "f", "0.5" }));
    EXPECT_TRUE (channelBecomes (half)) << frames.lastValue();

    // 0.5 releases the button and leaves the cuelist on: the fader still levels it afterwards.
    ASSERT_TRUE (oscSend (port, { "/virtabove/1/1/1", "f", "0.5" }));
    ASSERT_TRUE (oscSend (port, { "/virtfader/1/1", "f", "1" }));
    EXPECT_TRUE (channelBecomes ([] (int v) { return v == 255; })) << frames.lastValue();
    ASSERT_TRUE (oscSend (port, { "/virtabove/1/1/1", "f", "1" }));
    EXPECT_TRUE (channelBecomes ([] (int v) { return v == 0; })) << "switched off: " << frames.lastValue();

    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
    removeFolder (folder);
}
