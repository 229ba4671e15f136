/*
 * Feeds raw bytes into a fake input port, reads back the bytes an output port sent, and plugs
 * ports in and out to see how the manager and a device parameter follow. Nothing here pumps a
 * message loop: a push, a send and checkDevices() have taken effect by the time they return, so
 * results are read straight after. A port removed on the fake is followed by checkDevices() before
 * the manager is asked about it; plugIn() makes that call itself. Both directions are compared as
 * text, which keeps the case tables readable.
 */
#include "FakeMIDIFixture.h"
#include "Common/MIDI/MIDIDeviceParameter.h"
#include "helpers/LogCapture.h"
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Writes each callback as one word with its arguments. */
    struct MIDICallRecorder : MIDIInputDevice::MIDIInputListener
    {
        // In order of arrival, so a test can check the sequence of callbacks as well as their
        // arguments.
        StringArray calls;
        void add (const String& s) { calls.add (s); }
        void handleNoteOn (int c, int p, int v) override          { add ("on " + String (c) + " " + String (p) + " " + String (v)); }
        void handleNoteOff (int c, int p, int v) override         { add ("off " + String (c) + " " + String (p) + " " + String (v)); }
        void handleControlChange (int c, int n, int v) override   { add ("cc " + String (c) + " " + String (n) + " " + String (v)); }
        void handleProgramChange (int c, int p) override          { add ("pc " + String (c) + " " + String (p)); }
        void handleSysEx (const MidiMessage& m) override          { add ("sysex " + String (m.getRawDataSize())); }
        void handleFullFrame (const MidiMessage&) override        { add ("fullframe"); }
        void handleQuarterFrame (const MidiMessage&) override     { add ("qf"); }
        void handlePitchWheel (int c, int v) override             { add ("pw " + String (c) + " " + String (v)); }
        void handleChannelPressure (int c, int p) override        { add ("cp " + String (c) + " " + String (p)); }
        void handleAftertouch (int c, int n, int p) override      { add ("at " + String (c) + " " + String (n) + " " + String (p)); }
        void handleMessage (const MidiMessage&) override          { add ("msg"); }
        void handleClock() override                               { add ("clock"); }
        void handleStart() override                               { add ("start"); }
        void handleStop() override                                { add ("stop"); }
        void handleContinue() override                            { add ("continue"); }
    };
}

TEST_F (FakeMIDITest, IncomingMessagesGoToOneCallbackEach)
{
    plugIn ("in-1", {});
    auto* in = manager->getInputDeviceWithID ("in-1");
    ASSERT_NE (in, nullptr);
    MIDICallRecorder r;
    // No open() is called here: having a listener is what opens an input port.
    in->addMIDIInputListener (&r);
    ASSERT_TRUE (in->isOpen());

    struct Case { std::vector<uint8> bytes; const char* call; };
    // Channels count from 1 in the callbacks, so status 0x9F arrives as channel 16. The pitch
    // wheel sends its low seven bits first: 0x00, 0x40 gives 0 + 64 * 128 = 8192, the centre. The
    // sysex size includes the F0 and F7 around the data.
    const Case cases[] = {
        { { 0x90, 60, 127 },  "on 1 60 127" },
        { { 0x9F, 60, 0 },    "off 16 60 0" },          // velocity 0 is a note off
        { { 0x81, 60, 64 },   "off 2 60 0" },           // release velocity dropped
        { { 0xB2, 7, 100 },   "cc 3 7 100" },
        { { 0xC0, 5 },        "pc 1 5" },
        { { 0xE3, 0x00, 0x40 }, "pw 4 8192" },
        { { 0xD0, 9 },        "cp 1 9" },
        { { 0xA0, 60, 9 },    "at 1 60 9" },
        { { 0xF0, 0x7F, 0x7F, 0x01, 0x01, 1, 2, 3, 4, 0xF7 }, "fullframe" },
        { { 0xF0, 0x7F, 0x7F, 0x01, 0x01, 1, 2, 3, 0xF7 },    "sysex 9" },   // one byte short
        { { 0xF1, 0x23 },     "qf" },
        { { 0xF8 },           "clock" },
        { { 0xFA },           "start" },
        { { 0xFB },           "continue" },
        { { 0xFC },           "stop" },
    };

    for (auto& c : cases)
    {
        r.calls.clear();
        ASSERT_TRUE (fake.push ("in-1", MidiMessage (c.bytes.data(), (int) c.bytes.size())));
        // Each message reaches handleMessage first and then exactly one specific callback.
        // Comparing the whole joined list also catches a second specific callback, such as a full
        // frame reported as plain sysex too.
        EXPECT_EQ (r.calls.joinIntoString ("|"), String ("msg|") + c.call);
    }

    // Removing the last listener closes the port; nothing is delivered after.
    in->removeMIDIInputListener (&r);
    EXPECT_FALSE (in->isOpen());
    r.calls.clear();
    // The fake refuses the push because the port is closed, so this checks the port itself and not
    // just the empty listener list.
    EXPECT_FALSE (fake.push ("in-1", MidiMessage (0x90, 60, 1)));
    EXPECT_TRUE (r.calls.isEmpty());
}

