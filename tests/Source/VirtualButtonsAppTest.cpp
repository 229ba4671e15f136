#include "AppShowFile.h"
#include "RemoteControlledShowTest.h"
#include "Source/Definitions/Interface/OSCTestPeers.h"
#include "Definitions/VirtualButton/VirtualButtonManager.h"
#include "helpers/MessageLoop.h"
#include "helpers/OscSend.h"
#include "helpers/ProcessRunner.h"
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
        AppShowFile show (artnetPort);
        auto* cl = show.addCuelist (1, { 1.0f, 0.0f });
        cl->userName->setValue ("Main");
        cl->cues.items[0]->setNiceName ("Full");
        cl->cues.items[1]->setNiceName ("Out");

        auto* b = VirtualButtonManager::getInstance()->addItem (nullptr, var(), false);
        b->pageNumber->setValue (1);
        b->colNumber->setValue (2);
        b->rowNumber->setValue (3);
        b->targetId->setValue (1);
        const var buttons = VirtualButtonManager::getInstance()->getJSONData();
        VirtualButtonManager::getInstance()->clear();

        show.sendFeedbackTo (feedbackPort);
        return show.write (folder, "buttons.vesk", { { "virtualButton", buttons } });
    }

    struct VirtualButtonsApp : public RemoteControlledShowTest {};
}

// The program, headless with its remote control on: a press by address plays
// the button's cuelist on Art-Net and reports the button's text and status.
TEST_F (VirtualButtonsApp, APressByAddressPlaysAndReports)
{
    OSCSink sink;
    ASSERT_TRUE (startShow ("virtual-buttons", [&] (const File& folder, int artnetPort)
                            { return writeVirtualButtonsProject (folder, artnetPort, sink.port()); }));

    ASSERT_TRUE (oscSend (port, { "/virtbutton/1/2/3", "f", "1" }));
    EXPECT_TRUE (waitFor ([&] { return frames.lastValue() == 255; }, 30000)) << app.getOutput();
    for (auto* line : { "/virtbutton/1/2/3/name sMain\nFull", "/virtbutton/0/2/3/name sMain\nFull",
                        "/virtbutton/1/2/3 f1", "/virtbutton/0/2/3 f1" })
        EXPECT_TRUE (waitFor ([&] { return sink.lines().contains (line); }, 20000))
            << line << "\n" << sink.lines().joinIntoString ("\n");

    expectCleanStop();
    removeFolder (folder);
}
