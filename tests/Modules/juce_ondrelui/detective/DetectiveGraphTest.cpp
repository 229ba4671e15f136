/*
 * Checks how value histories become curves by painting them into a small in-memory image and
 * reading the pixels back. Tests build a history from (time, value) pairs, paint it through
 * GraphImage with a range and a component count, then ask which rows of a column are lit or how
 * bright and what hue they are. Time runs left to right and larger values sit higher. The last
 * test goes through a real watcher instead, so that range and components come from the watched
 * control.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/detective/ui/DetectiveGraph.h>

using namespace juce;

namespace
{
    constexpr int width = 200, height = 100;

    /** A graph painted on black; rows are read column by column. */
    struct GraphImage
    {
        Image image { Image::ARGB, width, height, true };

        GraphImage()
        {
            Graphics g (image);
            g.fillAll (Colours::black);
        }

        // With the defaults the window covers 7.0 to 10.0 s over 200 columns, so a sample at time
        // t falls in column (t - 7) / 3 * 200: 8.5 lands at 100, the middle.
        void paint (const ControllableDetectiveWatcher::History& h, int components, DetectiveGraph::Range range,
                    double now = 10.0, double window = 3.0)
        {
            Graphics g (image);
            DetectiveGraph::paint (g, { 0, 0, width, height }, h, now, window, components, range);
        }

        /** The rows of column x that the curves lit. */
        Array<int> litRows (int x) const
        {
            Array<int> rows;
            for (int y = 0; y < height; ++y)
                if (image.getPixelAt (x, y).getBrightness() > 0.02f)
                    rows.add (y);
            return rows;
        }

        bool isBlank() const
        {
            for (int x = 0; x < width; ++x)
                if (! litRows (x).isEmpty())
                    return false;
            return true;
        }

        /** The brightest pixel of column x near row y. */
        Colour brightestNear (int x, int y) const
        {
            // Smoothing can spread a line over neighbouring rows, so the three rows around y are
            // searched, clamped to the image for lines at its edges. Black comes back when none is
            // lit.
            Colour best = Colours::black;
            for (int row = jmax (0, y - 1); row <= jmin (height - 1, y + 1); ++row)
                if (image.getPixelAt (x, row).getBrightness() > best.getBrightness())
                    best = image.getPixelAt (x, row);
            return best;
        }
    };

    bool allNear (const Array<int>& rows, int y)
    {
        // An empty column must fail here, or a graph that drew nothing would pass as a line at the
        // right height.
        if (rows.isEmpty())
            return false;
        for (int r : rows)
            if (std::abs (r - y) > 1)
                return false;
        return true;
    }

    // On this range a value v is expected near row (1 - v) * 100: 0.8 near 20, 0.2 near 80.
    DetectiveGraph::Range unitRange()  { return { true, 0.0, 1.0 }; }

    using Samples = std::vector<std::pair<double, var>>;

    ControllableDetectiveWatcher::History history (const Samples& samples, var before)
    {
        ControllableDetectiveWatcher::History h;
        for (auto& [time, value] : samples)
            h.samples.add ({ time, value });
        // The value that held before the first sample; it gives the curve its height from the left
        // edge up to that sample.
        h.valueBeforeWindow = before;
        return h;
    }
}

TEST (DetectiveGraph, StepsFromTheValueBeforeTheWindowToTheNewest)
{
    // 0.2 until 1.5 s ago, 0.8 since: the step sits in the middle of a 3 s window.
    GraphImage graph;
    graph.paint (history ({ { 8.5, 0.8 } }, 0.2), 1, unitRange());

    EXPECT_TRUE (allNear (graph.litRows (150), 20)) << "newer half at 0.8, higher up";
    EXPECT_TRUE (allNear (graph.litRows (50), 80)) << "older half at 0.2";
    EXPECT_TRUE (graph.litRows (100).contains (50)) << "a vertical step joins them";

    const auto c = graph.brightestNear (150, 20);
    EXPECT_EQ (c.getRed(), c.getGreen());
    EXPECT_EQ (c.getGreen(), c.getBlue()) << "a single curve is grey";
}

TEST (DetectiveGraph, AValueUnchangedForTheWholeWindowIsOneLine)
{
    GraphImage graph;
    // With no samples at all, the value before the window alone has to carry the line from edge to
    // edge.
    graph.paint (history ({}, 0.6), 1, unitRange());

    for (int x : { 1, 50, 100, 150, 198 })
        EXPECT_TRUE (allNear (graph.litRows (x), 40)) << "column " << x;
}

