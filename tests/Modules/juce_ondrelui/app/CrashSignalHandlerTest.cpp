/*
 * Checks what CrashSignalHandler leaves behind when a process dies by a signal: a trace, a copy of
 * the last published snapshot and, if requested, a restarted program. The crash tests clear or
 * prepare the files in the parent, let a child set up the handler and fault, then read the results
 * from the fixture's temporary folder. Handler state set in the child never reaches the parent, so
 * the child reports a failed setup through its exit code. The naming test only compares paths and
 * crashes nothing.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include "helpers/CrashingChild.h"
#include "helpers/TempFolder.h"

using namespace juce;

// A crash can only be watched from outside: each case forks a child that
// installs the handler and then really faults, and the parent inspects how
// the child died and what it left on disk.
namespace
{
    using lumivar::test::runInChild;
    using lumivar::test::writeToProtectedPage;

    // Each call holds at least 1 KB of stack, so an 8 MB stack runs out before 8192 calls, far
    // below the depth limit. The handler cannot run on the exhausted stack, which is why this case
    // needs the alternate one.
    int overflowStack (int depth)
    {
        if (depth > 100000000) // never reached; keeps the compiler from calling it endless
            return 0;
        // Volatile keeps the accesses to the array from being optimised away, and the read after
        // the recursive call keeps the frame alive until that call returns.
        volatile char frame[1024];
        frame[0] = (char) depth;
        return overflowStack (depth + 1) + frame[0]; // not a tail call
    }

    // Replaces descriptor 2 itself, so output written straight to the descriptor is caught as
    // well. Call it in the child only, or the test runner loses its own stderr. O_TRUNC leaves
    // just the latest case's output in the file.
    void redirectStderrTo (const File& file)
    {
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2 (fd, STDERR_FILENO);
    }

    // Holds a zero byte and a byte that is not valid UTF-8. Code treating the snapshot as a C
    // string would stop after the first of the six bytes.
    MemoryBlock binarySnapshot()
    {
        const char bytes[] = { '{', 0, '\xff', '\n', 'x', '}' };
        return MemoryBlock (bytes, sizeof (bytes));
    }

    class CrashSignalHandlerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A space in the folder keeps the paths honest.
            folder = lumivar::test::uniqueTempFolder ("lumivar crash");
            ASSERT_TRUE (folder.createDirectory());
            traceFile = folder.getChildFile ("crashlog.txt");
            recoveryFile = folder.getChildFile ("show_recovered.vesk");
            stderrFile = folder.getChildFile ("stderr.txt");
        }

        void TearDown() override { folder.deleteRecursively(); }

        // A line counts as a frame when it holds a bracketed hex address, so the other lines of
        // the trace add nothing.
        static int countTraceFrames (const String& trace)
        {
            int frames = 0;
            for (auto& line : StringArray::fromLines (trace))
                frames += line.contains ("[0x") ? 1 : 0;
            return frames;
        }

        File folder, traceFile, recoveryFile, stderrFile;
    };
}

TEST_F (CrashSignalHandlerTest, RealCrashLeavesTraceAndLastSnapshotAndDiesBySignal)
{
    // Signal handlers belong to the whole process, so a fault on a second thread must leave the
    // same files as one on the main thread.
    struct Case { const char* name; std::function<void()> crash; int expectedSignal; };
    const Case cases[] = {
        { "invalid write", writeToProtectedPage, SIGSEGV },
        { "invalid write on another thread", [] { std::thread (writeToProtectedPage).join(); }, SIGSEGV },
        { "stack overflow on the alternate stack", [] { overflowStack (0); }, SIGSEGV },
        { "abort", [] { std::abort(); }, SIGABRT },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Removed before each case, so whatever is found afterwards comes from this crash and not
        // from the previous one.
        traceFile.deleteFile();
        recoveryFile.deleteFile();

        const auto end = runInChild ([&] {
            redirectStderrTo (stderrFile);
            // _exit ends the child without running exit handlers or flushing stdio buffers
            // inherited from the parent. The parent then sees exit code 98 instead of a signal.
            if (! CrashSignalHandler::install())
                ::_exit (98);
            CrashSignalHandler::setCrashFiles (traceFile, recoveryFile);
            // Published first so that the second call has something to replace; only the binary
            // bytes may turn up in the recovery file.
            CrashSignalHandler::publishRecoverySnapshot (String ("an older state"));
            CrashSignalHandler::publishRecoverySnapshot (binarySnapshot());
            c.crash();
        });

        ASSERT_TRUE (end.finished) << "the child hung";
        EXPECT_TRUE (end.signalled) << "exit code " << end.exitCode;
        EXPECT_EQ (end.signal, c.expectedSignal);

        MemoryBlock recovered;
        ASSERT_TRUE (recoveryFile.loadFileAsData (recovered));
        EXPECT_EQ (recovered, binarySnapshot());
        // A leftover .tmp file would mean the recovery file was not finished and moved to its
        // final name.
        EXPECT_FALSE (folder.getChildFile ("show_recovered.vesk.tmp").exists());

        const auto trace = traceFile.loadFileAsString();
        // The trace opens with the signal's number, for example "Signal 11" for SIGSEGV on Linux.
        EXPECT_TRUE (trace.startsWith ("Signal " + String (c.expectedSignal))) << trace;
        EXPECT_GE (countTraceFrames (trace), 3) << trace;

        EXPECT_TRUE (stderrFile.loadFileAsString().contains ("A Crash happened !"));
    }
}

// A file published as the snapshot is copied only on a crash, and is never
// held open meanwhile: while it is the file it was, it gives the bytes it
// held; changed in place, cut, deleted or replaced by a rename, it gives none
// (and says so beforehand), and bytes published after it take its place.
TEST_F (CrashSignalHandlerTest, AFileSnapshotIsCopiedOnACrashAsItWasPublished)
{
    // Larger than the handler's copy buffer, with every byte value.
    std::string bytes;
    // Cycles through five bytes: zero, 0xff, an opening brace, x and a newline, 40000 rounds in
    // all. Indexing the literal keeps its leading zero from ending the text.
    for (int i = 0; i < 200000; ++i)
        bytes += "\0\xff{x\n"[i % 5];
    const MemoryBlock original (bytes.data(), bytes.size());
    const File document = folder.getChildFile ("show.vesk");
    const File other = folder.getChildFile ("other.vesk");

    // The changed field is the answer expected from isRecoverySnapshotFileChanged before the
    // crash; an empty expected block means that no recovery file may appear at all. In the last
    // case changed is false, because the snapshot is no longer a file.
    struct Case { const char* name; std::function<void()> afterPublish; bool changed; MemoryBlock expected; };
    const Case cases[] = {
        { "as published", [] {}, false, original },
        { "deleted since", [&] { document.deleteFile(); }, true, {} },
        { "replaced by a rename since", [&] { other.replaceWithText ("{\"new\": 1}"); other.moveFileTo (document); }, true, {} },
        { "changed in place since", [&] { FileOutputStream out (document); out.setPosition (10); out.write ("changed", 7); }, true, {} },
        { "cut in place since", [&] { FileOutputStream out (document); out.setPosition (100); out.truncate(); }, true, {} },
        { "bytes published after it", [&] { CrashSignalHandler::publishRecoverySnapshot (binarySnapshot()); }, false, binarySnapshot() },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        recoveryFile.deleteFile();
        // Written anew for each case, since the one before may have deleted, replaced or cut the
        // document.
        ASSERT_TRUE (document.replaceWithData (original.getData(), original.getSize()));
        // Another modification time than the write's own, which may fall in the same tick as a change.
        ASSERT_TRUE (document.setLastModificationTime (Time::getCurrentTime() - RelativeTime::hours (1)));

        const auto end = runInChild ([&] {
            redirectStderrTo (stderrFile);
            CrashSignalHandler::install();
            CrashSignalHandler::setCrashFiles (traceFile, recoveryFile);
            // Exit code 97 means the file was refused as a snapshot, and 96 that the changed check
            // gave the wrong answer. The parent prints the code when the child did not die by a
            // signal.
            if (! CrashSignalHandler::publishRecoverySnapshotOfFile (document))
                ::_exit (97);
            c.afterPublish();
            if (CrashSignalHandler::isRecoverySnapshotFileChanged() != c.changed)
                ::_exit (96);
            writeToProtectedPage();
        });

        ASSERT_TRUE (end.finished);
        ASSERT_TRUE (end.signalled) << "exit code " << end.exitCode;
        MemoryBlock recovered;
        // Loading must fail when nothing is expected: an empty recovery file would count as an
        // error here, not as "no snapshot".
        EXPECT_EQ (recoveryFile.loadFileAsData (recovered), ! c.expected.isEmpty());
        // (Two empty blocks are not compared: JUCE hands memcmp their null data.)
        EXPECT_TRUE (recovered.getSize() == c.expected.getSize() && (recovered.isEmpty() || recovered == c.expected))
            << recovered.getSize() << " bytes";
        EXPECT_FALSE (folder.getChildFile ("show_recovered.vesk.tmp").exists());
    }

    // A missing file and a folder are both refused when published, so the caller learns at once
    // that there is no snapshot to rely on.
    EXPECT_FALSE (CrashSignalHandler::publishRecoverySnapshotOfFile (folder.getChildFile ("missing.vesk")));
    EXPECT_FALSE (CrashSignalHandler::publishRecoverySnapshotOfFile (folder));
}

TEST_F (CrashSignalHandlerTest, RestartRunsOnlyWhenItsRequiredFileWasWritten)
{
    struct Case { const char* name; bool publishSnapshot; bool expectRestart; };
    const Case cases[] = {
        { "recovery written", true, true },
        { "nothing to recover", false, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto marker = folder.getChildFile ("restarted.txt");
        marker.deleteFile();
        // A stale recovery file from an earlier crash must not be restarted on.
        ASSERT_TRUE (recoveryFile.replaceWithText ("stale"));

        const auto end = runInChild ([&] {
            redirectStderrTo (stderrFile);
            CrashSignalHandler::install();
            CrashSignalHandler::setCrashFiles (traceFile, recoveryFile);
            if (c.publishSnapshot)
                CrashSignalHandler::publishRecoverySnapshot (String ("{\"recovered\": true}"));
            // The shell takes "sh" as $0, the text starting with -c as $1 and the marker path as
            // $2. The recovery path contains a space, so the marker matches only if the handler
            // passes each argument whole. The last parameter names the file that must have been
            // written before the command may run.
            CrashSignalHandler::setRestartCommand ({ "/bin/sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh",
                                                     "-c " + recoveryFile.getFullPathName(), marker.getFullPathName() },
                                                   recoveryFile);
            writeToProtectedPage();
        });

        ASSERT_TRUE (end.finished);
        EXPECT_TRUE (end.signalled);
        EXPECT_EQ (end.signal, SIGSEGV);

        if (c.expectRestart)
        {
            // The restarted program runs on after its parent died.
            const auto deadline = Time::getMillisecondCounter() + 5000;
            // Waits for content and not for existence, because the shell creates the marker empty
            // before printf fills it.
            while (marker.getSize() == 0 && Time::getMillisecondCounter() < deadline)
                Thread::sleep (10);
            EXPECT_EQ (marker.loadFileAsString(), "-c " + recoveryFile.getFullPathName());
            EXPECT_EQ (recoveryFile.loadFileAsString(), "{\"recovered\": true}");
        }
        else
        {
            // The stale file is gone although no snapshot was published, so an old recovery cannot
            // be mistaken for one from this crash.
            EXPECT_FALSE (recoveryFile.exists());
            EXPECT_TRUE (stderrFile.loadFileAsString().contains ("not restarting"));
            // Nothing signals that a restart did not happen, so a wrongly started program gets 300
            // ms to write its marker.
            Thread::sleep (300);
            EXPECT_FALSE (marker.exists());
        }
    }
}

TEST_F (CrashSignalHandlerTest, RecoveryFileNaming)
{
    const auto documents = folder.getChildFile ("Documents");
    const auto show = folder.getChildFile ("show.vesk");
    const auto noExtension = folder.getChildFile ("show");
    const auto dotted = folder.getChildFile ("my.show.vesk");
    // The documents must exist on disk, since a path to nothing falls back to the session file, as
    // gone.vesk shows.
    for (auto& f : { show, noExtension, dotted })
        ASSERT_TRUE (f.replaceWithText ("{}"));

    // An existing document gets _recovered before its last extension, so my.show.vesk gives
    // my.show_recovered.vesk, and a name without an extension stays without one. No document, a
    // missing one or a folder leads to recovered_session in the Lumivar folder. Only there does
    // the given extension count, and "*.vesk", ".vesk" and "vesk" mean the same.
    struct Case { File document; String extension; File expected; };
    const Case cases[] = {
        { show, "*.vesk", folder.getChildFile ("show_recovered.vesk") },
        { noExtension, ".vesk", folder.getChildFile ("show_recovered") },
        { dotted, ".vesk", folder.getChildFile ("my.show_recovered.vesk") },
        { File(), "*.vesk", documents.getChildFile ("Lumivar/recovered_session.vesk") },
        { File(), "vesk", documents.getChildFile ("Lumivar/recovered_session.vesk") },
        { folder.getChildFile ("gone.vesk"), ".vesk", documents.getChildFile ("Lumivar/recovered_session.vesk") },
        { folder, ".vesk", documents.getChildFile ("Lumivar/recovered_session.vesk") },
    };
    for (auto& c : cases)
        EXPECT_EQ (CrashSignalHandler::getRecoveryFile (c.document, "Lumivar", c.extension, documents), c.expected)
            << c.document.getFullPathName() << " " << c.extension;

    // The trace goes into the recovery file's folder under a name that does not include the
    // document's.
    EXPECT_EQ (CrashSignalHandler::getTraceFileFor (folder.getChildFile ("show_recovered.vesk")),
               folder.getChildFile ("crashlog.txt"));
}
