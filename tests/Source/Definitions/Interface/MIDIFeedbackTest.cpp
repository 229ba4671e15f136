/*
 * Checks which bytes a MIDI interface sends for the feedback it is given, and which feedback
 * parameters the editor shows. The tests with a Desk plug in fake ports, build the Desk, add
 * feedbacks to its interface, call feedback and compare the newly sent bytes as hex. The ports
 * have to be plugged in first, because the Desk's constructor looks them up by id. Time comes from
 * a counter in the Desk, so the hold-back after input can be tested by moving that counter.
 */
#include "Source/Common/MIDI/FakeMIDIFixture.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "helpers/LogCapture.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A MIDI interface on a fake desk, with a clock the test moves. */
    struct Desk
    {
        using Hex = String (*) (const std::vector<uint8>&);

        Desk (FakeMIDIBackend& f, Hex h) : fake (f), hex (h)
        {
            // The interface reads its time here, so adding to now moves its clock. The lambda
            // keeps a pointer to this Desk, which cannot be copied or moved because of its atomic
            // member.
            midi.millisecondCounter = [this] { return now.load(); };
            midi.deviceParam->setInputDevice (MIDIManager::getInstance()->getInputDeviceWithID ("in-1"));
            midi.deviceParam->setOutputDevice (MIDIManager::getInstance()->getOutputDeviceWithID ("out-1"));
        }

        // The feedback manager makes the feedback and keeps it; the caller gets the pointer only
        // to set it up further.
        MIDIFeedback* add (int source, int midiType)
        {
            auto* f = midi.feedbackManager.addItem (nullptr, var(), false);
            f->source.sourceType->setValueWithData (source);
            f->midiType->setValueWithData (midiType);
            return f;
        }

        /** What went out since the last call, as hex. */
        String sent()
        {
            // The fake returns the whole output so far, and seen marks how much of it earlier
            // calls have handed out. With 3 bytes read and 6 sent, the last 3 come back. Each call
            // moves the mark, so the same bytes cannot be read twice.
            const auto all = fake.sentBytes ("out-1");
            const std::vector<uint8> fresh (all.begin() + (long) seen, all.end());
            seen = all.size();
            return hex (fresh);
        }

        FakeMIDIBackend& fake;
        Hex hex;
        // Declared before midi and so destroyed after it, since the interface's clock reads this
        // value.
        std::atomic<uint32> now { 1000000 };
        MIDIInterface midi;
        size_t seen = 0;
    };
}

TEST_F (FakeMIDITest, RemappedValuesGoOutOnceAndTheLogSaysWhat)
{
    plugIn ("in-1", "out-1");
    Desk desk (fake, hex);
    // Drops whatever the set-up sent, so that the first comparison sees feedback bytes only.
    desk.sent();
    auto* f = desk.add (FeedbackSource::grandMaster, MIDIFeedback::CONTROL_CHANGE);
    // Channels count from 1 here but from 0 in the status byte, so channel 2 goes out as B1.
    f->midiChannel->setValue (2);
    f->pitchOrNumber->setValue (7);

    struct Case { double value; const char* bytes; };
    // The order matters, as the second case repeats the value of the first. 0.5 * 127 = 63.5
    // becomes 64, which is hex 40.
    const Case cases[] = {
        { 0.5, "B1 07 40" },       // 63.5 rounds away from zero
        { 0.5, "" },               // unchanged: not again
        { 1.0, "B1 07 7F" },
        { 0.0, "B1 07 00" },
    };
    for (auto& c : cases)
    {
        desk.midi.feedback ("/grandmaster", c.value, {});
        EXPECT_EQ (desk.sent(), c.bytes) << c.value;
    }

    // A note and the pitch wheel, each through its own range; the log line with "Log Outgoing".
    LogCapture log;
    desk.midi.logOutgoingData->setValue (true);
    auto* note = desk.add (FeedbackSource::blackOut, MIDIFeedback::NOTE);
    note->pitchOrNumber->setValue (60);
    // 0.25 of the way from 10 to 20 is 12.5, which rounds to velocity 13, hex 0D.
    note->outputRange->setPoint (10, 20);
    desk.midi.feedback ("/blackout", 0.25, {});
    EXPECT_EQ (desk.sent(), "90 3C 0D");
    EXPECT_TRUE (log.anyLineContains ("send Note On chan 1, pitch 60, vel 13"));

    auto* wheel = desk.add (FeedbackSource::blind, MIDIFeedback::PITCH_WHEEL);
    wheel->midiChannel->setValue (3);
    // The wheel has 14 bits, sent as two bytes of seven bits; the full value fills both with 7F.
    desk.midi.feedback ("/blind", 1.0, {});
    EXPECT_EQ (desk.sent(), "E2 7F 7F");

    // Disabled interface or feedback: nothing; a text to a global source: nothing.
    desk.midi.enabled->setValue (false);
    // 0.0 differs from the 1.0 sent last, so the silence comes from the disabled interface and not
    // from the rule that an unchanged value is not repeated.
    desk.midi.feedback ("/blind", 0.0, {});
    desk.midi.enabled->setValue (true);
    wheel->enabled->setValue (false);
    desk.midi.feedback ("/blind", 0.0, {});
    desk.midi.feedback ("/grandmaster", "text", {});
    EXPECT_EQ (desk.sent(), "");
}

