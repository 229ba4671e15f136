#include "Source/Definitions/Effect/EffectWorld.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "UserInputManager.h"
#include "Definitions/Actions/ActionFactory.h"
#include "Definitions/Actions/SoloPoolAction.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Dimmer fixtures 1..4 (Intensity HTP, Pan LTP), cuelists and effects
        on the test's clock; the Brain's thread is stopped. */
    struct PoolWorld : public EffectWorld
    {
        PoolWorld() : EffectWorld (4)
        {
            brain->now = t0;
            clockMs = t0;
        }

        ~PoolWorld()
        {
            CuelistManager::getInstance()->clear();
            pumpMessagesFor (10);
            brain->now = 0;
            brain->clearPendingLists();
        }

        /** Cuelist id in the pool whose one cue sets fixture id's intensity to 1. */
        Cuelist* addCuelist (int id, int pool, int fixture = 1)
        {
            auto* c = CuelistManager::getInstance()->addItem (nullptr, var(), false);
            c->id->setValue (id);
            c->soloPool->setValue (pool);
            auto* cue = c->cues.items[0];
            cue->commands.clear();
            auto* cmd = cue->commands.addItem (nullptr, var(), false);
            cmd->selection.clear();
            cmd->selection.addItem (nullptr, var(), false)->valueFrom->setValue (fixture);
            cmd->values.clear();
            value ("Intensity", 1.0f, -1, cmd);
            return c;
        }

        Effect* addPoolEffect (int id, int pool)
        {
            auto* e = addEffect (1, 1);
            e->id->setValue (id);
            e->soloPool->setValue (pool);
            return e;
        }

        float level (Cuelist* c, int fixture, double t)
        {
            bool keep = false;
            return c->applyToChannel (intensity (fixture), 0, t, keep);
        }

        // Before the real clock of any machine up for ten seconds: brain->runCycle()
        // takes the real clock, and must find the values a GO at t0 started.
        static constexpr double t0 = 10000.0;
    };

    bool running (Cuelist* c)   { return c->getCurrentCue() != nullptr; }
}

// Pool 3 holds cuelists 1 and 2 and effect 4: each start records itself and
// stops the others; "SoloPool Start" restarts the last started element,
// and does nothing once it is deleted. Pool 0 is no pool.
TEST (BrainSoloPool, StartsRecordTheElementAndStopTheOthers)
{
    PoolWorld w;
    auto* c1 = w.addCuelist (1, 3);
    auto* c2 = w.addCuelist (2, 3);
    auto* free = w.addCuelist (3, 0);
    auto* e4 = w.addPoolEffect (4, 3);

    c2->userGo();
    e4->start();
    free->userGo();
    c1->userGo();
    EXPECT_EQ (w.brain->getSoloPoolCurrent (3), (std::pair<String, int> { "Cuelist", 1 }));
    EXPECT_FALSE (running (c2));
    EXPECT_TRUE (c2->wannaOff.load());
    EXPECT_FALSE (e4->isOn.load());
    EXPECT_TRUE (running (free)) << "pool 0 is no pool";
    EXPECT_EQ (w.brain->getSoloPoolCurrent (0).first, String());

    e4->start();
    EXPECT_EQ (w.brain->getSoloPoolCurrent (3), (std::pair<String, int> { "Effect", 4 }));
    EXPECT_FALSE (running (c1));

    e4->stop (0);
    ASSERT_FALSE (e4->isOn.load());
    w.brain->soloPoolStart (3, -1);
    EXPECT_TRUE (e4->isOn.load()) << "the last started element starts again";

    EffectManager::getInstance()->removeItem (e4, false);
    w.brain->soloPoolStart (3, -1);
    w.brain->soloPoolFlash (3, true, false, false);
    EXPECT_FALSE (running (c1) || running (c2)) << "a deleted current element makes start and flash do nothing";
    EXPECT_EQ (w.brain->getSoloPoolCurrent (3), (std::pair<String, int> { "Effect", 4 })) << "kept after the deletion";

    // Restarting a cuelist plays its next cue.
    c2->userGo();
    c2->kill();
    w.brain->soloPoolStart (3, -1);
    EXPECT_TRUE (running (c2));
}

