/*
 * Runs a MIDI interface on fake ports and checks both directions: the start message that a newly
 * chosen output gets, and input that turns into log lines, clock ticks and time code. A test plugs
 * in the ports it needs and then picks the devices by id from the MIDI manager. Pushed messages
 * take effect at once, so the checks follow directly. Full frames and quarter frames both end in
 * currentTimecode, counted at 30 frames per second.
 */
#include "Source/Common/MIDI/FakeMIDIFixture.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "helpers/LogCapture.h"
#include "helpers/ObjectModelFixtures.h"
#include "UI/InputPanel.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // Sets the size first, because that creates the byte parameters which the loop then fills. The
    // bytes are given without the enclosing F0 and F7, which are added on sending.
    MIDIInterface* withStartMessage (MIDIInterface* m, std::initializer_list<int> bytes)
    {
        m->startSysexSize->setValue ((int) bytes.size());
        int i = 0;
        for (auto b : bytes)
            static_cast<IntParameter*> (m->startSysexCC.controllables[i++])->setValue (b);
        return m;
    }

    struct ClockCounter : MIDIInterface::ClockListener
    {
        std::atomic<int> ticks { 0 }, starts { 0 };
        void midiClockTick() override   { ++ticks; }
        void midiClockStart() override  { ++starts; }
    };
}

TEST_F (FakeMIDITest, ANewOutputGetsTheStartMessageOnce)
{
    plugIn ("in-1", "out-1");
    MIDIInterface midi;
    // The bytes have to be in place before an output is chosen, since that choice sends them.
    withStartMessage (&midi, { 0x00, 0x20, 0x6B });

    midi.deviceParam->setInputDevice (manager->getInputDeviceWithID ("in-1"));
    EXPECT_TRUE (fake.sentBytes ("out-1").empty());          // an input alone sends nothing

    midi.deviceParam->setOutputDevice (manager->getOutputDeviceWithID ("out-1"));
    EXPECT_EQ (hex (fake.sentBytes ("out-1")), "F0 00 20 6B F7");
    midi.deviceParam->setOutputDevice (manager->getOutputDeviceWithID ("out-1"));   // same output: not again
    EXPECT_EQ (hex (fake.sentBytes ("out-1")), "F0 00 20 6B F7");

    // Unlike choosing the same output again, an explicit call repeats the message.
    midi.sendStartSysex();                                   // what the engine does after a load
    EXPECT_EQ (hex (fake.sentBytes ("out-1")), "F0 00 20 6B F7 F0 00 20 6B F7");

    // Two interfaces share an output: one leaving keeps it open for the other.
    {
        // This second interface lets go of the output when the block ends, which takes the use
        // count down from 2.
        MIDIInterface other;
        other.deviceParam->setOutputDevice (manager->getOutputDeviceWithID ("out-1"));
        EXPECT_EQ (manager->getOutputDeviceWithID ("out-1")->getUseCount(), 2);
    }
    EXPECT_TRUE (manager->getOutputDeviceWithID ("out-1")->isOpen());
}

TEST_F (FakeMIDITest, StartMessageBytesAndCountStayInRange)
{
    MIDIInterface midi;
    struct Case { int asked; int held; };
    // The cases run on one interface, so each starts from the previous count: 5 shrinks to 2, 5000
    // stops at 1024, and -3 empties the list.
    for (auto c : { Case { 5, 5 }, Case { 2, 2 }, Case { 5000, 1024 }, Case { -3, 0 } })
    {
        midi.startSysexSize->setValue (c.asked);
        EXPECT_EQ (midi.startSysexCC.controllables.size(), c.held) << c.asked;
    }

    midi.startSysexSize->setValue (1);
    auto* b = static_cast<IntParameter*> (midi.startSysexCC.controllables[0]);
    b->setValue (200);
    EXPECT_EQ (b->intValue(), 127);    // a data byte above 127 would end the message
}

