/*
 * Tests the generic action's two kinds: one fires a trigger, the other writes a stored value to a
 * parameter. The tests run on the message thread, so a posted job stays queued until they pump
 * messages, and that makes the moments before and after delivery observable. Aiming the action at
 * a parameter creates a matching "Value" parameter, whose content is what gets written. The last
 * test sends action and target through a file in which the action comes first.
 */
#include <gtest/gtest.h>
#include "Definitions/Actions/GenericAction.h"
#include "Definitions/Actions/ActionManager.h"
#include "Modules/juce_ondrelui/engine/EngineFixture.h"
#include "helpers/MessageLoop.h"

#include <thread>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Controls of every kind under the main engine, and a trigger that counts. */
    struct Show : public Trigger::TriggerListener
    {
        Show()
        {
            Engine::mainEngine = &engine;
            show.userCanAddControllables = true;
            level = static_cast<FloatParameter*> (show.addControllable (new FloatParameter ("Level", "", 0.0, 0.0, 10.0)));
            other = static_cast<FloatParameter*> (show.addControllable (new FloatParameter ("Other", "", 0.0, 0.0, 10.0)));
            mode = static_cast<EnumParameter*> (show.addControllable (new EnumParameter ("Mode", "")));
            mode->addOption ("Off", "off")->addOption ("Slow", "slow")->addOption ("Fast", "fast");
            fire = static_cast<Trigger*> (show.addControllable (new Trigger ("Fire", "")));
            fire->addTriggerListener (this);
            // Attached once the controls are in place; the destructor undoes this and the listener
            // registration.
            engine.addChildContainer (&show);
        }

        // This body runs while the members still exist, so the trigger and the engine can let go
        // of objects that are about to be destroyed.
        ~Show() override
        {
            fire->removeTriggerListener (this);
            engine.removeChildContainer (&show);
        }

        void onTriggerFired (Trigger*) override     { ++fired; }

        // Builds the parameters as JSON text; type 1 gives {"type": "Trigger a control",
        // "actionType": 1}. The unique_ptr lets a test delete the action at a chosen moment, while
        // a job is still queued.
        static std::unique_ptr<GenericAction> action (int type)
        {
            return std::make_unique<GenericAction> (JSON::parse ("{\"type\": \"" + String (type == 0 ? "Set Parameter Value" : "Trigger a control")
                                                                 + "\", \"actionType\": " + String (type) + "}"));
        }

        // Declared first because the reference below binds to its engine, and because members are
        // destroyed in reverse order, so the engine outlives show.
        ScopedMainEngine scoped;
        Engine& engine = scoped.engine;
        ControllableContainer show { "Show" };
        // These four point to controls added to show and must not be deleted through the pointers.
        FloatParameter* level = nullptr;
        FloatParameter* other = nullptr;
        EnumParameter* mode = nullptr;
        Trigger* fire = nullptr;
        std::atomic<int> fired { 0 };
    };
}

TEST (GenericAction, TriggerAControlFiresOnlyOnExactlyOneOnTheMessageThread)
{
    Show s;
    auto a = Show::action (GenericAction::TRIGGER_A_CONTROL);
    EXPECT_EQ (a->target->allowedTypes, StringArray ({ "Trigger" }));
    a->target->setTargetControllable (s.fire);

    struct Case { var value; int fires; };
    // The integer 1 and the double 1.0 both fire, while 2 does not: the rule is equality with one,
    // not "at least one" or "non-zero".
    const Case cases[] = { { 1, 1 }, { 0, 0 }, { 0.5, 0 }, { 2, 0 }, { 1.0, 1 } };
    for (auto& c : cases)
    {
        // fired is a running total, so each case is judged by its difference from this value.
        const int before = s.fired;
        a->setValue (c.value, "unknown", 0, false);
        // Holds even though setValue() is called on the message thread itself: the trigger job
        // goes through the queue there too.
        EXPECT_EQ (s.fired.load(), before) << "posted, not fired at once";
        pumpMessagesFor (20);
        EXPECT_EQ (s.fired - before, c.fires) << c.value.toString();
    }

    // A job whose action is deleted before it runs fires nothing.
    a->setValue (1, "unknown", 0, false);
    // Deleted after posting and before pumping, so the job finds its action gone. The total stays
    // at 2, from the cases 1 and 1.0.
    a.reset();
    pumpMessagesFor (20);
    EXPECT_EQ (s.fired.load(), 2);
}

