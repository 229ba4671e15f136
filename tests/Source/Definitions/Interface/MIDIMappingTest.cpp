/*
 * Feeds MIDI messages to mappings and reads what they play from recording actions. The tests up to
 * range learning call the handlers of a mapping list directly, so results are there as soon as the
 * call returns. A handler's return value tells whether a mapping took the message, and the
 * recorded calls tell what was sent. The two are checked separately because a learning,
 * range-learning or encoder mapping can take a message and send nothing. The last test goes
 * through a fake device and a whole interface instead, so it has to pump the message loop before
 * it looks.
 */
#include "Source/Common/MIDI/FakeMIDIFixture.h"
#include "Source/Definitions/Actions/RecordingAction.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A mapping with one recording action, in a list of its own. */
    struct Mapped
    {
        // Leaves the mapping ready to match: kind, channel and number are set before the action is
        // added. Both pointers are borrowed from the list and are valid only while their items
        // stay in it.
        explicit Mapped (int kind, int channel = 1, int number = 0)
        {
            mapping = list.addItem (nullptr, var(), false);
            mapping->type->setValueWithData (kind);
            mapping->channel->setValue (channel);
            mapping->pitchOrNumber->setValue (number);
            // The cast relies on addItem handing back the very action that was passed in.
            action = static_cast<RecordingAction*> (mapping->actionManager.addItem (new RecordingAction(), var(), false));
        }

        // Keeps the order of the calls but drops origin, count and the relative flag, so tests
        // that need those read getCalls directly.
        std::vector<float> values() const
        {
            std::vector<float> out;
            for (auto& c : action->getCalls())
                out.push_back ((float) (double) c.value);
            return out;
        }

        MIDIMappingManager list;
        MIDIMapping* mapping = nullptr;
        RecordingAction* action = nullptr;
    };
}

TEST (MIDIMapping, ANoteOnAndOffShareOneCountAndTheOriginNamesTheMessage)
{
    Mapped m (MIDIMapping::NOTE, 1, 60);
    EXPECT_TRUE (m.list.handleNote (1, 60, 127, "MIDI"));
    // A note-off is handed over as velocity 0. With the default range, 127 becomes 1.0 and 0
    // becomes 0.0.
    EXPECT_TRUE (m.list.handleNote (1, 60, 0, "MIDI"));
    EXPECT_FALSE (m.list.handleNote (1, 61, 127, "MIDI"));   // counted under its own key, not taken
    EXPECT_TRUE (m.list.handleNote (1, 60, 127, "MIDI"));

    const auto calls = m.action->getCalls();
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_EQ ((double) calls[0].value, 1.0);
    EXPECT_EQ ((double) calls[1].value, 0.0);
    EXPECT_EQ (calls[0].origin, "MIDI 1 note60");
    EXPECT_EQ (calls[0].incrementIndex, 1);
    EXPECT_EQ (calls[1].incrementIndex, 2);
    // The third call has index 3, not 4: the note 61 in between did not advance the count for note
    // 60.
    EXPECT_EQ (calls[2].incrementIndex, 3);
    EXPECT_FALSE (calls[0].isRelative);
    EXPECT_EQ (m.list.getMessageCount ("n-1-61"), 1);

    // The origin is built from the device name, the channel and the kind of message. A controller
    // adds its number, while a pitch wheel has none to add.
    Mapped cc (MIDIMapping::CONTROL_CHANGE, 2, 7), wheel (MIDIMapping::PITCH_WHEEL, 3);
    cc.list.handleControlChange (2, 7, 127, "MIDI");
    wheel.list.handlePitchWheel (3, 16383, "MIDI");
    EXPECT_EQ (cc.action->getCalls()[0].origin, "MIDI 2 cc7");
    EXPECT_EQ (wheel.action->getCalls()[0].origin, "MIDI 3 pw");
}

