/*
 * Runs the help box's online loading against an HTTP server on this machine. The download tests
 * put a help file named after the language in the server's folder, call loadHelp, wait for the
 * box's thread to end and then look at the help text, the local file and the log. The served and
 * local texts differ, so the text found tells which source was used. The settings are shared by
 * the whole process, so they get known values before each test.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/help/HelpBox.h>
#include "helpers/FileSizeLimit.h"
#include "helpers/LocalHttpServer.h"
#include "helpers/LogCapture.h"
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/TempFolder.h"

using namespace juce;

namespace
{
/** A help box fetching from a local server, with a local help file of its own. */
struct HelpDownloadWorld : public ::testing::Test
{
    void SetUp() override
    {
        settings = GlobalSettings::getInstance();
        ASSERT_NE (settings, nullptr);
        // Set for each test because one of them switches it off, and without it loadHelp fetches
        // nothing.
        settings->updateHelpOnStartup->setValue (true);
        settings->helpLanguage->setValueWithData ("en");
        ASSERT_TRUE (server.start()) << "python3 http.server did not start";

        folder.createDirectory();
        // The box is pointed at the temporary folder before anything is written, so the user's own
        // help file is never touched.
        box.setLocalHelpFile (folder.getChildFile ("help.json"));
        ASSERT_TRUE (box.getLocalHelpFile().replaceWithText (localText));
        box.setHelpURL (URL (server.getBaseURL()));
    }

    void TearDown() override
    {
        settings->helpLanguage->setValueWithData ("en");
        folder.deleteRecursively();
    }

    /** loadHelp, then the download's end. */
    void loadAndWait()
    {
        // The checks read the box only after its thread has ended. A failed ASSERT in here leaves
        // just this helper, and the calling test goes on.
        box.loadHelp();
        ASSERT_TRUE (lumivar::test::waitFor ([this] { return ! box.isThreadRunning(); }, 30000));
    }

    const String localText { R"({ "Inspector": "Local text" })" };
    GlobalSettings* settings = nullptr;
    lumivar::test::LogCapture log;
    lumivar::test::LocalHttpServer server;
    File folder = lumivar::test::uniqueTempFolder ("helpdownload");
    // Declared last and so destroyed first, while the server and the log it works with still
    // exist.
    HelpBox box;
};
} // namespace

TEST_F (HelpDownloadWorld, DownloadedHelpInTheChosenLanguageIsUsedAndStored)
{
    // Both languages are served, so picking the wrong one would show the English text instead of a
    // failed download.
    ASSERT_TRUE (server.serve ("help_en.json", R"({ "Inspector": "Edit here" })"));
    ASSERT_TRUE (server.serve ("help_fr.json", R"({ "Inspector": "Modifier ici" })"));
    settings->helpLanguage->setValueWithData ("fr");

    loadAndWait();
    EXPECT_EQ (box.getHelpForID ("Inspector"), "Modifier ici");
    // Parsed rather than compared as text, so the layout in which the box stores the help does not
    // matter.
    EXPECT_EQ (JSON::parse (box.getLocalHelpFile()).getProperty ("Inspector", {}).toString(), "Modifier ici");
    // Renamed into place: nothing is left beside it.
    EXPECT_EQ (folder.getNumberOfChildFiles (File::findFilesAndDirectories, "*"), 1);
}

TEST_F (HelpDownloadWorld, AFailedDownloadFallsBackToTheLocalFile)
{
    struct Case { const char* name; const char* served; String logged; };
    // With nothing served the retrieval itself fails. The other three arrive but are not JSON
    // objects, so they are refused with a different message.
    const Case cases[] = {
        { "missing", nullptr, "HelpBox::!!Failed to retrieve online help : " + server.getBaseURL() + ", loading local file" },
        { "an array", "[1, 2]", "HelpBox::!!!Error while loading online help, help file is not valid" },
        { "a number", "42", "HelpBox::!!!Error while loading online help, help file is not valid" },
        { "not JSON", "<html>", "HelpBox::!!!Error while loading online help, help file is not valid" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        if (c.served != nullptr)
            ASSERT_TRUE (server.serve ("help_en.json", c.served));
        else
            server.getFolder().getChildFile ("help_en.json").deleteFile();

        box.setLocalHelpFile (folder.getChildFile ("help.json"));
        // The local text is the case's own name, so help left over from the case before cannot
        // pass for this one's.
        ASSERT_TRUE (box.getLocalHelpFile().replaceWithText (R"({ "Inspector": ")" + String (c.name) + "\" }"));
        // The log keeps its lines over the whole loop and three cases log the same one, so only
        // the rise by one is checked.
        const int before = log.count (c.logged);
        loadAndWait();
        EXPECT_EQ (box.getHelpForID ("Inspector"), c.name);
        EXPECT_EQ (log.count (c.logged), before + 1) << lumivar::test::joined (log.getLines());
        // The local file is left as it was.
        EXPECT_EQ (box.getLocalHelpFile().loadFileAsString(), R"({ "Inspector": ")" + String (c.name) + "\" }");
    }
}

TEST_F (HelpDownloadWorld, AFailingWriteKeepsTheOldFile)
{
    // Larger than the files may grow: the new help cannot be written out.
    String big;
    // 400 entries of about 45 bytes come to some 18 KB, well over the 4096 bytes allowed below.
    for (int i = 0; i < 400; ++i)
        big << "\"Entry " << i << "\": \"Some help text for this entry\", ";
    ASSERT_TRUE (server.serve ("help_en.json", "{ " + big + "\"Inspector\": \"Edit here\" }"));

    {
        // The limit covers only the download: the served file is written before it starts, and the
        // checks run after it has ended.
        lumivar::test::FileSizeLimit fullDisk (4096);
        loadAndWait();
    }

    EXPECT_EQ (box.getLocalHelpFile().loadFileAsString(), localText);
    EXPECT_EQ (folder.getNumberOfChildFiles (File::findFilesAndDirectories, "*"), 1);
    EXPECT_TRUE (log.anyLineContains ("Help::Error saving the help file " + box.getLocalHelpFile().getFullPathName()
                                      + "\nMaybe it is read-only ?"));
    // The downloaded help is used all the same.
    EXPECT_EQ (box.getHelpForID ("Inspector"), "Edit here");
}

TEST_F (HelpDownloadWorld, WithoutAnAddressOrTheSettingNothingIsFetched)
{
    // Served although it must not be used: any fetch would show "Online" instead of the local
    // text.
    ASSERT_TRUE (server.serve ("help_en.json", R"({ "Inspector": "Online" })"));

    // The console configures no address.
    HelpBox unconfigured;
    unconfigured.setLocalHelpFile (box.getLocalHelpFile());
    // Without an address the local file is loaded within the call and no thread is started, so the
    // checks need no wait.
    unconfigured.loadHelp();
    EXPECT_FALSE (unconfigured.isThreadRunning());
    EXPECT_EQ (unconfigured.getHelpForID ("Inspector"), "Local text");

    settings->updateHelpOnStartup->setValue (false);
    // This box does have an address, so it is the setting alone that keeps it from fetching.
    box.loadHelp();
    EXPECT_FALSE (box.isThreadRunning());
    EXPECT_EQ (box.getHelpForID ("Inspector"), "Local text");
}