// The random start draws among the stopped members (cuelists first, then
// effects) with the shared generator: after the same seed, the same member.
TEST (BrainSoloPool, RandomStartDependsOnlyOnTheSeed)
{
    PoolWorld w;
    auto* c = w.addCuelist (1, 5);
    auto* e = w.addPoolEffect (2, 5);
    e->start (0);
    c->go();   // a plain go leaves the pool alone: both run
    ASSERT_TRUE (running (c) && e->isOn.load());
    w.brain->soloPoolStop (5, 0);
    c->kill();
    ASSERT_FALSE (running (c) || e->isOn.load());

    for (int seed : { 1, 2, 3, 7, 12345 })
    {
        Random expected ((int64) seed);
        expected.nextInt();
        const int index = expected.nextInt (2);   // 0: the cuelist, 1: the effect

        for (int run = 0; run < 2; ++run)
        {
            w.brain->resetRandomSeed (seed);
            w.brain->soloPoolStartRandom (5);
            EXPECT_EQ (running (c), index == 0) << "seed " << seed;
            EXPECT_EQ (e->isOn.load(), index == 1) << "seed " << seed;
            c->kill();
            e->stop (0);
        }
    }

    // With every member running nothing is drawn: the generator does not move.
    e->start (0);
    c->go();
    w.brain->resetRandomSeed (9);
    w.brain->soloPoolStartRandom (5);
    const int next = w.brain->withRandom ([] (Random& r) { return r.nextInt(); });
    Random reference (9);
    reference.nextInt();
    EXPECT_EQ (next, reference.nextInt());
}

// "SoloPool Stop" with a forced fade of 2 s fades the cuelists over 2000 ms
// and the effects over 2 s; "Stop Instant" (0) stops everything at once.
TEST (BrainSoloPool, StopFadesWithTheForcedTime)
{
    const double t0 = PoolWorld::t0;
    for (float fade : { 2.0f, 0.0f })
    {
        PoolWorld w;
        auto* c = w.addCuelist (1, 2, 1);
        auto* e = w.addPoolEffect (2, 2);
        auto* other = w.addCuelist (3, 4, 2);
        e->start (0);
        c->go();   // a plain go leaves the pool alone: both run
        other->go();
        ASSERT_NEAR (w.level (c, 1, t0), 1.0f, 1e-4);

        w.brain->soloPoolStop (2, fade);
        EXPECT_TRUE (c->wannaOff.load());
        if (fade > 0)
        {
            EXPECT_NEAR (w.level (c, 1, t0 + 1000), 0.5f, 1e-3);
            EXPECT_TRUE (e->isOn.load());
            EXPECT_DOUBLE_EQ (e->fadeOutEnd.load() - e->fadeOutStart.load(), 2000.0);
        }
        else
        {
            EXPECT_NEAR (w.level (c, 1, t0), 0.0f, 1e-4);
            EXPECT_FALSE (e->isOn.load());
        }
        EXPECT_TRUE (running (other)) << "another pool is left alone";
    }
}

