/*
 * Checks what InterfaceAction sends for an incoming value: the bytes on a fake MIDI output, the
 * OSC message it builds, and the lines that arrive at OSC sinks. Tables of cases set the action's
 * parameters, run it and compare the result as text. The link switch decides whether the incoming
 * value is mapped onto an output range or a fixed value goes out. The last test covers which
 * parameters exist and which of them the editor hides.
 */
#include <gtest/gtest.h>
#include "Definitions/Actions/InterfaceAction.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "Source/Common/MIDI/FakeMIDIFixture.h"
#include "Source/Definitions/Interface/OSCTestPeers.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // Type 0 is named "Send MIDI" and any other number "Send OSC", while the number itself goes
    // into actionType. For 0 the text is {"type": "Send MIDI", "actionType": 0}.
    std::unique_ptr<InterfaceAction> makeAction (int type)
    {
        return std::make_unique<InterfaceAction> (JSON::parse ("{\"type\": \"" + String (type == 0 ? "Send MIDI" : "Send OSC")
                                                               + "\", \"actionType\": " + String (type) + "}"));
    }

    /** One send: the message type, the link switch and output range, the incoming value, and what goes out. */
    struct SendCase
    {
        const char* what;
        int type;
        bool linked;
        // x is the output for an incoming 0 and y the output for 1, so x may be the larger one to
        // reverse the direction.
        Point<float> range;
        double value;
        // Hex bytes for MIDI, the text of describe() for OSC, and an empty string when nothing may
        // be sent.
        const char* expected;
    };

    /** "address tag value" of the message, empty when nothing would be sent. */
    String describe (const OSCMessageData& m)
    {
        // An empty address is how buildOSCMessage reports that there is nothing to send.
        if (m.address.isEmpty())
            return {};
        String s = m.address;
        for (auto& a : m.args)
        {
            // The tags T and F carry their value themselves, so a boolean ends after the tag, as
            // in "/x T".
            s << " " << String::charToString (a.tag);
            if (a.tag == 'f')      s << " " << String (a.doubleValue);
            else if (a.tag == 'i') s << " " << String (a.intValue);
            else if (a.tag == 's') s << " " << a.stringValue;
        }
        return s;
    }

    /** A MIDI interface of the project's list on the fake output "out-1". */
    struct MIDIDesk : public FakeMIDITest
    {
        // The order counts: the fake output has to be plugged in before the interface can look it
        // up by its ID and select it.
        void SetUp() override
        {
            FakeMIDITest::SetUp();
            plugIn ("", "out-1");
            InterfaceManager::getInstance()->clear();
            midi = dynamic_cast<MIDIInterface*> (InterfaceManager::getInstance()->addItem (
                InterfaceManager::getInstance()->factory.createByType ("MIDI"), var(), false));
            midi->deviceParam->setOutputDevice (manager->getOutputDeviceWithID ("out-1"));
        }

        void TearDown() override
        {
            // The interface goes first, while the fake MIDI setup it uses still exists.
            InterfaceManager::getInstance()->clear();
            FakeMIDITest::TearDown();
        }

        // The fake keeps all bytes ever sent, and seen marks how many were already returned. After
        // one note of three bytes, the next call starts at offset 3. Call it once after each send,
        // or the bytes of two sends come back together.
        String sent()
        {
            const auto all = fake.sentBytes ("out-1");
            const std::vector<uint8> fresh (all.begin() + (long) seen, all.end());
            seen = all.size();
            return hex (fresh);
        }

        MIDIInterface* midi = nullptr;
        size_t seen = 0;
    };
}

