/*
 * Checks a parameter that is driven by its own automation: a curve for numbers, a gradient for
 * colours. Switching the control mode to AUTOMATION creates the automation and starts its thread,
 * which advances a position and feeds the resulting value back to the parameter; switching to
 * MANUAL removes it again. Tests that need exact positions call stopPlaying first, because the
 * thread would otherwise move them in the meantime. The others wait for a condition with a time
 * limit.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "../../../helpers/MessageLoop.h"

using namespace juce;

namespace
{
    /** A parameter in animation mode, inside a container so its changes are heard. */
    struct Animated
    {
        // The parameter joins its container before the mode changes, so the automation starts with
        // the listener chain in place. Without a range the parameter has no limits to pass on to
        // the curve.
        explicit Animated (bool ranged = true)
        {
            param = ranged ? new FloatParameter ("Dimmer", "", 0.4, 0.0, 1.0) : new FloatParameter ("Speed", "", 0.4);
            owner.addControllable (param);
            param->setControlMode (Parameter::AUTOMATION);
        }

        // Null whenever the parameter is not in automation mode, so fetch it again after a mode
        // change instead of keeping the old pointer.
        ParameterNumberAutomation* automation()   { return dynamic_cast<ParameterNumberAutomation*> (param->getAutomation()); }

        ControllableContainer owner { "Owner" };
        FloatParameter* param;
    };
}

TEST (ParameterAutomation, LoopAndPingPongSteps)
{
    Animated a;
    auto* pa = a.automation();
    ASSERT_NE (pa, nullptr);
    // advance is called by hand below, and the playing thread must not step the same position.
    pa->stopPlaying();
    pa->length->setValue (2.0);

    struct Case { const char* mode; float from; bool reversed; float expected; bool reversedAfter; };
    // Each case takes one step of 0.02 on a length of 2. Loop wraps: 1.99 + 0.02 = 2.01 becomes
    // 0.01. Ping Pong turns round and takes the step from where it was: 1.99 - 0.02 = 1.97, and at
    // the other end 0.005 + 0.02 = 0.025.
    const Case cases[] =
    {
        { "Loop",      1.99f,  false, 0.01f,  false },
        { "Ping Pong", 1.99f,  false, 1.97f,  true },
        { "Ping Pong", 0.005f, true,  0.025f, false },
        { "Ping Pong", 1.0f,   true,  0.98f,  true },
        { "Missing",   1.99f,  false, 0.01f,  false },
    };

    for (auto& c : cases)
    {
        // A value that is not among the options can't be set by key, so it is written directly; it
        // must then behave like Loop.
        if (String (c.mode) == "Missing")
            pa->mode->setValue ("No such mode");
        else
            pa->mode->setValueWithKey (c.mode);

        pa->automation.position->setValue (c.from);
        pa->reversed = c.reversed;
        pa->advance (0.02);
        EXPECT_NEAR (pa->automation.position->floatValue(), c.expected, 1e-5) << c.mode << " from " << c.from;
        EXPECT_EQ (pa->reversed.load(), c.reversedAfter) << c.mode << " from " << c.from;
    }
}

TEST (ParameterAutomation, DefaultKeysRangeAndEditability)
{
    Animated a;
    auto* pa = a.automation();
    ASSERT_NE (pa, nullptr);
    EXPECT_TRUE (a.param->feedbackOnly);
    EXPECT_EQ (pa->niceName, "Dimmer automation");

    auto& curve = pa->automation;
    // The curve starts at 0 and ends on the value the parameter had when it was switched, 0.4.
    ASSERT_EQ (curve.items.size(), 2);
    EXPECT_FLOAT_EQ (curve.items[0]->position->floatValue(), 0.0f);
    EXPECT_FLOAT_EQ (curve.items[0]->value->floatValue(), 0.0f);
    EXPECT_NE (dynamic_cast<CubicEasing*> (curve.items[0]->easing.get()), nullptr);
    EXPECT_FLOAT_EQ (curve.items[1]->position->floatValue(), curve.length->floatValue());
    EXPECT_FLOAT_EQ (curve.items[1]->value->floatValue(), 0.4f);
    EXPECT_TRUE (curve.range->enabled);
    EXPECT_EQ (Point<float> (curve.range->x, curve.range->y), Point<float> (0, 1));

    // The automation is gone after this, so neither pa nor curve is used again.
    a.param->setControlMode (Parameter::MANUAL);
    EXPECT_EQ (a.param->getAutomation(), nullptr);
    EXPECT_FALSE (a.param->feedbackOnly);

    Animated unranged (false);
    EXPECT_FALSE (unranged.automation()->automation.range->enabled);
}