TEST_F (FakeMIDITest, ButtonStatesChooseValueAndChannel)
{
    plugIn ("in-1", "out-1");
    Desk desk (fake, hex);
    desk.sent();
    auto* f = desk.add (FeedbackSource::virtualButton, MIDIFeedback::NOTE);
    f->source.sourcePage->setValue (1);
    f->pitchOrNumber->setValue (5);
    f->onState.value->setValue (127);
    f->offState.value->setValue (1);
    f->genericActionState.value->setValue (90);
    f->genericActionState.channel->setValue (4);
    // Feedback is matched by this key, so it is read only after the source type and page are set.
    const String key = f->getLookupKey();

    struct Case { double code; bool differentChannels; const char* bytes; };
    // Code 1 takes the on state, 2 the off state and 5 the generic action, whose value 90 is hex
    // 5A. The state's own channel counts only with differentChannels on: channel 4 then turns
    // status 90 into 93.
    const Case cases[] = {
        { 1, false, "90 05 7F" },
        { 2, false, "90 05 01" },
        { 5, false, "90 05 5A" },
        { 5, true,  "93 05 5A" },       // "Generic Action Channel" 4
        { 2.5, true, "90 05 00" },      // no state: value 0 on "Midi Channel"
    };
    for (auto& c : cases)
    {
        f->differentChannels->setValue (c.differentChannels);
        desk.midi.feedback (key, c.code, {});
        EXPECT_EQ (desk.sent(), c.bytes) << c.code;
    }

    // "Only if current page" on page 2, which is not shown: nothing.
    f->source.sourcePage->setValue (2);
    f->source.onlyIfCurrentPage->setValue (true);
    // The key is read again after the page change, so an outdated key cannot be the reason for the
    // silence.
    desk.midi.feedback (f->getLookupKey(), 1.0, {});
    EXPECT_EQ (desk.sent(), "");
}

TEST_F (FakeMIDITest, AControlTheHandJustMovedIsHeldBackAndOnlyItsLatestValueGoesOut)
{
    plugIn ("in-1", "out-1");
    Desk desk (fake, hex);
    desk.sent();
    auto* f = desk.add (FeedbackSource::grandMaster, MIDIFeedback::CONTROL_CHANGE);
    f->pitchOrNumber->setValue (7);

    // The desk moved CC 7 at t; feedback within 100 ms waits.
    ASSERT_TRUE (fake.push ("in-1", MidiMessage (0xB0, 7, 30)));
    // 50 ms after the input lies inside the waiting time, so both values are held and 0.4 replaces
    // 0.2.
    desk.now += 50;
    desk.midi.feedback ("/grandmaster", 0.2, {});
    desk.midi.feedback ("/grandmaster", 0.4, {});
    EXPECT_EQ (desk.sent(), "");

    // 150 ms on: only the latest value goes out.
    desk.now += 150;
    // The held value goes out later and not within a feedback call, so messages are pumped until
    // it appears. 0.4 * 127 = 50.8 rounds to 51, hex 33.
    ASSERT_TRUE (pumpUntil ([&] { return desk.sent() == "B0 07 33"; }));
    // Leaves time for a second, unwanted send to show up.
    pumpMessagesFor (50);
    EXPECT_EQ (desk.sent(), "");

    // More than 100 ms after the last input: at once.
    desk.now += 200;
    // The clock now stands 400 ms after the input. 0.6 * 127 = 76.2 rounds to 76, hex 4C.
    desk.midi.feedback ("/grandmaster", 0.6, {});
    EXPECT_EQ (desk.sent(), "B0 07 4C");
}

