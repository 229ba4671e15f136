/*
 * Runs a table of writers through the same three steps: put a known file in place, write under a
 * tiny file-size limit, then write again without it. Each table entry pairs a target file with a
 * callback that turns that writer's own way of reporting into one bool. After the loop, the test
 * looks in the captured log for the messages about the log file and the preferences.
 */
#include "Source/LVEngineFixture.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cuelist/CuelistHTMLExport.h"
#include "Definitions/Fixture/PatchCSVWriter.h"
#include "helpers/FileSizeLimit.h"

using namespace juce;
using namespace lumivar::test;

// Every writer but the project's own save, on a disk that fills up while it
// writes: the writer reports the failure, and the file it would have replaced
// (or added to) holds what it held.
TEST_F (ConsoleEngineTest, EveryWriterReportsAFullDiskAndKeepsTheFile)
{
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    cuelist->userName->setValue (String::repeatedString ("A long cuelist name ", 20));

    CustomLogger logger;
    logger.setLogFolder (folder.getChildFile ("logs"));
    logger.setFileLogging (true);

    struct Case
    {
        const char* name;
        File file;
        std::function<bool()> write;   // true when the writer says it worked
    };
    // The callbacks capture by reference, so folder, cuelist and logger must outlive the loop. The
    // log entry's path is read here, after the log folder is set.
    const Case cases[] = {
        { "patch CSV", folder.getChildFile ("patch.csv"), [&] { return PatchCSVWriter::writeToFile (folder.getChildFile ("patch.csv")).wasOk(); } },
        { "cuelist HTML", folder.getChildFile ("cuelist.html"), [&] { return CuelistHTMLExport::writeToFile (*cuelist, folder.getChildFile ("cuelist.html")).wasOk(); } },
        { "preferences", folder.getChildFile ("prefs.settings"), [&]
          {
              // Built anew on each call, so the second write does not reuse the object whose save
              // failed.
              PreferencesFile prefs (folder.getChildFile ("prefs.settings"), OndrelApplication::makePreferencesOptions ("Lumivar"));
              prefs.setValue ("globalSettings", String::repeatedString ("x", 2000));
              return prefs.save();
          } },
        { "layout", folder.getChildFile ("layout.lumivarlayout"), [&] { return ShapeShifterManager::getInstance()->saveCurrentLayoutToFile (folder.getChildFile ("layout.lumivarlayout")); } },
        { "log", logger.getLogFile(), [&]
          {
              // The logging call's result isn't used; success is judged by growth of the file
              // instead.
              const int before = logger.getLogFile().getSize();
              logger.logMessage ("Engine::" + String::repeatedString ("a log line ", 100));
              return logger.getLogFile().getSize() > before;
          } },
    };

    for (auto& c : cases)
    {
        // A file that already exists keeps its content as the baseline; otherwise "old" gives
        // three bytes to compare against.
        if (! c.file.existsAsFile())
        {
            ASSERT_TRUE (c.file.replaceWithText ("old")) << c.name;
        }
        const String before = c.file.loadFileAsString();
        {
            // The inner scope ends the limit before the file is read back and written again.
            const FileSizeLimit full (2);   // no file can grow past 2 bytes
            EXPECT_FALSE (c.write()) << c.name;
        }
        EXPECT_EQ (c.file.loadFileAsString(), before) << c.name;
        EXPECT_TRUE (c.write()) << c.name << ": with room again";
    }

    pumpMessagesFor (20);
    EXPECT_TRUE (log.anyLineContains ("Could not write to the log file " + logger.getLogFile().getFullPathName()));
    EXPECT_TRUE (log.anyLineContains ("Could not save the preferences"));
    logger.setFileLogging (false);
}
