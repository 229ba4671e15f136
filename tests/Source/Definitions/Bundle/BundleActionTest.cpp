/*
 * Checks bundle actions from both ends: setValue sends a control's value to the members of bundle
 * 1, and getValue reports the feedback. The helper builds an action from its type and named
 * parameters, and the tests then read the members' own parameters to see what arrived. Feedback
 * follows the state of the bundle and not of the action, so a new action reports what another one
 * applied. For the same reason the steps within a test build on each other and can't be reordered
 * freely.
 */
#include "BundleWorld.h"
#include "Definitions/Bundle/BundleAction.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Bundle 1 holding cuelist 1, effect 1 and carousel 1. */
    struct BundleActionTest : public ::testing::Test, public BundleWorld
    {
        BundleActionTest()
        {
            c = cuelist (1);
            e = effect (1);
            k = carousel (1);
            b = bundle ({ { "+", "Cuelist", 1 }, { "+", "Effect", 1 }, { "+", "Carousel", 1 } });
        }

        /** An action of the type aimed at bundle 1, its parameters set by name. */
        std::unique_ptr<BundleAction> action (BundleAction::Type type, std::vector<std::pair<const char*, double>> settings = {})
        {
            // The type goes in as constructor data, while the other settings are parameters that
            // exist only once the action has been built, so they are set afterwards.
            auto params = var (new DynamicObject());
            params.getDynamicObject()->setProperty ("actionType", (int) type);
            auto a = std::make_unique<BundleAction> (params);
            a->param ("Bundle ID")->setValue (1);
            for (auto& [name, v] : settings)
            {
                // A fatal ASSERT can't be used in a function that returns a value, so a misspelt
                // parameter name is reported by EXPECT and the guard keeps the null pointer from
                // being used.
                auto* p = a->param (name);
                EXPECT_NE (p, nullptr) << name;
                if (p != nullptr)
                    p->setValue (v);
            }
            return a;
        }

        Cuelist* c = nullptr;
        Effect* e = nullptr;
        Carousel* k = nullptr;
        Bundle* b = nullptr;
    };
}

TEST_F (BundleActionTest, SizeMovesTheChosenLevelsAndReportsThem)
{
    auto size = action (BundleAction::SIZE);
    size->setValue (0.1, "fader", 0, false);
    EXPECT_FLOAT_EQ (c->htpLevel->floatValue(), 0.1f);
    EXPECT_FLOAT_EQ (c->ltpLevel->floatValue(), 1.0f) << "\"Move LTP\" is off by default";
    EXPECT_FLOAT_EQ (c->flashLevel->floatValue(), 1.0f);
    EXPECT_FLOAT_EQ (e->sizeValue->floatValue(), 0.1f);
    EXPECT_FLOAT_EQ (k->sizeValue->floatValue(), 0.1f);
    // The expected value is made from a float because the level has float precision: 0.1f widened
    // to double is not equal to 0.1.
    EXPECT_EQ (size->getValue(), var (0.1f));

    // The last argument marks the value as a relative step: 0.1 - 0.2 would be -0.1, and the
    // bundle holds it at 0.
    size->setValue (-0.2, "encoder", 0, true);
    EXPECT_EQ (b->getApplied().size, 0.0f) << "never below 0";
    EXPECT_EQ (size->getValue(), var (0.0f));
    EXPECT_FLOAT_EQ (c->htpLevel->floatValue(), 0.0f);

    auto setSize = action (BundleAction::SET_SIZE, { { "Size", 0.7 }, { "Move HTP", 0 }, { "Move LTP", 1 } });
    setSize->setValue (0.5, "button", 0, false);
    EXPECT_FLOAT_EQ (c->ltpLevel->floatValue(), 1.0f) << "a set type acts at 1 only";
    setSize->setValue (1, "button", 0, false);
    EXPECT_FLOAT_EQ (c->ltpLevel->floatValue(), 0.7f);
    // HTP still has the 0 left by the encoder step, since this action has "Move HTP" off.
    EXPECT_FLOAT_EQ (c->htpLevel->floatValue(), 0.0f);
}

TEST_F (BundleActionTest, SpeedsAndTheirFeedback)
{
    auto speed = action (BundleAction::SPEED);
    // The default maximum speed gives 0.25 * 600 = 150, and the feedback divides it back: 150 /
    // 600 = 0.25.
    speed->setValue (0.25, "fader", 0, false);
    EXPECT_FLOAT_EQ (c->chaserSpeed->floatValue(), 150.0f);
    EXPECT_FLOAT_EQ (e->speed->floatValue(), 150.0f);
    EXPECT_DOUBLE_EQ ((double) speed->getValue(), 0.25);

    auto twice = action (BundleAction::DOUBLE_SPEED), half = action (BundleAction::HALF_SPEED);
    twice->setValue (0.5, "button", 0, false);
    EXPECT_FLOAT_EQ (e->speed->floatValue(), 150.0f) << "acts at 1 only";
    twice->setValue (1, "button", 0, false);
    EXPECT_FLOAT_EQ (e->speed->floatValue(), 300.0f);
    half->setValue (1, "button", 0, false);
    EXPECT_FLOAT_EQ (e->speed->floatValue(), 150.0f);
    EXPECT_FLOAT_EQ (c->chaserSpeed->floatValue(), 150.0f);

    auto noMax = action (BundleAction::SPEED, { { "Max Speed", 0 } });
    // The bundle's speed is still 150 after the doubling and halving, so this gives 150000: the
    // feedback is not limited to 1.
    EXPECT_NEAR ((double) noMax->getValue(), 150.0 / 0.001, 1e-3) << "the divisor is at least 0.001";

    auto tap = action (BundleAction::TAP_TEMPO);
    // The test supplies the time in milliseconds, so no real waiting is needed. The lambda refers
    // to this local, so the bundle must not be tapped after the test's scope ends.
    double now = 100000;
    b->tapClock = [&now] { return now; };
    tap->setValue (1, "button", 0, false);
    now += 500;
    tap->setValue (0.5, "button", 0, false);
    tap->setValue (1, "button", 0, false);
    // The two taps that count are 500 ms apart, and 60000 / 500 = 120.
    EXPECT_FLOAT_EQ (b->getApplied().speed, 120.0f) << "the tap at 0.5 did nothing";
}