TEST_F (MIDIDesk, SendMIDIForwardsOrSendsItsFixedValueOnEveryCall)
{
    // 3C is the pitch 60 and 64 the fixed value 100, which goes out on a release as well. Linked
    // values are truncated: half of 0..127 is 63.5 and becomes 63, or 3F. The pitch wheel is split
    // into two 7-bit halves, low one first: 8191.5 becomes 8191 = 63 * 128 + 127, so 7F 3F, and
    // the fixed 8192 = 64 * 128 gives 00 40.
    const SendCase cases[] = {
        { "fixed note, press",             InterfaceAction::NOTE,           false, { 0, 127 },     1.0,  "90 3C 64" },
        { "fixed note, release too",       InterfaceAction::NOTE,           false, { 0, 127 },     0.0,  "90 3C 64" },
        { "linked note, full",             InterfaceAction::NOTE,           true,  { 0, 127 },     1.0,  "90 3C 7F" },
        { "linked note, 63.5 truncated",   InterfaceAction::NOTE,           true,  { 0, 127 },     0.5,  "90 3C 3F" },
        { "linked note, zero",             InterfaceAction::NOTE,           true,  { 0, 127 },     0.0,  "90 3C 00" },
        { "reversed CC range, 1",          InterfaceAction::CONTROL_CHANGE, true,  { 127, 0 },     1.0,  "B0 3C 00" },
        { "reversed CC range, 0",          InterfaceAction::CONTROL_CHANGE, true,  { 127, 0 },     0.0,  "B0 3C 7F" },
        { "linked pitch wheel, half",      InterfaceAction::PITCH_WHEEL,    true,  { 0, 16383 },   0.5,  "E0 7F 3F" },
        { "fixed pitch wheel",             InterfaceAction::PITCH_WHEEL,    false, { 0, 16383 },   0.3,  "E0 00 40" },
    };

    for (auto& c : cases)
    {
        auto action = makeAction (InterfaceAction::SEND_MIDI);
        action->midiType->setValueWithData (c.type);
        action->midiPitchOrNumber->setValue (60);
        // Both fixed values are set for every type, so taking the one of the wrong width shows up
        // in the bytes.
        action->midiValue7b->setValue (100);
        action->midiValue14b->setValue (8192);
        action->linkValueWithInput->setValue (c.linked);
        (c.type == InterfaceAction::PITCH_WHEEL ? action->midiOutputRange14b : action->midiOutputRange)->setPoint (c.range.x, c.range.y);

        action->setValue (c.value, {}, 0, false);
        EXPECT_EQ (sent(), c.expected) << c.what;
    }

    // No interface with an output device: nothing, and no failure.
    midi->deviceParam->setOutputDevice (nullptr);
    makeAction (InterfaceAction::SEND_MIDI)->setValue (1.0, {}, 0, false);
    EXPECT_EQ (sent(), "");
}

