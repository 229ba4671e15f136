/*
 * Checks how TimecodeView turns frame counts into text, status and colour, and how it picks the
 * interface to show. Most tests pass lists of name and count straight to tick(), with -1 for an
 * interface that has received nothing. The view compares each list with what it saw before, so the
 * order of ticks within a test matters. The last test goes through tickFromInterfaces() instead,
 * with MIDI messages pushed into a fake input.
 */
#include <gtest/gtest.h>
#include "UI/TimecodeView.h"

using namespace juce;

namespace
{
    using TimecodeSources = Array<TimecodeView::Source>;

    Colour timecodeTextColour (Label& l)    { return l.findColour (Label::textColourId); }

    TimecodeSources timecodeSourcesOf (std::initializer_list<TimecodeView::Source> list)
    {
        TimecodeSources sources;
        for (auto& s : list)
            sources.add (s);
        return sources;
    }
}

TEST (TimecodeView, FormatsThirtyFrameCountsWithoutWrappingHours)
{
    // 1 h 2 min 3 s is 3723 s; times 30 plus 4 gives 111694, the plain number used on the next
    // line and in later tests.
    EXPECT_EQ (TimecodeView::formatTimecode (((1 * 60 + 2) * 60 + 3) * 30 + 4), "01:02:03:04");
    EXPECT_EQ (TimecodeView::formatTimecode (111694), "01:02:03:04");
    // An hour holds 3600 * 30 = 108000 frames. Ninety of them must read 90, so hours are not
    // reduced modulo 24.
    EXPECT_EQ (TimecodeView::formatTimecode (90 * 108000), "90:00:00:00");
    for (int f = 0; f < 30; ++f)
        EXPECT_EQ (TimecodeView::formatTimecode (30 * 7 + f), "00:00:07:" + String (f).paddedLeft ('0', 2));
    EXPECT_EQ (TimecodeView::formatTimecode (0), "00:00:00:00");
}

TEST (TimecodeView, WaitingRunningAndIdleByTicks)
{
    TimecodeView view;
    view.tick ({});
    EXPECT_EQ (view.sourceBox.getNumItems(), 0) << "empty until an interface is found";
    EXPECT_EQ (view.timeLabel.getText(), "--:--:--:--");
    EXPECT_EQ (view.statusLabel.getText(), "No timecode source");

    // On Auto an interface without a count is no source; chosen, it waits.
    view.tick (timecodeSourcesOf ({ { "fake-in", -1 } }));
    EXPECT_EQ (view.sourceBox.getNumItems(), 2);
    EXPECT_EQ (view.statusLabel.getText(), "No timecode source");
    // Id 1 is Auto, so the first interface has id 2. The synchronous notification delivers the
    // choice before the next tick; no message loop runs here to deliver it later.
    view.sourceBox.setSelectedId (2, sendNotificationSync);
    view.tick (timecodeSourcesOf ({ { "fake-in", -1 } }));
    EXPECT_EQ (view.statusLabel.getText(), "fake-in - waiting");
    EXPECT_EQ (timecodeTextColour (view.statusLabel), Colour (128, 128, 128));

    int frames = 111694;
    view.tick (timecodeSourcesOf ({ { "fake-in", frames } }));
    EXPECT_EQ (view.timeLabel.getText(), "01:02:03:04");
    EXPECT_EQ (view.statusLabel.getText(), "fake-in - running");
    EXPECT_EQ (timecodeTextColour (view.timeLabel), Colours::white);

    // The tick that brought the count was movement. The view stays running for runningTicks - 1
    // unchanged ticks, and one more turns it idle.
    for (int i = 0; i < TimecodeView::runningTicks - 1; ++i)
        view.tick (timecodeSourcesOf ({ { "fake-in", frames } }));
    EXPECT_EQ (view.statusLabel.getText(), "fake-in - running") << "14 still ticks";
    view.tick (timecodeSourcesOf ({ { "fake-in", frames } }));
    EXPECT_EQ (view.statusLabel.getText(), "fake-in - idle");
    EXPECT_EQ (timecodeTextColour (view.timeLabel), Colour (128, 128, 128));

    // A single changed count ends idle at once: 111695 is one frame later, hence :05.
    view.tick (timecodeSourcesOf ({ { "fake-in", ++frames } }));
    EXPECT_EQ (view.statusLabel.getText(), "fake-in - running");
    EXPECT_EQ (view.timeLabel.getText(), "01:02:03:05");
}

