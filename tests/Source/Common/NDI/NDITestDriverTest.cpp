#include <gtest/gtest.h>

#include "helpers/ProcessRunner.h"
#include "helpers/TestPaths.h"

using namespace lumivar::test;
using juce::String;
using juce::StringArray;

namespace
{
    struct DriverRun
    {
        // Stays at -1 if the driver could not be started, so such a run fails the checks for 0.
        int exitCode = -1;
        StringArray lines;
        juce::var report;
        juce::MemoryBlock frame;
        bool frameWritten = false;

        int countLines (const String& line) const
        {
            // Only whole lines count, apart from white space at the ends; a longer line that
            // contains the text does not.
            int n = 0;
            for (auto& l : lines)
                n += l.trim() == line ? 1 : 0;
            return n;
        }
    };

    /** Runs [--new] --ndi-listen SECONDS FILE with no NDI runtime to be found
        beyond what env adds. A new project has an Art-Net interface, which
        the other cases leave out to keep off port 6454 of parallel tests. */
    DriverRun listen (bool newProject, double seconds, const StringArray& env)
    {
        // This only picks a name and creates no file, so a file found there later was written by
        // the driver. It is deleted when listen returns, which is why its bytes are copied into
        // the result.
        const juce::TemporaryFile frameFile (".bin");
        StringArray environment { "LUMIVAR_NDI_TEST_SOURCE=", "NDI_RUNTIME_DIR_V6=", "NDI_RUNTIME_DIR_V5=",
                                  "NDI_RUNTIME_DIR_V4=", "LD_LIBRARY_PATH=" };
        // Added after the empty defaults, so that an entry for the same variable overrides them,
        // as "LUMIVAR_NDI_TEST_SOURCE=1" has to.
        environment.addArray (env);

        ProcessRunner driver;
        DriverRun run;
        StringArray args { LUMIVAR_TEST_DRIVER_PATH };
        if (newProject)
            args.add ("--new");
        args.addArray ({ "--ndi-listen", String (seconds), frameFile.getFile().getFullPathName() });
        if (! driver.start (args, environment))
            return run;
        run.exitCode = driver.waitForExit (60000);
        run.lines = StringArray::fromLines (driver.getOutput());
        // The report is the line that starts with a brace, the last one if there are several. With
        // none, report stays void.
        for (auto& l : run.lines)
            if (l.startsWith ("{"))
                run.report = juce::JSON::parse (l);
        run.frameWritten = frameFile.getFile().existsAsFile();
        frameFile.getFile().loadFileAsData (run.frame);
        return run;
    }
}

TEST (NDITestDriver, ListensToTheTestSource)
{
    const auto run = listen (true, 2, { "LUMIVAR_NDI_TEST_SOURCE=1" });
    const String output = run.lines.joinIntoString ("\n");
    ASSERT_EQ (run.exitCode, 0) << output;

    EXPECT_EQ (run.countLines ("NDI::Device In Added : LUMIVAR (Test Pattern)"), 1) << output;
    EXPECT_EQ (run.countLines ("NDIDevice::close connexion here"), 1) << output;

    const auto& r = run.report;
    EXPECT_EQ (r["source"], juce::var ("LUMIVAR (Test Pattern)")) << output;
    EXPECT_EQ (r["width"], juce::var (64));
    EXPECT_EQ (r["height"], juce::var (32));
    EXPECT_EQ (r["stride"], juce::var (256));
    EXPECT_EQ (r["fourCC"], juce::var ("BGRA"));

    // 25 a second, never faster; a busy machine may give fewer.
    const int frames = r["frames"];
    const double listened = r["seconds"];
    EXPECT_GT (frames, 0) << output;
    // For 2.0 seconds the limit is 2 * 25 + 2 = 52 frames; the extra two allow for rounding and
    // for frames at either end.
    EXPECT_LE (frames, (int) (listened * 25) + 2) << output;

    ASSERT_EQ (run.frame.getSize(), (size_t) 64 * 32 * 4);
    // Pixel (10, 5) starts at byte 5 * 256 + 10 * 4 = 1320. Its bytes are in the order blue,
    // green, red, alpha.
    const auto* pixel = static_cast<const juce::uint8*> (run.frame.getData()) + 5 * 256 + 10 * 4;
    EXPECT_EQ (String::toHexString (pixel, 4), "00 28 28 ff");
}

TEST (NDITestDriver, WithoutRuntimeOrTestSourceListsNothing)
{
    const auto run = listen (false, 1, {});
    const String output = run.lines.joinIntoString ("\n");
    EXPECT_EQ (run.exitCode, 0) << output;

    // The prefix also matches lines from a device, so a count of one means that the message
    // checked next is the only NDI output.
    int ndiLines = 0;
    for (auto& l : run.lines)
        ndiLines += l.startsWith ("NDI") ? 1 : 0;
    EXPECT_EQ (ndiLines, 1) << output;
    EXPECT_EQ (run.countLines ("NDI::No NDI runtime library found (tried libndi.so.6, libndi.so.5, libndi.so.4): "
                               "no network source will be listed"), 1) << output;

    EXPECT_TRUE (run.report["source"].isVoid()) << output;
    EXPECT_EQ (run.report["frames"], juce::var (0)) << output;
    // With no frame received the driver must leave the file out altogether, not write an empty
    // one.
    EXPECT_FALSE (run.frameWritten);
}

TEST (NDITestDriver, ListensToARuntimeFoundThroughItsFolderVariable)
{
    // The folder is joined to the variable name at compile time, so the macro has to be a string
    // literal.
    const auto run = listen (false, 1, { "NDI_RUNTIME_DIR_V6=" LUMIVAR_NDI_STANDIN_DIR, "NDI_STANDIN_SOURCES=Studio A (Cam)" });
    const String output = run.lines.joinIntoString ("\n");
    ASSERT_EQ (run.exitCode, 0) << output;

    EXPECT_EQ (run.countLines ("NDI::Device In Added : Studio A (Cam)"), 1) << output;
    EXPECT_EQ (run.report["source"], juce::var ("Studio A (Cam)")) << output;
    EXPECT_EQ (run.report["width"], juce::var (4));
    EXPECT_EQ (run.report["height"], juce::var (2));
    EXPECT_GT ((int) run.report["frames"], 0);
    // 4 by 2 pixels of 4 bytes make 32 bytes, a size the test pattern could not give.
    EXPECT_EQ (run.frame.getSize(), (size_t) 4 * 2 * 4);
    EXPECT_EQ (run.countLines ("NDIDevice::close connexion here"), 1) << output;
}