TEST (InterfaceAction, OSCMessagesByValueTypeLinkAndRange)
{
    // A linked value is mapped onto the range and, unlike MIDI, rounded for an integer: 0.25 of
    // 0..10 is 2.5 and gives 3, while 0.24 gives 2. 16777217 is 2^24 + 1, the first whole number a
    // float cannot hold, so a detour through float would send 16777216. A linked boolean is true
    // at 1 and false at 0.5, whereas a fixed one is sent on 1 and not on 0.
    const SendCase cases[] = {
        { "trigger on 1",                  InterfaceAction::TRIGGER, false, { 0, 0 },  1.0,  "/x" },
        { "trigger: 0 sends nothing",      InterfaceAction::TRIGGER, false, { 0, 0 },  0.0,  "" },
        { "trigger: 0.99 sends nothing",   InterfaceAction::TRIGGER, false, { 0, 0 },  0.99, "" },
        { "float, range left at 0..0",     InterfaceAction::FLOAT,   true,  { 0, 0 },  0.7,  "/x f 0" },
        { "float 0.25 of 0..10",           InterfaceAction::FLOAT,   true,  { 0, 10 }, 0.25, "/x f 2.5" },
        { "integer 2.5 away from zero",    InterfaceAction::INTEGER, true,  { 0, 10 }, 0.25, "/x i 3" },
        { "integer 2.4 down",              InterfaceAction::INTEGER, true,  { 0, 10 }, 0.24, "/x i 2" },
        { "integer fixed, exact",          InterfaceAction::INTEGER, false, { 0, 10 }, 1.0,  "/x i 16777217" },
        { "boolean linked 1",              InterfaceAction::BOOLEAN, true,  { 0, 0 },  1.0,  "/x T" },
        { "boolean linked 0.5",            InterfaceAction::BOOLEAN, true,  { 0, 0 },  0.5,  "/x F" },
        { "boolean fixed on, 1",           InterfaceAction::BOOLEAN, false, { 0, 0 },  1.0,  "/x T" },
        { "boolean fixed, 0 sends nothing",InterfaceAction::BOOLEAN, false, { 0, 0 },  0.0,  "" },
        { "string, hidden link on",        InterfaceAction::STRING,  true,  { 0, 0 },  0.3,  "/x s hello" },
    };

    for (auto& c : cases)
    {
        // Every case gets a new action with the same fixed outputs, so the type and the link
        // switch alone select what is used. The message is only built here, so no network is
        // involved.
        auto action = makeAction (InterfaceAction::SEND_OSC);
        action->address->setValue ("/x");
        action->valueType->setValueWithData (c.type);
        action->linkValueWithInput->setValue (c.linked);
        action->oscOutputRange->setPoint (c.range.x, c.range.y);
        action->intOutputValue->setValue (16777217);
        action->boolOutputValue->setValue (true);
        action->stringOutputValue->setValue ("hello");
        EXPECT_EQ (describe (action->buildOSCMessage (c.value)), c.expected) << c.what;
    }

    auto action = makeAction (InterfaceAction::SEND_OSC);
    // An OSC address has to begin with a slash and may not contain a space. The input is 1.0, so a
    // missing message is due to the address and not to a release.
    for (auto* bad : { "example", "", "/with space" })
    {
        action->address->setValue (bad);
        EXPECT_EQ (describe (action->buildOSCMessage (1.0)), "") << bad;
    }
}

TEST_F (OSCInterfaceTest, SendOSCGoesThroughEveryInterfaceInOrderOrOnlyTheChosenOne)
{
    OSCSink first, second;
    addOSC (first.port());
    auto* two = addOSC (second.port());
    two->setNiceName ("Second");   // without an engine the list leaves names alike

    auto action = makeAction (InterfaceAction::SEND_OSC);
    action->address->setValue ("/go");
    // No interface is chosen yet, so this one call goes out through both.
    action->setValue (1, {}, 0, false);
    ASSERT_TRUE (first.waitForCount (1));
    ASSERT_TRUE (second.waitForCount (1));

    // From here on, only the second interface may send.
    action->oscInterface->setTargetContainer (two);
    action->setValue (1, {}, 0, false);
    action->address->setValue ("/last");
    action->setValue (1, {}, 0, false);
    // The second sink gets one line from the shared send and two from its own. "/last" is the
    // final send, so once it is there, the first sink is checked for extra lines.
    ASSERT_TRUE (second.waitForCount (3)) << second.lines().joinIntoString (" | ") << " / " << first.lines().joinIntoString (" | ");
    EXPECT_EQ (second.lines(), StringArray ({ "/go", "/go", "/last" }));
    EXPECT_EQ (first.lines(), StringArray ({ "/go" }));
}