TEST (TimecodeView, AutoFollowsTheLastMovingInterfaceAndAChosenOneUntilRenamed)
{
    TimecodeView view;
    struct Step { int a, b; const char* shown; };
    // All rows go to the same view, so each expectation depends on the rows before it. In { 7, 12
    // } after { 6, 12 } only A differs, which moves Auto from B to A.
    const Step steps[] = {
        { -1, -1, "" },      // nothing received yet
        { -1, 10, "B" },     // the first with a count
        { 5, 11, "B" },      // both moved: the later one
        { 6, 12, "B" },      // again
        { 7, 12, "A" },      // only A moves
        { 7, 12, "A" },      // nothing moves: the remembered one
    };
    for (auto& s : steps)
    {
        view.tick (timecodeSourcesOf ({ { "A", s.a }, { "B", s.b } }));
        EXPECT_EQ (view.getShownSourceName(), String (s.shown)) << s.a << " " << s.b;
    }

    // Choosing B keeps it while A moves; renaming B returns the box to Auto.
    ASSERT_EQ (view.sourceBox.getItemId (2), 3);
    view.sourceBox.setSelectedId (3, sendNotificationSync);
    view.tick (timecodeSourcesOf ({ { "A", 8 }, { "B", 12 } }));
    EXPECT_EQ (view.getShownSourceName(), "B");
    // The chosen name is gone from the list, so the selection falls back to id 1. A went from 8 to
    // 9, so Auto shows A.
    view.tick (timecodeSourcesOf ({ { "A", 9 }, { "B renamed", 12 } }));
    EXPECT_EQ (view.sourceBox.getSelectedId(), 1);
    EXPECT_EQ (view.getShownSourceName(), "A");
}

//==============================================================================
#include "Source/Common/MIDI/FakeMIDIFixture.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"

// Full frames from a MIDI input reach the view through the interface's count.
using lumivar::test::FakeMIDITest;

TEST_F (FakeMIDITest, TimecodeViewShowsFullFramesOfAMIDIInputRunningThenIdle)
{
    plugIn ("fake-in", {}, "fake-in");
    auto* midi = new MIDIInterface();
    InterfaceManager::getInstance()->addItem (midi, var(), false);
    // The device is looked up by its ID, so it has to be plugged in first.
    midi->deviceParam->setInputDevice (manager->getInputDeviceWithID ("fake-in"));

    TimecodeView view;
    view.tickFromInterfaces();
    EXPECT_EQ (view.sourceBox.getNumItems(), 2);
    EXPECT_EQ (view.statusLabel.getText(), "No timecode source");

    for (int frame = 4; frame < 8; ++frame)
    {
        // In a MIDI full frame the hour byte also carries the rate: 0x61 is binary 11 for 30
        // frames per second, then 00001 for hour 1. Minutes, seconds and frames follow.
        const uint8 fullFrame[] = { 0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x61, 2, 3, (uint8) frame, 0xF7 };
        ASSERT_TRUE (fake.push ("fake-in", MidiMessage (fullFrame, 10)));
        view.tickFromInterfaces();
        EXPECT_EQ (view.timeLabel.getText(), "01:02:03:0" + String (frame));
        EXPECT_EQ (view.statusLabel.getText(), midi->niceName + " - running");
        EXPECT_EQ (timecodeTextColour (view.timeLabel), Colours::white);
    }
    for (int i = 0; i < TimecodeView::runningTicks; ++i)
        view.tickFromInterfaces();
    EXPECT_EQ (view.statusLabel.getText(), midi->niceName + " - idle");
    EXPECT_EQ (timecodeTextColour (view.timeLabel), Colour (128, 128, 128));

    // The manager is a singleton that outlives the test, so its items are removed here. This comes
    // last because midi is read up to the line before.
    InterfaceManager::getInstance()->clear();
}
