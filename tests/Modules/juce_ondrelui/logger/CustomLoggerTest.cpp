/*
 * Follows a log message from the macros to the listeners and the log file. A raw message is parsed
 * into source, level and lines, enters a bounded history on the calling thread, and reaches
 * listeners on the message thread. With nothing waiting, a call on the message thread delivers at
 * once, while messages from other threads wait in a bounded queue until the message loop runs.
 * Tests that log from other threads therefore join them first and pump afterwards. The last test
 * deletes the process logger, which is not made again.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <thread>
#include <regex>
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/TempFolder.h"

using namespace juce;

namespace
{
/** Keeps every delivered event and checks it arrives on the message thread. */
struct EventRecorder : public CustomLogger::LogListener
{
    void newMessage (const CustomLogger::LogEvent& e) override
    {
        EXPECT_TRUE (MessageManager::getInstance()->isThisTheMessageThread());
        events.add (e);
    }

    StringArray contents() const
    {
        StringArray s;
        for (auto& e : events)
            s.add (e.content);
        return s;
    }

    // Has no lock of its own: the tests read it on the message thread, where newMessage is
    // expected to run too.
    Array<CustomLogger::LogEvent> events;
};

/** A logger of its own with a recorder listening. */
struct ListenedLogger
{
    ListenedLogger()    { logger.addLogListener (&recorder); }
    ~ListenedLogger()   { logger.removeLogListener (&recorder); }

    CustomLogger logger;
    // Declared after logger and so destroyed before it, which is why the destructor body has to
    // unregister it while both still exist.
    EventRecorder recorder;
};
} // namespace

TEST (CustomLogger, LevelMarksAndSourceNames)
{
    lumivar::test::LogCapture logs;
    LOG ("Started " << 3);
    LOGWARNING ("Careful");
    NLOGERROR ("ArtNet", "Received packet is not valid ArtNet");

    // LOG and LOGWARNING take the source from this file's name, NLOGERROR from its first argument.
    // A warning is marked with two exclamation marks, an error with three.
    EXPECT_EQ (lumivar::test::joined (logs.getLines()), "CustomLoggerTest::Started 3 | CustomLoggerTest::!!Careful | ArtNet::!!!Received packet is not valid ArtNet");

    // Both kinds of slash separate folders, even mixed in one path. Just the last extension goes,
    // so archive.tar.gz gives archive.tar, and the dot in the folder v1.2 must not cut Makefile
    // short.
    const struct { const char* path; const char* source; } paths[] = {
        { "C:\\src\\Parameter.cpp",                    "Parameter" },
        { "/home/dev/lumivar/Source/Fixture.cpp",      "Fixture" },
        { "relative/engine/Engine.h",                  "Engine" },
        { "/a/v1.2/Makefile",                          "Makefile" },
        { "D:\\mixed/dir\\sub/Factory.cpp",            "Factory" },
        { "/a/b/archive.tar.gz",                       "archive.tar" },
    };
    for (auto& p : paths)
        EXPECT_EQ (CustomLogger::sourceNameFromPath (p.path), p.source) << p.path;
}

TEST (CustomLogger, ParsesSourceLevelAndContent)
{
    // The first "::" ends the source and later ones stay in the content. One mark means debug, two
    // warning, three error, and a fourth mark is content. Marks count only at the very start of
    // the content: in "A::B::!!not a mark" the content starts with B, so the level is info. Text
    // starting with "JUCE Assertion failure" is an error without marks, with or without a source.
    const struct { const char* message; const char* source; const char* level; const char* content; int lines; } cases[] = {
        { "ControllableContainer::!!Container cannot have an empty name", "ControllableContainer", "warning", "Container cannot have an empty name", 1 },
        { "Factory::!!!Type Spot does not exist for this manager.",       "Factory", "error",   "Type Spot does not exist for this manager.", 1 },
        { "CustomLoggerUI::Cleared.",                                     "CustomLoggerUI", "info", "Cleared.", 1 },
        { "S::!!!!four marks",                                            "S", "error",   "!four marks", 1 },
        { "S::!one mark",                                                 "S", "debug",   "one mark", 1 },
        { "JUCE Assertion failure in juce_Array.h:42",                    "",  "error",   "JUCE Assertion failure in juce_Array.h:42", 1 },
        { "S::JUCE Assertion failure",                                    "S", "error",   "JUCE Assertion failure", 1 },
        { "S::",                                                          "S", "info",    "", 0 },
        { "no separator at all",                                          "",  "info",    "no separator at all", 1 },
        { "A::B::!!not a mark",                                           "A", "info",    "B::!!not a mark", 1 },
        { "A::!!first\nsecond\r\n!!third\rfourth",                        "A", "warning", "first\nsecond\n!!third\nfourth", 4 },
        { "A::plain\n!!!later line",                                      "A", "info",    "plain\n!!!later line", 2 },
    };

    for (auto& c : cases)
    {
        const LogElement e (c.message);
        EXPECT_EQ (e.source, c.source) << c.message;
        EXPECT_EQ (e.getLevelWord(), c.level) << c.message;
        // Lines are joined with \n whatever break the message used, so the \r\n and the \r of the
        // "A::!!first" case both come back as \n.
        EXPECT_EQ (e.getJoinedLines(), c.content) << c.message;
        // Empty content has no lines at all, not one empty line, so "S::" counts 0.
        EXPECT_EQ (e.lines.size(), c.lines) << c.message;
    }

    const LogElement before ("S::x");
    EXPECT_NEAR ((double) before.time, (double) Time::currentTimeMillis(), 1000.0);
}