TEST_F (FakeMIDITest, TextsGoToTheStripOfTheirColumnAsMCUDisplayRows)
{
    plugIn ("in-1", "out-1");
    Desk desk (fake, hex);
    desk.sent();
    auto* f = desk.add (FeedbackSource::encoder, MIDIFeedback::TEXT);
    // A strip is seven characters wide, so column 2 starts at position 07 in the upper row and at
    // 3F, which is 56 + 7, in the lower one.
    f->mcuColumn->setValue (2);

    struct Case { int mode; const char* text; const char* bytes; };
    // Shorter texts are filled with spaces (20) to seven characters, which wipes what stood there
    // before. Mode 5 uses both rows: "Position" is cut after seven characters, and the "n" goes to
    // the lower row.
    const Case cases[] = {
        { 0, "Dimmer", "F0 00 00 66 14 12 07 44 69 6D 6D 65 72 20 F7" },
        { 1, "Pan", "F0 00 00 66 14 12 3F 50 61 6E 20 20 20 20 F7" },
        { 5, "Position", "F0 00 00 66 15 12 07 50 6F 73 69 74 69 6F F7 F0 00 00 66 15 12 3F 6E 20 20 20 20 20 20 F7" },
        { 0, "Ã©t\x01", "F0 00 00 66 14 12 07 3F 3F 74 3F 20 20 20 F7" },   // what a display cannot show: "?"
    };
    for (auto& c : cases)
    {
        f->textMode->setValueWithData (c.mode);
        desk.midi.feedback (f->getLookupKey(), String::fromUTF8 (c.text), {});
        EXPECT_EQ (desk.sent(), c.bytes) << c.text;
    }

    // A number does not go to a text feedback.
    desk.midi.feedback (f->getLookupKey(), 0.5, {});
    EXPECT_EQ (desk.sent(), "");
}

TEST (MIDIFeedback, ParametersShownFollowTheSourceAndTheType)
{
    MIDIFeedback f;
    EXPECT_FALSE (f.outputRange->hideInEditor);
    EXPECT_TRUE (f.outputRange14b->hideInEditor);
    EXPECT_TRUE (f.differentChannels->hideInEditor);
    EXPECT_TRUE (f.textMode->hideInEditor);

    f.source.sourceType->setValueWithData (FeedbackSource::virtualButton);
    // With separate channels on, the common channel gives way to one channel per state.
    f.differentChannels->setValue (true);
    EXPECT_TRUE (f.outputRange->hideInEditor);
    EXPECT_FALSE (f.differentChannels->hideInEditor);
    EXPECT_TRUE (f.midiChannel->hideInEditor);
    EXPECT_FALSE (f.onLoadedState.channel->hideInEditor);

    f.midiType->setValueWithData (MIDIFeedback::TEXT);
    EXPECT_FALSE (f.textMode->hideInEditor);
    EXPECT_TRUE (f.pitchOrNumber->hideInEditor);
    // Hidden for texts although its value is still true: the type decides here, not the value.
    EXPECT_TRUE (f.differentChannels->hideInEditor);
    EXPECT_EQ (f.getTypeString(), "MIDIFeedback");

    const auto saved = JSON::toString (f.getJSONData());
    EXPECT_FALSE (saved.contains ("\"Learn\"")) << saved;
}
