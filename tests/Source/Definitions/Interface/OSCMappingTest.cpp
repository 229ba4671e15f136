/*
 * Feeds OSC messages to mappings and reads back what a recording action was called with, so
 * address matching, argument conversion and the two ranges are checked by their effect. Where a
 * test calls processMessage itself, it reads the calls straight after, with no wait. The last test
 * instead sends datagrams to a listening interface, so there the calls come in later and have to
 * be waited for.
 */
#include <gtest/gtest.h>
#include "OSCTestPeers.h"
#include "Source/Definitions/Actions/RecordingAction.h"
#include "helpers/ProcessRunner.h"
#include "helpers/OscSend.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A mapping on "/fader" with one recording action. */
    struct MappingWithAction
    {
        MappingWithAction()
        {
            mapping.address->setValue ("/fader");
            // The cast relies on addItem handing back the very object passed in. Nothing here
            // deletes the action after that, so the pointer is for looking only and must not be
            // used once the mapping is gone.
            action = static_cast<RecordingAction*> (mapping.actionManager.addItem (new RecordingAction(), var(), false));
        }

        OSCMapping mapping;
        RecordingAction* action = nullptr;
    };

    // Converts each recorded value to double, in call order, so that a whole run can be compared
    // with one list whatever type the values arrived in.
    std::vector<double> valuesOf (const RecordingAction& a)
    {
        std::vector<double> out;
        for (auto& c : a.getCalls())
            out.push_back ((double) c.value);
        return out;
    }
}

TEST (OSCMapping, ValuesFromTheFirstArgumentThroughBothRanges)
{
    // The output range stays at 0..1, so the expected value is (arg - inLow) / (inHigh - inLow).
    // For the reversed range that is (0.25 - 1) / (0 - 1) = 0.75. With equal ends the divisor
    // would be 0, and the output's low end is expected instead.
    struct Case { const char* what; float inLow, inHigh; OSCArg arg; double expected; };
    const Case cases[] = {
        { "integer 127 of 0..127",          0, 127, OSCArg::fromInt (127),       1.0 },
        { "integer 0 of 0..127",            0, 127, OSCArg::fromInt (0),         0.0 },
        { "float 63.5 of 0..127",           0, 127, OSCArg::fromFloat (63.5f),   0.5 },
        { "a reversed input range",         1, 0,   OSCArg::fromFloat (0.25f),   0.75 },
        { "not limited to the output",      0, 1,   OSCArg::fromFloat (2.0f),    2.0 },
        { "below the input range",          0, 1,   OSCArg::fromInt (-1),        -1.0 },
        { "a number's text",                0, 1,   OSCArg::fromString ("0.5"),  0.5 },
        { "true",                           0, 1,   OSCArg::fromBool (true),     1.0 },
        { "false",                          0, 1,   OSCArg::fromBool (false),    0.0 },
        { "equal input ends: the low end",  5, 5,   OSCArg::fromFloat (7.0f),    0.0 },
    };

    for (auto& c : cases)
    {
        // A new mapping for each case keeps the count of calls at one and lets no range carry
        // over.
        MappingWithAction m;
        m.mapping.inputRange->setPoint (c.inLow, c.inHigh);
        // The second argument must be ignored: in the first case, 99 of 0..127 would give about
        // 0.78 instead of 1.0.
        m.mapping.processMessage (OSCMessageData ("/fader", { c.arg, OSCArg::fromInt (99) }));
        const auto calls = m.action->getCalls();
        ASSERT_EQ (calls.size(), 1u) << c.what;
        EXPECT_NEAR ((double) calls[0].value, c.expected, 1e-6) << c.what;
        // An integer, a bool or a number's text must come out as a double too, unlike the int that
        // a message without arguments gives.
        EXPECT_TRUE (calls[0].value.isDouble()) << c.what;
        EXPECT_EQ (calls[0].origin, String()) << c.what;
        EXPECT_EQ (calls[0].incrementIndex, 0);
        EXPECT_FALSE (calls[0].isRelative);
    }
}

// A first argument of the wrong type drives nothing: it is no 0.
TEST (OSCMapping, AnArgumentThatIsNoNumberIsRefused)
{
    MappingWithAction m;
    // Text as such is not refused, since "0.5" counts as a number; "go" cannot be read as one. The
    // three share one mapping, so a call caused by any of them would show below.
    for (auto& arg : { OSCArg::fromString ("go"), OSCArg::fromBlob (MemoryBlock (3)), OSCArg::fromColour (0xff0000ffu) })
        m.mapping.processMessage (OSCMessageData ("/fader", { arg }));
    EXPECT_TRUE (m.action->getCalls().empty());
}