TEST (CustomLogger, EventsCarryTheParsedEntryAndFormatAsALogLine)
{
    ListenedLogger l;
    l.logger.logMessage ("ControllableContainer::!!Container cannot have an empty name");

    // Logged on the message thread, the event is there as soon as logMessage returns, without
    // pumping. The assert also protects getReference (0) below.
    ASSERT_EQ (l.recorder.events.size(), 1);
    const auto& e = l.recorder.events.getReference (0);
    EXPECT_EQ (e.source, "ControllableContainer");
    EXPECT_EQ (e.type, "warning");
    EXPECT_EQ (e.content, "Container cannot have an empty name");
    // The event carries the time of the history entry, not a second reading of the clock.
    EXPECT_EQ (e.time, l.logger.getHistory().getReference (0).time);

    // Months count from 0, so this is January. The final true means local time, which lets
    // toString print the same hour in any time zone.
    const int64 morning = Time (2024, 0, 5, 9, 3, 7, 250, true).toMilliseconds();
    const CustomLogger::LogEvent line (morning, "Container cannot have an empty name", "ControllableContainer", "warning");
    // The hour is not padded but minutes and seconds are, and the 250 ms are dropped: 9:03:07.
    EXPECT_EQ (line.toString(), "9:03:07 [warning] ControllableContainer : Container cannot have an empty name");
    const int64 evening = Time (2024, 0, 5, 21, 45, 0, 0, true).toMilliseconds();
    EXPECT_EQ (CustomLogger::LogEvent (evening, "a\nb", "S", "info").toString(), "21:45:00 [info] S : a\nb");

    EXPECT_TRUE (std::regex_match (l.logger.getWelcomeMessage().toStdString(),
                                   std::regex (".* v.* : \\(\\d\\d/\\d\\d/\\d\\d \\(\\d\\d:\\d\\d\\)\\)")))
        << l.logger.getWelcomeMessage();
}

TEST (CustomLogger, HistoryKeepsTheNewest2000)
{
    CustomLogger logger;
    // Logs one message more than the history holds. With 2001 messages "m 1" falls out and "m 2"
    // becomes the oldest; the literal texts below also pin the limit to 2000.
    for (int i = 1; i <= CustomLogger::maxHistorySize + 1; ++i)
        logger.logMessage ("S::m " + String (i));

    auto history = logger.getHistory();
    ASSERT_EQ (history.size(), CustomLogger::maxHistorySize);
    EXPECT_EQ (history.getReference (0).content, "m 2");
    EXPECT_EQ (history.getReference (history.size() - 1).content, "m 2001");

    logger.clearHistory();
    EXPECT_EQ (logger.getNumLogElements(), 0);
}

TEST (CustomLogger, ListenersAreAddedOnceAndNullIsIgnored)
{
    CustomLogger logger;
    EventRecorder recorder;
    logger.addLogListener (&recorder);
    // Adding the same listener again must not double its events, and the null pointer after it
    // must not be called.
    logger.addLogListener (&recorder);
    logger.addLogListener (nullptr);
    logger.logMessage ("S::once");
    EXPECT_EQ (recorder.events.size(), 1);

    logger.removeLogListener (&recorder);
    logger.logMessage ("S::unheard");
    EXPECT_EQ (recorder.events.size(), 1);
    // The history grows whether or not anyone listens, so it has the unheard message as well.
    EXPECT_EQ (logger.getNumLogElements(), 2);
}

