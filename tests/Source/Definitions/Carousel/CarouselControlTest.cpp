/*
 * Puts one carousel through its outside controls: tap tempo, MIDI clock, solo pools, actions, OSC
 * targets and cue tasks. Time moves only when a test adds to clockMs, so speeds, positions and
 * fades can be compared with exact numbers. Actions are made by display name, pointed at carousel
 * 5 and given values between 0 and 1; the results are then read from the carousel's parameters,
 * its atomics and the Brain. The flag userStarted links several tests, since it decides whether a
 * flash release ends the carousel or leaves it running.
 */
#include "CarouselWorld.h"
#include "Definitions/Carousel/CarouselAction.h"
#include "Definitions/Actions/ActionFactory.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Task/Task.h"
#include "OSCCommandTargets.h"
#include "LVEngine.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // googletest builds a new fixture object for each TEST_F, so no test sees the clock, speed or
    // running state left by another.
    struct CarouselControlTest : public ::testing::Test, public CarouselWorld
    {
        CarouselControlTest()
        {
            // Two steps, 0 and 1, on fixtures 1 to 4. The ID becomes 5 afterwards, and make() and
            // the OSC and task calls below address the carousel by that number.
            carousel = addCarousel (1, 4, { 0.0f, 1.0f });
            carousel->id->setValue (5);
        }

        /** A new action of the display name on carousel 5, with its settings. */
        CarouselAction* make (const String& type, std::vector<std::pair<const char*, double>> settings = {})
        {
            // The new action goes straight into a unique_ptr, so it is freed even when the cast
            // below fails. Callers get a plain pointer that stays good until the test ends.
            made.emplace_back (ActionFactory::getInstance()->createByType ("Carousel " + type));
            auto* a = dynamic_cast<CarouselAction*> (made.back().get());
            // The ASSERT macros return without a value and cannot be used in a function that
            // returns one. So the failure is only recorded here, and the null goes back to the
            // caller.
            EXPECT_NE (a, nullptr) << type;
            if (a == nullptr)
                return nullptr;
            a->param ("Carousel ID")->setValue (5);
            // The names must be settings the action type has: param gives null for a name it
            // lacks, as the check on "Param" further down shows, and the result is used at once.
            for (auto& [name, v] : settings)
                a->param (name)->setValue (v);
            return a;
        }

        Carousel* carousel = nullptr;
        // Members are destroyed before base classes, so the actions go while the CarouselWorld
        // they act on still stands.
        std::vector<std::unique_ptr<Action>> made;
    };
}

// Speed counts cycles per minute, so a tapped interval gives 60000 / (interval in ms × beats per
// cycle). Here that is 60000 / (500 × 4) = 30.
TEST_F (CarouselControlTest, TapTempo)
{
    auto* c = carousel;
    c->beatPerCycle->setValue (4);
    const double speedBefore = c->speed->floatValue();
    c->tapTempo();
    EXPECT_EQ (c->speed->floatValue(), speedBefore) << "the first tap only starts a count";
    clockMs += 500;
    c->tapTempo();
    EXPECT_FLOAT_EQ (c->speed->floatValue(), 30.0f) << "one cycle is four beats of 500 ms";

    // Two taps within the same millisecond measure nothing.
    c->tapTempo();
    EXPECT_FLOAT_EQ (c->speed->floatValue(), 30.0f);

    // If this gap were measured it would give 60000 / (3000 × 4) = 5, so an unchanged 30 shows
    // that the tap only opened a new count.
    clockMs += 3000;
    c->tapTempo();
    EXPECT_FLOAT_EQ (c->speed->floatValue(), 30.0f) << "3 s after the last one a tap begins a new count";
    clockMs += 250;
    // With one beat per cycle, the 250 ms since the last tap give 60000 / 250 = 240. An average
    // that still held the older, longer intervals would come out lower.
    c->beatPerCycle->setValue (1);
    c->tapTempo();
    EXPECT_FLOAT_EQ (c->speed->floatValue(), 240.0f) << "the history was emptied";
}

