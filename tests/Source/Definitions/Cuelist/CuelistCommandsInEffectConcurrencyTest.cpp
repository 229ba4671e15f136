#include "../Command/CommandWorld.h"
#include "helpers/MessageLoop.h"
#include "helpers/RemoteThread.h"
#include "CuelistRemotePresses.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include <set>

using namespace juce;
using namespace lumivar::test;

// Gos and kills on another thread (the engine's, or MIDI's) rewrite the
// commands in effect while the message thread copies them, as the conductor
// panel does, and deletes commands: every copy holds live commands of the
// cuelist only, each once.
TEST (CuelistCommandsInEffectConcurrency, CopiesTakenWhileGosRewriteTheList)
{
    CommandWorld w (3, { "Intensity" });
    auto* brain = w.brain;

    Cuelist* cl = nullptr;
    {
        // Built whole before the other thread can find it.
        const BrainStructureLock structure;
        cl = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        cl->loopCuelist->setValueWithData ("loop");
        cl->tracking->setValueWithKey ("Cuelist order");
        while (cl->cues.items.size() < 3)
            cl->cues.addItem (nullptr, var(), false);
        for (int i = 0; i < 3; ++i)
        {
            auto* cue = cl->cues.items[i];
            cue->commands.clear();
            for (int f = 1; f <= 3; ++f)
            {
                auto* c = cue->commands.addItem (nullptr, var(), false);
                c->selection.clear();
                c->selection.addItem (nullptr, var(), false)->valueFrom->setValue (f);
                c->values.clear();
                w.value ("Intensity", 0.25f * (float) (i + 1), -1, c);
            }
        }
    }

    RemoteThread remote (goOrKillCuelistOne (*brain, 5));

    auto liveCommands = [cl]
    {
        std::set<Command*> live;
        for (auto* cue : cl->cues.getItemsArray())
            for (auto* c : cue->commands.getItemsArray())
                live.insert (c);
        return live;
    };

    // Every copy holds live commands of the cuelist only, each once; true
    // when it holds any.
    auto copyHoldsLiveCommands = [&]
    {
        const auto copy = cl->getCommandsInEffect();
        const auto live = liveCommands();
        std::set<Command*> seen;
        for (auto* c : copy)
        {
            EXPECT_EQ (live.count (c), 1u);
            EXPECT_TRUE (seen.insert (c).second) << "listed twice";
        }
        return ! copy.isEmpty();
    };

    bool sawCommands = false;
    for (int round = 0; round < 6; ++round)
    {
        const int before = remote.pressesSoFar();
        ASSERT_TRUE (pumpUntil ([&] { return remote.pressesSoFar() >= before + 20; }, 20000));
        for (int i = 0; i < 300; ++i)
            sawCommands = copyHoldsLiveCommands() || sawCommands;
        // The message thread deletes one command of a cue now and then.
        if (round % 2 == 1)
        {
            auto* cue = cl->cues.items[round % 3];
            if (cue->commands.items.size() > 1)
                cue->commands.removeItem (cue->commands.items.getLast(), false);
        }
    }
    // On a busy machine the other thread may be parked after each press, and
    // every 20th press is a kill, so each round may have copied the empty
    // list a kill leaves: copy on until a go has put commands in it, so the
    // checks above have looked at some.
    EXPECT_TRUE (sawCommands || pumpUntil (copyHoldsLiveCommands, 20000));

    remote.stop();
    CuelistManager::getInstance()->clear();
    drainMessages();
}