TEST (CustomLogger, OtherThreadsAreDeliveredOnTheMessageThreadInHistoryOrder)
{
    ListenedLogger l;
    // Two workers and the final message make 1601 entries. They have to fit in the history and in
    // the queue, or the exact count and the order comparison below would fail.
    constexpr int perThread = 800;

    auto worker = [&l] (const char* name)
    {
        for (int i = 0; i < perThread; ++i)
            l.logger.logMessage (String (name) + "::" + String (i));
    };
    std::thread a (worker, "A"), b (worker, "B");
    a.join();
    b.join();
    // Both workers have finished, but the message loop has not run since, so nothing may have been
    // delivered yet.
    EXPECT_TRUE (l.recorder.events.isEmpty());

    // Logged on the message thread after the workers: delivered after their events.
    l.logger.logMessage ("Main::last");
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return l.recorder.events.size() >= 2 * perThread + 1; }));
    // Pumps a little longer so that a surplus event would show up in the exact count that follows.
    lumivar::test::pumpMessagesFor (20);
    ASSERT_EQ (l.recorder.events.size(), 2 * perThread + 1);

    // How A and B interleave is open, but each worker's own numbers must arrive rising and without
    // gaps: next[0] is the number due from A, next[1] the one due from B.
    int next[2] = { 0, 0 };
    for (int i = 0; i < 2 * perThread; ++i)
    {
        const auto& e = l.recorder.events.getReference (i);
        int& expected = next[e.source == "A" ? 0 : 1];
        EXPECT_EQ (e.content.getIntValue(), expected) << e.source;
        ++expected;
    }
    EXPECT_EQ (l.recorder.events.getReference (l.recorder.events.size() - 1).content, "last");

    // Whatever interleaving the threads produced, history and delivery must agree on it. Entries
    // are compared as texts such as "A0" or "B17".
    StringArray historyOrder;
    for (auto& h : l.logger.getHistory())
        historyOrder.add (h.source + h.content);
    StringArray deliveryOrder;
    for (auto& e : l.recorder.events)
        deliveryOrder.add (e.source + e.content);
    EXPECT_EQ (historyOrder.joinIntoString ("|"), deliveryOrder.joinIntoString ("|"));
}

TEST (CustomLogger, FullQueueNeverBlocksAWorkerAndTheDropIsLoggedLater)
{
    ListenedLogger l;
    CriticalSection projectLock;
    std::atomic<bool> workerHasLock { false }, workerDone { false };
    constexpr int extra = 1000;
    // The queue takes queueSlots - 1 events, so exactly the last 1000 messages find it full.
    constexpr int total = CustomLogger::queueSlots - 1 + extra;

    // The worker logs while holding a lock the message thread is waiting for.
    std::thread worker ([&]
    {
        const ScopedLock sl (projectLock);
        workerHasLock = true;
        for (int i = 0; i < total; ++i)
            l.logger.logMessage ("Worker::" + String (i));
        workerDone = true;
    });

    // Without this wait the test could take the lock before the worker has it, and would pass
    // without testing anything.
    while (! workerHasLock)
        Thread::sleep (1);
    // Wait for the lock without delivering anything, bounded so a regression
    // fails instead of hanging.
    bool acquired = false;
    for (const auto deadline = Time::getMillisecondCounter() + 10000; Time::getMillisecondCounter() < deadline;)
    {
        if (projectLock.tryEnter())
        {
            acquired = true;
            break;
        }
        Thread::sleep (1);
    }

    // Reached when the worker is stuck on the full queue: pumping makes room so that it can
    // finish, as join would otherwise hang.
    if (! acquired)
        lumivar::test::pumpUntil ([&] { return workerDone.load(); }, 30000);
    worker.join();
    // Asserted after the join because a failed ASSERT returns from the test, and destroying a
    // std::thread that is still joinable ends the process.
    ASSERT_TRUE (acquired) << "the logging worker blocked on the full queue";
    projectLock.exit();

    EXPECT_TRUE (l.recorder.events.isEmpty());
    EXPECT_EQ (l.logger.getNumDroppedEvents(), extra);
    // Dropping concerns delivery alone: the history still ends with the very last message logged.
    EXPECT_EQ (l.logger.getHistory().getReference (CustomLogger::maxHistorySize - 1).content, String (total - 1));

    // The queueSlots - 1 queued events plus one report about the drop make queueSlots events.
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return l.recorder.events.size() >= CustomLogger::queueSlots; }));
    ASSERT_EQ (l.recorder.events.size(), CustomLogger::queueSlots);
    // The worker counts from 0, so the event just before the report has the number queueSlots - 2.
    // This shows that the oldest messages are kept and the newest dropped.
    EXPECT_EQ (l.recorder.events.getReference (CustomLogger::queueSlots - 2).content, String (CustomLogger::queueSlots - 2));

    const auto& report = l.recorder.events.getReference (l.recorder.events.size() - 1);
    EXPECT_EQ (report.source, "CustomLogger");
    EXPECT_EQ (report.type, "warning");
    EXPECT_EQ (report.content, String (extra) + " log messages were not shown because the log queue was full");
    // Reporting the drop sets the count back to zero, so the same loss is not reported twice.
    EXPECT_EQ (l.logger.getNumDroppedEvents(), 0);
}

