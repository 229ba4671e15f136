/*
 * Shows a logger's history in a CustomLoggerUI and checks the rows, the copied text, clearing and
 * the column layout. The panel turns entries into rows, one per line of text, so row numbers
 * differ from entry numbers. The tests ask the panel directly and run no message loop.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/logger/CustomLoggerUI.h>

using namespace juce;

namespace
{
    struct LoggerPanel
    {
        // Three entries give five rows: 0 is "first", 1 to 3 are the lines of the Patch error, and
        // 4 is "late". The messages are logged before the panel is made, so it has to pick them up
        // from the history.
        LoggerPanel()
        {
            logger.logMessage ("Fixtures::first");
            logger.logMessage ("Patch::!!!one\ntwo\nthree");
            logger.logMessage ("Net::!!late");
            panel = std::make_unique<CustomLoggerUI> ("Logger", &logger);
        }

        CustomLogger logger;
        std::unique_ptr<CustomLoggerUI> panel;
    };
}

TEST (CustomLoggerUI, EveryLineIsARowAndOnlyAnEntrysFirstRowShowsTimeAndSource)
{
    LoggerPanel p;
    auto& ui = *p.panel;
    ASSERT_EQ (ui.logList.getNumRows(), 5);

    const auto first = ui.getRow (1), third = ui.getRow (3);
    EXPECT_EQ (first.line, "one");
    EXPECT_EQ (first.source, "Patch");
    EXPECT_TRUE (first.time.matchesWildcard ("*:??:??.???", false)) << first.time;
    EXPECT_EQ (third.line, "three");
    EXPECT_TRUE (third.source.isEmpty() && third.time.isEmpty());

    struct ColourCase { int row; Colour colour; };
    // Row 3 is a continuation line and still takes its entry's error colour. Row 9 lies past the
    // last row, 4, and gets a colour of its own instead of failing.
    for (auto c : { ColourCase { 0, Colour (153, 153, 153) }, ColourCase { 3, Colour (255, 0, 0) },
                    ColourCase { 4, Colour::fromFloatRGBA (1.0f, 0.647f, 0.0f, 1.0f) },
                    ColourCase { 9, Colour::fromFloatRGBA (1.0f, 0.753f, 0.796f, 1.0f) } })
        EXPECT_EQ (CustomLoggerUI::levelColour (ui.getRow (c.row)), c.colour) << c.row;

    // The tooltip of a continuation row still names the entry.
    EXPECT_EQ (ui.logList.getCellTooltip (3, 3), "Patch (" + first.time + ")\nthree");
    EXPECT_EQ (ui.logList.getCellTooltip (9, 3), "[Error]");

    EXPECT_EQ (ui.getCopyText (2, false), "two");
    // With true the row is copied as tab-separated time, source and text; a continuation row
    // leaves the first two empty but keeps their tabs.
    EXPECT_EQ (ui.getCopyText (1, true), first.time + "\tPatch\tone");
    EXPECT_EQ (ui.getCopyText (2, true), "\t\ttwo");
}

TEST (CustomLoggerUI, CopyAllIndentsContinuationLinesUnderTheContent)
{
    LoggerPanel p;
    const auto lines = StringArray::fromLines (p.panel->getAllText());
    ASSERT_GE (lines.size(), 5);
    EXPECT_TRUE (lines[1].matchesWildcard ("*:??:??\tPatch\tone", false)) << lines[1];
    EXPECT_EQ (lines[2], "        two");   // "Patch" and three spaces
    EXPECT_FALSE (lines[1].contains ("."));  // no milliseconds
}

TEST (CustomLoggerUI, ClearEmptiesTheLoggersHistory)
{
    LoggerPanel p;
    p.panel->clearLog();
    EXPECT_EQ (p.logger.getNumLogElements(), 0);
    EXPECT_EQ (p.panel->logList.getNumRows(), 0);
}

TEST (CustomLoggerUI, NarrowPanelsHideTimeThenSource)
{
    LoggerPanel p;
    auto& header = p.panel->table.getHeader();
    struct Case { int width; bool time, source; };
    for (auto c : { Case { 600, true, true }, Case { 400, false, true }, Case { 300, false, false } })
    {
        p.panel->setSize (c.width, 300);
        EXPECT_EQ (header.isColumnVisible (CustomLoggerUI::timeColumn), c.time) << c.width;
        EXPECT_EQ (header.isColumnVisible (CustomLoggerUI::sourceColumn), c.source) << c.width;
        EXPECT_GE (header.getColumnWidth (CustomLoggerUI::contentColumn), 100);
    }
    // Widening after the 300 case brings both hidden columns back, and the content column takes
    // what they leave, less 10 pixels.
    p.panel->setSize (600, 300);
    EXPECT_EQ (header.getColumnWidth (CustomLoggerUI::contentColumn),
               600 - header.getColumnWidth (CustomLoggerUI::timeColumn) - header.getColumnWidth (CustomLoggerUI::sourceColumn) - 10);
}
