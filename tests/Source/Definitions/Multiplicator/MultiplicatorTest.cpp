/*
 * Checks how multiplicators scale other values, from the single parameter up to the actions that
 * set it. A link points at one multiplicator, a link list multiplies the values of its usable
 * links, and timing presets and cuelists read that product. The fixture works on the singleton
 * managers, so tests share state and the destructor has to empty them. Actions work on the same
 * value from the other side: they map an incoming position to a range, with pick-up for absolute
 * moves, and the tests trace that state from one call to the next.
 */
#include <gtest/gtest.h>
#include "Brain.h"
#include "Definitions/Multiplicator/Multiplicator.h"
#include "Definitions/Multiplicator/MultiplicatorAction.h"
#include "Definitions/Multiplicator/MultiplicatorLinkManager.h"
#include "Definitions/Multiplicator/MultiplicatorManager.h"
#include "Definitions/TimingPreset/TimingPreset.h"
#include "Definitions/TimingPreset/TimingPresetManager.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"

using namespace juce;

namespace
{
    struct MultiplicatorTest : public ::testing::Test
    {
        MultiplicatorTest()
        {
            // The manager member has its initialiser, so it is fetched before this body runs.
            // Stopping the engine here keeps its cycles out of the values the tests set and read.
            brain = Brain::getInstance();
            brain->stopEngine();
        }

        ~MultiplicatorTest() override
        {
            // Cuelists and timing presets own link lists, so they are cleared before the
            // multiplicators those links point at. The actions member is destroyed after this
            // body, so actions are still alive while their targets are removed.
            CuelistManager::getInstance()->clear();
            TimingPresetManager::getInstance()->clear();
            manager->clear();
        }

        /** Named apart: links find their multiplicator by its address. */
        Multiplicator* addMultiplicator (float value)
        {
            auto* m = manager->addItem (nullptr, var(), false);
            // The number is the list size after the addition, giving "M1", "M2" and so on. It
            // starts again at "M1" once the manager has been cleared.
            m->setNiceName ("M" + String (manager->items.size()));
            m->multValue->setValue (value);
            return m;
        }

        static MultiplicatorLink* link (MultiplicatorLinkManager& list, Multiplicator* m)
        {
            auto* l = list.addItem (nullptr, var(), false);
            l->multiplicator->setTargetContainer (m);
            return l;
        }

        MultiplicatorAction* makeAction (int type, Multiplicator* m)
        {
            var params (new DynamicObject());
            // A negative type leaves the property out altogether, which is how a test reaches the
            // action's own default type.
            if (type >= 0)
                params.getDynamicObject()->setProperty ("actionType", type);
            // The array owns the action, so the pointer returned below stays valid until the
            // fixture is destroyed.
            actions.add (new MultiplicatorAction (params));
            actions.getLast()->target->setTargetContainer (m);
            return actions.getLast();
        }

        Brain* brain = nullptr;
        MultiplicatorManager* manager = MultiplicatorManager::getInstance();
        OwnedArray<MultiplicatorAction> actions;
    };
}

TEST_F (MultiplicatorTest, ShellOfTheMultiplicatorAndItsLink)
{
    auto* a = manager->addItem (nullptr, var(), false);
    auto* b = manager->addItem (nullptr, var(), false);
    EXPECT_EQ (a->niceName, "Multiplicator");
    EXPECT_EQ (manager->items.getFirst(), a) << "the order of addition";
    EXPECT_EQ (manager->items.getLast(), b);
    EXPECT_EQ (manager->shortName, "multiplicators");
    EXPECT_EQ (a->getTypeString(), "Multiplicator");
    EXPECT_EQ (a->dataType, "Multiplicator");
    EXPECT_TRUE (a->editorIsCollapsed);
    EXPECT_FALSE (a->canBeDisabled);
    EXPECT_NE (a->enabled, nullptr) << "\"Enabled\" stays";
    EXPECT_EQ (a->controllables.getLast(), a->multValue);
    EXPECT_EQ (a->multValue->niceName, "Mult value");
    EXPECT_EQ (a->multValue->description, "multiplicator applied to selected values");
    EXPECT_EQ (a->multValue->floatValue(), 1.0f);
    // Both ends of the range clamp instead of rejecting: -3 is stored as 0, and 5e9 is stored as
    // the upper limit.
    a->multValue->setValue (-3.0f);
    EXPECT_EQ (a->multValue->floatValue(), 0.0f);
    a->multValue->setValue (5e9);
    EXPECT_FLOAT_EQ (a->multValue->floatValue(), 2147483647.0f);

    // Lowered by hand, because earlier value changes may have raised it. The rename has to leave
    // it down, and only then can the value change be seen to raise it.
    brain->virtualFadersChanged = false;
    a->setNiceName ("Other");
    EXPECT_FALSE (brain->virtualFadersChanged) << "a rename refreshes no fader";
    a->multValue->setValue (1.5f);
    EXPECT_TRUE (brain->virtualFadersChanged);

    MultiplicatorLinkManager list ("Speed multiplicators");
    EXPECT_EQ (list.shortName, "speedMultiplicators");
    EXPECT_EQ (list.itemTypeName, "MultiplicatorLink");
    EXPECT_FALSE (list.selectItemOnAdd);
    auto* l = list.addItem (nullptr, var(), false);
    EXPECT_EQ (l->niceName, "Multiplicator");
    EXPECT_EQ (l->getTypeString(), "MultiplicatorLink");
    EXPECT_EQ (l->dataType, "MultiplicatorLink");
    EXPECT_TRUE (l->canBeDisabled);
    EXPECT_EQ (l->multiplicator->niceName, "multiplicator");
    EXPECT_EQ (l->multiplicator->description, "Multiplicator applied to selected value");
    EXPECT_EQ (l->multiplicator->rootContainer.get(), manager);
    EXPECT_EQ (l->multiplicator->targetType, (int) TargetParameter::CONTAINER);
    EXPECT_EQ (l->multiplicator->searchLevel, 0);
}

