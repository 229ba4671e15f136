#include <gtest/gtest.h>

#include "Common/DMX/device/ArtnetSocket.h"
#include "Common/DMX/device/DMXSACNDevice.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/ProcessRunner.h"
#include <juce_ondrelui/helpers/CloseOnExec.h>

using namespace juce;
using namespace lumivar::test;

// A program started while the console's sockets are open (as a script's
// "launchFile" starts one) holds none of them: it lists its own descriptors.
TEST (InheritedSockets, AStartedProgramHoldsNoneOfTheConsolesSockets)
{
    // What the application does first: JUCE's own sockets exist already.
    CloseOnExec::setOnOpenSockets();

    OSCUDPReceiver oscIn;
    ASSERT_TRUE (oscIn.connect (freePort()));
    OSCUDPSender oscOut;
    ASSERT_TRUE (oscOut.connect ("127.0.0.1", freePort()));

    auto* artnet = ArtnetSocket::getInstance();
    ASSERT_NE (artnet, nullptr);
    artnet->setArtnetPort (freePort());

    auto sacn = std::make_unique<DMXSACNDevice>();
    sacn->multicast->setValue (false);
    sacn->alwaysSend->setValue (false);
    sacn->finishConstruction();

    SimpleWebSocketServer server;
    server.start (0, {}, {});
    ASSERT_TRUE (waitFor ([&] { return server.getBoundPort() > 0; }));

    const String listing = programOutput ({ "/bin/sh", "-c", "ls -l /proc/self/fd" });
    ASSERT_TRUE (listing.contains ("/proc/")) << listing;
    EXPECT_FALSE (listing.contains ("socket:")) << listing;

    server.stop();
    sacn.reset();
    oscIn.disconnect();
    ArtnetSocket::deleteInstance();
}
