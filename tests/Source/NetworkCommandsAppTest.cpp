#include "LVEngineFixture.h"
#include "Definitions/Actions/ActionFactory.h"
#include "Definitions/Actions/InputPanelAction.h"
#include "Definitions/Assistant/Assistant.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include "helpers/CurlGet.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/RemoteControlHome.h"
#include "helpers/TestPaths.h"

#include <atomic>
#include <csignal>
#include <thread>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Where a datagram goes: the remote control's port or the OSC interface's. */
    enum class CommandPort { remoteControl, oscInterface };

    struct WindowRequest
    {
        CommandPort port;
        String address;
        /** What the program logs instead of the window. */
        String notShown;
    };

    MemoryBlock networkCommandBytes (const String& address, std::initializer_list<OSCArg> args = {})
    {
        MemoryBlock bytes;
        OSCCodec::encode (OSCMessageData (address, args), bytes);
        return bytes;
    }

    /** A project with cuelists 1 to 4 ("Act 1" ..., two cues each) and an
        OSC interface on interfacePort with "Internal mappings" on, whose
        mapping "/tester" asks for the "DMX Tester" panel; the program runs
        it headless. */
    struct NetworkCommandsShow : public ConsoleEngineTest
    {
        File project;
        int interfacePort = 0, remotePort = 0;
        ProcessRunner app;

        void SetUp() override
        {
            ConsoleEngineTest::SetUp();
            for (int id = 1; id <= 4; ++id)
            {
                auto* cl = CuelistManager::getInstance()->addItem (nullptr, var(), false);
                cl->id->setValue (id);
                cl->userName->setValue ("Act " + String (id));
                while (cl->cues.items.size() < 2)
                    cl->cues.addItem (nullptr, var(), false);
            }

            interfacePort = freePort();
            ASSERT_GT (interfacePort, 0);
            auto* interfaces = InterfaceManager::getInstance();
            auto* osc = dynamic_cast<OSCInterface*> (interfaces->addItem (interfaces->factory.createByType ("OSC"), var(), false));
            ASSERT_NE (osc, nullptr);
            osc->localPort->setValue (interfacePort);
            osc->useInternalMappings->setValue (true);
            auto* mapping = osc->mappingManager.addItem (nullptr, var(), false);
            mapping->address->setValue ("/tester");
            auto* action = dynamic_cast<InputPanelAction*> (ActionFactory::getInstance()->createByType ("Select Window"));
            ASSERT_NE (action, nullptr);
            mapping->actionManager.addItem (action, var(), false);
            action->window->addOption ("DMX Tester", "DMX Tester");
            action->window->setValueWithKey ("DMX Tester");

            project = folder.getChildFile ("network-commands.vesk");
            ASSERT_TRUE (project.replaceWithText (JSON::toString (engine.getJSONData())));
            // This process must not hold the port the program binds.
            interfaces->clear();
        }

        void TearDown() override
        {
            if (app.getPid() > 0)
            {
                app.sendSignal (SIGTERM);
                app.waitForExit (20000);
            }
            ConsoleEngineTest::TearDown();
        }

        /** Starts the program headless on the project, with its remote
            control on at a free port, or off. */
        void startConsole (bool withRemoteControl)
        {
            const auto home = folder.getChildFile ("home");
            ASSERT_TRUE (home.createDirectory());
            if (withRemoteControl)
            {
                remotePort = freePort();
                ASSERT_GT (remotePort, 0);
                homeWithRemoteControl (home, remotePort);
            }

            ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-f", project.getFullPathName(), "-headless" },
                                    { "HOME=" + home.getFullPathName() }));
            ASSERT_TRUE (app.waitForOutput ("Session loaded", 30000)) << app.getOutput();
            ASSERT_TRUE (app.waitForOutput ("Now receiving on port : " + String (interfacePort), 30000)) << app.getOutput();
            if (withRemoteControl)
            {
                ASSERT_TRUE (app.waitForOutput ("Server started on port " + String (remotePort), 30000)) << app.getOutput();
            }
        }

        void send (CommandPort port, const MemoryBlock& bytes)
        {
            DatagramSocket socket;
            const int to = port == CommandPort::remoteControl ? remotePort : interfacePort;
            ASSERT_EQ (socket.write ("127.0.0.1", to, bytes.getData(), (int) bytes.getSize()), (int) bytes.getSize());
        }

        /** Sends each request as one datagram and expects each to be logged
            as not shown, then the program to end cleanly. */
        void expectNothingOpens (const std::vector<WindowRequest>& requests)
        {
            for (auto& r : requests)
            {
                SCOPED_TRACE (r.address);
                send (r.port, networkCommandBytes (r.address));
                ASSERT_TRUE (app.waitForOutput ("Not shown, the console runs without a window: " + r.notShown, 20000))
                    << app.getOutput().getLastCharacters (3000);
            }
            expectCleanExit();
        }

        void expectCleanExit()
        {
            ASSERT_TRUE (app.sendSignal (SIGTERM));
            EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput().getLastCharacters (3000);
            EXPECT_FALSE (app.getOutput().contains ("A Crash happened")) << app.getOutput().getLastCharacters (3000);
        }
    };

    /** A parameter's value in the running program, as OSCQuery gives it. */
    var valueInTheProgram (int port, const String& address)
    {
        return JSON::parse (curlGet ("127.0.0.1:" + String (port) + address + "?VALUE"))["VALUE"][0];
    }

    String loadWindowOf (int cuelist, bool andGo)
    {
        return String ("the cue ") + (andGo ? "load and go" : "load") + " window \"Load next cue for Act " + String (cuelist)
               + "\" (cuelist " + String (cuelist) + ")";
    }
}