// Levels, speeds and fades reach the running members only, each kind in
// the parameters its flags select. The set forms refresh the fader page
// (an effect's size or speed, and any change of a cuelist, refresh it by
// themselves too).
TEST (BrainSoloPool, LevelSpeedAndFadeChangesReachRunningMembers)
{
    struct Case
    {
        const char* name;
        std::function<void (Brain&)> op;
        float htp, ltp, flash, chaserSpeed, offTime;
        float effectSize, effectFlash, effectSpeed, fadeIn, fadeOut;
        bool fadersRefreshed;
    };
    // Before each case: levels 0.5, cuelist speed 60 ("Step per hits" 2), effect speed 30 ("Beat by cycles" 4).
    const Case cases[] = {
        { "encoder size with Move Size and Move Flash", [] (Brain& b) { b.soloPoolMoveSize (1, 0.25f, true, false, false, true); },
          0.5f, 0.5f, 0.75f, 60, 0,  0.75f, 0.75f, 30, 0, 0, true },
        { "set size with Move HTP and Move LTP", [] (Brain& b) { b.soloPoolSetSize (1, 0.2f, false, true, true, false); },
          0.2f, 0.2f, 0.5f, 60, 0,  0.5f, 0.5f, 30, 0, 0, true },
        { "levels keep to their range", [] (Brain& b) { b.soloPoolMoveSize (1, 0.9f, true, true, false, false); },
          1.0f, 0.5f, 0.5f, 60, 0,  1.0f, 0.5f, 30, 0, 0, true },
        { "double speed", [] (Brain& b) { b.soloPoolMultiplySpeed (1, 2); },
          0.5f, 0.5f, 0.5f, 120, 0,  0.5f, 0.5f, 60, 0, 0, true },
        { "set speed adapted to the beat", [] (Brain& b) { b.soloPoolSetSpeed (1, 100, true); },
          0.5f, 0.5f, 0.5f, 200, 0,  0.5f, 0.5f, 25, 0, 0, true },
        { "move speed", [] (Brain& b) { b.soloPoolMoveSpeed (1, 10, false); },
          0.5f, 0.5f, 0.5f, 70, 0,  0.5f, 0.5f, 40, 0, 0, true },
        { "fade in", [] (Brain& b) { b.soloPoolSetFadeIn (1, 3); },
          0.5f, 0.5f, 0.5f, 60, 0,  0.5f, 0.5f, 30, 3, 0, false },
        { "fade out", [] (Brain& b) { b.soloPoolSetFadeOut (1, 4); },
          0.5f, 0.5f, 0.5f, 60, 4,  0.5f, 0.5f, 30, 0, 4, true },   // any change of a cuelist refreshes the page
        { "pool 0 does nothing", [] (Brain& b) { b.soloPoolSetSize (0, 0.1f, true, true, true, true); },
          0.5f, 0.5f, 0.5f, 60, 0,  0.5f, 0.5f, 30, 0, 0, false },
    };

    for (auto& k : cases)
    {
        PoolWorld w;
        auto* c = w.addCuelist (1, 1);
        auto* e = w.addPoolEffect (2, 1);
        auto* stopped = w.addPoolEffect (3, 1);
        for (auto* p : { c->htpLevel, c->ltpLevel, c->flashLevel, e->sizeValue, e->flashValue, stopped->sizeValue })
            p->setValue (0.5f);
        c->chaserStepPerTap->setValue (2);
        e->speed->setValue (30);
        e->beatPerCycle->setValue (4);
        e->start (0);
        c->go();   // a plain go leaves the pool alone: both run
        w.brain->virtualFadersChanged = false;

        k.op (*w.brain);
        EXPECT_FLOAT_EQ (c->htpLevel->floatValue(), k.htp) << k.name;
        EXPECT_FLOAT_EQ (c->ltpLevel->floatValue(), k.ltp) << k.name;
        EXPECT_FLOAT_EQ (c->flashLevel->floatValue(), k.flash) << k.name;
        EXPECT_FLOAT_EQ (c->chaserSpeed->floatValue(), k.chaserSpeed) << k.name;
        EXPECT_FLOAT_EQ (c->offFade->floatValue(), k.offTime) << k.name;
        EXPECT_FLOAT_EQ (e->sizeValue->floatValue(), k.effectSize) << k.name;
        EXPECT_FLOAT_EQ (e->flashValue->floatValue(), k.effectFlash) << k.name;
        EXPECT_FLOAT_EQ (e->speed->floatValue(), k.effectSpeed) << k.name;
        EXPECT_FLOAT_EQ (e->fadeInTime->floatValue(), k.fadeIn) << k.name;
        EXPECT_FLOAT_EQ (e->fadeOutTime->floatValue(), k.fadeOut) << k.name;
        EXPECT_FLOAT_EQ (stopped->sizeValue->floatValue(), 0.5f) << k.name << ": a stopped member is left alone";
        EXPECT_EQ (w.brain->virtualFadersChanged.load(), k.fadersRefreshed) << k.name;
    }
}