TEST_F (CarouselControlTest, MidiClockDrivesThePosition)
{
    auto* mi = dynamic_cast<MIDIInterface*> (InterfaceManager::getInstance()->addItem (new MIDIInterface(), var(), false));
    ASSERT_NE (mi, nullptr);
    auto* c = carousel;
    c->clockInterface->setTargetContainer (mi);
    // 60 cycles per minute is one per second. The 96 pulses below take only 96 ms, in which the
    // own speed would reach just 0.096, so a position of 1.0 can come only from the pulses.
    c->speed->setValue (60);
    c->beatPerCycle->setValue (4);
    c->start (0);
    c->update (clockMs);

    // 96 pulses at 24 per quarter note and four beats per cycle: one cycle, at once.
    for (int i = 0; i < 96; ++i)
    {
        clockMs += 1.0;
        mi->handleClock();
    }
    // Read before the next update: the pulses move the position themselves, each by 1 / (24 × 4) =
    // 1/96 of a cycle.
    EXPECT_NEAR (c->position.load(), 1.0, 1e-9);
    c->update (clockMs);
    EXPECT_NEAR (c->position.load(), 1.0, 1e-9) << "the own speed pauses while pulses come";

    // At a MIDI stop the own speed takes over at once, from the last pulse on.
    mi->handleStop();
    clockMs += 500;
    // 500 ms at one cycle per second add 0.5. Counting the 96 ms of pulses a second time would
    // give 1.596.
    c->update (clockMs);
    EXPECT_NEAR (c->position.load(), 1.5, 1e-9) << "the clocked time is not added again";

    // A disabled "Clock interface" ignores the pulses; leaving the interface leaves its listeners.
    c->clockInterface->setEnabled (false);
    // A pulse that got through would add 1/96, about 0.0104, far more than the tolerance of 1e-9.
    mi->handleClock();
    EXPECT_NEAR (c->position.load(), 1.5, 1e-9);
    c->clockInterface->setEnabled (true);
    c->clockInterface->setTargetContainer (nullptr);
    mi->handleClock();
    EXPECT_NEAR (c->position.load(), 1.5, 1e-9);

    // A followed interface that is deleted is left alone afterwards.
    c->clockInterface->setTargetContainer (mi);
    // The interface goes while the carousel still has it as its target, and only then is the
    // target emptied. There is no value to compare: the test passes if that last step does not
    // touch the deleted object.
    InterfaceManager::getInstance()->removeItem (mi, false);
    c->clockInterface->setTargetContainer (nullptr);
    SUCCEED();
}

TEST_F (CarouselControlTest, SoloPoolStopsTheOtherMembers)
{
    auto* other = addCarousel (1, 4, { 1.0f });
    auto* outside = addCarousel (1, 4, { 1.0f });
    for (auto* c : { carousel, other })
        c->soloPool->setValue (3);
    // A member that is pushed out leaves over its own fade-out time, so with 2 seconds here it is
    // still on right after the start of carousel 5.
    other->fadeOutTime->setValue (2);
    // The argument is the fade-in in seconds. Both must already be running when carousel 5 starts,
    // or there would be nothing to stop or to spare.
    other->start (0);
    outside->start (0);
    carousel->start (0);
    EXPECT_TRUE (carousel->isOn.load());
    EXPECT_TRUE (other->isOn.load()) << "fading out over its own \"Fade out\"";
    EXPECT_GT (other->fadeOutEnd.load(), clockMs);
    EXPECT_TRUE (outside->isOn.load()) << "pool 0 stops nothing and is never stopped";
    // The pool remembers the member started last as a pair of type name and ID.
    EXPECT_EQ (brain->getSoloPoolCurrent (3), std::make_pair (String ("Carousel"), 5));

    // No update follows, so both carousels checked must be off at once. The one with a fade-out of
    // 2 seconds is left out of the check.
    brain->stopAllCarousels();
    EXPECT_FALSE (carousel->isOn.load());
    EXPECT_FALSE (outside->isOn.load());
}

