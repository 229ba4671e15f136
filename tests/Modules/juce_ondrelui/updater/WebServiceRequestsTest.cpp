#include <gtest/gtest.h>
#include "../engine/EngineFixture.h"
#include <thread>

using namespace juce;

namespace
{
/** Answers one HTTP request on 127.0.0.1 with a fixed body and keeps the request. */
struct OneShotServer
{
    explicit OneShotServer (String body) : answer (std::move (body))
    {
        listener.createListener (0, "127.0.0.1");
        port = listener.getBoundPort();
        worker = std::thread ([this]
        {
            std::unique_ptr<StreamingSocket> client (listener.waitForNextConnection());
            if (client == nullptr)
                return;

            // Headers, then as many body bytes as Content-Length says.
            MemoryBlock buffer;
            char chunk[4096];
            for (;;)
            {
                if (client->waitUntilReady (true, 2000) != 1)
                    break;
                const int n = client->read (chunk, sizeof (chunk), false);
                if (n <= 0)
                    break;
                buffer.append (chunk, (size_t) n);
                const String text = buffer.toString();
                const int end = text.indexOf ("\r\n\r\n");
                if (end >= 0)
                {
                    const int length = text.fromFirstOccurrenceOf ("Content-Length:", false, true).getIntValue();
                    if ((int) buffer.getSize() >= end + 4 + length)
                        break;
                }
            }
            request = buffer.toString();

            const String response = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                  + String (answer.getNumBytesAsUTF8()) + "\r\nConnection: close\r\n\r\n" + answer;
            client->write (response.toRawUTF8(), (int) response.getNumBytesAsUTF8());
            client->close();
        });
    }

    ~OneShotServer()
    {
        listener.close();
        worker.join();
    }

    String url() const  { return "http://127.0.0.1:" + String (port) + "/convert"; }

    StreamingSocket listener;
    int port = 0;
    String answer;
    String request;
    std::thread worker;
};
} // namespace

TEST (WebServiceRequests, FormsOfTheExchanges)
{
    EXPECT_EQ (WebServiceRequests::conversionHeaders(),
               "Content-Type : application/json\r\nAccept : application/json\r\nUser-Agent : Lumivar/1.0");
    EXPECT_EQ (WebServiceRequests::installerFileName ("Lumivar", "1.0.2", "exe"), "Lumivar-win-x64-1.0.2.exe");
    EXPECT_TRUE (WebServiceRequests::installerURL ({}, "Lumivar", "1.0.2", "exe").isEmpty());

    using A = WebServiceRequests::CrashAnswer;
    EXPECT_EQ (WebServiceRequests::interpretCrashAnswer (200, "ok, thanks"), A::accepted);
    EXPECT_EQ (WebServiceRequests::interpretCrashAnswer (200, "ok but error"), A::refused);
    EXPECT_EQ (WebServiceRequests::interpretCrashAnswer (200, "hello"), A::unrecognised);
    EXPECT_EQ (WebServiceRequests::interpretCrashAnswer (500, "ok"), A::unrecognised);

    EXPECT_TRUE (WebServiceRequests::crashReportURL ({}, {}).isEmpty());
    EXPECT_TRUE (WebServiceRequests::postConversion ({}, var()).isEmpty());

    const var good = JSON::parse (R"({"testing":false,"stableversion":{"version":"1.0.2","changelog":""},"betaversion":{"version":"1.0.3b1","changelog":""},"archives":[],"winExtension":"exe"})");
    EXPECT_TRUE (WebServiceRequests::isValidUpdateInfo (200, good));
    EXPECT_FALSE (WebServiceRequests::isValidUpdateInfo (404, good));
    EXPECT_FALSE (WebServiceRequests::isValidUpdateInfo (200, JSON::parse (R"({"testing":false})")));
}

TEST (WebServiceRequests, OnlineConversionAnswers)
{
    lumivar::test::EngineWorld world;
    const var project = JSON::parse (R"({"metaData":{"version":"1.0.0"},"x":1.5})");

    {
        OneShotServer server (R"({"metaData":{"version":"1.0.1b99"},"x":2})");
        world.engine.convertURL = server.url();
        var converted;
        EXPECT_TRUE (world.engine.convertFileOnline (VersionRecord::fromString ("1.0.0"), project.clone(), converted));
        EXPECT_EQ ((int) converted["x"], 2);

        // The body is the project on one line with the running version added.
        const String body = server.request.fromFirstOccurrenceOf ("\r\n\r\n", false, false);
        EXPECT_EQ (body, R"({"metaData": {"version": "1.0.0"}, "x": 1.5, "appVersion": "1.0.1b99"})");
        EXPECT_TRUE (server.request.startsWith ("POST /convert"));
        EXPECT_TRUE (server.request.contains ("User-Agent : Lumivar/1.0"));
        EXPECT_TRUE (world.log.anyLineContains ("EngineFileDocument::{\"metaData\""));
    }

    {
        OneShotServer server ("this is not json");
        world.engine.convertURL = server.url();
        var converted;
        EXPECT_FALSE (world.engine.convertFileOnline ({}, project.clone(), converted));
        EXPECT_TRUE (world.log.anyLineContains ("Update error : There is an error with the converted file, the data is badly formatted."));
    }

    // Nobody listens there any more.
    var converted;
    EXPECT_FALSE (world.engine.convertFileOnline ({}, project.clone(), converted));
    EXPECT_TRUE (world.log.anyLineContains ("Update error : Could not connect to the update server"));
}
