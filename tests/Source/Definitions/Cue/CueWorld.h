#pragma once

#include "../Programmer/ProgrammerWorld.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "helpers/MessageLoop.h"

namespace lumivar::test
{

/** Fixtures 1..3, programmer 1 and a cuelist of three cues: cue n sets
    fixture n's intensity to n / 10. The Brain's clock is the test's. */
struct CueWorld : public ProgrammerWorld
{
    explicit CueWorld (int fixtures = 3) : ProgrammerWorld (fixtures)
    {
        brain->now = t0;
        cuelist = CuelistManager::getInstance()->addItem (nullptr, juce::var(), false);
        while (cuelist->cues.items.size() < 3)
            cuelist->cues.addItem (nullptr, juce::var(), false);
        for (int n = 1; n <= 3; ++n)
            setCommands (cue (n), { { n, n / 10.0f } });
        programmer->commands.clear();
        juce::UndoMaster::getInstance()->clearUndoHistory();
    }

    ~CueWorld()
    {
        CuelistManager::getInstance()->clear();
        pumpMessagesFor (10);
        juce::UndoMaster::getInstance()->clearUndoHistory();
        brain->now = 0;
        brain->clearPendingLists();
    }

    Cue* cue (int place)    { return cuelist->cues.items[place - 1]; }

    /** One command per (fixture, intensity), in order, replacing the list's commands. */
    static void setCommands (CommandList& list, std::vector<std::pair<int, float>> rows)
    {
        list.clear();
        for (auto [fixture, v] : rows)
        {
            auto* c = list.addItem (nullptr, juce::var(), false);
            select (c, fixture, fixture);
            c->values.clear();
            value (c, "Intensity", v);
        }
    }
    static void setCommands (Cue* c, std::vector<std::pair<int, float>> rows)      { setCommands (c->commands, rows); }

    /** Each command's line of words. */
    static juce::StringArray texts (CommandList& list)
    {
        juce::StringArray r;
        for (auto* c : list.items)
            r.add (c->getCommandAsTexts (false).joinIntoString (" "));
        return r;
    }

    std::vector<float> ids()
    {
        std::vector<float> r;
        for (auto* c : cuelist->cues.items)
            r.push_back (c->cueId->floatValue());
        return r;
    }

    // Before the real clock of any machine up for ten seconds: brain->runCycle()
    // takes the real clock, and must find the values a GO at t0 started.
    static constexpr double t0 = 10000.0;
    Cuelist* cuelist = nullptr;
};


}
