/*
 * Runs effect actions, created by display name, against a single effect and checks what each does
 * to its settings, position, running state or rows. An action finds its effect through the "Effect
 * ID" parameter, so the fixture gives the effect ID 5 and make() writes the same number into each
 * action. The actions of a test share that effect, and later steps often build on the state left
 * by earlier ones. Most changes are visible as soon as setValue() returns, but the row edits need
 * the message loop to be pumped.
 */
#include "EffectWorld.h"
#include "Definitions/Effect/EffectAction.h"
#include "Definitions/Actions/ActionFactory.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // Each test gets a fresh fixture. The actions in made are members, so they are destroyed
    // before the EffectWorld base and its effect.
    struct EffectActionTest : public ::testing::Test, public EffectWorld
    {
        EffectActionTest()
        {
            effect = addEffect();
            effect->id->setValue (5);
        }

        /** A new action of the display name on effect 5, with its settings. */
        EffectAction* make (const String& type, std::vector<std::pair<const char*, double>> settings = {})
        {
            // Ownership goes to made before the cast, so an action of the wrong type is still
            // freed and the returned pointer stays valid until the fixture ends.
            made.emplace_back (ActionFactory::getInstance()->createByType ("Effect " + type));
            auto* a = dynamic_cast<EffectAction*> (made.back().get());
            // ASSERT_NE needs a function returning void, hence the EXPECT followed by an explicit
            // return.
            EXPECT_NE (a, nullptr) << type;
            if (a == nullptr)
                return nullptr;
            a->param ("Effect ID")->setValue (5);
            for (auto& [name, v] : settings)
                a->param (name)->setValue (v);
            return a;
        }

        Effect* effect = nullptr;
        std::vector<std::unique_ptr<Action>> made;
    };
}

// Each type's value against the effect's settings: gated types only on exactly 1.
TEST_F (EffectActionTest, ValuesWriteTheEffectsSettings)
{
    struct Case
    {
        const char* type;
        std::vector<std::pair<const char*, double>> settings;
        double value;
        bool relative;
        // A pointer to member, so that each row of the table names the setting it expects to
        // change.
        FloatParameter* Effect::* written;
        float expected;
        double feedback;   // -1: none to check
    };
    // Speeds start from the default 5: at 0.5 of 600 the absolute value gives 300, and a relative
    // 0.1 adds 60 to give 65. A multiplier runs between "From" and "To", so 0.75 with "To" 2 gives
    // 1.5. "From" 1 meets a default "To" of 1; that empty range has to feed back 0 rather than
    // divide by zero.
    const Case cases[] = {
        { "Speed",                  { { "Max Speed", 600 } }, 0.5,  false, &Effect::speed,           300,  0.5 },
        { "Speed",                  { { "Max Speed", 600 } }, 0.1,  true,  &Effect::speed,           65,   -1 },
        { "Double Speed",           {},                       0.99, false, &Effect::speed,           5,    -1 },
        { "Double Speed",           {},                       1,    false, &Effect::speed,           10,   -1 },
        { "Half Speed",             {},                       1,    false, &Effect::speed,           2.5f, -1 },
        { "Fixed Speed",            { { "Fixed speed", 90 } }, 1,   false, &Effect::speed,           90,   -1 },
        { "speed multiplier",       { { "To", 2 } },          0.75, false, &Effect::speedMultiplier, 1.5f, 0.75 },
        { "size multiplier",        { { "To", 2 } },          0.5,  false, &Effect::sizeMultiplier,  1,    0.5 },
        { "size multiplier",        { { "From", 1 } },        0.5,  false, &Effect::sizeMultiplier,  1,    0 },
        { "speed multiplier fixed", { { "Fixed value", 3 } }, 0,    false, &Effect::speedMultiplier, 1,    -1 },
        { "size multiplier fixed",  { { "Fixed value", 3 } }, 1,    false, &Effect::sizeMultiplier,  3,    -1 },
    };
    for (auto& k : cases)
    {
        SCOPED_TRACE (String (k.type) + " at " + String (k.value));
        // Relative, double and half speed build on the current value, so each case has to start
        // from the defaults.
        for (auto* p : { effect->speed, effect->speedMultiplier, effect->sizeMultiplier })
            p->resetValue();
        auto* a = make (k.type, k.settings);
        ASSERT_NE (a, nullptr);
        a->setValue (k.value, "", 0, k.relative);
        EXPECT_FLOAT_EQ ((effect->*k.written)->floatValue(), k.expected);
        if (k.feedback >= 0)
        {
            EXPECT_NEAR ((double) a->getValue(), k.feedback, 1e-6);
        }
    }

    EXPECT_TRUE (make ("Start")->getValue().isVoid()) << "types without feedback report nothing";
    // No effect has ID 77, so the action has to accept a value without a target and give no
    // feedback.
    auto* lost = make ("Size");
    lost->param ("Effect ID")->setValue (77);
    lost->setValue (1.0, "", 0, false);
    EXPECT_TRUE (lost->getValue().isVoid());
}