TEST_F (FakeMIDITest, OutgoingBytesAreMaskedClampedAndUseCounted)
{
    LogCapture log;
    plugIn ({}, "out-1");
    auto* out = manager->getOutputDeviceWithID ("out-1");
    ASSERT_NE (out, nullptr);

    out->sendNoteOn (1, 60, 127);      // closed: nothing, no table change
    EXPECT_TRUE (fake.sentBytes ("out-1").empty());
    EXPECT_EQ (out->getLastNoteVelocity (1, 60), 0);

    // Two opens and one close leave one user, so the port stays open, and the fake has seen a
    // single opening.
    out->open();
    out->open();
    out->close();
    ASSERT_TRUE (out->isOpen());
    EXPECT_EQ (fake.openCount ("out-1"), 1);

    struct Case { std::function<void()> send; const char* bytes; };
    // Out-of-range arguments are treated differently by kind. Channels clamp: 0 goes out as 1, 17
    // as 16. Notes and control values keep their low seven bits: 200 becomes 72 (48 hex). A
    // velocity is first cut to eight bits, then capped at 127: 300 becomes 44 (2C), while 200 fits
    // and is capped to 7F. In sysex data F7 turns into 77, so it can't end the message early.
    const Case cases[] = {
        { [&] { out->sendNoteOn (1, 60, 127); },         "90 3C 7F" },
        { [&] { out->sendNoteOn (0, 200, 300); },        "90 48 2C" },
        { [&] { out->sendNoteOn (3, 1, 200); },          "92 01 7F" },
        { [&] { out->sendControlChange (16, 7, 100); },  "BF 07 64" },
        { [&] { out->sendControlChange (17, 7, 200); },  "BF 07 48" },
        { [&] { out->sendPitchWheel (2, 16383); },       "E1 7F 7F" },
        { [&] { out->sendSysEx ({ 0x7E, 0x7F, 0x06, 0x01 }); }, "F0 7E 7F 06 01 F7" },
        { [&] { out->sendSysEx ({ 0x00, 0xF7, 0x80 }); },       "F0 00 77 00 F7" },   // data stays 7-bit
    };

    for (auto& c : cases)
    {
        // The fake keeps adding to one list of bytes, so only what lies past the old size belongs
        // to this case.
        const auto before = fake.sentBytes ("out-1").size();
        c.send();
        const auto all = fake.sentBytes ("out-1");
        EXPECT_EQ (hex (std::vector<uint8> (all.begin() + (long) before, all.end())), c.bytes);
    }

    EXPECT_EQ (out->getLastControlValue (16, 7), 200);   // as given, before masking
    // The note table is different: it is keyed by the note sent and holds the reduced velocity, so
    // note 200 with velocity 300 is found as 72 with 44.
    EXPECT_EQ (out->getLastNoteVelocity (1, 72), 44);

    // Gives up the second of the two opens, which is what really closes the port.
    out->close();
    EXPECT_FALSE (out->isOpen());
    out->close();                                        // one too many changes nothing
    // The closing is logged when the port really closes, not per call: three close() calls in this
    // test leave one line. "Desk" is the name plugIn() gives by default.
    int closedLines = 0;
    for (auto& l : log.getLines())
        closedLines += l.contains ("MIDI Out Desk closed") ? 1 : 0;
    EXPECT_EQ (closedLines, 1) << joined (log.getLines());
}