TEST (MIDIMapping, ChannelZeroTakesEveryChannelAndTwoMappingsBothPlayInOrder)
{
    // Channel 0 is the wildcard. The loop runs through the 16 channels MIDI has, and the channel
    // number is printed on failure.
    Mapped m (MIDIMapping::NOTE, 0, 60);
    for (int ch = 1; ch <= 16; ++ch)
        EXPECT_TRUE (m.list.handleNote (ch, 60, 127, "MIDI")) << ch;

    // Narrowing the channel applies from the very next message, with no rebuild step in between.
    m.mapping->channel->setValue (5);
    EXPECT_FALSE (m.list.handleNote (4, 60, 127, "MIDI"));
    EXPECT_TRUE (m.list.handleNote (5, 60, 127, "MIDI"));

    // The type is left alone, so this relies on a new mapping starting out as a note mapping.
    auto* second = m.list.addItem (nullptr, var(), false);
    second->channel->setValue (5);
    second->pitchOrNumber->setValue (60);
    auto* secondAction = static_cast<RecordingAction*> (second->actionManager.addItem (new RecordingAction(), var(), false));
    EXPECT_TRUE (m.list.handleNote (5, 60, 64, "MIDI"));
    ASSERT_EQ (secondAction->getCalls().size(), 1u);
    // One message is counted once, however many mappings take it, so both actions must see the
    // same index.
    EXPECT_EQ (secondAction->getCalls()[0].incrementIndex, m.action->getCalls().back().incrementIndex);
}

TEST (MIDIMapping, RangesStrictModeAndReversedRanges)
{
    // x and y are the start and end of the input range. The field taken is the handler's expected
    // return value, and expected is compared only when taken is true.
    struct Case { const char* what; int kind; float x, y; bool strict; int value; bool taken; float expected; };
    // In the middle case (55 - 10) / (100 - 10) gives 0.5. A reversed controller range is
    // inverted, so 0 gives 1 and 127 gives 0. Strict mode on it takes nothing, as 64 cannot be at
    // least 127 and at most 0 together. A reversed wheel range is not a sliding scale: 16383 gives
    // 1, but 8000 gives 0 rather than about 0.51.
    const Case cases[] = {
        { "below the range, strict",          MIDIMapping::CONTROL_CHANGE, 10, 100, true,  5,     false, 0 },
        { "below the range, not strict",      MIDIMapping::CONTROL_CHANGE, 10, 100, false, 5,     true,  0 },
        { "the middle",                       MIDIMapping::CONTROL_CHANGE, 10, 100, true,  55,    true,  0.5f },
        { "reversed, 0",                      MIDIMapping::CONTROL_CHANGE, 127, 0, false,  0,     true,  1 },
        { "reversed, 127",                    MIDIMapping::CONTROL_CHANGE, 127, 0, false,  127,   true,  0 },
        { "reversed, strict takes nothing",   MIDIMapping::CONTROL_CHANGE, 127, 0, true,   64,    false, 0 },
        { "wheel reversed, top",              MIDIMapping::PITCH_WHEEL, 16383, 0, false,   16383, true,  1 },
        { "wheel reversed, below the top",    MIDIMapping::PITCH_WHEEL, 16383, 0, false,   8000,  true,  0 },
        { "wheel reversed, strict",           MIDIMapping::PITCH_WHEEL, 16383, 0, true,    8000,  false, 0 },
        { "equal ends: the low end",          MIDIMapping::CONTROL_CHANGE, 50, 50, false,  80,    true,  0 },
    };

    for (auto& c : cases)
    {
        // A fresh mapping per case keeps calls of an earlier case out of the count. The wheel has
        // a 14-bit range of its own, so the limits must go to the parameter that belongs to the
        // kind.
        Mapped m (c.kind);
        (c.kind == MIDIMapping::PITCH_WHEEL ? m.mapping->inputRange14b : m.mapping->inputRange)->setPoint (c.x, c.y);
        m.mapping->strictMode->setValue (c.strict);
        const bool taken = c.kind == MIDIMapping::PITCH_WHEEL ? m.list.handlePitchWheel (1, c.value, "MIDI")
                                                              : m.list.handleControlChange (1, 0, c.value, "MIDI");
        EXPECT_EQ (taken, c.taken) << c.what;
        if (c.taken)
        {
            // Asserted before indexing, since an empty list would make the next line read out of
            // bounds.
            ASSERT_EQ (m.values().size(), 1u) << c.what;
            EXPECT_NEAR (m.values()[0], c.expected, 1e-6) << c.what;
        }
        else
        {
            EXPECT_TRUE (m.values().empty()) << c.what;
        }
    }
}