TEST_F (BundleActionTest, FadesAndMultipliersMapTheirRanges)
{
    auto fade = action (BundleAction::SET_FADE, { { "Fade duration from", 1 }, { "Fade duration to", 5 } });
    // The value is mapped linearly between the two durations: 1 + 0.25 * (5 - 1) = 2 seconds. The
    // feedback inverts this: (2 - 1) / (5 - 1) = 0.25.
    fade->setValue (0.25, "fader", 0, false);
    EXPECT_FLOAT_EQ (e->fadeInTime->floatValue(), 2.0f);
    EXPECT_FLOAT_EQ (e->fadeOutTime->floatValue(), 2.0f);
    EXPECT_FLOAT_EQ (c->offFade->floatValue(), 2.0f);
    EXPECT_DOUBLE_EQ ((double) fade->getValue(), 0.25);

    auto inOnly = action (BundleAction::SET_FADE, { { "Fade duration from", 0 }, { "Fade duration to", 10 }, { "Out fade", 0 } });
    // The in fade becomes 0 + 0.8 * 10 = 8, while the out fade keeps the 2 seconds set by the
    // action before.
    inOnly->setValue (0.8, "fader", 0, false);
    EXPECT_FLOAT_EQ (k->fadeInTime->floatValue(), 8.0f);
    EXPECT_FLOAT_EQ (k->fadeOutTime->floatValue(), 2.0f) << "the out fade stays";
    EXPECT_DOUBLE_EQ ((double) inOnly->getValue(), 0.8) << "reported from the in fade alone";
    EXPECT_DOUBLE_EQ ((double) action (BundleAction::SET_FADE)->getValue(), 0.0) << "equal durations";

    auto fixed = action (BundleAction::SET_FADE_FIXED, { { "Fade duration", 4 } });
    fixed->setValue (0, "button", 0, false);
    EXPECT_FLOAT_EQ (e->fadeOutTime->floatValue(), 4.0f) << "also on a release";

    auto sizeMult = action (BundleAction::SIZE_MULT, { { "From", 0 }, { "To", 2 } });
    sizeMult->setValue (0.5, "fader", 0, false);
    for (auto* p : { c->sizeMultiplier, e->sizeMultiplier, k->sizeMultiplier })
        EXPECT_FLOAT_EQ (p->floatValue(), 1.0f);
    EXPECT_DOUBLE_EQ ((double) sizeMult->getValue(), 0.5);

    auto speedFixed = action (BundleAction::SPEED_MULT_FIXED, { { "Fixed value", 3 } });
    speedFixed->setValue (0.9, "button", 0, false);
    EXPECT_FLOAT_EQ (e->speedMultiplier->floatValue(), 1.0f);
    speedFixed->setValue (1, "button", 0, false);
    EXPECT_FLOAT_EQ (e->speedMultiplier->floatValue(), 3.0f);
    // The multiplier of 3 applied by speedFixed lies halfway between 1 and 5: (3 - 1) / (5 - 1) =
    // 0.5. This action has never been given a value itself.
    EXPECT_DOUBLE_EQ ((double) action (BundleAction::SPEED_MULT, { { "From", 1 }, { "To", 5 } })->getValue(), 0.5);
}

TEST_F (BundleActionTest, StartStopAndFlashesGateAsTheirTypeSays)
{
    auto start = action (BundleAction::START), instant = action (BundleAction::STOP_INSTANT);
    // A start ignores the 0 of a release, so letting go of a button neither starts nor stops the
    // members.
    start->setValue (0, "button", 0, false);
    EXPECT_FALSE (e->isOn.load());
    start->setValue (1, "button", 0, false);
    EXPECT_TRUE (e->isOn.load());
    EXPECT_TRUE (k->isOn.load());
    EXPECT_NE (c->getCurrentCue(), nullptr);
    instant->setValue (1, "button", 0, false);
    EXPECT_FALSE (e->isOn.load());
    EXPECT_EQ (c->getCurrentCue(), nullptr);
    EXPECT_TRUE (start->getValue().isVoid()) << "no feedback for a start";

    // Unlike a start, a swop needs both edges: the 1 sets it and the 0 clears it, so a lost 0
    // would leave the effect swopped.
    auto swop = action (BundleAction::SWOP);
    swop->setValue (1, "button", 0, false);
    EXPECT_TRUE (brain->isSwopped (e)) << "swops while held";
    swop->setValue (0, "button", 0, false);
    EXPECT_FALSE (brain->isSwopped (e)) << "and releases on its 0";

    auto elsewhere = action (BundleAction::SIZE, { { "Bundle ID", 9 } });
    elsewhere->setValue (0.3, "fader", 0, false);
    EXPECT_FLOAT_EQ (e->sizeValue->floatValue(), 1.0f) << "no bundle 9: nothing happens";
    EXPECT_TRUE (elsewhere->getValue().isVoid());
}