// "SoloPool Swop" on a pool whose current element is an effect swops it;
// "SoloPool Timed Flash" flashes it without swop (effects have no timed flash).
TEST (BrainSoloPool, FlashAndSwopReachTheCurrentElement)
{
    PoolWorld w;
    auto* e = w.addPoolEffect (2, 6);
    e->start (0);
    e->stop (0);

    w.brain->soloPoolFlash (6, true, false, true);
    EXPECT_TRUE (e->isFlashing());
    EXPECT_TRUE (w.brain->isSwopped (e));
    w.brain->soloPoolFlash (6, false, false, true);
    EXPECT_FALSE (w.brain->isSwopped (e));

    w.brain->soloPoolFlash (6, true, true, false);
    EXPECT_TRUE (e->isFlashing());
    EXPECT_FALSE (w.brain->isSwopped (e));
    w.brain->soloPoolFlash (6, false, true, false);
    EXPECT_FALSE (e->isFlashing());
}

// The pools of a range are those with a member, running or not, and those
// that remember a started element; a "Thru" over every pool number stops
// what runs in them at once.
TEST (BrainSoloPool, PoolsOfARangeAreTheOnesInUse)
{
    PoolWorld w;
    auto* c = w.addCuelist (1, 1000);
    auto* e = w.addPoolEffect (2, INT_MAX);
    auto* moved = w.addCuelist (3, 2000000);
    moved->userGo();
    moved->kill();
    moved->soloPool->setValue (0);   // pool 2000000 still remembers it

    EXPECT_EQ (w.brain->getSoloPoolsBetween (1000, INT_MAX), Array<int> ({ 1000, 2000000, INT_MAX }));
    EXPECT_EQ (w.brain->getSoloPoolsBetween (1001, 1999999), Array<int>());
    EXPECT_EQ (w.brain->getSoloPoolsBetween (INT_MAX, INT_MAX), Array<int> ({ INT_MAX }));
    EXPECT_EQ (w.brain->getSoloPoolsBetween (INT_MAX, 1000), Array<int>());

    c->userGo();
    e->start (0);
    ASSERT_TRUE (running (c) && e->isOn.load());
    std::unique_ptr<SoloPoolAction> stop (dynamic_cast<SoloPoolAction*> (ActionFactory::getInstance()->createByType ("SoloPool Stop Instant")));
    ASSERT_NE (stop, nullptr);
    stop->param ("Solo pool ID")->setValue (1);
    stop->param ("Thru")->setValue (true);
    stop->param ("Solo pool ID To")->setValue (INT_MAX);
    stop->setValue (1, "", 0, false);
    EXPECT_TRUE (c->wannaOff.load());
    EXPECT_FALSE (e->isOn.load());
}


// The operations on a whole registry.
TEST (BrainGlobalOperations, ActOnEveryRegisteredObject)
{
    PoolWorld w;
    w.brain->offAllCuelists();   // no cuelist: nothing
    w.brain->killAllCuelists();

    auto* a = w.addCuelist (1, 0, 1);
    auto* b = w.addCuelist (2, 0, 2);
    auto* e = w.addEffect (1, 1);
    b->cues.addItem (nullptr, var(), false);
    a->go();
    b->go();
    e->start (0);

    w.brain->offAllCuelists();
    EXPECT_FALSE (running (a) || running (b));
    EXPECT_TRUE (a->wannaOff.load() && b->wannaOff.load());

    a->go();
    w.brain->killAllCuelists();
    EXPECT_FALSE (a->isOn->boolValue()) << "a kill ends at once";

    w.brain->stopAllEffects();
    EXPECT_FALSE (e->isOn.load());
    w.brain->stopAllCarousels();

    // Only the cuelists with a loaded cue go: by "Next cue ID" or by "Next Cue".
    auto* c = w.addCuelist (3, 0, 3);
    c->cues.addItem (nullptr, var(), false);
    a->nextCueId->setValue (1);
    c->nextCue->setTargetContainer (c->cues.items[1]);
    w.brain->goAllLoadedCuelists();
    EXPECT_EQ (a->getCurrentCue(), a->cues.items[0]);
    EXPECT_FALSE (running (b));
    EXPECT_EQ (c->getCurrentCue(), c->cues.items[1]);
}