TEST_F (MultiplicatorTest, ListValueIsTheProductOfTheLiveEnabledTargets)
{
    // The edit runs after one link per value has been made and before the product is read. A null
    // edit means the links are read as they were built.
    struct Case { const char* what; std::vector<float> values; std::function<void (MultiplicatorLinkManager&, Array<Multiplicator*>&)> edit; float expected; };
    // The neutral result is 1, so a skipped link acts as a factor of 1 and not of 0: with 2 and 3,
    // disabling the second link leaves 2, and clearing the first target leaves 3. A real 0 still
    // counts and makes the product 0. Links to the same multiplicator count separately: the loop
    // makes one link to 2.0, the edit adds another, and the result is 4.
    const Case cases[] {
        { "empty", {}, nullptr, 1.0f },
        { "two links to 2.0", { 2.0f }, [] (auto& list, auto& m) { link (list, m[0]); }, 4.0f },
        { "2 and 0.5 and 3", { 2.0f, 0.5f, 3.0f }, nullptr, 3.0f },
        { "0.0", { 2.0f, 0.0f }, nullptr, 0.0f },
        { "0.1 in single precision", { 0.1f, 3.0f }, nullptr, 0.1f * 3.0f },
        { "disabled", { 2.0f, 3.0f }, [] (auto& list, auto&) { list.items[1]->enabled->setValue (false); }, 2.0f },
        { "no target", { 2.0f, 3.0f }, [] (auto& list, auto&) { list.items[0]->multiplicator->setTargetContainer (nullptr); }, 3.0f },
        { "deleted target", { 2.0f, 3.0f }, [] (auto&, auto& m) { MultiplicatorManager::getInstance()->removeItem (m[1], false); }, 2.0f },
        { "the multiplicator's Enabled is not read", { 2.0f }, [] (auto&, auto& m) { m[0]->enabled->setValue (false); }, 2.0f },
    };

    for (auto& k : cases)
    {
        MultiplicatorLinkManager list ("Speed multiplicators");
        Array<Multiplicator*> ms;
        for (float v : k.values)
        {
            ms.add (addMultiplicator (v));
            link (list, ms.getLast());
        }
        if (k.edit)
            k.edit (list, ms);
        EXPECT_FLOAT_EQ (list.getValue(), k.expected) << k.what;
        // The names and values of this case must not reach the next one. The local list is still
        // alive here, so its links lose their targets before they are destroyed themselves.
        manager->clear();
    }
}

// The landed owners multiply: timings' delays and fades, cuelists' speed.
TEST_F (MultiplicatorTest, OwnersMultiplyByTheirLists)
{
    auto* twice = addMultiplicator (2.0f);
    auto* half = addMultiplicator (0.5f);

    auto* preset = TimingPresetManager::getInstance()->addItem (nullptr, var(), false);
    // Delay and fade are set in seconds and resolved in milliseconds: 1 s times 2 gives 2000, and
    // 3 s times 0.5 gives 1500. Different factors show that the two lists are not mixed up.
    preset->fields.delay->setValue (1.0f);
    preset->fields.fade->setValue (3.0f);
    link (preset->fields.delayMult, twice);
    link (preset->fields.fadeMult, half);
    ResolvedTiming t;
    preset->fields.fill (t);
    EXPECT_FLOAT_EQ (t.delayFrom, 2000.0f);
    EXPECT_FLOAT_EQ (t.fadeFrom, 1500.0f);

    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    // Read before linking, so the check holds whatever multiplier a new cuelist starts with.
    const double before = cuelist->getTimeMultiplier();
    link (cuelist->speedMultiplicators, twice);
    EXPECT_DOUBLE_EQ (cuelist->getTimeMultiplier(), before / 2.0) << "twice the speed, half the times";

    // A saved link finds its multiplicator again after a load.
    const var savedLinks = preset->fields.delayMult.getJSONData();
    // An empty list would give 1.0, so the 2.0 below can come only from the reloaded link.
    preset->fields.delayMult.clear();
    preset->fields.delayMult.loadJSONData (savedLinks);
    EXPECT_FLOAT_EQ (preset->fields.delayMult.getValue(), 2.0f);
}

