#include "../Command/CommandWorld.h"
#include "helpers/MessageLoop.h"
#include "helpers/RemoteThread.h"
#include "CuelistRemotePresses.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include <thread>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A cuelist of this many cues; under the structure lock, so that it is
        whole before another thread finds it. */
    Cuelist* addCuelistOfCues (int cues)
    {
        auto* cl = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        while (cl->cues.items.size() < cues)
            cl->cues.addItem (nullptr, var(), false);
        return cl;
    }

    /** The cue's first command, on fixtures first to last, without values. */
    Command* commandOn (Cue* cue, int first, int last)
    {
        auto* c = cue->commands.items[0];
        CommandWorld::select (*c, first, last);
        c->values.clear();
        return c;
    }
}

// The engine runs its cycles (cue timers, cuelist updates, the channel phase
// under every cuelist's lock) while another thread, standing for MIDI or OSC,
// goes and kills the cuelist it finds by ID, and the message thread deletes
// and re-creates cuelists whose cues follow each other at once. Deletion
// takes the structure lock first, so neither thread meets a freed cuelist or
// a freed lock, and no channel is left listing a deleted cuelist.
TEST (CuelistConcurrency, CuelistsDeletedWhileTheyGo)
{
    CommandWorld w (3, { "Intensity" });
    auto* brain = w.brain;

    // Built whole before another thread can find it: adding cues to a cuelist that a
    // go on another thread reads is not guarded yet.
    auto makeCuelist = [&w]
    {
        const BrainStructureLock structure;
        auto* cl = addCuelistOfCues (3);
        cl->loopCuelist->setValueWithData ("loop");
        for (int i = 0; i < 3; ++i)
        {
            auto* cue = cl->cues.items[i];
            w.value ("Intensity", 1.0f, -1, commandOn (cue, i + 1, i + 1));
            cue->htpInFade->setValue (0.02f * (float) i);
            cue->autoFollow->setValueWithData ("immediate");
        }
        return cl;
    };

    brain->startEngine();
    RemoteThread remote (goOrKillCuelistOne (*brain, 7));

    for (int i = 0; i < 40; ++i)
    {
        auto* cl = makeCuelist();
        const int before = remote.pressesSoFar();
        EXPECT_TRUE (pumpUntil ([&] { return remote.pressesSoFar() >= before + 5; }, 20000)) << "the presses stopped, round " << i;
        if (i % 2 == 0)
            cl->userGo();
        pumpMessagesFor (5);
        CuelistManager::getInstance()->removeItem (cl, false);
    }

    const int gos = remote.stop();
    brain->stopEngine();
    pumpMessagesFor (20);

    EXPECT_GT (gos, 40);
    for (int id = 1; id <= 3; ++id)
        for (auto* ch : brain->getFixtureById (id)->getSubFixture (0)->channelsList)
        {
            const ScopedLock sl (ch->lock);
            EXPECT_TRUE (ch->getCuelists().isEmpty()) << "fixture " << id;
        }
    brain->clearPendingLists();
}

// A fast chaser steps on the engine thread (its steps and its watchdog) while
// go back and flash presses arrive from another thread every few ms and the
// message thread runs the posted gos. A flash decides under the cue lock and
// goes after it, so none of the three waits on another in the reverse order.
TEST (CuelistConcurrency, ChaserStepsWhileGoBackAndFlashArrive)
{
    CommandWorld w (4, { "Intensity" });
    auto* brain = w.brain;

    Cuelist* cl = nullptr;
    {
        const BrainStructureLock structure;
        cl = addCuelistOfCues (4);
        for (int i = 0; i < 4; ++i)
            w.value ("Intensity", 1.0f, -1, commandOn (cl->cues.items[i], i + 1, i + 1));
        cl->isChaser->setValue (true);
        cl->chaserDirection->setValueWithKey ("Bounce");
        cl->chaserSpeed->setValue (600);
    }

    brain->startEngine();
    cl->userGo();
    const double firstGo = cl->lastGoTime.load();

    std::atomic<bool> stop { false };
    std::atomic<int> presses { 0 };
    std::thread remote ([&]
    {
        for (int i = 0; ! stop; ++i)
        {
            cl->goBack (-1, -1);
            cl->flash (i % 2 == 0, true, i % 4 == 0);
            ++presses;
            // One press per engine cycle, so that steps and presses interleave.
            const auto seen = brain->cycleCount.load();
            while (! stop && brain->cycleCount.load() == seen)
                std::this_thread::yield();
        }
    });

    EXPECT_TRUE (pumpUntil ([&] { return presses.load() >= 150; }, 60000)) << "a thread is stuck";
    stop = true;
    remote.join();
    cl->flash (false, true, true);
    EXPECT_TRUE (pumpUntil ([&] { return cl->lastGoTime.load() > firstGo; }, 10000)) << "the chaser stepped";
    brain->stopEngine();
    pumpMessagesFor (20);

    EXPECT_FALSE (cl->isFlashing());
    EXPECT_FALSE (brain->swopActive.load());
    EXPECT_TRUE (cl->isOn->boolValue()) << "started by GO: releases leave it on";
    CuelistManager::getInstance()->clear();
    brain->clearPendingLists();
}

