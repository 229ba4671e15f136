/*
 * Sends values to EncoderAction objects, as a fader, a button or an endless encoder would, and
 * checks what they do to the encoder bank and the programmer. A test builds an action from a type
 * and settings, sends it values, lets the message loop run and then reads the bank or the current
 * command. The actions of one test share the bank and programmer, so what one leaves behind is
 * where the next one starts.
 */
#include "EncoderWorld.h"
#include "Definitions/Encoders/EncoderAction.h"

using namespace lumivar::test;
using juce::String;
using juce::StringArray;

namespace
{
    struct EncoderActionTest : public ::testing::Test
    {
        // Must stay above bank: members are built in the order they are declared, and bank binds
        // to the pointer that the world's constructor sets.
        EncoderWorld world;
        Encoders& bank = *world.bank;

        // The type goes in through the constructor's data, and the settings are then looked up by
        // name on the finished action. A name that finds no parameter fails the test instead of
        // being dropped silently.
        std::unique_ptr<EncoderAction> make (int type, std::initializer_list<std::pair<const char*, juce::var>> settings = {})
        {
            auto* o = new juce::DynamicObject();
            o->setProperty ("actionType", type);
            auto a = std::make_unique<EncoderAction> (juce::var (o));
            for (auto& [name, value] : settings)
            {
                if (auto* p = dynamic_cast<juce::Parameter*> (a->getControllableByName (name, true)))
                    p->setValue (value);
                else
                    ADD_FAILURE() << "no " << name;
            }
            return a;
        }

        // The named default origin makes absolute values go through the pickup; passing {} gives
        // an empty origin, which is followed from any position.
        static void send (EncoderAction& a, float v, const String& origin = "fader", bool relative = false)
        {
            a.setValue (v, origin, 0, relative);
        }

        void settle() { pumpMessagesFor (10); }
    };
}

TEST_F (EncoderActionTest, OneShotTypesActOnExactlyOne)
{
    struct Case { int type; std::function<int()> state; };
    const Case cases[] = {
        { EncoderAction::HIGHLIGHT, [&] { return (int) bank.hlBtn->boolValue(); } },
        { EncoderAction::BLIND,     [&] { return (int) bank.blindBtn->boolValue(); } },
        { EncoderAction::RANGE,     [&] { return bank.rangeMode; } },
        { EncoderAction::THRU,      [&] { return bank.encoderMode; } },
        { EncoderAction::SELECT,    [&] { return bank.encoderOffset; } },
    };
    for (auto& c : cases)
    {
        auto a = make (c.type);
        // Read anew for each case, since the cases share one bank. Comparing with EXPECT_NE fits
        // on/off buttons and stepped modes alike, and needs SELECT's default delta to be other
        // than 0.
        const int before = c.state();
        for (float v : { 0.0f, 0.5f, 0.99f })
            send (*a, v);
        settle();
        EXPECT_EQ (c.state(), before) << "type " << c.type << ": only 1 presses";
        send (*a, 1.0f);
        settle();
        EXPECT_NE (c.state(), before) << "type " << c.type;
    }

    // Twice HL returns it to its first state.
    auto hl = make (EncoderAction::HIGHLIGHT);
    // The table above has already pressed HL once, so the state to return to is read here, not
    // taken to be off.
    const bool first = bank.hlBtn->boolValue();
    send (*hl, 1.0f);
    send (*hl, 1.0f);
    settle();
    EXPECT_EQ (bank.hlBtn->boolValue(), first);
}

TEST_F (EncoderActionTest, EncoderValueMovesItsEncoderAbsoluteWithItsOriginOrRelativeToTheShownValue)
{
    // "Encoder" counts from 1 in the bank's order Intensity, Red, Green, Pan, Tilt, so 2 is Red,
    // which is sliders[1].
    auto a = make (EncoderAction::VALUE, { { "Encoder", 2 } });
    // A fader's first value meets the encoder at 0 within the pickup; the new
    // line refreshes the bank, which forgets the origins, so it meets it again.
    send (*a, 0.005f);
    send (*a, 0.4f);
    settle();
    EXPECT_FLOAT_EQ (world.valueOf ("Red"), 0.005f);
    // 0.01 is only 0.005 from the held 0.005, so the fader is picked up. Red's line exists by now,
    // no refresh comes in between, and the jump to 0.4 is followed.
    send (*a, 0.01f);
    send (*a, 0.4f);
    settle();
    EXPECT_FLOAT_EQ (world.valueOf ("Red"), 0.4f);
    EXPECT_NEAR ((double) a->getValue(), 0.4, 1.0e-6);

    // Relative +0.05 while the bank shows 40 in "%".
    bank.rangeBtn->trigger();
    ASSERT_NEAR (bank.sliders[1]->getValue(), 40.0, 1.0e-4);
    // The step is in 0 to 1 although the slider shows percent: 0.4 + 0.05 = 0.45. The origin
    // "encoder" is new here, yet a relative move needs no pickup.
    send (*a, 0.05f, "encoder", true);
    settle();
    EXPECT_NEAR (world.valueOf ("Red"), 0.45f, 1.0e-6);

    // Feedback is in 0 to 1 whatever the range: 255 shown in "255" is 1.
    bank.rangeBtn->trigger();
    bank.sliders[1]->setValue (255.0, juce::sendNotificationSync);
    EXPECT_NEAR ((double) a->getValue(), 1.0, 1.0e-6);

    // An encoder beyond the bank: nothing, and void feedback.
    auto beyond = make (EncoderAction::VALUE, { { "Encoder", 11 } });
    send (*beyond, 0.3f, {});
    settle();
    EXPECT_TRUE (beyond->getValue().isVoid());
    EXPECT_TRUE (make (EncoderAction::RANGE)->getValue().isVoid());
}

