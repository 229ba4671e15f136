#include "helpers/DocShell.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"

#include <gtest/gtest.h>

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

    QuickStartLines quickStartReadLines (const File& readme)
    {
        QuickStartLines lines;
        for (auto& line : docCodeLines (readme, "## Quick start"))
        {
            if (line.startsWith ("scripts/lumivar.sh build "))     lines.build = line;
            else if (line.startsWith ("export "))                  lines.ports = line;
            else if (line.startsWith (quickStartDriverWord))       lines.console = line;
            else if (line.startsWith ("tshark "))                  lines.capture = line;
            else if (line.startsWith ("oscsend "))                 lines.sends.push_back ({ line, docCapturedValue (line) });
            else                                                   lines.unknown.add (line);
        }
        return lines;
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
    ASSERT_EQ (docPortNames (lines.ports), StringArray ({ "OSC", "ARTNET" })) << lines.ports;

    DocRun run;
    ASSERT_TRUE (run.startConsole (lines.console.substring (quickStartDriverWord.length())));
    ASSERT_TRUE (run.startCapture (lines.capture));

    // Before any line is sent, channel 1 is at 0; the first wait is also
    // tshark's start, which takes long on a busy machine.
    run.expectValue ("00", 90000);
    for (auto& [send, value] : lines.sends)
    {
        ASSERT_EQ (value.length(), 2) << "no \"# capture:\" value: " << send;
        ASSERT_TRUE (run.send (send));
    }

    run.stopConsole();
    if (! run.capturing)
        GTEST_SKIP() << docCaptureLack() << ": only the frames were checked, not the capture";
    run.stopCapture();
}
