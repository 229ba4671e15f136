#include "ListsMenuWindow.h"
#include "helpers/XPointer.h"
#include <juce_ondrelui/logger/CustomLoggerUI.h>

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::ListsMenuWindow;
using lumivar::test::drainMessages;
using lumivar::test::pumpUntil;

namespace
{
    /** Where a cell's text is drawn, read from the panel's pixels: the x
        extent of whatever differs from the row's background, and whether
        it ends in three dots (marks low in the row, each a few pixels wide). */
    struct CellInk
    {
        int left = -1, right = -1;
        bool endsWithDots = false;
        bool any() const    { return left >= 0; }
    };

    CellInk readCell (const Image& image, Rectangle<int> cell)
    {
        const Colour background = image.getPixelAt (cell.getX(), cell.getY());
        auto isInk = [&] (int x, int y)
        {
            const auto c = image.getPixelAt (x, y);
            return std::abs (c.getRed() - background.getRed()) + std::abs (c.getGreen() - background.getGreen())
                       + std::abs (c.getBlue() - background.getBlue()) > 60;
        };

        // Per pixel column: the top and bottom rows of ink.
        struct Span { int x, top, bottom; };
        std::vector<Span> inked;
        for (int x = cell.getX(); x < cell.getRight(); ++x)
        {
            int top = -1, bottom = -1;
            for (int y = cell.getY(); y < cell.getBottom(); ++y)
                if (isInk (x, y))
                {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
            if (top >= 0)
                inked.push_back ({ x, top, bottom });
        }

        CellInk ink;
        if (inked.empty())
            return ink;
        ink.left = inked.front().x;
        ink.right = inked.back().x;

        // Runs of adjacent inked columns, from the right.
        struct Run { int from, to, top; };
        std::vector<Run> runs;
        for (auto& s : inked)
        {
            if (! runs.empty() && runs.back().to == s.x - 1)
            {
                runs.back().to = s.x;
                runs.back().top = jmin (runs.back().top, s.top);
            }
            else
            {
                runs.push_back ({ s.x, s.x, s.top });
            }
        }

        const int lowHalf = cell.getY() + cell.getHeight() / 2;
        ink.endsWithDots = runs.size() > 3;
        for (size_t i = runs.size() - std::min<size_t> (3, runs.size()); i < runs.size(); ++i)
            ink.endsWithDots = ink.endsWithDots && runs[i].to - runs[i].from <= 2 && runs[i].top >= lowHalf;
        return ink;
    }

    /** The console's window with its built-in layout and the Logger's tab shown. */
    struct LoggerWindow : ListsMenuWindow
    {
        LoggerWindow()
        {
            showDefaultLayout();
            panel = showPanel<CustomLoggerUI> ("Logger");
        }

        /** The table as it is on screen now. */
        Image snapshot()
        {
            panel->refresh();
            drainMessages();
            return panel->table.createComponentSnapshot (panel->table.getLocalBounds(), true, 1.0f);
        }

        /** The row of the newest entry from that source (its first line), shown by the auto scroll. */
        int rowOf (const String& source) const
        {
            for (int r = panel->logList.getNumRows(); --r >= 0;)
                if (panel->getRow (r).source == source)
                    return r;
            return -1;
        }

        CellInk cell (const Image& image, int row, int column)
        {
            return readCell (image, panel->table.getCellPosition (column, row, true));
        }

        CustomLoggerUI* panel = nullptr;
    };

    const char* const longSource = "AVeryLongSourceNameForTheSourceColumn";
}

// Each column's text stays inside it with room on both sides, a text too
// long for its column ends in "...", and the operator widens a column by
// dragging its header's edge.
TEST_F (ConsoleEngineTest, LoggerColumnsKeepTheirTextApartCutItAndWiden)
{
    LoggerWindow w;
    ASSERT_NE (w.panel, nullptr);
    ASSERT_EQ (w.panel->logger, CustomLogger::getInstance());
    for (auto line : { String ("Engine::Session loaded"), String ("DMXArtNetDevice::port 6454 is now free"),
                       String (longSource) + "::a source name longer than its column" })
        w.panel->logger->logMessage (line);
    auto image = w.snapshot();
    auto& header = w.panel->table.getHeader();
    ASSERT_TRUE (header.isColumnVisible (CustomLoggerUI::timeColumn)) << w.panel->getWidth();
    ASSERT_TRUE (header.isColumnVisible (CustomLoggerUI::sourceColumn));

    const int columns[] = { CustomLoggerUI::timeColumn, CustomLoggerUI::sourceColumn, CustomLoggerUI::contentColumn };
    for (auto* source : { "Engine", "DMXArtNetDevice", longSource })
    {
        SCOPED_TRACE (source);
        const int row = w.rowOf (source);
        ASSERT_GE (row, 0);
        for (int column : columns)
        {
            SCOPED_TRACE (column);
            const auto bounds = w.panel->table.getCellPosition (column, row, true);
            const auto ink = w.cell (image, row, column);
            ASSERT_TRUE (ink.any());
            EXPECT_GE (ink.left, bounds.getX() + 2);
            EXPECT_LE (ink.right, bounds.getRight() - 3);
        }

        // A time and a usual source fit whole.
        EXPECT_FALSE (w.cell (image, row, CustomLoggerUI::timeColumn).endsWithDots);
        EXPECT_EQ (w.cell (image, row, CustomLoggerUI::sourceColumn).endsWithDots, String (source) == longSource);
    }

    // Dragged by its right edge, the source column widens and shows the whole
    // name; "Content" gives up the room, so nothing goes past the panel.
    const int row = w.rowOf (longSource);
    const auto before = w.panel->table.getCellPosition (CustomLoggerUI::sourceColumn, row, true);
    const auto edge = header.getScreenPosition() + Point<int> (header.getColumnPosition (1).getRight() - 1, header.getHeight() / 2);
    lumivar::test::dragPointer (edge, edge + Point<int> (200, 0));
    ASSERT_TRUE (pumpUntil ([&] { return header.getColumnWidth (CustomLoggerUI::sourceColumn) > before.getWidth() + 150; }, 5000))
        << header.getColumnWidth (CustomLoggerUI::sourceColumn);
    image = w.snapshot();
    const auto widened = w.cell (image, row, CustomLoggerUI::sourceColumn);
    EXPECT_FALSE (widened.endsWithDots);
    EXPECT_LE (widened.right, w.panel->table.getCellPosition (CustomLoggerUI::sourceColumn, row, true).getRight() - 3);
    EXPECT_GT (widened.right, before.getRight());
    const auto content = w.panel->table.getCellPosition (CustomLoggerUI::contentColumn, row, true);
    EXPECT_LE (content.getRight(), w.panel->table.getViewport()->getMaximumVisibleWidth());
    EXPECT_LE (w.cell (image, row, CustomLoggerUI::contentColumn).right, content.getRight() - 3);
}
