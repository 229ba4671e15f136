#include "helpers/DocShell.h"
#include "helpers/TempFolder.h"

using namespace juce;
using namespace lumivar::test;

// The operator's guide's first show over OSC, run as written: the section's
// own lines through bash, on free ports, from the GDTF import to the saved
// show. Each value a line promises in its "# capture:" comment must reach a
// receiver on the Art-Net port (and the capture, where tshark can capture).
namespace
{
    const String guideHeading ("## The same show from OSC");
    const String guideDriverWord ("build/tests/LumivarTestDriver ");
    const String guideFixture ("docs/examples/guide-par-rgbw.gdtf");

    struct GuideLines
    {
        String ports, console, capture;
        StringArray sends, unknown;
    };

    GuideLines guideReadLines (const File& guide)
    {
        GuideLines lines;
        for (auto& line : docCodeLines (guide, guideHeading))
        {
            if (line.startsWith ("export "))                                  lines.ports = line;
            else if (line.startsWith (guideDriverWord))                       lines.console = line;
            else if (line.startsWith ("tshark "))                             lines.capture = line;
            else if (line.startsWith ("oscsend ")
                     || (line.startsWith ("for ") && line.contains ("; do oscsend ")))
                lines.sends.add (line);
            else
                lines.unknown.add (line);
        }
        return lines;
    }
}

TEST (GuideDocs, TheFirstShowOverOSCPutsThePromisedValuesOnTheWireAndSavesTheShow)
{
    const auto lines = guideReadLines (File (sourceDir()).getChildFile ("docs/guide.md"));
    EXPECT_TRUE (lines.unknown.isEmpty()) << "lines this test does not run:\n" << lines.unknown.joinIntoString ("\n");
    // The fixture type is the checkout's own, so the show runs on every clone.
    ASSERT_TRUE (lines.console.contains ("--import " + guideFixture + " ")) << lines.console;
    ASSERT_TRUE (File (sourceDir()).getChildFile (guideFixture).existsAsFile()) << guideFixture;
    ASSERT_TRUE (lines.capture.isNotEmpty());
    ASSERT_GE (lines.sends.size(), 10);
    ASSERT_EQ (docPortNames (lines.ports), StringArray ({ "OSC", "ARTNET" })) << lines.ports;

    const File home = uniqueTempFolder ("guide-home");
    ASSERT_TRUE (home.createDirectory());

    DocRun run;
    ASSERT_TRUE (run.startConsole (lines.console.substring (guideDriverWord.length()), { "HOME=" + home.getFullPathName() }));
    ASSERT_TRUE (run.startCapture (lines.capture));

    run.expectValue ("00", 90000);
    for (auto& send : lines.sends)
        ASSERT_TRUE (run.send (send));

    // The last line saves the show under its name in the user's documents.
    const auto saved = home.getChildFile ("Documents/Lumivar")
                           .getChildFile (lines.sends[lines.sends.size() - 1].fromLastOccurrenceOf (" s ", false, false).trim() + ".vesk");
    EXPECT_TRUE (waitFor ([&] { return saved.existsAsFile(); }, 20000)) << saved.getFullPathName() << "\n" << run.console.runner.getOutput();
    const var show = JSON::parse (saved.loadFileAsString());
    EXPECT_TRUE (show["cuelist"].isObject()) << run.console.runner.getOutput();
    EXPECT_TRUE (show["virtualButton"].isObject());
    EXPECT_TRUE (show["virtualFaderCol"].isObject());

    run.stopConsole();
    home.deleteRecursively();
    if (! run.capturing)
        GTEST_SKIP() << docCaptureLack() << ": only the frames were checked, not the capture";
    run.stopCapture();
}