// Each type's value against the carousel's settings: gated types only on exactly 1.
TEST_F (CarouselControlTest, ActionValuesWriteTheCarouselsSettings)
{
    struct Case
    {
        const char* type;
        std::vector<std::pair<const char*, double>> settings;
        double value;
        bool relative;
        // A pointer to a member of Carousel, so that one loop can read whichever parameter the
        // action of that row writes.
        FloatParameter* Carousel::* written;
        float expected;
        double feedback;   // -1: none to check
    };
    // Speed starts at its default of 5: 0.5 × 600 = 300, and relative 5 + 0.1 × 600 = 65. Doubling
    // gives 10, halving 2.5, and 0.99 changes nothing. "To" 2 stretches 0.75 to 1.5. "From" 1
    // meets a "To" of 1, so the value is 1 wherever the control stands, and a range without width
    // reports 0.
    const Case cases[] = {
        { "Speed",                  { { "Max Speed", 600 } }, 0.5,  false, &Carousel::speed,           300,  0.5 },
        { "Speed",                  { { "Max Speed", 600 } }, 0.1,  true,  &Carousel::speed,           65,   -1 },
        { "Double Speed",           {},                       0.99, false, &Carousel::speed,           5,    0 },
        { "Double Speed",           {},                       1,    false, &Carousel::speed,           10,   0 },
        { "Half Speed",             {},                       1,    false, &Carousel::speed,           2.5f, -1 },
        { "Fixed Speed",            { { "Fixed speed", 90 } }, 1,   false, &Carousel::speed,           90,   -1 },
        { "speed multiplier",       { { "To", 2 } },          0.75, false, &Carousel::speedMultiplier, 1.5f, 0.75 },
        { "size multiplier",        { { "From", 1 } },        0.5,  false, &Carousel::sizeMultiplier,  1,    0 },
        { "size multiplier fixed",  { { "Fixed value", 3 } }, 1,    false, &Carousel::sizeMultiplier,  3,    -1 },
    };
    for (auto& k : cases)
    {
        SCOPED_TRACE (String (k.type) + " at " + String (k.value));
        // The relative, doubling and halving rows reckon from the current speed, so a value left
        // by the row before would shift their results.
        for (auto* p : { carousel->speed, carousel->speedMultiplier, carousel->sizeMultiplier })
            p->resetValue();
        auto* a = make (k.type, k.settings);
        ASSERT_NE (a, nullptr);
        a->setValue (k.value, "", 0, k.relative);
        EXPECT_FLOAT_EQ ((carousel->*k.written)->floatValue(), k.expected);
        if (k.feedback >= 0)
        {
            EXPECT_NEAR ((double) a->getValue(), k.feedback, 1e-6);
        }
    }
    EXPECT_EQ (make ("Start")->param ("Param"), nullptr) << "carousel rows have no parameter list";

    auto* lost = make ("Size");
    lost->param ("Carousel ID")->setValue (77);
    lost->setValue (1.0, "", 0, false);
    EXPECT_EQ ((double) lost->getValue(), 0.0) << "no carousel: feedback 0";

    // Seeks: "Add Seek" has no lower bound on a carousel.
    carousel->position = 0.5;
    // The seek is added to the position: 0.5 + (-1) = -0.5.
    make ("Add Seek", { { "Seek", -1 } })->setValue (1.0, "", 0, false);
    EXPECT_DOUBLE_EQ (carousel->position.load(), -0.5);
    // "Set Seek" writes the position itself and stops at 0, so -1 becomes 0. "Seek" maps its value
    // onto the range: 1 + 0.25 × (3 - 1) = 1.5.
    make ("Set Seek", { { "Seek", -1 } })->setValue (1.0, "", 0, false);
    EXPECT_DOUBLE_EQ (carousel->position.load(), 0.0);
    make ("Seek", { { "Seek From", 1 }, { "Seek To", 3 } })->setValue (0.25, "", 0, false);
    EXPECT_DOUBLE_EQ (carousel->position.load(), 1.5);

    // Size with pick-up: another source must come within 0.05.
    auto* size = make ("Size");
    // 0.2 is 0.6 away from 0.8 and is ignored; 0.78 is only 0.02 away, so it is taken and "B"
    // becomes the origin.
    carousel->sizeValue->setValue (0.8f);
    size->setValue (0.2, "B", 0, false);
    EXPECT_FLOAT_EQ (carousel->sizeValue->floatValue(), 0.8f);
    size->setValue (0.78, "B", 0, false);
    EXPECT_FLOAT_EQ (carousel->sizeValue->floatValue(), 0.78f);
    EXPECT_EQ (carousel->sizeOrigin.getCurrent(), "B");

    // Buddy Block Wing on the rows, on the message thread.
    make ("Buddy Block Wing", { { "Amount", 2 } })->setValue (1.0, "", 0, false);
    // The row is changed later through the message loop, so the loop has to be pumped before the
    // value can be seen.
    EXPECT_TRUE (pumpUntil ([&] { return carousel->rows.items[0]->buddying->intValue() == 2; }));
}