TEST_F (EncoderActionTest, ValueParameterSetsItsChannelTypeAndResetTakesAnEncoderOut)
{
    auto a = make (EncoderAction::VALUE_PARAMETER);
    // "Parameter" points to a container, not a plain value, so make() cannot fill it from its
    // settings and the target is set here.
    auto* target = dynamic_cast<juce::TargetParameter*> (a->getControllableByName ("Parameter", true));
    ASSERT_NE (target, nullptr);
    target->setTargetContainer (world.channelType ("Tilt"));
    send (*a, 0.25f);
    settle();
    EXPECT_FLOAT_EQ (world.valueOf ("Tilt"), 0.25f);
    // Relative to the 0.25 that Tilt shows: 0.25 + 0.5 = 0.75.
    send (*a, 0.5f, {}, true);
    settle();
    EXPECT_FLOAT_EQ (world.valueOf ("Tilt"), 0.75f);

    // Relative on a type the bank does not show does nothing.
    target->setTargetContainer (world.channelType ("Blue"));
    send (*a, 0.5f, {}, true);
    settle();
    EXPECT_EQ (world.valueOf ("Blue"), -1.0f);

    // Reset sends -2 for encoder 5 (Tilt) on every value, a release included.
    auto reset = make (EncoderAction::RESET, { { "Encoder", 5 } });
    send (*reset, 0.0f);
    settle();
    EXPECT_EQ (world.valueOf ("Tilt"), -1.0f);
}

TEST_F (EncoderActionTest, FilterTypesToggleTheNthOrTheChosenFamily)
{
    // Families are counted from 1 in the order Dimmer, Color, Position, so 2 is Color. With "Solo"
    // a second press on the only filter takes it off, and all five channel types return.
    auto nth = make (EncoderAction::TOGGLE_FILTER_NTH, { { "Filter", 2 }, { "Solo", true } });
    send (*nth, 1.0f);
    pumpUntil ([&] { return world.channelNames().size() == 2; }, 2000);
    EXPECT_EQ (world.channelNames(), (StringArray { "Red", "Green" }));
    send (*nth, 1.0f);
    pumpUntil ([&] { return world.channelNames().size() == 5; }, 2000);
    EXPECT_EQ (world.channelNames().size(), 5);

    // Only three families are on offer, so a fourth has nothing to toggle.
    auto beyond = make (EncoderAction::TOGGLE_FILTER_NTH, { { "Filter", 4 } });
    send (*beyond, 1.0f);
    settle();
    EXPECT_TRUE (bank.familyFilters.isEmpty());

    auto family = make (EncoderAction::TOGGLE_FILTER_FAMILY);
    dynamic_cast<juce::TargetParameter*> (family->getControllableByName ("Family", true))->setTargetContainer (world.family ("Position"));
    send (*family, 1.0f);
    pumpUntil ([&] { return world.channelNames().size() == 2; }, 2000);
    EXPECT_EQ (world.channelNames(), (StringArray { "Pan", "Tilt" }));

    auto clear = make (EncoderAction::CLEAR_FILTERS);
    // Sent 0 on purpose: unlike the one-shot types, clearing the filters does not wait for a 1.
    send (*clear, 0.0f);
    settle();
    EXPECT_TRUE (bank.familyFilters.isEmpty());
}

TEST_F (EncoderActionTest, SelectNeverGoesBelowZeroAndCommandsStep)
{
    bank.moveOffset (2);
    auto back = make (EncoderAction::SELECT, { { "Selection delta", -3 } });
    // 2 - 3 would be -1; the offset stops at 0.
    send (*back, 1.0f);
    settle();
    EXPECT_EQ (bank.encoderOffset, 0);

    auto* second = world.addCommand (1, 2);
    // Next and previous step from the current command, so the first one is made current before
    // stepping.
    world.programmer->selectCommand (world.command);
    auto next = make (EncoderAction::NEXT_COMMAND);
    send (*next, 1.0f);
    settle();
    EXPECT_EQ (world.programmer->getCurrentCommand(), second);
    auto prev = make (EncoderAction::PREV_COMMAND);
    send (*prev, 1.0f);
    settle();
    EXPECT_EQ (world.programmer->getCurrentCommand(), world.command);

    // Explode: one command per fixture, the next one current.
    ProgrammerWorld::value (world.command, "Red", 0.5f);
    world.command->computeValues();
    auto explode = make (EncoderAction::EXPLODE);
    send (*explode, 1.0f);
    pumpMessagesFor (50);
    // Two commands were there before, so a count above 2 can only come from the explode.
    EXPECT_GT (world.programmer->commands.items.size(), 2);
    EXPECT_NE (world.programmer->getCurrentCommand(), world.command);
}