TEST (ParameterAutomation, LengthStretchesTheKeys)
{
    Animated a;
    auto* pa = a.automation();
    pa->stopPlaying();
    pa->length->setValue (4.0);
    ASSERT_FLOAT_EQ (pa->automation.items[1]->position->floatValue(), 4.0f);

    // Placed between the two default keys, it becomes item 1 and pushes the end key to item 2.
    pa->automation.addKey (1.0f, 0.5f, false);
    // Doubling the length doubles every key position, 1 to 2 and 4 to 8, and the upper limit of
    // the position must follow or playback could not reach the new end.
    pa->length->setValue (8.0);

    EXPECT_FLOAT_EQ (pa->automation.length->floatValue(), 8.0f);
    EXPECT_FLOAT_EQ (pa->automation.items[1]->position->floatValue(), 2.0f);
    EXPECT_FLOAT_EQ (pa->automation.items[2]->position->floatValue(), 8.0f);
    EXPECT_DOUBLE_EQ ((double) pa->automation.position->maximumValue, 8.0);
}

TEST (ParameterAutomation, PlaysIntoTheParameterAndStopsWithoutKill)
{
    Animated a;
    auto* pa = a.automation();
    auto& curve = pa->automation;

    // A flat curve at 0.75 makes every position give the same value.
    for (auto* k : curve.getItemsArray())
        k->value->setValue (0.75);

    // Nothing has asked for playback here: entering automation mode is enough to start the thread.
    EXPECT_TRUE (pa->isThreadRunning());
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return curve.position->floatValue() > 0.05f; }, 3000));
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return std::abs (a.param->floatValue() - 0.75f) < 1e-6f; }, 3000));

    const auto start = Time::getMillisecondCounterHiRes();
    pa->stopPlaying();
    EXPECT_FALSE (pa->isThreadRunning());
    // A quick return shows that the thread left its loop by itself when asked, and was not waited
    // for until a timeout.
    EXPECT_LT (Time::getMillisecondCounterHiRes() - start, 500.0);

    const auto stoppedAt = curve.position->floatValue();
    Thread::sleep (60);
    // Compared exactly, since any difference would mean that something still moves the position.
    EXPECT_EQ (curve.position->floatValue(), stoppedAt);

    // Leaving animation mode while playing ends the thread and the automation.
    Animated b;
    ASSERT_TRUE (b.automation()->isThreadRunning());
    b.param->setControlMode (Parameter::MANUAL);
    EXPECT_EQ (b.param->getAutomation(), nullptr);
}

TEST (ParameterAutomation, SavedWithItsParameter)
{
    Animated a;
    auto* pa = a.automation();
    pa->stopPlaying();
    pa->mode->setValueWithKey ("Ping Pong");
    // addKey returns the new key, which sits between the default ones and so is item 1 after
    // loading.
    pa->automation.addKey (0.5f, 0.9f, false)->easingType->setValueWithData ((int) Easing::STEPS);

    const var saved = a.param->getJSONData();
    ASSERT_TRUE (saved.hasProperty ("paramAutomation"));
    ASSERT_TRUE (saved["paramAutomation"].hasProperty ("automation"));

    ControllableContainer owner ("Owner");
    auto* loaded = new FloatParameter ("Dimmer", "", 0.4, 0.0, 1.0);
    owner.addControllable (loaded);
    // The control mode is never set on this parameter; loading alone has to restore it together
    // with the automation.
    loaded->loadJSONData (saved);

    auto* la = dynamic_cast<ParameterNumberAutomation*> (loaded->getAutomation());
    ASSERT_NE (la, nullptr);
    // The loaded automation may already be playing, so it is stopped before its contents are
    // compared.
    la->stopPlaying();
    EXPECT_EQ (la->mode->getValueKey(), "Ping Pong");
    ASSERT_EQ (la->automation.items.size(), 3);
    EXPECT_EQ (la->automation.items[1]->easing->type, (int) Easing::STEPS);
    // Both curves are read at the same positions and must match to the last bit or so, which also
    // covers the easings between the keys.
    for (int i = 0; i <= 10; ++i)
        EXPECT_DOUBLE_EQ (la->automation.getValueAtPosition (i / 10.0), pa->automation.getValueAtPosition (i / 10.0));
}

TEST (ParameterAutomation, ColorParameterPlaysAGradient)
{
    ControllableContainer owner ("Owner");
    auto* colour = new ColorParameter ("Tint", "");
    owner.addControllable (colour);
    colour->setControlMode (Parameter::AUTOMATION);

    auto* pa = dynamic_cast<ParameterColorAutomation*> (colour->getAutomation());
    ASSERT_NE (pa, nullptr);
    pa->stopPlaying();
    EXPECT_EQ (pa->gradient.items.size(), 2);

    pa->gradient.position->setValue (1.0);
    // The colour reaches the parameter some time after the position is set, so it is awaited
    // instead of read at once.
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return colour->getColor() == Colour (255, 255, 0); }, 2000));

    pa->gradient.length->setValue (3.0);
    EXPECT_DOUBLE_EQ ((double) pa->gradient.position->maximumValue, 3.0);
}
