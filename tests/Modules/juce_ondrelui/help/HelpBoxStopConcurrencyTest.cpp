/*
 * Destroys a help box while its request hangs and checks that the destruction comes to an end. The
 * box lives on a second thread, so a stop that hangs would fail the test after a time limit
 * instead of blocking it. Two flags pass the turn: requested is set once the connection has
 * arrived, stopped once the box is gone.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/help/HelpBox.h>
#include <thread>
#include "helpers/MessageLoop.h"

using namespace juce;

TEST (HelpBoxStop, StoppingDuringAnUnansweredRequestEndsTheThread)
{
    auto* settings = GlobalSettings::getInstance();
    ASSERT_NE (settings, nullptr);
    settings->updateHelpOnStartup->setValue (true);

    // Takes the connection and never answers: the stop must not wait for a reply.
    StreamingSocket silent;
    // Port 0 lets the system pick a free port, which getBoundPort then reads back for the address.
    ASSERT_TRUE (silent.createListener (0, "127.0.0.1"));
    const URL address ("http://127.0.0.1:" + String (silent.getBoundPort()) + "/");

    std::atomic<bool> requested { false }, stopped { false };
    std::thread owner ([&]
    {
        // Made off the message thread, so it leaves the desktop alone.
        auto box = std::make_unique<HelpBox>();
        box->setLocalHelpFile (File::getSpecialLocation (File::tempDirectory).getChildFile ("no-such-help.json"));
        box->setHelpURL (address);
        box->loadHelp();
        lumivar::test::waitFor ([&] { return requested.load(); }, 20000);
        box.reset();
        stopped = true;
    });

    EXPECT_EQ (silent.waitUntilReady (true, 20000), 1) << "the request never reached the listener";
    requested = true;

    const bool ended = lumivar::test::waitFor ([&] { return stopped.load(); }, 20000);
    EXPECT_TRUE (ended) << "the help thread did not end after the stop";
    // Joining a thread that never ends would block the test, and destroying one that is neither
    // joined nor detached terminates the program.
    if (ended)
        owner.join();
    else
        owner.detach();
}