TEST (GenericAction, SetParameterValueMakesValueOfTheTargetsKindAndCarriesItAcrossTargets)
{
    Show s;
    auto a = Show::action (GenericAction::SET_PARAMETER_VALUE);
    EXPECT_EQ (a->target->excludedTypes, StringArray ({ "Trigger" }));
    // With no target there is nothing to take a type or range from, so "Value" does not exist yet.
    EXPECT_EQ (a->valueParameter.get(), nullptr);

    a->target->setTargetControllable (s.level);
    auto* value = dynamic_cast<FloatParameter*> (a->valueParameter.get());
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->niceName, "Value");
    EXPECT_EQ (a->controllables.getLast(), value) << "added after Target";
    // The range is taken over from the target, here 0 to 10.
    EXPECT_EQ ((double) value->minimumValue, 0.0);
    EXPECT_EQ ((double) value->maximumValue, 10.0);

    // Press and release both set the stored value; the incoming number never reaches the target.
    value->setValue (7.0);
    for (var v : { var (1), var (0) })
    {
        // Moves the target away from 7 before each delivery; without this the second pass would
        // succeed even if the value 0 did nothing.
        s.level->setValue (3.0);
        // No pumping is needed here: on the message thread a parameter is set within the call,
        // unlike a trigger.
        a->setValue (v, "unknown", 0, false);
        EXPECT_EQ (s.level->floatValue(), 7.0f) << v.toString();
    }

    // Re-aimed: a new "Value" with the old one's data.
    a->target->setTargetControllable (s.other);
    auto* second = dynamic_cast<FloatParameter*> (a->valueParameter.get());
    ASSERT_NE (second, nullptr);
    // From here on the old pointer is compared by address only and not dereferenced, since "Value"
    // has been replaced.
    EXPECT_NE (second, value);
    EXPECT_EQ (second->floatValue(), 7.0f);

    // Emptied: no "Value"; aimed again, the last value comes back.
    a->target->setTargetControllable (nullptr);
    // The parameter goes away with the target, but its data is kept by the action, which is how 7
    // returns below.
    EXPECT_EQ (a->valueParameter.get(), nullptr);
    EXPECT_EQ (a->getControllableByName ("Value", true), nullptr);
    a->target->setTargetControllable (s.level);
    ASSERT_NE (a->valueParameter.get(), nullptr);
    EXPECT_EQ (a->valueParameter->floatValue(), 7.0f);

    // Feedback: a void value.
    EXPECT_TRUE (a->getValue().isVoid());
}

TEST (GenericAction, AnEnumTargetGetsTheOptionStoredInValue)
{
    Show s;
    auto a = Show::action (GenericAction::SET_PARAMETER_VALUE);
    a->target->setTargetControllable (s.mode);
    auto* value = dynamic_cast<EnumParameter*> (a->valueParameter.get());
    ASSERT_NE (value, nullptr);
    // The options are copied from the target, so a key chosen in "Value" exists there as well.
    EXPECT_EQ (value->getAllKeys(), StringArray ({ "Off", "Slow", "Fast" }));

    value->setValueWithKey ("Fast");
    // The incoming 0.3 is just the signal to act; the option written is the stored "Fast".
    a->setValue (0.3, "unknown", 0, false);
    EXPECT_EQ (s.mode->getValueKey(), "Fast");
}

