#pragma once

#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "Source/Common/DMX/device/Tshark.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TestPaths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

// Running a document's shell lines as written: the code lines of one of its
// sections, each run through bash in the checkout, and the Art-Net values
// their "# capture:" comments promise, read off the wire.
namespace lumivar::test
{

/** The code lines (indented by at least four spaces) of the section whose
    heading line is heading ("## Quick start"), trimmed, in order. */
inline juce::StringArray docCodeLines (const juce::File& document, const juce::String& heading)
{
    auto text = document.loadFileAsString().fromFirstOccurrenceOf ("\n" + heading + "\n", false, false);
    text = text.upToFirstOccurrenceOf ("\n## ", false, false);

    juce::StringArray lines;
    for (auto& raw : juce::StringArray::fromLines (text))
        if (raw.startsWith ("    ") && raw.trim().isNotEmpty())
            lines.add (raw.trim());
    return lines;
}

/** "export OSC=42000 ARTNET=6455" -> { "OSC", "ARTNET" }. */
inline juce::StringArray docPortNames (const juce::String& exportLine)
{
    juce::StringArray names;
    for (auto& word : juce::StringArray::fromTokens (exportLine.fromFirstOccurrenceOf ("export ", false, false), " ", ""))
        if (word.containsChar ('='))
            names.add (word.upToFirstOccurrenceOf ("=", false, false));
    return names;
}

/** The two hex digits after "# capture:", or nothing. */
inline juce::String docCapturedValue (const juce::String& line)
{
    return line.contains ("# capture:") ? line.fromFirstOccurrenceOf ("# capture:", false, false).trim().substring (0, 2) : juce::String();
}

/** The text after "# log:", which the console logs once the line is done. */
inline juce::String docLoggedText (const juce::String& line)
{
    return line.contains ("# log:") ? line.fromFirstOccurrenceOf ("# log:", false, false).trim() : juce::String();
}

/** Reads frames until one has DMX channel 1 at the value; last is the
    channel's last value seen. */
inline bool docChannel1Reaches (LoopbackReceiver& receiver, int value, int timeoutMs, int& last)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    Bytes d;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (receiver.receive (d, 200) && d.size() >= 19 && juce::String ((const char*) d.data(), 7) == "Art-Net")
            if ((last = d[18]) == value)
                return true;
    return false;
}

/** The direct children of a process (the stages of a bash pipeline). */
inline juce::Array<int> docChildrenOf (int pid)
{
    juce::Array<int> children;
    const juce::File list ("/proc/" + juce::String (pid) + "/task/" + juce::String (pid) + "/children");
    for (auto& t : juce::StringArray::fromTokens (list.loadFileAsString(), " \n", ""))
        if (t.getIntValue() > 0)
            children.add (t.getIntValue());
    return children;
}

inline juce::String docCommandOf (int pid)
{
    return juce::File ("/proc/" + juce::String (pid) + "/comm").loadFileAsString().trim();
}

/** A bash -c run of a document's line in the checkout; whatever it started
    is killed with it if the test ends early. */
struct DocShell
{
    ProcessRunner runner;

    bool start (const juce::String& line, const juce::StringArray& env)
    {
        return runner.start ({ "/bin/bash", "-c", "cd '" + sourceDir() + "' && " + line }, env);
    }

    /** Signals the pipeline's stage running the command. */
    bool signalStage (const juce::String& command, int signalNumber)
    {
        for (auto child : docChildrenOf ((int) runner.getPid()))
            if (docCommandOf (child) == command)
                return ::kill (child, signalNumber) == 0;
        return false;
    }

    ~DocShell()
    {
        for (auto child : docChildrenOf ((int) runner.getPid()))
            ::kill (child, SIGKILL);
    }
};

/** Whether the capture printed the value as a line after line number from
    (counting only the two-digit lines); from moves past it. */
