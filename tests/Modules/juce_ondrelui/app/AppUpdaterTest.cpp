/*
 * Runs the updater against a small local HTTP server and checks what it logs, announces and
 * refuses. Each test serves an update description as JSON, sets the version the app claims to
 * have, and runs the check directly on its own thread. Events reach the listener through the
 * message loop, so a test must pump messages before it reads them, while log lines are read from
 * the capture. The updater and the settings are singletons shared by the whole process, so the
 * fixture deletes them after each test.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include "../../../helpers/LocalHttpServer.h"
#include "../../../helpers/MessageLoop.h"
#include "../../../helpers/ObjectModelFixtures.h"

using namespace juce;
using lumivar::test::LocalHttpServer;
using lumivar::test::LogCapture;
using lumivar::test::ScopedMainEngine;

namespace
{
    struct EventLog : public AppUpdater::AsyncUpdateListener
    {
        void newMessage (const AppUpdateEvent& e) override   { events.add (e); }
        Array<AppUpdateEvent> events;
    };

    // Builds one release entry: "1.0.2" with { "faster", "safer" } gives { "version": "1.0.2",
    // "changelog": ["faster", "safer"] }. Nothing is escaped, so the texts must hold no quotes or
    // backslashes.
    String channelJSON (const String& version, const StringArray& lines)
    {
        return "{ \"version\": \"" + version + "\", \"changelog\": [\"" + lines.joinIntoString ("\", \"") + "\"] }";
    }

    struct AppUpdaterFixture : public ::testing::Test
    {
        ScopedMainEngine root;
        LogCapture log;
        LocalHttpServer server;
        AppUpdater* updater = nullptr;
        EventLog listener;
        File tempFolder = File::createTempFile ("update_temp");

        void SetUp() override
        {
            root.engine.updateChannel = "stableversion";
            ASSERT_NE (GlobalSettings::getInstance(), nullptr);
            // A failed ASSERT leaves SetUp early and skips the test body, but TearDown still runs.
            ASSERT_TRUE (server.start()) << "python3 http.server did not start";
            updater = AppUpdater::getInstance();
            ASSERT_NE (updater, nullptr);
            // The default folder sits beside the test binary, where parallel tests would share it.
            updater->updateTempFolder = tempFolder;
            updater->setURLs (server.urlFor ("update.json"), server.getBaseURL() + "downloads", "Lumivar");
            updater->addAsyncUpdateListener (&listener);
        }

        void TearDown() override
        {
            // Null when SetUp stopped before it fetched the updater.
            if (updater != nullptr)
                updater->removeAsyncUpdateListener (&listener);
            // Deleted after the listener is removed, and before the settings, so the next test
            // starts with new instances.
            AppUpdater::deleteInstance();
            GlobalSettings::deleteInstance();
            tempFolder.deleteRecursively();
        }

        // The arguments are raw JSON: an object for each channel and an array for the archives,
        // pasted in unquoted.
        void serveInfo (const String& stable, const String& beta, const String& archives = "[]")
        {
            ASSERT_TRUE (server.serve ("update.json", "{ \"testing\": false, \"stableversion\": " + stable
                                                          + ", \"betaversion\": " + beta + ", \"archives\": " + archives + " }"));
        }
    };
}

TEST_F (AppUpdaterFixture, UpToDateIsLoggedAndAnnouncesNothing)
{
    updater->currentVersion = "1.0.2";
    serveInfo (channelJSON ("1.0.2", { "fix" }), channelJSON ("1.0.2b1", { "beta" }));

    updater->run();
    // An event posted by mistake gets 50 ms to arrive; without this the empty list below would
    // prove nothing.
    lumivar::test::pumpMessagesFor (50);
    EXPECT_TRUE (log.anyLineContains ("App is up to date :) (Latest version online : 1.0.2)")) << lumivar::test::joined (log.getLines());
    EXPECT_TRUE (listener.events.isEmpty());
}

TEST_F (AppUpdaterFixture, NewerStableVersionIsAnnouncedWithItsChangelog)
{
    updater->currentVersion = "1.0.0";
    // Listed oldest first, while the expected changelog runs newest first. It leaves out 0.9.0,
    // older than the running 1.0.0, but includes 1.0.0 itself.
    const String archives = "[" + channelJSON ("0.9.0", { "old" }) + ", " + channelJSON ("1.0.0", { "first" }) + ", "
                            + channelJSON ("1.0.1", { "second" }) + "]";
    serveInfo (channelJSON ("1.0.2", { "faster", "safer" }), channelJSON ("1.0.2b1", { "beta" }), archives);

    updater->run();
    ASSERT_TRUE (lumivar::test::pumpUntil ([this] { return listener.events.size() == 1; }, 15000));

    const auto& e = listener.events.getReference (0);
    EXPECT_EQ (e.type, AppUpdateEvent::UPDATE_AVAILABLE);
    EXPECT_EQ (e.title, "New version available");
    EXPECT_FALSE (e.beta);
    EXPECT_EQ (e.message, "A new version of Lumivar is available : 1.0.2, do you want to update the app ?\n"
                          "You can also deactivate updates in the preferences.");
    EXPECT_EQ (e.changelog, "Changes since your version :\n\nVersion 1.0.2:\nfaster\nsafer\n\n\n"
                            "Version 1.0.1:\nsecond\n\n\nVersion 1.0.0:\nfirst\n\n\n");
    EXPECT_EQ (updater->downloadFileName, "Lumivar-win-x64-1.0.2.zip");
}

TEST_F (AppUpdaterFixture, BetaChannelFallsBackToANewerStableRelease)
{
    // Newer than the offered beta 1.0.1b98 but older than stable 1.0.2, so only the stable release
    // can be offered, and the updater's channel changes with it.
    updater->currentVersion = "1.0.1b99";
    GlobalSettings::getInstance()->updateChannel->setValueWithData ("betaversion");
    serveInfo (channelJSON ("1.0.2", { "release" }), channelJSON ("1.0.1b98", { "older beta" }));

    updater->run();
    ASSERT_TRUE (lumivar::test::pumpUntil ([this] { return listener.events.size() == 1; }, 15000));
    EXPECT_FALSE (listener.events.getReference (0).beta);
    EXPECT_EQ (listener.events.getReference (0).version, "1.0.2");
    EXPECT_EQ (updater->channel, "stableversion");
}

TEST_F (AppUpdaterFixture, BadAnswersEndTheCheckWithALogLine)
{
    struct Case { const char* served; const char* expectedLine; };
    // A null text means no file is served, which the server answers with 404.
    const Case cases[] = { { nullptr, "Failed to connect, status code = 404" },
                           { "this is not json", "Error while checking updates, update file is not valid" } };

    for (auto& c : cases)
    {
        // Removes the previous case's file, so that the null case really finds none.
        server.getFolder().getChildFile ("update.json").deleteFile();
        if (c.served != nullptr)
            server.serve ("update.json", c.served);

        EXPECT_FALSE (updater->checkForUpdate()) << c.expectedLine;
        EXPECT_TRUE (log.anyLineContains (c.expectedLine)) << lumivar::test::joined (log.getLines());
    }

    // A file marked as testing is ignored silently.
    server.serve ("update.json", "{ \"testing\": true }");
    // The log still holds the lines of the cases above, so silence shows as an unchanged count.
    const int before = log.getLines().size();
    EXPECT_FALSE (updater->checkForUpdate());
    EXPECT_EQ (log.getLines().size(), before);
}

TEST_F (AppUpdaterFixture, EmptyAddressesTurnTheCheckOffSilently)
{
    updater->setURLs ({}, {}, "Lumivar");
    EXPECT_FALSE (updater->hasAddresses());
    // Would otherwise start the thread; the direct call below covers the check itself.
    updater->checkForUpdates (false);
    EXPECT_FALSE (updater->isThreadRunning());
    EXPECT_FALSE (updater->checkForUpdate());
    EXPECT_TRUE (log.getLines().isEmpty()) << lumivar::test::joined (log.getLines());
}

TEST_F (AppUpdaterFixture, DownloadsAreRefusedWhenTooSmallOrUnverified)
{
    updater->currentVersion = "1.0.0";
    serveInfo (channelJSON ("1.0.2", { "x" }), channelJSON ("1.0.2b1", { "y" }));
    // The check must come first: it sets downloadFileName, under which the files are served below.
    updater->run();
    ASSERT_TRUE (lumivar::test::pumpUntil ([this] { return listener.events.size() == 1; }, 15000));

    const String name = updater->downloadFileName;
    // The two sizes sit on either side of the limit: 999999 bytes is refused for its size, 1000000
    // passes that test and is refused at verification.
    const struct { size_t bytes; const char* expectedLine; } cases[] = {
        { 999999, "Wrong file size, try downloading it directly from the website" },
        { 1000000, "cannot be verified as coming from its publisher" } };

    for (auto& c : cases)
    {
        ASSERT_TRUE (server.getFolder().getChildFile ("downloads").createDirectory());
        ASSERT_TRUE (server.serveBytes ("downloads/" + name, c.bytes));
        // Drops the announcement and the previous case's events, so the loop below sees only this
        // download's.
        listener.events.clear();

        updater->downloadUpdate();
        ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return log.anyLineContains (c.expectedLine); }, 10000))
            << lumivar::test::joined (log.getLines());
        // The log line can appear before an event posted with it is delivered, so a wrong
        // DOWNLOAD_FINISHED gets time to show up.
        lumivar::test::pumpMessagesFor (50);
        for (auto& e : listener.events)
            EXPECT_NE (e.type, AppUpdateEvent::DOWNLOAD_FINISHED);
    }

    // The unverified file is not left where it could be run.
    EXPECT_FALSE (updater->updateTempFolder.getChildFile (name).exists());
}