TEST (GenericAction, OffTheMessageThreadTheSetIsPostedAndSkippedOnceTheActionIsGone)
{
    Show s;
    auto a = Show::action (GenericAction::SET_PARAMETER_VALUE);
    a->target->setTargetControllable (s.level);
    a->valueParameter->setValue (4.0);

    std::thread receiver ([&] { a->setValue (1, "unknown", 0, false); });
    // After the join the call has returned, yet no message has been pumped, so the level must
    // still be 0 whatever the timing of the threads.
    receiver.join();
    EXPECT_EQ (s.level->floatValue(), 0.0f) << "not set on the receiver's thread";
    EXPECT_TRUE (pumpUntil ([&] { return s.level->floatValue() == 4.0f; }));

    // Back to 0, so that a late write of the stored 4 would show.
    s.level->setValue (0.0);
    std::thread late ([&] { a->setValue (1, "unknown", 0, false); });
    late.join();
    // The order join, reset, pump matters: the job is certainly queued, and the action certainly
    // gone, before the job gets a chance to run.
    a.reset();
    pumpMessagesFor (20);
    EXPECT_EQ (s.level->floatValue(), 0.0f);
}

// The action is saved before the object that holds its target; loading
// restores both the target and the saved "Value".
TEST (GenericAction, ATargetThatLoadsAfterTheActionIsFoundAndValueRestored)
{
    EngineWorld world;
    world.engine.saveAndLoadRecursiveData = true;
    ActionManager actions ("Actions");
    ControllableContainer show ("Show");
    show.userCanAddControllables = true;
    // Added ahead of show so that the action is saved and loaded before its target exists.
    // Swapping the two lines would leave the late case untested.
    world.engine.addChildContainer (&actions);
    world.engine.addChildContainer (&show);

    // Has the file describe the whole parameter and not just its value, because Level is removed
    // below and must be created again by the load.
    show.addControllable (new FloatParameter ("Level", "", 0.0, 0.0, 10.0))->saveValueOnly = false;
    auto* a = dynamic_cast<GenericAction*> (actions.addItem (actions.factory->createByType ("Set Parameter Value"), var(), false));
    ASSERT_NE (a, nullptr);
    a->target->setTargetControllable (show.getControllableByName ("Level", true));
    ASSERT_NE (a->valueParameter.get(), nullptr);
    a->valueParameter->setValue (6.5);

    const File f = world.file ("show.vesk");
    ASSERT_TRUE (world.engine.saveDocument (f).wasOk());

    // Nothing is left of either: the load makes both again, the action first.
    actions.clear();
    show.removeControllable (show.getControllableByName ("Level", true));
    ASSERT_TRUE (world.engine.loadDocumentNoCheck (f).wasOk());
    // Loading continues after loadDocumentNoCheck() returns, so messages are pumped until the
    // engine reports that it has finished.
    ASSERT_TRUE (pumpUntil ([&] { return ! world.engine.isLoadingFile.load(); }));

    auto* level = dynamic_cast<FloatParameter*> (show.getControllableByName ("Level", true));
    ASSERT_NE (level, nullptr) << f.loadFileAsString().substring (0, 3000);
    ASSERT_EQ (actions.items.size(), 1);
    auto* loaded = dynamic_cast<GenericAction*> (actions.items[0]);
    ASSERT_NE (loaded, nullptr);
    // The link must lead to the newly created Level, not merely carry the right name.
    EXPECT_EQ (loaded->target->getLinkedTarget(), level);
    ASSERT_NE (loaded->valueParameter.get(), nullptr);
    EXPECT_EQ (loaded->valueParameter->floatValue(), 6.5f);

    loaded->setValue (1, "unknown", 0, false);
    EXPECT_EQ (level->floatValue(), 6.5f);

    // Both containers are declared after world and are destroyed before it, so they are detached
    // first; the engine would otherwise keep pointers to destroyed children.
    world.engine.removeChildContainer (&show);
    world.engine.removeChildContainer (&actions);
}