// The position in cycles: set (never below 0), added, or followed from a fader.
TEST_F (EffectActionTest, SeeksMoveThePosition)
{
    struct Case { const char* type; std::vector<std::pair<const char*, double>> settings; double from, value, expected; };
    // "Set Seek" and "Add Seek" act at 1, so 0.5 leaves the position alone; 0.5 - 1 would be
    // negative and stops at 0. "Seek" maps the whole fader range: 1 + 0.25 * (3 - 1) = 1.5, and
    // even a value of 0 moves the position, to "Seek From".
    const Case cases[] = {
        { "Set Seek", { { "Seek", -1 } },                    0.5, 1,    0 },
        { "Set Seek", { { "Seek", 2.5 } },                   0.5, 0.5,  0.5 },
        { "Set Seek", { { "Seek", 2.5 } },                   0.5, 1,    2.5 },
        { "Add Seek", { { "Seek", -1 } },                    0.5, 1,    0 },
        { "Add Seek", { { "Seek", 0.25 } },                  0.5, 1,    0.75 },
        { "Seek",     { { "Seek From", 1 }, { "Seek To", 3 } }, 0, 0.25, 1.5 },
        { "Seek",     { { "Seek From", 1 }, { "Seek To", 3 } }, 2, 0,    1 },
    };
    for (auto& k : cases)
    {
        effect->totalElapsed = k.from;
        make (k.type, k.settings)->setValue (k.value, "", 0, false);
        EXPECT_DOUBLE_EQ (effect->totalElapsed.load(), k.expected) << k.type << " " << k.value;
    }
}

// Size follows the pick-up of every level: another fader must catch it up.
TEST_F (EffectActionTest, SizeIsPickedUpFromAnotherSource)
{
    auto* a = make ("Size");
    effect->sizeValue->setValue (0.8f);
    struct Step { const char* origin; double value; float expected; };
    // B at 0.2 is too far from 0.8 and is ignored, at 0.78 it is close enough to take over, and
    // from then on it may jump to 0.3. A is then a new source, and its 0.9 is too far from 0.3 to
    // count.
    const Step steps[] = { { "B", 0.2, 0.8f }, { "B", 0.78, 0.78f }, { "B", 0.3, 0.3f }, { "A", 0.9, 0.3f } };
    for (auto& s : steps)
    {
        a->setValue (s.value, s.origin, 0, false);
        EXPECT_FLOAT_EQ (effect->sizeValue->floatValue(), s.expected) << s.origin << " " << s.value;
    }
    EXPECT_EQ (effect->sizeOrigin.getCurrent(), "B");
    // A relative change needs no pick-up: A adds 0.1 to 0.3 although B holds the size.
    a->setValue (0.1, "A", 0, true);
    EXPECT_FLOAT_EQ (effect->sizeValue->floatValue(), 0.4f);
    EXPECT_FLOAT_EQ ((float) (double) a->getValue(), 0.4f);
}