TEST (CustomLogger, SaveLogsWritesOneLinePerMessageToANewFile)
{
    const File folder = lumivar::test::uniqueTempFolder ("lumivar-logs");
    ListenedLogger l;
    l.logger.setLogFolder (folder);
    l.logger.logMessage ("Engine::before the switch");

    l.logger.setFileLogging (true);
    ASSERT_TRUE (l.logger.isFileLogging());
    const File first = l.logger.getLogFile();
    l.logger.logMessage ("Engine::Session loaded");
    l.logger.logMessage ("S::");
    l.logger.logMessage ("ControllableContainer::!!Container cannot have an empty name");
    std::thread ([&] { l.logger.logMessage ("Device::!!!Port busy"); }).join();
    // Five events: one from before the switch and four after it. The one from the other thread
    // needs the message loop, so this wait comes before file logging is turned off.
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return l.recorder.events.size() == 5; }));
    l.logger.setFileLogging (false);
    EXPECT_FALSE (l.logger.isFileLogging());
    l.logger.logMessage ("Engine::after the switch");

    EXPECT_EQ (first.getParentDirectory(), folder);
    EXPECT_TRUE (std::regex_match (first.getFileName().toStdString(), std::regex ("log_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.txt")))
        << first.getFileName();

    // Keeps the lines that begin with a time and a bracket, passing over any other text in the
    // file. The time is cut at the first space because it varies: "9:03:07 [info] S : x" becomes
    // "[info] S : x".
    auto logLines = [] (const File& f)
    {
        StringArray all, entries;
        all.addLines (f.loadFileAsString());
        for (auto& line : all)
            if (std::regex_search (line.toStdString(), std::regex ("^\\d{1,2}:\\d\\d:\\d\\d \\[")))
                entries.add (line.fromFirstOccurrenceOf (" ", false, false));
        return entries;
    };

    // Three entries from five messages: "before the switch" came too early, and "S::" has no lines
    // to write.
    EXPECT_EQ (lumivar::test::joined (logLines (first)),
               "[info] Engine : Session loaded | [warning] ControllableContainer : Container cannot have an empty name | [error] Device : Port busy");

    l.logger.setFileLogging (true);
    const File second = l.logger.getLogFile();
    l.logger.logMessage ("Engine::second file");
    l.logger.setFileLogging (false);
    // File names resolve to whole seconds, and both files may well start within the same one, so
    // the second still has to get a name of its own.
    EXPECT_NE (second, first);
    EXPECT_EQ (lumivar::test::joined (logLines (second)), "[info] Engine : second file");
    EXPECT_EQ (logLines (first).size(), 3);

    folder.deleteRecursively();
}

TEST (CustomLogger, TheProcessLoggerIsMadeOnce)
{
    auto* logger = CustomLogger::getInstance();
    ASSERT_NE (logger, nullptr);
    EXPECT_EQ (CustomLogger::getInstance(), logger);
    EXPECT_EQ (CustomLogger::getInstanceWithoutCreating(), logger);

    CustomLogger::deleteInstance();
    // Asking without creating shows that the instance is gone. The next line shows that
    // getInstance does not bring it back, so code running later in this process gets nullptr too.
    EXPECT_EQ (CustomLogger::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (CustomLogger::getInstance(), nullptr);
}