// A running chaser's "Speed", fades and manual fades move while the engine
// steps it: "Speed" and the fades from another thread (an action), taps and
// manual fades on the message thread. The engine reads the step and fade
// times the handlers write, and both sides the flags of the manual fades.
TEST (CuelistConcurrency, ARunningChasersSpeedMovesWhileItSteps)
{
    CommandWorld w (2, { "Intensity" });
    auto* brain = w.brain;

    Cuelist* cl = nullptr;
    {
        const BrainStructureLock structure;
        cl = addCuelistOfCues (2);
        for (int i = 0; i < 2; ++i)
            w.value ("Intensity", 1.0f, -1, commandOn (cl->cues.items[i], i + 1, i + 1));
        cl->isChaser->setValue (true);
        cl->chaserSpeed->setValue (1200);        // a step every 50 ms
    }

    brain->startEngine();
    cl->userGo();

    std::atomic<bool> stop { false };
    std::atomic<int> moves { 0 };
    std::thread remote ([&]
    {
        for (int i = 0; ! stop; ++i)
        {
            cl->chaserSpeed->setValue (i % 2 == 0 ? 1500.0f : 1200.0f);
            cl->chaserInFade->setValue (i % 3 == 0 ? 0.5f : 0.0f);
            cl->chaserOutFade->setValue (i % 5 == 0 ? 0.25f : 0.0f);
            ++moves;
            const auto seen = brain->cycleCount.load();
            while (! stop && brain->cycleCount.load() == seen)
                std::this_thread::yield();
        }
    });

    const double firstGo = cl->lastGoTime.load();
    int taps = 0;
    auto lastCycle = brain->cycleCount.load();
    EXPECT_TRUE (pumpUntil ([&]
    {
        // One tap and one manual fade move per engine cycle.
        if (brain->cycleCount.load() != lastCycle)
        {
            lastCycle = brain->cycleCount.load();
            cl->chaserTapTempo->trigger();
            cl->upFade->setValue (++taps % 2 == 0 ? 0.5f : 0.0f);
        }
        return moves.load() >= 100 && cl->lastGoTime.load() > firstGo;
    }, 60000)) << "a thread is stuck, or the chaser never stepped";
    stop = true;
    remote.join();
    brain->stopEngine();
    pumpMessagesFor (20);

    // What the last move set is what the next step reads.
    cl->chaserInFade->setValue (0.5f);
    cl->chaserSpeed->setValue (600.0f);
    EXPECT_DOUBLE_EQ ((double) cl->chaserStepMs, 100.0);
    EXPECT_DOUBLE_EQ ((double) cl->chaserInFadeMs, 50.0);
    EXPECT_DOUBLE_EQ ((double) cl->chaserOutFadeMs, cl->chaserOutFade->floatValue() * 100.0);
    CuelistManager::getInstance()->clear();
    brain->clearPendingLists();
}

