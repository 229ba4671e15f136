/*
 * Takes one Trigger through setting, repeating, clearing and muting warnings, checking the stored
 * text, the listener's events and the captured log lines.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;

TEST (WarningTarget, StoresByIdAndLogsWithTheObjectsName)
{
    lumivar::test::LogCapture logs;
    lumivar::test::ScopedMainEngine root;
    Trigger t ("Go", "");

    struct Counter : public WarningTarget::AsyncWarningListener
    {
        void newMessage (const WarningTarget::WarningTargetEvent& e) override { ++events; EXPECT_EQ (e.target.get(), source); }
        WarningTarget* source = nullptr;
        int events = 0;
    } counter;
    counter.source = &t;
    t.addAsyncWarningTargetListener (&counter);

    t.setWarningText ("No target");
    // An unchanged text raises no event and logs no line, so the three calls give two events.
    t.setWarningText ("No target");
    t.setWarningText ("Port busy", "port");
    EXPECT_EQ (counter.events, 2);
    EXPECT_EQ (t.getWarningText(), "No target");
    EXPECT_EQ (t.getWarningText ("port"), "Port busy");
    StringArray all;
    all.addLines (t.getWarningText ("*"));
    // Sorted so that the result does not depend on the order in which "*" lists the ids.
    all.sort (false);
    EXPECT_EQ (lumivar::test::joined (all), "No target | [port] Port busy");
    EXPECT_EQ (lumivar::test::joined (logs.getLines()), "Go::!!No target | Go::!![port] Port busy");

    t.clearWarningText ("*");
    EXPECT_EQ (t.getWarningText ("*"), "");
    EXPECT_EQ (logs.getLines().size(), 2);

    // While a file loads, a new warning adds no log line: the count stays at 2.
    root.engine.isLoadingFile = true;
    t.setWarningText ("Quiet while loading");
    EXPECT_EQ (logs.getLines().size(), 2);
    root.engine.isLoadingFile = false;

    // While clearing, the text is not even stored.
    root.engine.isClearing = true;
    t.setWarningText ("Ignored while clearing", "other");
    EXPECT_EQ (t.getWarningText ("other"), "");
    root.engine.isClearing = false;
    t.removeAsyncWarningTargetListener (&counter);
}