TEST_F (FakeMIDITest, InputIsLoggedAndFilteredClockAndTimecodePassOn)
{
    LogCapture log;
    plugIn ("in-1", {});
    MIDIInterface midi;
    midi.logIncomingData->setValue (true);
    midi.deviceParam->setInputDevice (manager->getInputDeviceWithID ("in-1"));
    ClockCounter clock;
    midi.clockListeners.add (&clock);

    ASSERT_TRUE (fake.push ("in-1", MidiMessage (0x90, 60, 127)));
    EXPECT_TRUE (log.anyLineContains ("Note On received, channel : 1, pitch : 60, velocity : 127")) << joined (log.getLines());

    // Remote lock: channel messages are ignored, the clock is not.
    auto* panel = InputPanel::getInstance();
    panel->remoteLock->setValue (true);
    fake.push ("in-1", MidiMessage (0xB0, 7, 100));
    // The clock byte F8 carries no channel, so the lock lets it through while the control change
    // before it is dropped.
    fake.push ("in-1", MidiMessage (0xF8));
    // The panel is a singleton, so the lock is lifted before the checks and does not stay on for
    // later tests.
    panel->remoteLock->setValue (false);
    EXPECT_FALSE (log.anyLineContains ("Control Change received"));
    EXPECT_EQ (clock.ticks.load(), 1);

    midi.useClock->setValue (false);
    fake.push ("in-1", MidiMessage (0xF8));
    EXPECT_EQ (clock.ticks.load(), 1);

    // Full frame 01:02:03:04 at any rate counts at 30 fps.
    const uint8 frame[] = { 0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x20 | 1, 2, 3, 4, 0xF7 };
    // The hour byte is 0x21, hour 1 with the rate bits above it. Those bits must be masked off, or
    // the hour would read 33.
    fake.push ("in-1", MidiMessage (frame, 10));
    EXPECT_EQ (midi.currentTimecode.load(), ((1 * 60 + 2) * 60 + 3) * 30 + 4);

    // The counter is destroyed before the interface, as it was declared later, so it has to leave
    // the listener list first.
    midi.clockListeners.remove (&clock);
}

TEST_F (FakeMIDITest, QuarterFramesMakeATimeAt30FramesAndAnUnchangedTimeTellsNobody)
{
    plugIn ("in-1", {});
    MIDIInterface midi;
    midi.deviceParam->setInputDevice (manager->getInputDeviceWithID ("in-1"));

    struct Counter : Interface::TimecodeListener
    {
        std::atomic<int> calls { 0 };
        void timecodeUpdated (int) override     { ++calls; }
    } counter;
    midi.addTimecodeListener (&counter);

    // 01:02:03:04, piece 7 announcing 25 fps (rate bits 01): still counted at 30.
    auto sendTime = [&] (std::vector<int> order)
    {
        // Each part of the time travels as two pieces, low four bits first: frame 4 gives 4 and 0.
        // Piece 7 joins the top bit of the hour with the rate, shifted up by one, and is 2 here.
        const int pieces[8] = { 4 & 0x0F, 4 >> 4, 3 & 0x0F, 3 >> 4, 2 & 0x0F, 2 >> 4, 1 & 0x0F, (1 >> 4) | (1 << 1) };
        for (int n : order)
            ASSERT_TRUE (fake.push ("in-1", MidiMessage::quarterFrame (n, pieces[n])));
    };
    const int expected = ((1 * 60 + 2) * 60 + 3) * 30 + 4;

    sendTime ({ 0, 1, 2, 3, 4, 5, 6 });
    EXPECT_EQ (midi.currentTimecode.load(), -1);       // seven pieces: no time yet
    // The eighth piece completes the set, and only then is the time worked out and the listener
    // called.
    sendTime ({ 7 });
    EXPECT_EQ (midi.currentTimecode.load(), expected);
    EXPECT_EQ (counter.calls.load(), 1);

    // Pieces are stored by their number, so the reversed order gives the same time. Because that
    // time has not changed, the count stays at 1.
    sendTime ({ 7, 6, 5, 4, 3, 2, 1, 0 });              // any order; the same time again
    EXPECT_EQ (counter.calls.load(), 1);

    // The same time once more, now as a full frame: it calls the listener even without a change,
    // which takes the count from 1 to 2.
    const uint8 frame[] = { 0xF0, 0x7F, 0x7F, 0x01, 0x01, 1, 2, 3, 4, 0xF7 };
    fake.push ("in-1", MidiMessage (frame, 10));        // a full frame tells again
    EXPECT_EQ (counter.calls.load(), 2);

    midi.useTimecode->setValue (false);
    sendTime ({ 0, 1, 2, 3, 4, 5, 6, 7 });
    EXPECT_EQ (counter.calls.load(), 2);
    midi.removeTimecodeListener (&counter);
}