// The up, down and cross faders, moved on the message thread, while another
// thread (MIDI, OSC, an interface's action) goes and kills the cuelist: every
// go disengages the faders, and a disengaged fader takes over once it passes
// 0. Afterwards a go leaves a fader that has not passed 0 without effect,
// and one that has steers both sides.
TEST (CuelistConcurrency, ManualFadersWhileAnotherThreadGoes)
{
    CommandWorld w (2, { "Intensity" });
    auto* brain = w.brain;
    Cuelist* cl = nullptr;
    {
        const BrainStructureLock structure;
        cl = addCuelistOfCues (2);
        for (int i = 0; i < 2; ++i)
        {
            auto* cue = cl->cues.items[i];
            w.value ("Intensity", 1.0f, -1, commandOn (cue, i + 1, i + 1));
            cue->htpInFade->setValue (5.0f);
        }
    }

    brain->startEngine();
    RemoteThread remote (goOrKillCuelistOne (*brain, 5));
    FloatParameter* faders[] = { cl->upFade, cl->downFade, cl->crossFade };
    for (int i = 0; i < 120; ++i)
    {
        faders[i % 3]->setValue (i % 2 == 0 ? 0.0f : 0.3f + 0.005f * (float) i);
        const int before = remote.pressesSoFar();
        ASSERT_TRUE (pumpUntil ([&] { return remote.pressesSoFar() > before; }, 20000)) << "the remote thread is stuck";
    }
    remote.stop();
    brain->stopEngine();
    pumpMessagesFor (20);

    for (auto* f : faders)
        f->setValue (0.9f);
    cl->userGo();
    cl->crossFade->setValue (0.7f);
    EXPECT_FALSE (cl->manualFadeActive.load()) << "a go disengaged the cross fader";

    cl->crossFade->setValue (0.0f);
    cl->crossFade->setValue (0.5f);
    EXPECT_TRUE (cl->manualFadeActive.load());
    EXPECT_FLOAT_EQ ((float) cl->manualUpPosition, 0.5f) << "the side faders are disengaged too";
    EXPECT_FLOAT_EQ ((float) cl->manualDownPosition, 0.5f);

    CuelistManager::getInstance()->clear();
    brain->clearPendingLists();
}

// With "MultiThread" on, a chaser's steps (on the engine thread, and an
// operator's on another) lay their values out and install them in chunks
// shared by the cycle's jobs, while a crossfading cuelist of the same
// channels goes from a third thread; the cycles compute every channel and
// walk both cuelists' slots on the jobs. Afterwards each channel shows the
// step it is on.
TEST (CuelistConcurrency, PlannedChaserStepsAndCrossfadesOnTheJobs)
{
    constexpr int fixtures = 2100;   // two types: five chunks of a step, two of a cuelist's update
    CommandWorld w (fixtures, { "Intensity", "Pan" });
    auto* brain = w.brain;
    brain->setMultiThreadJobs (4);
    brain->setMinWorkPerJob (1);

    auto fill = [&w] (Cue* cue, float level)
    {
        auto* c = commandOn (cue, 1, fixtures);
        w.value ("Intensity", level, -1, c);
        w.value ("Pan", level, -1, c);
    };
    Cuelist* chaser = nullptr;
    Cuelist* fading = nullptr;
    {
        const BrainStructureLock structure;
        chaser = addCuelistOfCues (2);
        fading = addCuelistOfCues (2);
        fill (chaser->cues.items[0], 0.25f);
        fill (chaser->cues.items[1], 0.75f);
        fill (fading->cues.items[0], 0.1f);
        fill (fading->cues.items[1], 0.2f);
        fading->cues.items[1]->htpInFade->setValue (0.05f);
        fading->cues.items[1]->ltpFade->setValue (0.05f);
        chaser->isChaser->setValue (true);
        chaser->chaserSpeed->setValue (1200.0f);   // a step every 50 ms
        chaser->chaserInFade->setValue (0.5f);
    }

    brain->startEngine();
    chaser->userGo();
    std::atomic<bool> stop { false };
    std::thread remote ([&]
    {
        for (int i = 0; ! stop; ++i)
        {
            {
                const BrainStructureLock structure;
                fading->go (fading->cues.items[i % 2], -1, -1);
                if (i % 3 == 0)
                    chaser->goNext (-1, -1);
            }
            const auto seen = brain->cycleCount.load();
            while (! stop && brain->cycleCount.load() == seen)
                std::this_thread::yield();
        }
    });

    EXPECT_TRUE (pumpUntil ([&] { return chaser->getNumPlannedSteps() >= 20; }, 120000)) << "steps from plans";
    stop = true;
    remote.join();
    brain->stopEngine();
    pumpMessagesFor (20);

    // One more step, then cycles until its fade has ended: every channel at the step's level.
    fading->kill();
    chaser->chaserSpeed->setValue (1.0f);
    chaser->chaserInFade->setValue (0.0f);
    chaser->goNext (-1, -1);
    auto* current = chaser->getCurrentCue();
    ASSERT_NE (current, nullptr);
    const float level = current == chaser->cues.items[0] ? 0.25f : 0.75f;
    EXPECT_TRUE (pumpUntil ([&] { brain->runCycle(); return chaser->currentFade->floatValue() >= 1.0f; }, 20000));
    brain->runCycle();
    for (int id = 1; id <= fixtures; id += 137)
        for (auto* ch : brain->getFixtureById (id)->getSubFixture (0)->channelsList)
            EXPECT_NEAR (ch->outputValue.load(), level, 1e-4) << "fixture " << id;

    brain->setMultiThreadJobs (0);
    brain->setMinWorkPerJob (Brain::defaultMinWorkPerJob);
    CuelistManager::getInstance()->clear();
    brain->clearPendingLists();
}

