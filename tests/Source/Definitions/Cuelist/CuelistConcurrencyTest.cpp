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
        auto* cl = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        cl->loopCuelist->setValueWithData ("loop");
        while (cl->cues.items.size() < 3)
            cl->cues.addItem (nullptr, var(), false);
        for (int i = 0; i < 3; ++i)
        {
            auto* cue = cl->cues.items[i];
            auto* c = cue->commands.items[0];
            c->selection.clear();
            c->selection.addItem (nullptr, var(), false)->valueFrom->setValue (i + 1);
            c->values.clear();
            w.value ("Intensity", 1.0f, -1, c);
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
        pumpUntil ([&] { return remote.pressesSoFar() >= before + 5; }, 20000);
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
        cl = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        while (cl->cues.items.size() < 4)
            cl->cues.addItem (nullptr, var(), false);
        for (int i = 0; i < 4; ++i)
        {
            auto* c = cl->cues.items[i]->commands.items[0];
            c->selection.clear();
            c->selection.addItem (nullptr, var(), false)->valueFrom->setValue (i + 1);
            c->values.clear();
            w.value ("Intensity", 1.0f, -1, c);
        }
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