TEST_F (CarouselControlTest, ActionStartStopFlashAndToggle)
{
    auto* flash = make ("Flash");
    flash->setValue (1.0, "", 0, false);
    EXPECT_TRUE (carousel->isOn.load()) << "a flash starts a stopped carousel";
    flash->setValue (0.0, "", 0, false);
    EXPECT_FALSE (carousel->isOn.load()) << "and its release kills it";

    auto* start = make ("Start", { { "Force fade", 2 } });
    // "Force fade" is used once it is enabled. Its 2 seconds serve as the fade-in, so the level is
    // 0.5 after 1000 ms.
    start->param ("Force fade")->setEnabled (true);
    start->setValue (1.0, "", 0, false);
    EXPECT_TRUE (carousel->userStarted.load());
    EXPECT_NEAR (carousel->getFadeLevel (clockMs + 1000), 0.5f, 1e-6);
    flash->setValue (1.0, "", 0, false);
    flash->setValue (0.0, "", 0, false);
    EXPECT_TRUE (carousel->isOn.load()) << "started by a go, it outlives the flash";

    auto* toggle = make ("Toggle");
    toggle->setValue (1.0, "", 0, false);
    EXPECT_FALSE (carousel->isOn.load());
    toggle->setValue (1.0, "", 0, false);
    EXPECT_TRUE (carousel->isOn.load());
    EXPECT_TRUE (carousel->userStarted.load());

    // Press and release are two separate action objects, so the swop must be held by the carousel
    // and the Brain, not by the action.
    make ("Swop Press")->setValue (1.0, "", 0, false);
    EXPECT_TRUE (brain->isSwopped (carousel));
    make ("Swop Release")->setValue (1.0, "", 0, false);
    EXPECT_FALSE (brain->isSwopped (carousel));
    EXPECT_FALSE (brain->swopActive.load());

    make ("Stop Instant")->setValue (1.0, "", 0, false);
    EXPECT_FALSE (carousel->isOn.load());
}

TEST_F (CarouselControlTest, OscVerbsAndCueTasksReachTheCarousel)
{
    auto targets = OSCCommandTargets::createForConsole();
    ASSERT_NE (targets, nullptr);
    // An ID that no carousel has gives null instead of an empty target, so callers must check
    // before use.
    EXPECT_EQ (targets->getEffect (OSCCommandTargets::Kind::carousel, 12), nullptr);
    auto* t = targets->getEffect (OSCCommandTargets::Kind::carousel, 5);
    ASSERT_NE (t, nullptr);
    t->flash (true, false);
    EXPECT_TRUE (carousel->isOn.load());
    t->flash (false, false);
    EXPECT_FALSE (carousel->isOn.load());
    t->userStart();
    EXPECT_TRUE (carousel->userStarted.load());
    t->flash (true, false);
    t->flash (false, false);
    EXPECT_TRUE (carousel->isOn.load());
    // Compared as pointers: the target hands out the carousel's own speed parameter, so a write
    // through it lands on the carousel.
    EXPECT_EQ (t->getLevel (OSCCommandTargets::EffectTarget::Level::speed), carousel->speed);
    t->stop();
    EXPECT_FALSE (carousel->isOn.load());

    // A cue task "toggle carousel 5": starts it as a go, then stops it; "taptempo" taps once, at 1.
    Task holder;
    const auto task = [&holder] (const char* action, double value) { Task::applyAction (&holder, "carousel", 5, action, value, 0); };
    task ("toggle", 1.0);
    EXPECT_TRUE (carousel->isOn.load());
    EXPECT_TRUE (carousel->userStarted.load());
    task ("toggle", 0.5);
    EXPECT_TRUE (carousel->isOn.load()) << "acts once, at value 1";
    task ("toggle", 1.0);
    EXPECT_FALSE (carousel->isOn.load());

    // Two taps 1000 ms apart at two beats per cycle give 60000 / (1000 × 2) = 30.
    carousel->beatPerCycle->setValue (2);
    task ("taptempo", 1.0);
    clockMs += 1000;
    task ("taptempo", 0.5);
    task ("taptempo", 1.0);
    EXPECT_FLOAT_EQ (carousel->speed->floatValue(), 30.0f);
}

// A carousel deleted, or its creation undone, while its swop is held: the
// swop falls and the other sources reach the channel again.
TEST_F (CarouselControlTest, SwoppingCarouselDeletedOrUndoneWhileHeld)
{
    auto* ch = intensity (1);
    for (bool undo : { false, true })
    {
        SCOPED_TRACE (undo ? "undone" : "deleted");
        // The last argument decides whether the creation can be undone. Only then does undo()
        // below have a step that takes the carousel away again.
        auto* c = CarouselManager::getInstance()->addItem (nullptr, var(), undo);
        // Made through the manager and not by addCarousel, so the test clock, the target and the
        // step have to be set here.
        c->clock = [this] { return clockMs; };
        aim (c->rows.items[0], 1, 1);
        setSteps (c->rows.items[0], { 1.0f }, 0.0f);
        c->flash (true, true);
        EXPECT_TRUE (brain->swopActive.load());
        if (undo)
            UndoMaster::getInstance()->undo();
        else
            CarouselManager::getInstance()->removeItem (c, false);
        EXPECT_EQ (CarouselManager::getInstance()->items.size(), 1) << "only carousel 5 is left";
        EXPECT_FALSE (brain->swopActive.load());
        const ScopedLock sl (ch->lock);
        // The carousel is gone by now: c serves only as an address to look for and must not be
        // dereferenced.
        EXPECT_FALSE (ch->getCarousels().contains (c));
    }
}
