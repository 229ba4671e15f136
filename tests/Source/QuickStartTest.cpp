#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "Source/Common/DMX/device/Tshark.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TestPaths.h"

#include <gtest/gtest.h>
#include <csignal>
#include <unistd.h>

using namespace juce;
using namespace lumivar::test;

// The README's quick start, run as written: its own lines, read from the
// README, through bash, with the ports its export line names replaced by free
// ones. The value each oscsend line promises in its "# capture:" comment must
// reach a receiver on the Art-Net port, and (where tshark can capture) the
// capture line must print the promised values in order.
namespace
{
    struct QuickStartLines
    {
        String build, ports, console, capture;
        /** Each oscsend line and the hex value its comment promises. */
        std::vector<std::pair<String, String>> sends;
        StringArray unknown;
    };

    const String quickStartDriverWord ("build/tests/LumivarTestDriver ");

    /** The code lines (indented by at least four spaces) of the section. */
    QuickStartLines quickStartReadLines (const File& readme)
    {
        QuickStartLines lines;
        auto text = readme.loadFileAsString().fromFirstOccurrenceOf ("\n## Quick start\n", false, false);
        text = text.upToFirstOccurrenceOf ("\n## ", false, false);

        for (auto& raw : StringArray::fromLines (text))
        {
            if (! raw.startsWith ("    ") || raw.trim().isEmpty())
                continue;
            const auto line = raw.trim();
            if (line.startsWith ("scripts/lumivar.sh build "))     lines.build = line;
            else if (line.startsWith ("export "))                  lines.ports = line;
            else if (line.startsWith (quickStartDriverWord))       lines.console = line;
            else if (line.startsWith ("tshark "))                  lines.capture = line;
            else if (line.startsWith ("oscsend "))
                lines.sends.push_back ({ line, line.fromFirstOccurrenceOf ("# capture:", false, false).trim() });
            else
                lines.unknown.add (line);
        }
        return lines;
    }

    /** "export OSC=42000 ARTNET=6455" -> { "OSC", "ARTNET" }. */
    StringArray quickStartPortNames (const String& exportLine)
    {
        StringArray names;
        for (auto& word : StringArray::fromTokens (exportLine.fromFirstOccurrenceOf ("export ", false, false), " ", ""))
            if (word.containsChar ('='))
                names.add (word.upToFirstOccurrenceOf ("=", false, false));
        return names;
    }

    /** Reads frames until one to the port has channel 1 at the value. */
    bool quickStartChannel1Reaches (LoopbackReceiver& receiver, int value, int timeoutMs, int& last)
    {
        const auto end = Time::getMillisecondCounterHiRes() + timeoutMs;
        Bytes d;
        while (Time::getMillisecondCounterHiRes() < end)
            if (receiver.receive (d, 200) && d.size() >= 19 && String ((const char*) d.data(), 7) == "Art-Net")
                if ((last = d[18]) == value)
                    return true;
        return false;
    }

    /** The direct children of a process (the stages of a bash pipeline). */
    Array<int> quickStartChildrenOf (int pid)
    {
        Array<int> children;
        const File list ("/proc/" + String (pid) + "/task/" + String (pid) + "/children");
        for (auto& t : StringArray::fromTokens (list.loadFileAsString(), " \n", ""))
            if (t.getIntValue() > 0)
                children.add (t.getIntValue());
        return children;
    }

    String quickStartCommandOf (int pid)
    {
        return File ("/proc/" + String (pid) + "/comm").loadFileAsString().trim();
    }

    /** A bash -c run of a README line in the checkout; whatever it started is
        killed with it if the test ends early. */
    struct QuickStartShell
    {
        ProcessRunner runner;

        bool start (const String& line, const StringArray& env)
        {
            return runner.start ({ "/bin/bash", "-c", "cd '" + sourceDir() + "' && " + line }, env);
        }

        /** Signals the pipeline's stage running the command. */
        bool signalStage (const String& command, int signalNumber)
        {
            for (auto child : quickStartChildrenOf ((int) runner.getPid()))
                if (quickStartCommandOf (child) == command)
                    return ::kill (child, signalNumber) == 0;
            return false;
        }

