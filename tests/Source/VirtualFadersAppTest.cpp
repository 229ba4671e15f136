#include "AppShowFile.h"
#include "RemoteControlledShowTest.h"
#include "Source/Definitions/Interface/OSCTestPeers.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"
#include "helpers/MessageLoop.h"
#include "helpers/OscSend.h"
#include "helpers/ProcessRunner.h"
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
        AppShowFile show (artnetPort);
        show.addCuelist (1, { 1.0f })->userName->setValue ("Main");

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

        show.sendFeedbackTo (feedbackPort);
        return show.write (folder, "faders.vesk", { { "virtualFaderCol", faders } });
    }

    struct VirtualFadersApp : public RemoteControlledShowTest {};
}

// The program, headless with its remote control on: the fader by address
// levels the column's cuelist on Art-Net and reports its position; the above
// button switches the cuelist off only for exactly 1.
TEST_F (VirtualFadersApp, FaderAndButtonByAddressPlayTheColumnsCuelist)
{
    OSCSink sink;
    ASSERT_TRUE (startShow ("virtual-faders", [&] (const File& folder, int artnetPort)
                            { return writeVirtualFadersProject (folder, artnetPort, sink.port()); }));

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

    expectCleanStop();
    removeFolder (folder);
}