inline bool docPrintedNext (const juce::String& output, const juce::String& value, int& from)
{
    int index = 0;
    for (auto& l : juce::StringArray::fromLines (output))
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

/** What the machine lacks for the capture line, or nothing: tshark, and
    root, since tshark captures on the loopback only as root. */
inline juce::String docCaptureLack()
{
    if (! findTshark().existsAsFile())
        return "tshark is not installed";
    if (::geteuid() != 0)
        return "tshark captures only as root";
    return {};
}

/** A document's lines run against the test driver: the console on a free
    OSC port sending Art-Net to a receiver here ($OSC and $ARTNET in every
    line), the capture line beside it where tshark can capture, and each
    line's promised value checked on the wire and in the capture. */
struct DocRun
{
    LoopbackReceiver artnet;
    const int osc = freePort();
    juce::StringArray env { "OSC=" + juce::String (osc), "ARTNET=" + juce::String (artnet.getPort()) };
    DocShell console, capture;
    bool capturing = false;
    int last = -1, printedUpTo = 0;

    /** Runs the driver's arguments of the console line with this tree's
        driver; true once its remote control listens. */
    bool startConsole (const juce::String& driverArguments, const juce::StringArray& moreEnv = {})
    {
        auto all = env;
        all.addArray (moreEnv);
        if (osc <= 0 || artnet.getPort() <= 0 || ! console.start ("exec '" + LUMIVAR_TEST_DRIVER_PATH + "' " + driverArguments, all))
            return false;
        const bool listening = console.runner.waitForOutput ("Server started on port " + juce::String (osc), 90000);
        EXPECT_TRUE (listening) << console.runner.getOutput();
        return listening;
    }

    /** Starts the capture line where tshark can capture. */
    bool startCapture (const juce::String& line)
    {
        capturing = docCaptureLack().isEmpty();
        return ! capturing || capture.start (line, env);
    }

    /** The value on a frame to the Art-Net port, then printed by the capture
        after the values before it. */
    void expectValue (const juce::String& value, int timeoutMs = 30000)
    {
        EXPECT_TRUE (docChannel1Reaches (artnet, value.getHexValue32(), timeoutMs, last))
            << "channel 1 at " << last << ", not " << value << "\n" << console.runner.getOutput();
        if (capturing)
        {
            EXPECT_TRUE (waitFor ([&] { return docPrintedNext (capture.runner.getOutput(), value, printedUpTo); }, timeoutMs))
                << "not printed next: " << value << "\n" << capture.runner.getOutput();
        }
    }

    /** Runs the line to its end; then the value its comment promises, if any. */
    bool send (const juce::String& line)
    {
        SCOPED_TRACE (line.toStdString());
        DocShell shell;
        if (! shell.start (line, env))
            return false;
        const int rc = shell.runner.waitForExit (30000);
        EXPECT_EQ (rc, 0) << shell.runner.getOutput();
        if (rc != 0)
            return false;
        if (const auto logged = docLoggedText (line); logged.isNotEmpty())
        {
            EXPECT_TRUE (console.runner.waitForOutput (logged, 30000)) << "not logged: " << logged << "\n" << console.runner.getOutput();
        }
        if (const auto value = docCapturedValue (line); value.isNotEmpty())
        {
            EXPECT_EQ (value.length(), 2) << "not one byte in hex: " << value;
            expectValue (value);
        }
        return true;
    }

    /** Stops the console, as Ctrl+C would. */
    void stopConsole()
    {
        if (console.runner.sendSignal (SIGTERM))
            console.runner.waitForExit (20000);
    }

    /** Ctrl+C ends tshark, and with it the capture's pipeline. */
    void stopCapture()
    {
        if (! capturing)
            return;
        ASSERT_TRUE (capture.signalStage ("tshark", SIGINT));
        EXPECT_EQ (capture.runner.waitForExit (20000), 0) << capture.runner.getOutput();
    }
};

}