TEST (MIDIMapping, EncoderModeSendsSignedStepsFromItsZones)
{
    Mapped m (MIDIMapping::CONTROL_CHANGE);
    m.mapping->mode->setValueWithData (MIDIMapping::ENCODER);

    struct Case { int value; float step; };
    // In the upper zone the step grows by 0.01 per value: 1 gives 0.01 and 5 gives 0.05. The lower
    // zone counts from 64 over 11 values: 65 is 1/11 of the full step of 0.1, and 75 is 11/11, the
    // full step down.
    const Case cases[] = { { 1, 0.01f }, { 5, 0.05f }, { 65, -0.1f / 11.0f }, { 75, -0.1f } };
    for (auto& c : cases)
    {
        // The action keeps its calls across the loop, so one new call is proved against the count
        // taken just before.
        const auto before = m.action->getCalls().size();
        EXPECT_TRUE (m.list.handleControlChange (1, 0, c.value, "MIDI"));
        const auto calls = m.action->getCalls();
        ASSERT_EQ (calls.size(), before + 1) << c.value;
        EXPECT_NEAR ((double) calls.back().value, c.step, 1e-4) << c.value;
        EXPECT_TRUE (calls.back().isRelative);
    }

    // Between the zones: taken, nothing sent.
    const auto before = m.action->getCalls().size();
    EXPECT_TRUE (m.list.handleControlChange (1, 0, 30, "MIDI"));
    EXPECT_EQ (m.action->getCalls().size(), before);

    // The inspector shows the encoder's ranges only.
    EXPECT_TRUE (m.mapping->inputRange->hideInEditor);
    EXPECT_FALSE (m.mapping->upRange->hideInEditor);
    EXPECT_TRUE (m.mapping->learnRange->hideInEditor);
}

TEST (MIDIMapping, LearningTakesTheMessageAndRangeLearningWidensWithoutPlaying)
{
    // Two learning mappings both learn one control change; it is taken and plays nothing.
    Mapped m (MIDIMapping::NOTE, 1, 0);
    // This one has no action. It is there to show that the first learner does not keep the message
    // from the second.
    auto* other = m.list.addItem (nullptr, var(), false);
    m.mapping->learn->setValue (true);
    other->learn->setValue (true);
    // Neither mapping matches this message by type, channel or number: a learning mapping skips
    // its filter and copies all three from the message. The switch then turns itself off.
    EXPECT_TRUE (m.list.handleControlChange (9, 21, 64, "MIDI"));
    for (auto* mapping : { m.mapping, other })
    {
        EXPECT_EQ ((int) mapping->type->getValueData(), (int) MIDIMapping::CONTROL_CHANGE);
        EXPECT_EQ (mapping->channel->intValue(), 9);
        EXPECT_EQ (mapping->pitchOrNumber->intValue(), 21);
        EXPECT_FALSE (mapping->learn->boolValue());
    }
    EXPECT_TRUE (m.values().empty());

    // A learned note plays at once.
    m.mapping->learn->setValue (true);
    // The mapping goes back from control change to note here. The other one still listens to
    // controller 21 on channel 9, so it has no part in this.
    EXPECT_TRUE (m.list.handleNote (2, 48, 127, "MIDI"));
    EXPECT_EQ (m.values(), std::vector<float> { 1.0f });

    // Range learning: 40, 90, 20 give (40, 40), (40, 90), (20, 90); off and on restarts.
    m.mapping->learnRange->setValue (true);
    const int values[] = { 40, 90, 20 };
    const float expected[][2] = { { 40, 40 }, { 40, 90 }, { 20, 90 } };
    // The velocities of the learned note serve as range values. The first sets both ends, 90 then
    // raises the upper end and 20 lowers the lower one.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (m.list.handleNote (2, 48, values[i], "MIDI"));
        EXPECT_EQ (m.mapping->inputRange->getValue(), var (Array<var> { expected[i][0], expected[i][1] })) << values[i];
    }
    // Still the one call from the learned note: range learning took three messages and played
    // none.
    EXPECT_EQ (m.values().size(), 1u);
    m.mapping->learnRange->setValue (false);
    m.mapping->learnRange->setValue (true);
    m.list.handleNote (2, 48, 70, "MIDI");
    EXPECT_EQ (m.mapping->inputRange->getValue(), var (Array<var> { 70.0f, 70.0f }));

    // Neither switch is saved.
    const auto saved = JSON::toString (m.mapping->getJSONData());
    // The opening quote ties the search to the start of a key or text, so one check covers any
    // name that begins with Learn.
    EXPECT_FALSE (saved.contains ("\"Learn")) << saved;
}