        ~QuickStartShell()
        {
            for (auto child : quickStartChildrenOf ((int) runner.getPid()))
                ::kill (child, SIGKILL);
        }
    };

    /** Whether the capture printed the value as a line after line number
        from (counting only the two-digit lines); from moves past it. */
    bool quickStartPrintedNext (const String& output, const String& value, int& from)
    {
        int index = 0;
        for (auto& l : StringArray::fromLines (output))
        {
            if (l.length() != 2 || ! l.containsOnly ("0123456789abcdef"))
                continue;
            if (index++ >= from && l == value)
            {
                from = index;
                return true;
            }
        }
        return false;
    }

    bool quickStartCanCapture()
    {
        return ::geteuid() == 0 && findTshark().existsAsFile();
    }
}

TEST (QuickStart, TheReadmesLinesPutThePromisedValuesOnTheWire)
{
    const auto lines = quickStartReadLines (File (sourceDir()).getChildFile ("README.md"));
    EXPECT_TRUE (lines.unknown.isEmpty()) << "lines this test does not run:\n" << lines.unknown.joinIntoString ("\n");
    // The build line's target is the driver that this tree built.
    EXPECT_TRUE (lines.build.endsWith (" LumivarTestDriver")) << lines.build;
    ASSERT_TRUE (lines.console.isNotEmpty());
    ASSERT_TRUE (lines.capture.isNotEmpty());
    ASSERT_GE (lines.sends.size(), 1u);
    ASSERT_EQ (quickStartPortNames (lines.ports), StringArray ({ "OSC", "ARTNET" })) << lines.ports;

    LoopbackReceiver artnet;
    const int osc = freePort();
    ASSERT_GT (osc, 0);
    ASSERT_GT (artnet.getPort(), 0);
    const StringArray env { "OSC=" + String (osc), "ARTNET=" + String (artnet.getPort()) };

    QuickStartShell console;
    ASSERT_TRUE (console.start ("exec '" + LUMIVAR_TEST_DRIVER_PATH + "' " + lines.console.substring (quickStartDriverWord.length()), env));
    ASSERT_TRUE (console.runner.waitForOutput ("Server started on port " + String (osc), 60000)) << console.runner.getOutput();

    const bool capturing = quickStartCanCapture();
    QuickStartShell capture;
    if (capturing)
    {
        ASSERT_TRUE (capture.start (lines.capture, env));
    }

    // Each promised value: on a frame to the Art-Net port, then printed by
    // the capture after the values before it.
    int last = -1, printedUpTo = 0;
    // The first waits also for tshark to start, which takes long on a busy machine.
    auto expectValue = [&] (const String& value, int timeoutMs = 30000)
    {
        EXPECT_TRUE (quickStartChannel1Reaches (artnet, value.getHexValue32(), timeoutMs, last))
            << "channel 1 at " << last << "\n" << console.runner.getOutput();
        if (capturing)
        {
            EXPECT_TRUE (waitFor ([&] { return quickStartPrintedNext (capture.runner.getOutput(), value, printedUpTo); }, timeoutMs))
                << "not printed next: " << value << "\n" << capture.runner.getOutput();
        }
    };

    // Before any line is sent, channel 1 is at 0.
    expectValue ("00", 90000);
    for (auto& [send, value] : lines.sends)
    {
        SCOPED_TRACE (send);
        ASSERT_EQ (value.length(), 2) << "no \"# capture:\" value";
        QuickStartShell shell;
        ASSERT_TRUE (shell.start (send, env));
        ASSERT_EQ (shell.runner.waitForExit (20000), 0) << shell.runner.getOutput();
        expectValue (value);
    }

    ASSERT_TRUE (console.runner.sendSignal (SIGTERM));
    console.runner.waitForExit (20000);

    if (! capturing)
        GTEST_SKIP() << "tshark cannot capture here (it needs root): only the frames were checked";
    // Ctrl+C ends tshark, and with it the pipeline.
    ASSERT_TRUE (capture.signalStage ("tshark", SIGINT));
    EXPECT_EQ (capture.runner.waitForExit (20000), 0) << capture.runner.getOutput();
}
