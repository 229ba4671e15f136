#pragma once

#include "DashboardFixtures.h"
#include <juce_ondrelui/dashboard/DashboardServer.h>
#include "helpers/FreePort.h"
#include "helpers/TempFolder.h"
#include "helpers/WebSocketTestClient.h"
#include <future>

namespace lumivar::test
{

constexpr int dashboardServerBound = 20000;

/** Runs a blocking call on another thread while this one, the message
    thread, keeps delivering: the dashboard server answers from there. */
template <typename Fn>
auto dashboardWhilePumping (Fn&& fn)
{
    auto done = std::async (std::launch::async, std::forward<Fn> (fn));
    pumpUntil ([&] { return done.wait_for (std::chrono::seconds (0)) == std::future_status::ready; }, dashboardServerBound * 3);
    return done.get();
}

/** An HTTP answer as curl gives it: status, header fields, body. */
struct DashboardHttpAnswer
{
    int status = 0;
    juce::StringPairArray fields;
    juce::StringArray fieldOrder;
    juce::String body;
    juce::MemoryBlock bytes;
};

/** curl on 127.0.0.1 with the given path and extra arguments, bounded in time. */
inline DashboardHttpAnswer dashboardCurl (int port, const juce::String& path, const juce::StringArray& extra = {})
{
    return dashboardWhilePumping ([port, path, extra]
    {
        DashboardHttpAnswer a;
        const auto folder = uniqueTempFolder ("dashboard-curl");
        folder.createDirectory();
        const auto head = folder.getChildFile ("head"), body = folder.getChildFile ("body");
        juce::ChildProcess p;
        juce::StringArray args { "curl", "-s", "--max-time", "15", "-D", head.getFullPathName(), "-o", body.getFullPathName() };
        args.addArray (extra);
        args.add ("http://127.0.0.1:" + juce::String (port) + path);
        if (p.start (args) && p.waitForProcessToFinish (30000))
        {
            juce::StringArray lines;
            lines.addLines (head.loadFileAsString());
            if (! lines.isEmpty())
                a.status = lines[0].fromFirstOccurrenceOf (" ", false, false).getIntValue();
            for (int i = 1; i < lines.size(); ++i)
                if (lines[i].contains (":"))
                {
                    const auto name = lines[i].upToFirstOccurrenceOf (":", false, false);
                    a.fieldOrder.add (name);
                    a.fields.set (name, lines[i].fromFirstOccurrenceOf (":", false, false).trim());
                }
            body.loadFileAsData (a.bytes);
            // Text bodies only: an image is not UTF-8.
            if (juce::CharPointer_UTF8::isValidString (static_cast<const char*> (a.bytes.getData()), (int) a.bytes.getSize()))
                a.body = juce::String::fromUTF8 (static_cast<const char*> (a.bytes.getData()), (int) a.bytes.getSize());
        }
        folder.deleteRecursively();
        return a;
    });
}

/** The dashboards' server on a free port, serving a temporary web folder, with
    the fixture's box, a file parameter and one dashboard. */
struct DashboardServerWorld : public DashboardWorld
{
    DashboardServerWorld()
    {
        settings = juce::ProjectSettings::getInstanceWithoutCreating();
        EXPECT_NE (settings, nullptr);
        picture = add (new juce::FileParameter ("Picture", "", ""));
        webFolder.createDirectory();
        dashboards->getServer().webFolder = webFolder.getChildFile ("dashboard");
        port = freePort();
        EXPECT_GT (port, 0);
        settings->serverPort->setValue (port);
    }

    ~DashboardServerWorld()
    {
        settings->enableServer->setValue (false);
        webFolder.deleteRecursively();
    }

    /** Turns the server on and waits until it listens. */
    bool start()
    {
        settings->enableServer->setValue (true);
        return pumpUntil ([this] { return dashboards->getServer().isRunning(); }, dashboardServerBound);
    }

    juce::String runningLine (int p) const     { return "Dashboard server is running on port " + juce::String (p) + " on IPs :"; }

    juce::ProjectSettings* settings = nullptr;
    juce::FileParameter* picture = nullptr;
    juce::File webFolder { uniqueTempFolder ("dashboard-web") };
    int port = 0;
};

} // namespace lumivar::test