TEST (OSCMapping, AddressMatchesExactlyAndAMessageWithoutArgumentsPressesAndReleases)
{
    MappingWithAction m;
    m.mapping.address->setValue ("/cue/go");
    // These differ from the mapping's address by case, by a wildcard, by an extra part and by a
    // missing part. The wildcard would match if the incoming address were treated as a pattern.
    for (auto* other : { "/Cue/go", "/cue/*", "/cue/go/x", "/cue" })
        m.mapping.processMessage (OSCMessageData (other, { OSCArg::fromInt (1) }));
    EXPECT_TRUE (m.action->getCalls().empty());

    m.mapping.processMessage (OSCMessageData ("/cue/go"));
    const auto calls = m.action->getCalls();
    // One message makes both calls, 1 for the press and then 0 for the release. The total of two
    // also depends on the four addresses above having left nothing behind.
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_TRUE (calls[0].value.isInt());
    EXPECT_EQ ((int) calls[0].value, 1);
    EXPECT_EQ ((int) calls[1].value, 0);

    // Disabled: nothing.
    m.mapping.enabled->setValue (false);
    m.mapping.processMessage (OSCMessageData ("/cue/go"));
    EXPECT_EQ (m.action->getCalls().size(), 2u);
}

TEST (OSCMapping, RangesResetToWhatANewMappingHasAndLearnSwitchesAreNotSaved)
{
    OSCMapping m;
    // Both ranges are moved away from 0..1 first, so that a reset without effect would be noticed.
    m.inputRange->setPoint (3, 9);
    m.outputRange->setPoint (0.2f, 0.4f);
    m.inputRange->resetValue();
    m.outputRange->resetValue();
    EXPECT_EQ (m.inputRange->getValue(), var (Array<var> { 0.0f, 1.0f }));
    EXPECT_EQ (m.outputRange->getValue(), var (Array<var> { 0.0f, 1.0f }));

    // The output is limited to 0..1; the input is not.
    m.outputRange->setPoint (-1, 2);
    EXPECT_EQ (m.outputRange->getValue(), var (Array<var> { 0.0f, 1.0f }));
    m.inputRange->setPoint (-100, 300);
    EXPECT_EQ (m.inputRange->getValue(), var (Array<var> { -100.0f, 300.0f }));

    m.learn->setValue (true);
    m.learnRange->setValue (true);
    // Read directly after setValue, so the atomic flag has to follow the parameter before that
    // call returns.
    EXPECT_TRUE (m.learnRangeActive.load());
    const auto saved = JSON::toString (m.getJSONData());
    // The closing quote is left out on purpose of the search, so any quoted text that begins with
    // Learn is caught, not just one exact name.
    EXPECT_FALSE (saved.contains ("\"Learn")) << saved;
    EXPECT_TRUE (saved.contains ("\"actions\"")) << saved;

    OSCMapping loaded;
    // Both switches are still on in the saved mapping, so finding them off here shows that loading
    // does not bring them back. The input range shows that the data was really loaded.
    loaded.loadJSONData (m.getJSONData());
    EXPECT_FALSE (loaded.learn->boolValue());
    EXPECT_FALSE (loaded.learnRange->boolValue());
    EXPECT_EQ (loaded.inputRange->getValue(), var (Array<var> { -100.0f, 300.0f }));
    EXPECT_EQ (m.getTypeString(), "OSCMapping");
}

TEST_F (OSCInterfaceTest, MappingsTakeWhatLibloSendsInListOrderSkippingADisabledOne)
{
    auto* osc = addOSC (freePort());
    ASSERT_TRUE (osc->isReceiving());

    std::vector<RecordingAction*> actions;
    // All three mappings listen to the same address and differ only in their place in the list
    // and, for the middle one, in being disabled.
    for (int i = 0; i < 3; ++i)
    {
        auto* m = osc->mappingManager.addItem (nullptr, var(), false);
        m->address->setValue ("/fader/1");
        m->inputRange->setPoint (0, 127);
        actions.push_back (static_cast<RecordingAction*> (m->actionManager.addItem (new RecordingAction(), var(), false)));
    }
    osc->mappingManager.items[1]->enabled->setValue (false);

    // "/fader/1/" arrives without its trailing slash and matches too.
    for (auto* address : { "/fader/1", "/fader/1/" })
    {
        ASSERT_TRUE (oscSend (osc->localPort->intValue(), { address, "i", "127" }, 10000));
    }
    // Waiting for the last mapping is enough: a message goes through the list in order, so once
    // the third has two calls, the first has its two as well and the disabled second has been
    // passed over.
    ASSERT_TRUE (waitFor ([&] { return actions[2]->getCalls().size() >= 2; }, 10000));
    EXPECT_EQ (valuesOf (*actions[0]), (std::vector<double> { 1.0, 1.0 }));
    EXPECT_TRUE (actions[1]->getCalls().empty());

    // Saved in the interface under "mappings", after the outputs and before the feedbacks.
    const auto saved = JSON::toString (osc->getJSONData());
    EXPECT_LT (saved.indexOf ("\"oscOutputs\""), saved.indexOf ("\"mappings\""));
    EXPECT_LT (saved.indexOf ("\"mappings\""), saved.indexOf ("\"feedbacks\""));
}