// Headless, every address that would open a window or a dialog only logs
// what it would have shown: the console's commands and the tree's triggers
// on the remote control's port.
TEST_F (NetworkCommandsShow, HeadlessNoRequestOnTheRemoteControlOpensAWindow)
{
    auto* act2 = CuelistManager::getInstance()->items[1];
    const auto assistantImport = Assistant::getInstance()->asciiImport->getControlAddress();
    startConsole (true);
    expectNothingOpens ({
        { CommandPort::remoteControl, "/cuelist/1/load", loadWindowOf (1, false) },
        { CommandPort::remoteControl, "/cuelist/1/loadandgo", loadWindowOf (1, true) },
        { CommandPort::remoteControl, act2->loadBtn->getControlAddress(), loadWindowOf (2, false) },
        { CommandPort::remoteControl, act2->loadAndGoBtn->getControlAddress(), loadWindowOf (2, true) },
        { CommandPort::remoteControl, "/key/label", "the \"Label and time\" window" },
        { CommandPort::remoteControl, assistantImport, "the file chooser \"Import an ASCII file\"" },
        { CommandPort::remoteControl, "/minimize", "the main window (/minimize)" },
        { CommandPort::remoteControl, "/maximize", "the main window (/maximize)" },
    });
}

// The same commands on an OSC interface with "Internal mappings", the remote
// control off, and a mapping whose action asks for a panel. Headless the
// action knows no panel names (the panel registry comes with the main
// window), so the "DMX Tester" it was saved with arrives as an empty name:
// the request is still stopped and logged.
TEST_F (NetworkCommandsShow, HeadlessNoRequestOnAnOSCInterfaceOpensAWindow)
{
    startConsole (false);
    expectNothingOpens ({
        { CommandPort::oscInterface, "/cuelist/3/load", loadWindowOf (3, false) },
        { CommandPort::oscInterface, "/cuelist/4/loadandgo", loadWindowOf (4, true) },
        { CommandPort::oscInterface, "/key/label", "the \"Label and time\" window" },
        { CommandPort::oscInterface, "/tester", "the panel \"" },
    });
}

