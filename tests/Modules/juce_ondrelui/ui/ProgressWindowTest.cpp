#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"

using namespace juce;

TEST (ProgressWindow, FollowsTheNotifiersTaskPathAndOverallProgress)
{
    ProgressNotifier notifier;
    ProgressWindow window ("Loading File...", &notifier);
    EXPECT_EQ (window.titleLabel.getText(), "Loading File...");

    auto* load = notifier.addTask ("Load");
    auto* first = load->addTask ("Interfaces");
    load->addTask ("Fixtures");

    first->start();
    first->setProgress (0.5f);
    // Half of the first of two leaves at least (the fake progress may add to
    // it), never past the end of that leaf.
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return window.progression.floatValue() >= 0.25f; }, 5000));
    EXPECT_LE (window.progression.floatValue(), 0.5f);
    EXPECT_EQ (window.titleLabel.getText(), "mainTask / Load / Interfaces");

    window.setSize (800, 600);
    EXPECT_EQ (window.titleLabel.getBounds(), Rectangle<int> (255, 255, 290, 15));
}