TEST (InterfaceAction, ParametersByTypeAndWhatTheEditorShows)
{
    // The parameters of the base class come first in the list, so counting them shows where the
    // action's own ones begin. Their order is checked too.
    const int baseCount = Action (JSON::parse ("{\"type\": \"X\"}")).controllables.size();
    auto midi = makeAction (InterfaceAction::SEND_MIDI);
    StringArray names;
    for (int i = baseCount; i < midi->controllables.size(); ++i)
        names.add (midi->controllables[i]->niceName);
    EXPECT_EQ (names, StringArray ({ "MIDI Interface", "Midi Type", "Midi Channel", "Midi Pitch Or Number", "Link value with input",
                                     "Midi Value 7b", "Midi Value 14b", "Midi Output Range", "Midi Output Range 14b" }));

    // The flags after linked say what the editor shows. The pitch wheel has no number and uses the
    // 14-bit fields. Linking swaps the fixed value for the range, so exactly one of the four value
    // fields is visible in each row.
    struct MIDICase { int type; bool linked; bool number, v7, v14, range, range14; };
    const MIDICase midiCases[] = {
        { InterfaceAction::NOTE,        false, true,  true,  false, false, false },
        { InterfaceAction::NOTE,        true,  true,  false, false, true,  false },
        { InterfaceAction::PITCH_WHEEL, false, false, false, true,  false, false },
        { InterfaceAction::PITCH_WHEEL, true,  false, false, false, false, true },
    };
    for (auto& c : midiCases)
    {
        // One action goes through all rows, so each change has to show fields again as well as
        // hide them.
        midi->midiType->setValueWithData (c.type);
        midi->linkValueWithInput->setValue (c.linked);
        EXPECT_EQ (! midi->midiPitchOrNumber->hideInEditor, c.number) << c.type << c.linked;
        EXPECT_EQ (! midi->midiValue7b->hideInEditor, c.v7) << c.type << c.linked;
        EXPECT_EQ (! midi->midiValue14b->hideInEditor, c.v14) << c.type << c.linked;
        EXPECT_EQ (! midi->midiOutputRange->hideInEditor, c.range) << c.type << c.linked;
        EXPECT_EQ (! midi->midiOutputRange14b->hideInEditor, c.range14) << c.type << c.linked;
    }

    // A reset brings the ranges to (0, 0), not to what a new action starts with.
    EXPECT_EQ (midi->midiOutputRange->getValue(), var (Array<var> { 0.0f, 127.0f }));
    midi->midiOutputRange->resetValue();
    EXPECT_EQ (midi->midiOutputRange->getValue(), var (Array<var> { 0.0f, 0.0f }));

    auto osc = makeAction (InterfaceAction::SEND_OSC);
    struct OSCCase { int type; bool linked; bool link, b, i, f, s, range; };
    // A trigger and a string have nothing to link, so the switch itself is hidden. The string row
    // has it on all the same and must still show the fixed text and no range.
    const OSCCase oscCases[] = {
        { InterfaceAction::TRIGGER, false, false, false, false, false, false, false },
        { InterfaceAction::BOOLEAN, false, true,  true,  false, false, false, false },
        { InterfaceAction::INTEGER, true,  true,  false, false, false, false, true },
        { InterfaceAction::FLOAT,   false, true,  false, false, true,  false, false },
        { InterfaceAction::STRING,  true,  false, false, false, false, true,  false },
    };
    for (auto& c : oscCases)
    {
        osc->valueType->setValueWithData (c.type);
        osc->linkValueWithInput->setValue (c.linked);
        EXPECT_EQ (! osc->linkValueWithInput->hideInEditor, c.link) << c.type;
        EXPECT_EQ (! osc->boolOutputValue->hideInEditor, c.b) << c.type;
        EXPECT_EQ (! osc->intOutputValue->hideInEditor, c.i) << c.type;
        EXPECT_EQ (! osc->floatOutputValue->hideInEditor, c.f) << c.type;
        EXPECT_EQ (! osc->stringOutputValue->hideInEditor, c.s) << c.type;
        EXPECT_EQ (! osc->oscOutputRange->hideInEditor, c.range) << c.type;
    }

    // Another number: no parameters, and nothing happens.
    InterfaceAction other (JSON::parse ("{\"type\": \"X\", \"actionType\": 5}"));
    EXPECT_EQ (other.controllables.size(), baseCount);
    other.setValue (1.0, {}, 0, false);
}