TEST_F (MultiplicatorTest, ActionsSetTheValueWithPickUp)
{
    auto* m = addMultiplicator (1.0f);

    auto* fader = makeAction (-1, m);
    EXPECT_EQ (fader->actionType, MultiplicatorAction::SET_VALUE) << "no actionType: Set Mult Value";
    EXPECT_EQ (fader->number ("Value from"), 0.0);
    EXPECT_EQ (fader->number ("Value to"), 1.0);
    fader->param ("Value from")->setValue (0.5);
    fader->param ("Value to")->setValue (2.0);
    // Index 0 bypasses pick-up, so these jumps all land. The position is mapped linearly onto the
    // range: 0.4 of 0.5 to 2.0 is 0.5 + 0.4 * 1.5 = 1.1.
    for (auto [v, expected] : { std::pair { 0.0, 0.5f }, { 1.0, 2.0f }, { 0.4, 1.1f } })
    {
        fader->setValue (v, "midi", 0, false);
        EXPECT_NEAR (m->multValue->floatValue(), expected, 1e-5f) << v;
    }
    // Reading back inverts the mapping: (1.1 - 0.5) / 1.5 = 0.4.
    EXPECT_NEAR ((double) fader->getValue(), 0.4, 1e-6);

    // Pick-up: at 1 of 0..2 (position 0.5) a new move must come within 0.05.
    fader->param ("Value from")->setValue (0.0);
    m->multValue->setValue (1.0f);
    // The distance is measured in positions, not in mapped values: 0.9 is 0.4 away from 0.5 and is
    // dropped, while 0.52 is 0.02 away and sets 1.04. Index 10 directly follows the accepted 9, so
    // it counts as the same move and may jump to 1.8.
    fader->setValue (0.9, "midi", 7, false);
    EXPECT_FLOAT_EQ (m->multValue->floatValue(), 1.0f) << "dropped";
    fader->setValue (0.52, "midi", 9, false);
    EXPECT_NEAR (m->multValue->floatValue(), 1.04f, 1e-5f);
    fader->setValue (0.9, "midi", 10, false);
    EXPECT_NEAR (m->multValue->floatValue(), 1.8f, 1e-5f) << "the move continues whatever its distance";
    fader->setValue (0.1, "other", 0, false);
    EXPECT_NEAR (m->multValue->floatValue(), 0.2f, 1e-5f) << "index 0 is always applied";

    m->multValue->setValue (1.0f);
    // The 0.25 is added as it stands, so 1.0 becomes 1.25. Mapped onto 0 to 2 it would have added
    // 0.5.
    fader->setValue (0.25, "enc", 3, true);
    EXPECT_FLOAT_EQ (m->multValue->floatValue(), 1.25f) << "relative adds, unmapped";

    fader->param ("Value from")->setValue (3.0);
    fader->param ("Value to")->setValue (3.0);
    // With equal ends the inverse mapping has no width to divide by, so the position reads as 0.
    // That is why 0.04 under a new index lies within the pick-up distance and is applied, giving
    // 3.0.
    EXPECT_EQ ((double) fader->getValue(), 0.0) << "equal ends";
    fader->setValue (0.04, "midi", 20, false);
    EXPECT_FLOAT_EQ (m->multValue->floatValue(), 3.0f);

    auto* button = makeAction (MultiplicatorAction::SET_STATIC, m);
    button->param ("Value")->setValue (4.0);
    // The value was left at 3.0, so a release that wrote the static 4.0 would show.
    button->setValue (0, "b", 0, false);
    EXPECT_FLOAT_EQ (m->multValue->floatValue(), 3.0f) << "a release does nothing";
    button->setValue (1, "b", 0, false);
    EXPECT_FLOAT_EQ (m->multValue->floatValue(), 4.0f);
    EXPECT_TRUE (button->getValue().isVoid());

    // An action without a target ignores the input and reads as void, and the other multiplicator
    // keeps its 4.0.
    auto* none = makeAction (MultiplicatorAction::SET_VALUE, nullptr);
    none->setValue (1, "midi", 0, false);
    EXPECT_TRUE (none->getValue().isVoid());
    EXPECT_FLOAT_EQ (m->multValue->floatValue(), 4.0f);
}