TEST_F (FakeMIDITest, ManagerFollowsTheSystemListByIdentifier)
{
    LogCapture log;
    plugIn ("a", "b", "Pad");
    ASSERT_EQ (manager->inputs.size(), 1);
    ASSERT_EQ (manager->outputs.size(), 1);
    EXPECT_TRUE (log.anyLineContains ("Device In Added : Pad (ID : a)"));
    EXPECT_TRUE (log.anyLineContains ("Device Out Added : Pad (ID : b)"));

    // A pass over an unchanged list must keep the same device object, since listeners and
    // parameters are tied to it by pointer.
    auto* before = manager->getInputDeviceWithID ("a");
    manager->checkDevices();
    EXPECT_EQ (manager->getInputDeviceWithID ("a"), before);

    fake.removeInput ("a");
    manager->checkDevices();
    EXPECT_EQ (manager->getInputDeviceWithID ("a"), nullptr);
    EXPECT_TRUE (log.anyLineContains ("Device In Removed : Pad (ID : a)"));
}

TEST_F (FakeMIDITest, TheDeviceParameterRemembersAnUnpluggedDevice)
{
    plugIn ("in-1", "out-1", "Pad");
    MIDIDeviceParameter p ("Device");
    p.setInputDevice (manager->getInputDeviceWithID ("in-1"));
    p.setOutputDevice (manager->getOutputDeviceWithID ("out-1"));
    // Input id first, output id second; an empty text stands for no device.
    EXPECT_EQ (JSON::toString (p.getValue(), true), "[\"in-1\", \"out-1\"]");

    // Unplugged: the value empties, the save keeps the ids.
    fake.removeInput ("in-1");
    fake.removeOutput ("out-1");
    manager->checkDevices();
    EXPECT_EQ (p.inputDevice, nullptr);
    EXPECT_EQ (JSON::toString (p.getValue(), true), "[\"\", \"\"]");
    // Taken while both ports are gone, so the ids in it come from what the parameter remembers.
    // The same data is loaded further down.
    const var saved = p.getJSONData();
    EXPECT_EQ (JSON::toString (saved["value"], true), "[\"in-1\", \"out-1\"]");

    // Plugged back: taken up again.
    plugIn ("in-1", "out-1", "Pad");
    EXPECT_EQ (p.inputDevice, manager->getInputDeviceWithID ("in-1"));
    EXPECT_EQ (p.outputDevice, manager->getOutputDeviceWithID ("out-1"));

    // Another run gave the same ports other ids: the name finds them.
    fake.removeInput ("in-1");
    fake.removeOutput ("out-1");
    manager->checkDevices();
    // Neither saved id exists now, so only the name "Pad" can lead the loaded parameter to these
    // ports.
    plugIn ("in-9", "out-9", "Pad");
    MIDIDeviceParameter loaded ("Device");
    loaded.loadJSONData (saved);
    EXPECT_EQ (loaded.inputDevice, manager->getInputDeviceWithID ("in-9"));
    EXPECT_EQ (loaded.outputDevice, manager->getOutputDeviceWithID ("out-9"));

    // Not an array of two texts: loads as no devices.
    MIDIDeviceParameter broken ("Device");
    auto* bad = new DynamicObject();
    bad->setProperty ("value", 42);
    // The var takes a counted reference to the object, so it needs no delete.
    broken.loadJSONData (var (bad));
    EXPECT_EQ (broken.inputDevice, nullptr);
    EXPECT_EQ (broken.outputDevice, nullptr);
}