// A step played from its plan marks its channels for the next cycle, which
// computes only the channels marked: those whose last fade had ended (their
// marks cleared) and those still fading (marked by the cycle itself), on one
// thread and on the jobs. Every step here ends at once, so each cycle after
// a step shows the step's level on every channel.
TEST (CuelistPlannedSteps, ReachEveryChannelInTheNextCycle)
{
    constexpr int fixtures = 1100;   // two types: three chunks of a step
    CommandWorld w (fixtures, { "Intensity", "Pan" });
    auto* brain = w.brain;
    brain->setMinWorkPerJob (1);

    Cuelist* chaser = nullptr;
    {
        const BrainStructureLock structure;
        chaser = addCuelistOfCues (2);
        for (int i = 0; i < 2; ++i)
        {
            auto* c = commandOn (chaser->cues.items[i], 1, fixtures);
            w.value ("Intensity", i == 0 ? 0.25f : 0.75f, -1, c);
            w.value ("Pan", i == 0 ? 0.6f : 0.1f, -1, c);
        }
        chaser->isChaser->setValue (true);
        chaser->chaserSpeed->setValue (0.5f);   // a step every two minutes: none of its own meanwhile
    }

    auto expectStepLevels = [&] (const char* when)
    {
        const bool first = chaser->getCurrentCue() == chaser->cues.items[0];
        for (int id = 1; id <= fixtures; id += 97)
        {
            auto* sf = brain->getFixtureById (id)->getSubFixture (0);
            EXPECT_NEAR (sf->getChannel (w.channelType ("Intensity"))->outputValue.load(), first ? 0.25f : 0.75f, 1e-4) << when << ", fixture " << id;
            EXPECT_NEAR (sf->getChannel (w.channelType ("Pan"))->outputValue.load(), first ? 0.6f : 0.1f, 1e-4) << when << ", fixture " << id;
        }
    };

    for (int jobs : { 0, 4 })
    {
        SCOPED_TRACE (jobs);
        brain->setMultiThreadJobs (jobs);
        chaser->chaserInFade->setValue (0.0f);
        chaser->go();
        brain->runCycle();
        const int plannedBefore = chaser->getNumPlannedSteps();
        for (int step = 0; step < 4; ++step)
        {
            // Ended: the last cycle computed the channels and cleared their marks.
            brain->runCycle();
            chaser->goNext (-1, -1);
            brain->runCycle();
            expectStepLevels ("after an ended fade");
        }

        // Still fading: the cycles keep the channels marked. The next step,
        // at once again, must still be computed.
        chaser->chaserInFade->setValue (1.0f);   // over the whole step, two minutes
        chaser->goNext (-1, -1);
        brain->runCycle();
        brain->runCycle();
        chaser->chaserInFade->setValue (0.0f);
        chaser->goNext (-1, -1);
        brain->runCycle();
        expectStepLevels ("after a fade still running");
        EXPECT_GE (chaser->getNumPlannedSteps() - plannedBefore, 4) << "steps from plans";
        chaser->kill();
        brain->runCycle();
    }

    brain->setMultiThreadJobs (0);
    brain->setMinWorkPerJob (Brain::defaultMinWorkPerJob);
    CuelistManager::getInstance()->clear();
    brain->clearPendingLists();
}