TEST (BrainGlobalOperations, SymmetricPosition)
{
    struct Case { int n; std::vector<float> positions; };
    const Case cases[] = {
        { 5, { 0, 0.5f, 1, 0.5f, 0 } },
        { 4, { 0, 2.0f / 3.0f, 2.0f / 3.0f, 0 } },
        { 3, { 0, 1, 0 } },
        { 2, { 0, 0 } },
        { 1, { 0 } },
    };
    for (auto& k : cases)
        for (int i = 0; i < k.n; ++i)
            EXPECT_FLOAT_EQ (Brain::symmetricPosition (i, k.n), k.positions[(size_t) i]) << i << " of " << k.n;
    EXPECT_EQ (Brain::symmetricPosition (0, 0), 0.0f);
}

// Each set refresh flag gives one post per cycle, in the flags' order,
// however often it was set.
TEST (BrainPostedJobs, OnePostPerSetFlagPerCycle)
{
    PoolWorld w;
    std::vector<int> posted;
    w.brain->refreshJobPosted = [&posted] (int flag) { posted.push_back (flag); };
    w.brain->runCycle();   // what the world's making raised
    posted.clear();

    for (int i = 0; i < 10; ++i)
        w.brain->virtualFadersChanged = true;
    w.brain->mapperGridChanged = true;
    w.brain->virtualPagesChanged = true;
    w.brain->runCycle();
    EXPECT_EQ (posted, (std::vector<int> { 0, 1, 8 }));
    EXPECT_FALSE (w.brain->virtualFadersChanged.load());

    posted.clear();
    w.brain->runCycle();
    EXPECT_TRUE (posted.empty());

    for (auto* f : { &w.brain->mapperGridChanged, &w.brain->effectGridChanged, &w.brain->carouselGridChanged,
                     &w.brain->cuelistGridChanged, &w.brain->encodersChanged, &w.brain->virtualButtonsChanged,
                     &w.brain->virtualFaderButtonsChanged, &w.brain->virtualFadersChanged, &w.brain->virtualPagesChanged })
        *f = true;
    w.brain->runCycle();
    EXPECT_EQ (posted, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 }));
    w.brain->refreshJobPosted = nullptr;
    pumpMessagesFor (20);   // the jobs run without their panels
}

// Loading the running cuelists into the main programmer: each command once,
// its "value" values scaled by the cuelist's HTP or LTP level after the
// channel type's mode; with none running, one empty current command.
TEST (BrainPostedJobs, LoadCuelistsScalesByTheLevels)
{
    PoolWorld w;
    auto* input = UserInputManager::getInstance();
    auto* programmer = input->getProgrammer (true);
    ASSERT_NE (programmer, nullptr);
    // The channel types outlive the test: their mode is given back at the end.
    const auto intensityMode = w.channelType ("Intensity")->channelMode->getValueData();

    w.brain->loadAllCuelistsInProgrammer();
    pumpMessagesFor (20);
    ASSERT_EQ (programmer->commands.items.size(), 1);
    EXPECT_EQ (programmer->getCurrentCommand(), programmer->commands.items[0]) << "a new command of its own";

    w.channelType ("Intensity")->channelMode->setValueWithData ("HTP");
    auto* c = w.addCuelist (1, 0, 2);
    c->cues.items[0]->commands.items[0]->values.items[0]->valueFrom->setValue (0.8f);
    c->htpLevel->setValue (0.5f);
    c->ltpLevel->setValue (0.25f);
    c->go();
    w.brain->runCycle();

    for (auto [mode, expected] : { std::pair { "HTP", 0.4f }, std::pair { "LTP", 0.2f } })
    {
        w.channelType ("Intensity")->channelMode->setValueWithData (mode);
        w.brain->loadAllCuelistsInProgrammer();
        pumpMessagesFor (20);
        ASSERT_EQ (programmer->commands.items.size(), 1) << mode;
        auto* copy = programmer->commands.items[0];
        EXPECT_EQ (programmer->getCurrentCommand(), copy);
        ASSERT_EQ (copy->values.items.size(), 1);
        EXPECT_FLOAT_EQ (copy->values.items[0]->valueFrom->floatValue(), expected) << mode;
    }
    w.channelType ("Intensity")->channelMode->setValueWithData (intensityMode);
    ProgrammerManager::getInstance()->clear();
}
