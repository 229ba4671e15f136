/*
 * Opens the clock panel as the panel catalogue makes it and compares its time with an independent
 * source, the system's date command. Times are turned into seconds of the day and compared as
 * forward distances modulo one day, so the test also holds when it runs across midnight. The date
 * reading is bracketed by two readings of the program's own clock, then serves as the lower bound
 * for what the label shows.
 */
#include "Source/LVEngineFixture.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "UI/Clock.h"
#include "UI/PanelCatalogue.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::TestWindow;
using lumivar::test::pumpUntil;

namespace
{
    /** "hh:mm:ss" as seconds of the day, -1 for anything else. */
    int clockWindowSecondsOf (const String& text)
    {
        const auto parts = StringArray::fromTokens (text.trim(), ":", "");
        // The trim drops the newline that ends date's output. "09:05:07" gives 32707, while an
        // empty label gives -1.
        if (parts.size() != 3 || text.trim().length() != 8)
            return -1;
        return parts[0].getIntValue() * 3600 + parts[1].getIntValue() * 60 + parts[2].getIntValue();
    }

    /** Seconds from a to b, across midnight. */
    int clockWindowAfter (int a, int b)     { return (b - a + 86400) % 86400; }
}

TEST_F (ConsoleEngineTest, ClockPanelShowsTheLocalTimeThatDateShows)
{
    TestWindow window (400, 120);
    std::unique_ptr<ShapeShifterContent> panel;
    for (auto& row : PanelCatalogue::getRows())
        if (row.name == "Clock")
            panel.reset (row.creator.create (row.name));
    ASSERT_NE (panel, nullptr);
    window.addAndMakeVisible (panel->contentComponent);
    panel->contentComponent->setBounds (window.getLocalBounds());
    // Nothing here creates the clock, so an instance exists only if the panel made it.
    auto* clock = Clock::getInstanceWithoutCreating();
    ASSERT_NE (clock, nullptr);
    EXPECT_TRUE (clock->isShowing());

    const int before = clockWindowSecondsOf (Clock::formatTime (Time::getCurrentTime()));
    ChildProcess date;
    ASSERT_TRUE (date.start ("date +%T"));
    const int shown = clockWindowSecondsOf (date.readAllProcessOutput());
    const int after = clockWindowSecondsOf (Clock::formatTime (Time::getCurrentTime()));
    ASSERT_GE (shown, 0);
    // shown must lie between before and after. With 23:59:59 before and 00:00:00 shown and after,
    // both distances are 1; a shown time earlier than before would wrap to nearly a day and fail.
    EXPECT_LE (clockWindowAfter (before, shown), clockWindowAfter (before, after)) << "the same local time as date";

    // The next ticks show that time or the seconds since.
    EXPECT_TRUE (pumpUntil ([&]
    {
        const int label = clockWindowSecondsOf (clock->label.getText());
        const int now = clockWindowSecondsOf (Clock::formatTime (Time::getCurrentTime()));
        // A label still one second behind shown is 86399 seconds after it, so the wait goes on
        // until a tick catches up.
        return label >= 0 && clockWindowAfter (shown, label) <= clockWindowAfter (shown, now);
    }));
    EXPECT_GT (clock->label.getFont().getHeight(), 20.0f) << "fitted to the panel";
}