// A start keeps the effect through a flash's release; a flash alone ends with
// its release; a toggle stops a running effect whatever "Force fade" says.
TEST_F (EffectActionTest, StartStopFlashAndToggle)
{
    auto* start = make ("Start");
    auto* flash = make ("Flash");
    auto* toggle = make ("Toggle");
    auto* stop = make ("Stop");

    EXPECT_FALSE (start->param ("Force fade")->enabled) << "\"Force fade\" starts switched off";
    // Just below 1 is not a press.
    start->setValue (0.99, "", 0, false);
    EXPECT_FALSE (effect->isOn.load());
    start->setValue (1, "", 0, false);
    EXPECT_TRUE (effect->isOn.load());
    EXPECT_TRUE (effect->userStarted.load());
    flash->setValue (1, "", 0, false);
    flash->setValue (0, "", 0, false);
    EXPECT_TRUE (effect->isOn.load()) << "started by a start";

    // The parameter has to be enabled as well as set; its value of 2 then appears as a span of
    // 2000 between the fade's start and end.
    stop->param ("Force fade")->setEnabled (true);
    stop->param ("Force fade")->setValue (2);
    stop->setValue (1, "", 0, false);
    EXPECT_DOUBLE_EQ (effect->fadeOutEnd - effect->fadeOutStart, 2000.0) << "the forced fade";
    // Ends the fade at once, so that the flash below begins with an effect that is off and no
    // longer held by the earlier start.
    effect->kill();

    flash->setValue (1, "", 0, false);
    EXPECT_TRUE (effect->isOn.load());
    // The release need not be 0: falling to 0.3 is enough to end the flash.
    flash->setValue (0.3, "", 0, false);
    EXPECT_FALSE (effect->isOn.load()) << "a flash alone ends with its release";

    toggle->setValue (1, "", 0, false);
    EXPECT_TRUE (effect->isOn.load());
    // A second 1 counts as a new press, with no release in between.
    toggle->setValue (1, "", 0, false);
    EXPECT_FALSE (effect->isOn.load());
}

// Buddying, blocks and wings of the concerned rows' parameters, changed on the
// message thread; a receiver thread never waits for it.
TEST_F (EffectActionTest, BuddyBlockWingChangesTheConcernedRowsOnTheMessageThread)
{
    // The new row brings one parameter of its own, so adding another makes the two checked below.
    auto* second = effect->rows.addItem (nullptr, var(), false);
    second->paramContainer.addItem (nullptr, var(), false);
    ASSERT_EQ (second->paramContainer.items.size(), 2);

    auto* a = make ("Buddy Block Wing", { { "Row", 2 }, { "Amount", 2 } });
    dynamic_cast<EnumParameter*> (a->param ("Parameter"))->setValueWithKey ("Block");
    dynamic_cast<EnumParameter*> (a->param ("Action"))->setValueWithKey ("Add");

    // Both counts are read before the action runs, so the checks do not depend on the default
    // number of blocks.
    const int firstRowBlocks = effect->rows.items[0]->paramContainer.items[0]->blocks->intValue();
    const int before = second->paramContainer.items[1]->blocks->intValue();
    a->setValue (1, "", 0, false);
    // The test runs on the message thread and has not pumped yet, so a posted change cannot have
    // arrived.
    EXPECT_EQ (second->paramContainer.items[1]->blocks->intValue(), before) << "posted";
    ASSERT_TRUE (pumpUntil ([&] { return second->paramContainer.items[1]->blocks->intValue() == before + 2; }));
    // "Param" was left at its default, which covers both parameters of the row.
    EXPECT_EQ (second->paramContainer.items[0]->blocks->intValue(), before + 2);
    EXPECT_EQ (effect->rows.items[0]->paramContainer.items[0]->blocks->intValue(), firstRowBlocks) << "row 1 is not concerned";

    // Set on every row's second parameter only.
    a->param ("Row")->setValue (0);
    // Row 0 stands for every row, while 2 narrows the action to the second parameter of each.
    a->param ("Param")->setValue (2);
    dynamic_cast<EnumParameter*> (a->param ("Action"))->setValueWithKey ("Set");
    a->setValue (1, "", 0, false);
    ASSERT_TRUE (pumpUntil ([&] { return second->paramContainer.items[1]->blocks->intValue() == 2; }));
    // The first parameter keeps the result of the earlier "Add", so the "Set" passed it by.
    EXPECT_EQ (second->paramContainer.items[0]->blocks->intValue(), before + 2);
}