// A flood of commands on the interface's port: what the console cannot
// apply in time is dropped and counted, OSCQuery answers while it lasts,
// and the program quits at once when it is asked to. The flood comes as
// bundles of load-window requests and GOs: the receiver posts a bundle's
// elements in one go, and four waiting loads outweigh the queue's bound, so
// the queue overflows however quickly this machine's message thread applies
// a single command (single GOs, one per datagram, it may well keep up with).
TEST_F (NetworkCommandsShow, AFloodOnAnOSCInterfaceIsDroppedWithACountAndOSCQueryStillAnswers)
{
    startConsole (true);
    Array<OSCMessageData> commands;
    for (int i = 0; i < 500; ++i)
    {
        commands.add (OSCMessageData ("/cuelist/1/load"));
        commands.add (OSCMessageData ("/cuelist/1/go"));
    }
    MemoryBlock bundle;
    ASSERT_TRUE (OSCCodec::encodeBundle (commands, bundle));
    std::atomic<bool> flooding { true };
    std::thread flood ([&]
    {
        DatagramSocket socket;
        while (flooding)
        {
            socket.write ("127.0.0.1", interfacePort, bundle.getData(), (int) bundle.getSize());
            std::this_thread::yield();   // each bundle alone overflows the queue: no pacing needed, and a datagram the kernel drops is one less
        }
    });

    EXPECT_TRUE (app.waitForOutput ("from the OSC interface \"OSC\" dropped: they came faster than the console could apply them", 60000))
        << app.getOutput().getLastCharacters (3000);
    const auto info = JSON::parse (curlGet ("http://127.0.0.1:" + String (remotePort) + "/?HOST_INFO", 20));
    EXPECT_EQ (info["METADATA"]["fileName"].toString(), "network-commands.vesk") << app.getOutput().getLastCharacters (3000);

    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput().getLastCharacters (3000);
    flooding = false;
    flood.join();
}

// A level sent as a text, or under a longer address than the command's, is
// refused on both ports of the running program: the cuelist keeps its level
// (it was read as 0, and /htplevel/anything/else as /htplevel). A good level
// sent after them on the same port shows they were all handled.
TEST_F (NetworkCommandsShow, AWrongTypeOrExtraWordsLeaveALevelUnchangedOnBothPorts)
{
    const auto levelOf = [] (int index) { return CuelistManager::getInstance()->items[index]->htpLevel->getControlAddress(); };
    const auto act1 = levelOf (0);
    startConsole (true);
    ASSERT_FLOAT_EQ ((float) valueInTheProgram (remotePort, act1), 1.0f) << app.getOutput().getLastCharacters (3000);

    for (auto port : { CommandPort::remoteControl, CommandPort::oscInterface })
    {
        SCOPED_TRACE (port == CommandPort::remoteControl ? "the remote control" : "the OSC interface");
        send (port, networkCommandBytes ("/cuelist/1/htplevel", { OSCArg::fromString ("abc") }));
        send (port, networkCommandBytes ("/cuelist/1/htplevel/anything/else", { OSCArg::fromFloat (0.25f) }));
        const int witness = port == CommandPort::remoteControl ? 2 : 3;
        send (port, networkCommandBytes ("/cuelist/" + String (witness) + "/htplevel", { OSCArg::fromFloat (0.5f) }));
        ASSERT_TRUE (waitFor ([&] { return (float) valueInTheProgram (remotePort, levelOf (witness - 1)) == 0.5f; }, 20000))
            << app.getOutput().getLastCharacters (3000);
        EXPECT_FLOAT_EQ ((float) valueInTheProgram (remotePort, act1), 1.0f);
    }
    EXPECT_TRUE (app.getOutput().contains ("Parameter HTP Level takes a number, refused the text \"abc\"")) << app.getOutput().getLastCharacters (3000);
    expectCleanExit();
}
