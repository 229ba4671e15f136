/*
 * Pins down how a patch's corrections change a channel's value on its way to the DMX output. The
 * fixture builds one dimmer on demand and attaches corrections to whichever patch a test passes
 * in. The tests work outwards: the arithmetic of a lone correction, then which corrections in a
 * patch's list take part, then the resend that an edit sets off, and last the bytes that reach two
 * interfaces after a processing cycle.
 */
#include "FixtureFixtures.h"

using namespace lumivar::test;

namespace
{
    struct FixturePatchCorrectionTest : public ::testing::Test, public FixtureWorld
    {
        /** An intensity channel on sub-fixture 0 of a fresh fixture. */
        SubFixtureChannel* intensityChannel()
        {
            // Built on the first call and reused afterwards, so repeated calls in one test share a
            // single dimmer.
            if (fixture == nullptr)
            {
                auto* t = addType ("Dimmer");
                intensity = addChannel (t, "8bits", "Intensity");
                fixture = addFixture (t);
            }
            return fixture->getSubFixture (0)->channelsList.getFirst();
        }

        // An empty typeName leaves the channel type unset, which is how the matching test gets a
        // correction that names no type.
        FixturePatchCorrection* addCorrection (FixturePatch* p, int subId, const juce::String& typeName)
        {
            auto* c = p->corrections.addItem (nullptr, juce::var(), false);
            c->subFixtureId->setValue (subId);
            if (typeName.isNotEmpty())
                c->channelType->setTargetContainer (channelType (typeName));
            return c;
        }

        FixtureTypeChannel* intensity = nullptr;
        Fixture* fixture = nullptr;
    };
}

TEST_F (FixturePatchCorrectionTest, OneCorrectionInvertsThenOffsetsThenLimitsThenCurves)
{
    FixturePatchCorrection fresh;
    EXPECT_TRUE (fresh.isReady);
    EXPECT_EQ (juce::String ("Out curve"), fresh.curve.niceName);
    EXPECT_EQ (2, fresh.curve.items.size());

    struct Case { bool invert; float offset; float in; float out; };
    // Both limits are exercised: 0.9 + 0.3 = 1.2 is cut to 1, and 0.2 - 0.5 = -0.3 is raised to 0.
    // The results also rely on the default two-key curve passing these values through unchanged.
    const Case cases[] = {
        { false,  0.0f, 0.4f, 0.4f },
        { true,   0.0f, 0.2f, 0.8f },
        { false,  0.3f, 0.9f, 1.0f },
        { false, -0.5f, 0.2f, 0.0f },
        { true,   0.1f, 0.2f, 0.9f },     // inversion before the offset: not 0.7
        { false,  0.0f, 1.7f, 1.0f },     // limited before the curve
    };

    for (auto& c : cases)
    {
        FixturePatchCorrection corr;
        corr.invertChannel->setValue (c.invert);
        corr.offsetValue->setValue (c.offset);
        EXPECT_NEAR (c.out, corr.apply (c.in), 1e-5) << c.invert << " " << c.offset << " " << c.in;
    }

    FixturePatchCorrection noKeys;
    // A curve without keys turns 0.6 into 0, while a single key gives its own value: 0.3 for an
    // input of 0.9.
    noKeys.curve.clear();
    EXPECT_FLOAT_EQ (0.0f, noKeys.apply (0.6f));
    FixturePatchCorrection oneKey;
    oneKey.curve.removeItem (oneKey.curve.items.getLast(), false);
    oneKey.curve.items.getFirst()->value->setValue (0.3);
    EXPECT_NEAR (0.3f, oneKey.apply (0.9f), 1e-5);
}

TEST_F (FixturePatchCorrectionTest, MatchingNeedsTheSubFixtureAndTheVeryChannelType)
{
    auto* ch = intensityChannel();
    auto* di = addInterface();
    auto* p = patch (fixture, di, 1);

    auto* match = addCorrection (p, 0, "Intensity");
    auto* wrongSub = addCorrection (p, 1, "Intensity");
    auto* wrongType = addCorrection (p, 0, "Red");
    auto* untyped = addCorrection (p, 0, "");
    // The same 0.1 on all four lets the sum tell how many took part: 0.5 becomes 0.6 with one
    // match and 0.7 with two.
    for (auto* c : { match, wrongSub, wrongType, untyped })
        c->offsetValue->setValue (0.1);

    EXPECT_TRUE (match->matches (ch));
    EXPECT_FALSE (wrongSub->matches (ch));
    EXPECT_FALSE (wrongType->matches (ch));
    EXPECT_FALSE (untyped->matches (ch));
    EXPECT_NEAR (0.6f, p->corrections.applyCorrections (ch, 0.5f), 1e-5);

    auto* again = addCorrection (p, 0, "Intensity");
    again->offsetValue->setValue (0.1);
    EXPECT_NEAR (0.7f, p->corrections.applyCorrections (ch, 0.5f), 1e-5) << "each works on the one before";

    again->enabled->setValue (false);
    EXPECT_NEAR (0.6f, p->corrections.applyCorrections (ch, 0.5f), 1e-5);
    // With again disabled and match not ready, no matching correction is left to act, so 0.5 comes
    // back unchanged.
    match->isReady = false;
    EXPECT_NEAR (0.5f, p->corrections.applyCorrections (ch, 0.5f), 1e-5);
    EXPECT_NEAR (0.5f, p->corrections.applyCorrections (nullptr, 0.5f), 1e-5) << "no active source: nothing applied";
}

TEST_F (FixturePatchCorrectionTest, AnEditReSendsTheMatchedChannel)
{
    auto* ch = intensityChannel();
    auto* p = patch (fixture, addInterface(), 1);
    auto* c = addCorrection (p, 0, "Intensity");
    runCycle();
    // Cleared after a cycle has run, so the flags checked below must have been set by the edit.
    ch->forceOutput = false;
    ch->isDirty = false;

    c->invertChannel->setValue (true);
    EXPECT_TRUE (ch->forceOutput);
    EXPECT_TRUE (ch->isDirty);

    // Naming nothing, it forces nothing (its fixture still recomputes, as
    // for any patch edit).
    ch->forceOutput = false;
    c->subFixtureId->setValue (3);
    EXPECT_FALSE (ch->forceOutput);
}

TEST_F (FixturePatchCorrectionTest, InvertAndOffsetOnOnePatchLeaveTheOtherPatchAlone)
{
    intensityChannel();
    intensity->defaultValue->setValue (0.6);
    // Has to follow the change of default value, so that the rebuilt sub-fixtures start from 0.6.
    fixture->buildSubFixtures();

    auto* one = addInterface ("One");
    auto* two = addInterface ("Two");
    auto* corrected = patch (fixture, one, 10);
    patch (fixture, two, 10);

    auto* c = addCorrection (corrected, 0, "Intensity");
    c->invertChannel->setValue (true);
    c->offsetValue->setValue (0.25);

    runCycle();

    // 0.65 * 255 = 165.75, which is rounded to 166 rather than cut to 165. The same address on the
    // other interface gets 0.6 * 255 = 153.
    EXPECT_EQ (166, one->getOutputValue (10)) << "1 - 0.6 + 0.25 = 0.65";
    EXPECT_EQ (153, two->getOutputValue (10)) << "0.6 uncorrected";
}
