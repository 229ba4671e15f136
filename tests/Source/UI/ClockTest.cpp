/*
 * Checks the clock's text and font size without waiting on real time. Hand-built times go straight
 * to tick(), and a listener on the label counts the changes it reports, so a repaint-free tick can
 * be told from one that sets the text. The font test derives its sizes from a measured string, so
 * it does not depend on the machine's typeface.
 */
#include <gtest/gtest.h>
#include "UI/Clock.h"
#include <cmath>

using namespace juce;

namespace
{
    struct ClockTextCount : public Label::Listener
    {
        void labelTextChanged (Label*) override     { ++changes; }
        int changes = 0;
    };
}

TEST (Clock, ShowsLocalTimeAndSetsTheTextOnlyWhenTheSecondChanges)
{
    // Months count from 0 in juce::Time, so this is 5 January; the last argument asks for local
    // time.
    const Time morning (2026, 0, 5, 9, 5, 7, 0, true);
    EXPECT_EQ (Clock::formatTime (morning), "09:05:07");
    EXPECT_EQ (Clock::formatTime (Time (2026, 0, 5, 23, 59, 59, 999, true)), "23:59:59");

    Clock clock;
    ClockTextCount count;
    clock.label.addListener (&count);
    EXPECT_TRUE (clock.tick (morning));
    // The start has 0 ms, so +100 and +900 ms stay within second 07 and +1 s reaches 08: two
    // changes in four ticks.
    EXPECT_FALSE (clock.tick (morning + RelativeTime::milliseconds (100)));
    EXPECT_FALSE (clock.tick (morning + RelativeTime::milliseconds (900)));
    EXPECT_TRUE (clock.tick (morning + RelativeTime::seconds (1)));
    EXPECT_EQ (count.changes, 2);
    EXPECT_EQ (clock.label.getText(), "09:05:08");
    // count is destroyed before clock, so the label must let go of it first.
    clock.label.removeListener (&count);
}

TEST (Clock, TheFontFillsTheHeightOrTheWidthWhicheverIsTighter)
{
    const String text ("09:05:07");
    const float tw = std::ceil (Font (10.0f).getStringWidthFloat (text));
    ASSERT_GT (tw, 0.0f);
    // The text is tw wide at height 10, so ten times that width allows height 100: 300 is cut to
    // 100 by the width, 50 stays 50 by the height.
    const int wide = (int) (tw * 10);   // fits a height of 100
    EXPECT_FLOAT_EQ (Clock::fittedFontHeight (wide, 100, text), 100.0f);
    EXPECT_FLOAT_EQ (Clock::fittedFontHeight (wide, 300, text), 100.0f);
    EXPECT_FLOAT_EQ (Clock::fittedFontHeight (wide, 50, text), 50.0f);

    Clock clock;
    clock.tick (Time (2026, 0, 5, 9, 5, 7, 0, true));
    clock.setSize (wide, 300);
    EXPECT_FLOAT_EQ (clock.label.getFont().getHeight(), 100.0f);
    EXPECT_EQ (clock.label.getBounds(), clock.getLocalBounds());
}