TEST (DetectiveGraph, SamplesInOneColumnDrawTheNewest)
{
    // Two dips within the pixel of the newest change leave no trace: one line at 0.9.
    GraphImage graph;
    // The three samples map to columns 100.07, 100.33 and 100.67, all within pixel 100. The newest
    // equals the value before the window, so a drawn 0.1 or 0.5 would show as lit rows near 90 or
    // 50.
    graph.paint (history ({ { 8.501, 0.1 }, { 8.505, 0.5 }, { 8.51, 0.9 } }, 0.9), 1, unitRange());

    for (int x : { 1, 99, 100, 101, 150, 198 })
        EXPECT_TRUE (allNear (graph.litRows (x), 10)) << "column " << x;
}

TEST (DetectiveGraph, EachComponentHasItsOwnHue)
{
    // A point of three components, each constant at its own height.
    GraphImage graph;
    const var value (Array<var> { 0.8, 0.5, 0.2 });
    const var lows (Array<var> { 0.0, 0.0, 0.0 }), highs (Array<var> { 1.0, 1.0, 1.0 });
    graph.paint (history ({ { 9.0, value } }, value), 3, { true, lows, highs });

    const int rows[] = { 20, 50, 80 };
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE (k);
        const auto c = graph.brightestNear (100, rows[k]);
        EXPECT_GT (c.getBrightness(), 0.1f);
        // Hues start at 0.03 and step by 0.3: 0.03, 0.33 and 0.63 for the three components.
        const float expected = (float) k * 0.3f + 0.03f;
        EXPECT_NEAR (c.getHue(), expected, 0.03f);
        EXPECT_EQ (DetectiveGraph::getCurveColour (k, 3), Colour::fromHSV (expected, 1.0f, 1.0f, 1.0f));
    }
}

TEST (DetectiveGraph, NothingWhenBoundsAreFlat)
{
    // Both cases leave minimum equal to maximum, 5 to 5 from the samples and 1 to 1 from the
    // range, so there is no height to scale by.
    struct Case { const char* name; ControllableDetectiveWatcher::History history; DetectiveGraph::Range range; };
    const Case cases[] = {
        { "unranged, all samples equal", history ({ { 8.0, 5.0 }, { 9.0, 5.0 } }, 5.0), {} },
        { "range of one value", history ({ { 9.0, 1.0 } }, 0.0), { true, 1.0, 1.0 } },
    };

    for (auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        GraphImage graph;
        graph.paint (test.history, 1, test.range);
        EXPECT_TRUE (graph.isBlank());
    }
}

TEST (DetectiveGraph, UnrangedValuesScaleToTheirSamples)
{
    GraphImage graph;
    // The 10.0 before the window does not widen the scale, otherwise 10 to 40 would give a visible
    // step.
    graph.paint (history ({ { 8.5, 40.0 } }, 10.0), 1, {});
    // The sampled 40 is both the minimum and the maximum...
    EXPECT_TRUE (graph.isBlank());

    GraphImage two;
    // The sample at 7.0 lies on the window's left edge and still counts, so the scale is now 10 to
    // 40.
    two.paint (history ({ { 7.0, 10.0 }, { 8.5, 40.0 } }, 10.0), 1, {});
    EXPECT_TRUE (allNear (two.litRows (150), 0)) << "the largest sample at the top";
    EXPECT_TRUE (allNear (two.litRows (50), 99)) << "the smallest at the bottom";
}

TEST (DetectiveGraph, PaintsAWatchedPointWithItsRangeAndComponents)
{
    Point2DParameter pos ("Pos", "");
    pos.setBounds (0.0f, 0.0f, 1.0f, 1.0f);
    pos.setPoint (0.8f, 0.2f);
    ParameterDetectiveWatcher watcher;
    // Disabled before it gets a target, so no thread runs while the graph is painted. The history
    // then holds just the point's value when watching began, which draws two flat lines.
    watcher.enabled->setValue (false);
    watcher.setControllable (&pos);

    GraphImage graph;
    {
        Graphics g (graph.image);
        DetectiveGraph::paintWatcher (g, { 0, 0, width, height }, watcher, 10.0);
    }

    EXPECT_NEAR (graph.brightestNear (100, 20).getHue(), 0.03f, 0.03f) << "x on the point's own bounds";
    EXPECT_NEAR (graph.brightestNear (100, 80).getHue(), 0.33f, 0.03f) << "y";
    EXPECT_EQ (DetectiveGraph::getNumComponents (ColorParameter ("Tint", "").getValue()), 4);
}