TEST_F (FakeMIDITest, AutoAddCreatesOneMappingPerUntakenMessageOnTheMessageThread)
{
    plugIn ("in-1", {});
    MIDIInterface midi;
    // Messages reach the interface only from the device chosen here, so this comes before the
    // first push.
    midi.deviceParam->setInputDevice (manager->getInputDeviceWithID ("in-1"));
    midi.autoAdd->setValue (true);

    // A burst of the same control change creates one mapping.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE (fake.push ("in-1", MidiMessage (0xB1, 7, 100)));
    // The mapping is created later on the message thread, so the test pumps until it appears. The
    // extra pumping after it gives a second mapping from the same burst time to show up.
    ASSERT_TRUE (pumpUntil ([&] { return midi.mappingManager.items.size() == 1; }));
    pumpMessagesFor (50);
    ASSERT_EQ (midi.mappingManager.items.size(), 1);
    auto* cc = midi.mappingManager.items[0];
    EXPECT_EQ (cc->niceName, "Control change 7 Channel 2");
    EXPECT_EQ ((int) cc->type->getValueData(), (int) MIDIMapping::CONTROL_CHANGE);
    // The low half of the status byte 0xB1 is the channel counted from zero, so 1 means channel 2.
    EXPECT_EQ (cc->channel->intValue(), 2);
    EXPECT_EQ (cc->pitchOrNumber->intValue(), 7);

    // Taken now: nothing more.
    fake.push ("in-1", MidiMessage (0xB1, 7, 100));
    // There is no event to wait for when nothing should happen, hence a fixed time.
    pumpMessagesFor (50);
    EXPECT_EQ (midi.mappingManager.items.size(), 1);

    // A pitch wheel keeps the default number; a disabled mapping leaves its message untaken.
    fake.push ("in-1", MidiMessage::pitchWheel (3, 8192));
    ASSERT_TRUE (pumpUntil ([&] { return midi.mappingManager.items.size() == 2; }));
    EXPECT_EQ (midi.mappingManager.items[1]->niceName, "Pitch wheel 3");
    EXPECT_EQ (midi.mappingManager.items[1]->pitchOrNumber->intValue(), 0);

    cc->enabled->setValue (false);
    fake.push ("in-1", MidiMessage (0xB1, 7, 100));
    // The new mapping has the same name as the disabled one, which stays in the list: only an
    // enabled mapping counts as taking the message.
    ASSERT_TRUE (pumpUntil ([&] { return midi.mappingManager.items.size() == 3; }));
    EXPECT_EQ (midi.mappingManager.items[2]->niceName, "Control change 7 Channel 2");
}
