#include "../Command/CommandWorld.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "UI/InputPanel.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"

#include <algorithm>
#include <functional>
#include <shared_mutex>

// Cuelists as the engine plays them: the channel computation finds each
// value by the slot the cuelist gave the channel and reads the levels from
// their mirrors; what reaches the channels' output is checked against the
// fades' own arithmetic. Timed cases compute the channels on a fake clock
// (an engine cycle reads the real one); the others run whole cycles.

using namespace lumivar::test;

namespace
{
    struct PhaseWorld : public CommandWorld
    {
        PhaseWorld() : CommandWorld (3, { "Intensity", "Pan" })   { brain->now = t0; }

        ~PhaseWorld()
        {
            CuelistManager::getInstance()->clear();
            brain->now = 0;
            brain->clearPendingLists();
        }

        Cuelist* addList()
        {
            auto* cl = CuelistManager::getInstance()->addItem (nullptr, juce::var(), false);
            cl->cues.clear();
            return cl;
        }

        /** A new cue of cl, one command per (fixture, type, value). */
        Cue* addCue (Cuelist* cl, std::vector<std::tuple<int, juce::String, float>> values)
        {
            auto* cue = cl->cues.addItem (nullptr, juce::var(), false);
            cue->commands.clear();
            for (auto& [fixture, type, v] : values)
            {
                auto* c = cue->commands.addItem (nullptr, juce::var(), false);
                c->selection.clear();
                c->selection.addItem (nullptr, juce::var(), false)->valueFrom->setValue (fixture);
                c->values.clear();
                value (type, v, -1, c);
            }
            return cue;
        }

        SubFixtureChannel* channel (int fixtureId, const juce::String& type = "Intensity")
        {
            return brain->getFixtureById (fixtureId)->getSubFixture (0)->getChannel (channelType (type));
        }

        float out (int fixtureId, const juce::String& type = "Intensity")
        {
            return channel (fixtureId, type)->outputValue.load();
        }

        /** The channel phase at t0 + ms: every channel of fixtures 1..3 computed
            as a cycle computes it, with the cuelists locked. */
        void computeAt (double ms)
        {
            brain->now = t0 + ms;
            auto lists = CuelistManager::getInstance()->getItemsArray();
            for (auto* cl : lists)
                cl->lockForCycle();
            for (int id = 1; id <= 3; ++id)
                for (auto* type : { "Intensity", "Pan" })
                    channel (id, type)->updateVal (t0 + ms);
            for (auto* cl : lists)
                cl->unlockAfterCycle();
        }

        /** The cue's step timer at t0 + ms, as the cycle's pending cues get it. */
        void stepAt (Cuelist* cl, double ms)
        {
            brain->now = t0 + ms;
            if (auto* cue = cl->getCurrentCue())
                cue->updateFromCycle (t0 + ms);
        }

        // Before the real clock of any machine up for ten seconds: brain->runCycle()
        // takes the real clock, and must find the values a GO at t0 started.
        static constexpr double t0 = 10000.0;
    };

    struct CuelistChannelPhase : public ::testing::Test, public PhaseWorld {};
}

// A crossfade between two cues, HTP and LTP, sampled cycle by cycle.
TEST_F (CuelistChannelPhase, CrossfadeReachesTheOutputCycleByCycle)
{
    auto* cl = addList();
    auto* first = addCue (cl, { { 1, "Intensity", 0.2f }, { 1, "Pan", 0.4f }, { 2, "Intensity", 0.2f } });
    auto* second = addCue (cl, { { 1, "Intensity", 1.0f }, { 1, "Pan", 0.0f }, { 2, "Intensity", 0.6f } });
    second->htpInFade->setValue (2);
    second->ltpFade->setValue (2);

    cl->go (first, -1, -1);
    computeAt (0);
    EXPECT_NEAR (out (1), 0.2f, 1e-4);
    EXPECT_NEAR (out (1, "Pan"), 0.4f, 1e-4);

    cl->go (second, -1, -1);
    struct Sample { double ms; float intensity, pan, other; };
    for (auto [ms, intensity, pan, other] : { Sample { 500, 0.4f, 0.3f, 0.3f }, Sample { 1000, 0.6f, 0.2f, 0.4f },
                                              Sample { 1500, 0.8f, 0.1f, 0.5f }, Sample { 2000, 1.0f, 0.0f, 0.6f },
                                              Sample { 3000, 1.0f, 0.0f, 0.6f } })
    {
        computeAt (ms);
        EXPECT_NEAR (out (1), intensity, 1e-3) << ms;
        EXPECT_NEAR (out (1, "Pan"), pan, 1e-3) << ms;
        EXPECT_NEAR (out (2), other, 1e-3) << ms;
    }
}

// Two cuelists on one channel hold it under different slots (one holds
// three channels, the other one): HTP takes the higher, LTP the later one,
// and a slot freed by a kill and given to another channel feeds only that channel.
TEST_F (CuelistChannelPhase, TwoCuelistsMergeHTPAndLTPAndReusedSlotsStayTheirChannels)
{
    auto* wide = addList();
    auto* narrow = addList();
    auto* all = addCue (wide, { { 1, "Intensity", 0.3f }, { 2, "Intensity", 0.3f }, { 3, "Intensity", 0.3f }, { 3, "Pan", 0.2f } });
    auto* one = addCue (narrow, { { 3, "Intensity", 0.7f }, { 3, "Pan", 0.9f } });

    wide->go (all, -1, -1);
    narrow->go (one, -1, -1);
    brain->runCycle();
    EXPECT_NEAR (out (1), 0.3f, 1e-4);
    EXPECT_NEAR (out (3), 0.7f, 1e-4);
    EXPECT_NEAR (out (3, "Pan"), 0.9f, 1e-4);

    // The wide list taken again last: its LTP value wins, HTP still the highest.
    wide->go (all, -1, -1);
    brain->runCycle();
    EXPECT_NEAR (out (3), 0.7f, 1e-4);
    EXPECT_NEAR (out (3, "Pan"), 0.2f, 1e-4);

    // Killed, then a cue on other channels: slots are handed out afresh.
    narrow->kill();
    auto* other = addCue (narrow, { { 2, "Intensity", 0.9f } });
    narrow->go (other, -1, -1);
    brain->runCycle();
    EXPECT_NEAR (out (1), 0.3f, 1e-4);
    EXPECT_NEAR (out (2), 0.9f, 1e-4);
    EXPECT_NEAR (out (3), 0.3f, 1e-4);
    EXPECT_TRUE (channel (3)->getCuelists().contains (wide));
    EXPECT_FALSE (channel (3)->getCuelists().contains (narrow));
}

// A GO on an LTP channel that a later cuelist is fading over this one starts
// from what the channel shows (this cuelist still one of its writers, not the
// last); one on a channel this cuelist alone writes, from its own value.
TEST_F (CuelistChannelPhase, AGoStartsFromWhatTheChannelShowsWhileAnotherCuelistFadesOverIt)
{
    auto* under = addList();
    auto* over = addList();
    auto* held = addCue (under, { { 1, "Pan", 0.2f }, { 2, "Pan", 0.2f } });
    auto* moved = addCue (under, { { 1, "Pan", 1.0f }, { 2, "Pan", 1.0f } });
    moved->ltpFade->setValue (2);
    auto* fading = addCue (over, { { 1, "Pan", 0.8f } });
    fading->ltpFade->setValue (2);

    under->go (held, -1, -1);
    computeAt (0);
    over->go (fading, -1, -1);
    computeAt (500);
    computeAt (1000);
    EXPECT_NEAR (out (1, "Pan"), 0.5f, 1e-3);
    EXPECT_NEAR (out (2, "Pan"), 0.2f, 1e-4);

    // Now on top: fixture 1 from 0.5, fixture 2 from 0.2, to 1.0 over 2 s.
    under->go (moved, -1, -1);
    computeAt (1500);
    EXPECT_NEAR (out (1, "Pan"), 0.625f, 1e-3);
    EXPECT_NEAR (out (2, "Pan"), 0.4f, 1e-3);
    computeAt (3000);
    EXPECT_NEAR (out (1, "Pan"), 1.0f, 1e-4);
}

// Levels, size and layer changed while the cuelists run reach the output at
// the next cycle, read from their mirrors.
TEST_F (CuelistChannelPhase, LevelSizeAndLayerChangesReachTheNextCycle)
{
    auto* low = addList();
    auto* high = addList();
    low->go (addCue (low, { { 1, "Intensity", 0.8f }, { 1, "Pan", 0.6f } }), -1, -1);
    high->go (addCue (high, { { 1, "Pan", 0.2f } }), -1, -1);
    brain->runCycle();
    EXPECT_NEAR (out (1), 0.8f, 1e-4);
    EXPECT_NEAR (out (1, "Pan"), 0.2f, 1e-4);

    low->htpLevel->setValue (0.5f);
    brain->runCycle();
    EXPECT_NEAR (out (1), 0.4f, 1e-4);

    low->htpLevel->setValue (1.0f);
    low->sizeMultiplier->setValue (0.25f);
    brain->runCycle();
    EXPECT_NEAR (out (1), 0.2f, 1e-4);

    // Layer 2 goes over the later cuelist of layer 1.
    low->layerId->setValue (2);
    brain->runCycle();
    EXPECT_NEAR (out (1, "Pan"), 0.2f + (0.6f - 0.2f) * 0.25f, 1e-4);
    low->sizeMultiplier->setValue (1.0f);
    brain->runCycle();
    EXPECT_NEAR (out (1, "Pan"), 0.6f, 1e-4);
    high->layerId->setValue (3);
    brain->runCycle();
    EXPECT_NEAR (out (1, "Pan"), 0.2f, 1e-4);
}

// A chaser steps on the engine's clock: each step's values reach the output
// in the computation after the step, its in-fade halfway at half the fade.
TEST_F (CuelistChannelPhase, ChaserStepsReachTheOutputInTheCycleOfTheStep)
{
    auto* cl = addList();
    addCue (cl, { { 1, "Intensity", 1.0f } });
    addCue (cl, { { 2, "Intensity", 1.0f } });
    cl->isChaser->setValue (true);
    cl->chaserSpeed->setValue (60.0f);   // one step a second

    cl->go();
    computeAt (0);
    EXPECT_NEAR (out (1), 1.0f, 1e-4);

    // -1: not played yet, not checked.
    struct Step { double ms; float first, second; };
    for (auto [ms, first, second] : { Step { 500, 1, -1 }, Step { 1001, 0, 1 }, Step { 1500, 0, 1 }, Step { 2002, 1, 0 } })
    {
        stepAt (cl, ms);
        computeAt (ms);
        EXPECT_NEAR (out (1), first, 1e-4) << ms;
        if (second >= 0)
        {
            EXPECT_NEAR (out (2), second, 1e-4) << ms;
        }
    }

    // Steps fading in over half a step: the incoming step at 0.5 a quarter step in.
    cl->kill();
    cl->chaserInFade->setValue (0.5f);
    brain->now = t0 + 10000;
    cl->go();
    computeAt (10000 + 250);
    EXPECT_NEAR (out (1), 0.5f, 1e-3);
    computeAt (10000 + 600);
    EXPECT_NEAR (out (1), 1.0f, 1e-4);
}

// "Off If Overwritten" counts the values that later cuelists cover now: a
// chaser step played again starts uncovered, whatever covered it the last
// time it played.
TEST_F (CuelistChannelPhase, AChaserStepPlayedAgainStartsUncovered)
{
    auto* chaser = addList();
    addCue (chaser, { { 1, "Intensity", 0.5f }, { 2, "Intensity", 0.5f } });
    addCue (chaser, { { 1, "Intensity", 0.4f }, { 2, "Intensity", 0.4f } });
    chaser->isChaser->setValue (true);
    chaser->chaserSpeed->setValue (60.0f);   // one step a second
    chaser->offIfOverwritten->setValue (true);
    // Made first: a cue made later is a change of the show, after which the
    // steps would compute their values afresh.
    auto* first = addList();
    auto* firstCue = addCue (first, { { 1, "Intensity", 1.0f } });
    auto* second = addList();
    auto* secondCue = addCue (second, { { 2, "Intensity", 1.0f } });

    chaser->go();
    computeAt (0);
    first->go (firstCue, -1, -1);
    computeAt (10);
    chaser->update();
    ASSERT_TRUE (chaser->isOn->boolValue()) << "fixture 2 is still its own";
    first->kill();

    // Both steps again; then fixture 2 alone is covered.
    for (double ms : { 1001.0, 2002.0 })
    {
        stepAt (chaser, ms);
        computeAt (ms);
    }
    second->go (secondCue, -1, -1);
    computeAt (2010);
    chaser->update();
    EXPECT_TRUE (chaser->isOn->boolValue()) << "fixture 1 is no longer covered";
    EXPECT_NEAR (out (1), 0.5f, 1e-4);
}

// A channel that one cuelist alone drives is computed on a short path that
// keeps no list of values on the channel; fixture 1 takes it, while fixture
// 2 also holds a lower layer's value at the default, which changes nothing
// but sends it through the full merge. Through fades, split HTP times, a GO
// in mid-fade, a release and a flash, the two agree cycle by cycle.
TEST_F (CuelistChannelPhase, AChannelOneCuelistDrivesMatchesTheFullMerge)
{
    auto* under = addList();
    auto* base = addCue (under, { { 2, "Intensity", 0.0f }, { 2, "Pan", 0.0f } });
    auto* cl = addList();
    cl->layerId->setValue (2);
    auto both = [] (float intensity, float pan) -> std::vector<std::tuple<int, juce::String, float>>
    {
        return { { 1, "Intensity", intensity }, { 1, "Pan", pan }, { 2, "Intensity", intensity }, { 2, "Pan", pan } };
    };
    auto* up = addCue (cl, both (0.8f, 0.6f));
    up->htpInFade->setValue (1);
    up->ltpFade->setValue (1);
    auto* down = addCue (cl, both (0.2f, 0.9f));
    down->htpOutFade->setValue (2);
    down->ltpFade->setValue (2);
    auto* again = addCue (cl, both (1.0f, 0.1f));
    again->htpInFade->setValue (1);
    again->ltpFade->setValue (1);
    auto* gone = addCue (cl, { { 3, "Intensity", 0.5f } });
    gone->htpOutFade->setValue (1);
    gone->ltpFade->setValue (1);

    under->go (base, -1, -1);
    computeAt (0);

    struct Step { double ms; std::function<void()> act; };
    const std::vector<Step> steps {
        { 0, [&] { cl->go (up, -1, -1); } },
        { 1500, [&] { cl->go (down, -1, -1); } },
        { 2500, [&] { cl->go (again, -1, -1); } },   // in mid-fade: starts from where the channels are
        { 4000, [&] { cl->flash (true, false, false); } },
        { 4500, [&] { cl->flash (false, false, false); } },
        { 5000, [&] { cl->go (gone, -1, -1); } },    // fixtures 1 and 2 released
    };
    size_t next = 0;
    for (double ms = 0; ms <= 7000; ms += 100)
    {
        brain->now = t0 + ms;   // a GO starts its fades at the engine's now
        while (next < steps.size() && steps[next].ms <= ms)
            steps[next++].act();
        computeAt (ms);
        if (ms == 0)
        {
            ASSERT_EQ (channel (1)->getCuelists().size(), 1);
            ASSERT_EQ (channel (2)->getCuelists().size(), 2);
        }
        for (auto* type : { "Intensity", "Pan" })
            ASSERT_NEAR (out (1, type), out (2, type), 1e-5) << type << " at " << ms;
        // The fades' own arithmetic at a few moments: equal is not enough.
        if (ms == 500 || ms == 1000 || ms == 2000 || ms == 7000)
        {
            const float intensity = ms == 500 ? 0.4f : ms == 1000 ? 0.8f : ms == 2000 ? 0.65f : 0.0f;
            const float pan = ms == 500 ? 0.3f : ms == 1000 ? 0.6f : ms == 2000 ? 0.675f : 0.0f;
            EXPECT_NEAR (out (1), intensity, 1e-3) << ms;
            EXPECT_NEAR (out (1, "Pan"), pan, 1e-3) << ms;
        }
    }
}

// The cycle works a cuelist's levels out once when it locks the cuelist;
// a computation outside the phase reads them value by value. Mid-fade, in
// each state of the levels and the flash, in a delay and once ended, the two
// give the same output and the same "compute again" on an HTP and an LTP
// channel, on a channel the cuelist drives alone (fixture 2), one it took
// from nothing (fixture 3), and with a second cuelist beneath (fixture 1).
TEST_F (CuelistChannelPhase, LevelsWorkedOutOncePerCycleMatchEachValuesOwn)
{
    auto* under = addList();
    under->go (addCue (under, { { 1, "Intensity", 0.3f }, { 1, "Pan", 0.3f } }), -1, -1);
    auto* cl = addList();
    cl->layerId->setValue (2);
    cl->offFade->setValue (2.0f);
    auto* from = addCue (cl, { { 1, "Intensity", 0.2f }, { 1, "Pan", 0.1f }, { 2, "Intensity", 0.4f }, { 2, "Pan", 0.2f } });
    auto* to = addCue (cl, { { 1, "Intensity", 0.9f }, { 1, "Pan", 0.7f }, { 2, "Intensity", 1.0f }, { 2, "Pan", 0.8f },
                             { 3, "Intensity", 0.5f }, { 3, "Pan", 0.6f } });
    to->htpInFade->setValue (10);
    to->ltpFade->setValue (10);
    auto* later = addCue (cl, { { 1, "Intensity", 0.1f }, { 2, "Intensity", 0.6f }, { 2, "Pan", 0.3f }, { 3, "Pan", 0.2f } });
    later->htpInDelay->setValue (2);
    later->htpOutDelay->setValue (2);
    later->ltpDelay->setValue (2);
    later->htpInFade->setValue (1);
    later->htpOutFade->setValue (1);
    later->ltpFade->setValue (1);
    cl->go (from, -1, -1);
    computeAt (0);
    cl->go (to, -1, -1);

    cl->startedByGo = true;   // a flash released leaves it at its cue
    auto* panel = InputPanel::getInstance();

    // Fixture 2's intensity fades from 0.4 to 1.0 over ten seconds; -1: not checked.
    struct State { const char* name; std::function<void()> set; float fixture2; double after = 500; };
    const std::vector<State> states {
        { "plain", [] {}, 0.49f },
        { "HTP level", [&] { cl->htpLevel->setValue (0.5f); }, 0.52f * 0.5f },
        { "LTP level", [&] { cl->ltpLevel->setValue (0.4f); }, -1 },
        { "absolute LTP", [&] { cl->absoluteLTPValue->setValue (true); }, -1 },
        { "size", [&] { cl->sizeMultiplier->setValue (0.6f); }, 0.61f * 0.3f },
        { "flash", [&] { cl->flashLevel->setValue (0.8f); cl->flash (true, false, false); }, 0.64f * 0.8f },
        { "flash with LTP", [&] { cl->flashWithLtp->setValue (true); }, -1 },
        // A quarter into the two-second slide from the flash level down to the level.
        { "flash released", [&] { cl->flash (false, false, false); }, 0.70f * (0.8f + (0.3f - 0.8f) * 0.25f) },
        { "out of the grand master", [&] { cl->excludeFromGrandMaster->setValue (true); panel->grandMaster->setValue (0.5f); }, -1 },
        { "delayed", [&] { cl->go (later, -1, -1); }, -1 },
        { "ended", [] {}, -1, 4000 },
    };
    double ms = 1000;
    for (const auto& state : states)
    {
        state.set();
        ms += state.after;
        auto dirtyAfter = [this] (std::function<void()> compute)
        {
            std::vector<bool> dirty;
            for (int id = 1; id <= 3; ++id)
                for (auto* type : { "Intensity", "Pan" })
                    channel (id, type)->isDirty = false;
            compute();
            for (int id = 1; id <= 3; ++id)
                for (auto* type : { "Intensity", "Pan" })
                    dirty.push_back (channel (id, type)->isDirty.load());
            return dirty;
        };
        const auto dirtyPerCycle = dirtyAfter ([&] { computeAt (ms); });
        std::vector<float> perCycle;
        for (int id = 1; id <= 3; ++id)
            for (auto* type : { "Intensity", "Pan" })
                perCycle.push_back (out (id, type));
        if (state.fixture2 >= 0)
        {
            EXPECT_NEAR (out (2), state.fixture2, 1e-3) << state.name;
        }

        // Outside the phase: no cuelist locked for a cycle.
        const auto dirtyOutside = dirtyAfter ([&]
        {
            for (int id = 1; id <= 3; ++id)
                for (auto* type : { "Intensity", "Pan" })
                    channel (id, type)->updateVal (t0 + ms);
        });
        size_t k = 0;
        for (int id = 1; id <= 3; ++id)
            for (auto* type : { "Intensity", "Pan" })
            {
                EXPECT_FLOAT_EQ (out (id, type), perCycle[k]) << state.name << ", fixture " << id << " " << type;
                EXPECT_EQ (dirtyOutside[k], dirtyPerCycle[k]) << state.name << ", fixture " << id << " " << type;
                ++k;
            }
    }
    panel->grandMaster->setValue (1.0f);
}

// A chaser step whose values all lie in the cuelist's slots is played from
// a plan laid out ahead (by slot, without the cue's map); every other go is
// a plain one. The same show played twice, once with plans and once with
// every step a plain GO, gives the same output and state cycle by cycle,
// through the states where the two could part: a step played again, each
// step starting in mid-fade, a cue edited between laying out and stepping,
// another cuelist and a programmer-like cuelist of a higher layer taking
// channels (tracking each), "Off If Overwritten", a flash, an operator's GO
// to a step in mid-fade, a step that reaches fewer channels (releases) and
// one that reaches a new one; a cue computed before the chaser played; a
// cuelist that takes a channel and goes again between two steps; the chaser
// switched to a plain cuelist, whose GO releases what it held; in each
// tracking mode ("Cuelist order" replays the cues a jump passes over).
// Besides the output, the trace holds the cuelist's sub-fixtures and
// commands in effect every cycle, and every few cycles what its held values
// say (a step from a plan brings them up to date only when they are read).
// With two cues the steps take turns, and many trade every value back at
// once from those the step before set aside; each act above comes between
// such steps.
TEST (CuelistPlannedSteps, MatchPlainGosCycleByCycle)
{
    using Trace = std::vector<float>;
    auto play = [] (const juce::String& mode, int numCues, bool plans, int& planned, int& traded) -> Trace
    {
        Cuelist::setStepPlansEnabled (plans);
        PhaseWorld w;
        auto* chaser = w.addList();
        auto* a = w.addCue (chaser, { { 1, "Intensity", 0.9f }, { 1, "Pan", 0.1f }, { 2, "Intensity", 0.3f }, { 2, "Pan", 0.7f } });
        auto* b = w.addCue (chaser, { { 1, "Intensity", 0.2f }, { 1, "Pan", 0.8f }, { 2, "Intensity", 1.0f }, { 2, "Pan", 0.2f } });
        auto* c = numCues < 3 ? b : w.addCue (chaser, { { 1, "Intensity", 0.5f }, { 1, "Pan", 0.5f }, { 2, "Intensity", 0.6f }, { 2, "Pan", 0.4f } });
        chaser->tracking->setValueWithData (mode);
        chaser->isChaser->setValue (true);
        chaser->chaserSpeed->setValue (60.0f);   // one step a second
        chaser->chaserInFade->setValue (1.5f);   // each step starts in mid-fade
        chaser->chaserOutFade->setValue (0.5f);
        auto* other = w.addList();
        auto* over = w.addCue (other, { { 2, "Pan", 0.0f }, { 2, "Intensity", 0.1f } });
        over->ltpFade->setValue (0.3f);
        auto* top = w.addList();
        top->layerId->setValue (2);
        auto* held = w.addCue (top, { { 1, "Pan", 0.6f } });

        struct Act { double ms; std::function<void()> act; };
        const std::vector<Act> acts {
            { 0, [&] { b->computeValues(); chaser->go(); } },   // a cue computed before the chaser played
            { 3300, [&] { other->go (over, -1, -1); } },      // another cuelist over fixture 2
            { 4200, [&] { b->commands.items[0]->values.items[0]->valueFrom->setValue (0.4f); } },   // the show changes
            { 5400, [&] { top->go (held, -1, -1); } },        // a higher layer holds a pan
            { 6100, [&] { chaser->flash (true, false, false); } },
            { 6600, [&] { chaser->flash (false, false, false); } },
            { 7300, [&] { chaser->userGoCue (a); } },         // the operator's GO to a step in mid-fade
            { 8500, [&] { other->kill(); top->kill(); } },
            { 9200, [&] { c->commands.items[1]->enabled->setValue (false); } },   // a step with fewer channels
            { 11200, [&] { c->commands.items[1]->enabled->setValue (true); } },   // and back
            { 13000, [&] { chaser->offIfOverwritten->setValue (true); other->go (over, -1, -1); } },
            { 13600, [&] { top->go (held, -1, -1); } },
            { 14100, [&] { other->kill(); top->kill(); } },
            { 14400, [&] { other->go (over, -1, -1); other->kill(); } },   // between two steps
            { 15600, [&] { chaser->isChaser->setValue (false); chaser->userGoCue (c); } },
        };

        // What the chaser's state says, in terms both runs share.
        auto fixtureOf = [&w] (SubFixture* sf)
        {
            for (int id = 1; id <= 3; ++id)
                if (w.brain->getFixtureById (id)->getSubFixture (0) == sf)
                    return (float) id;
            return sf == nullptr ? 0.0f : -1.0f;
        };
        auto commandIndex = [chaser] (Command* command)
        {
            for (int i = 0; i < chaser->cues.items.size(); ++i)
                if (const int k = chaser->cues.items[i]->commands.items.indexOf (command); k >= 0)
                    return (float) (i * 10 + k);
            return -1.0f;
        };
        auto traceState = [&] (Trace& trace, bool values)
        {
            trace.push_back ((float) chaser->subFixtures.size());
            for (auto* sf : chaser->subFixtures)
                trace.push_back (fixtureOf (sf));
            const auto inEffect = chaser->getCommandsInEffect();
            trace.push_back ((float) inEffect.size());
            for (auto* command : inEffect)
                trace.push_back (commandIndex (command));
            if (! values)
                return;
            const juce::ScopedLock sl (chaser->lock);
            for (int id = 1; id <= 3; ++id)
                for (auto* type : { "Intensity", "Pan" })
                {
                    auto v = chaser->getChannelValueForChannel (w.channel (id, type));
                    if (v == nullptr)
                    {
                        trace.push_back (-5.0f);
                        continue;
                    }
                    const juce::ScopedLock vl (v->lock);
                    trace.insert (trace.end(), { v->getStartValue(), v->getEndValue(), (float) (v->startTime - PhaseWorld::t0),
                                                 (float) (v->fadeStartTime - v->startTime), (float) (v->fadeEndTime - v->startTime),
                                                 fixtureOf (v->subFixture), commandIndex (v->parentCommand),
                                                 v->isRelease ? 1.0f : 0.0f, v->endReached ? 1.0f : 0.0f,
                                                 v->overridden ? 1.0f : 0.0f, v->progress });
                }
        };

        Trace trace, state;
        size_t next = 0;
        int cycle = 0;
        // Two cues play the acts three times as far apart: steps that take
        // turns between them, each act right after such a step.
        const double spread = numCues < 3 ? 3 : 1;
        for (double ms = 0; ms <= 17000 * spread; ms += 50, ++cycle)
        {
            w.brain->now = PhaseWorld::t0 + ms;
            while (next < acts.size() && acts[next].ms * spread <= ms)
                acts[next++].act();
            w.stepAt (chaser, ms);
            w.computeAt (ms);
            for (auto* cl : { chaser, other, top })
                if (cl->isOn->boolValue())
                    cl->update();
            for (int id = 1; id <= 3; ++id)
                for (auto* type : { "Intensity", "Pan" })
                    trace.push_back (w.out (id, type));
            trace.push_back (chaser->isOn->boolValue() ? 1.0f : 0.0f);
            trace.push_back (chaser->currentFade->floatValue());
            // Some steps' values are read before the next step, others first by a plain GO.
            traceState (state, cycle % 7 == 3);
        }
        planned = chaser->getNumPlannedSteps();
        traded = chaser->getNumTradedSteps();
        Cuelist::setStepPlansEnabled (true);
        trace.push_back (-100.0f);   // the state follows the output
        trace.insert (trace.end(), state.begin(), state.end());
        return trace;
    };

    for (auto* mode : { "none", "cuelist", "call" })
        for (int numCues : { 3, 2 })
        {
            SCOPED_TRACE (juce::String (mode) + ", " + juce::String (numCues) + " cues");
            int planned = 0, plainPlanned = 0, traded = 0, plainTraded = 0;
            const auto withPlans = play (mode, numCues, true, planned, traded);
            const auto plain = play (mode, numCues, false, plainPlanned, plainTraded);
            ASSERT_EQ (withPlans.size(), plain.size());
            EXPECT_GE (planned, 6) << "most steps play from their plans";
            EXPECT_EQ (plainPlanned, 0);
            // Under "Cuelist order" the step back to the first cue is a jump, a
            // plain GO: no step finds the values set aside by a planned one.
            if (numCues == 3 || juce::String (mode) == "cuelist")
                EXPECT_EQ (traded, 0) << "no planned step finds its values set aside";
            else
                EXPECT_GE (traded, 10) << "steps that take turns trade back at once";
            constexpr size_t perCycle = 3 * 2 + 2;
            const auto stateAt = (size_t) (std::find (plain.begin(), plain.end(), -100.0f) - plain.begin());
            for (size_t i = 0; i < stateAt; ++i)
                ASSERT_NEAR (withPlans[i], plain[i], 1e-6) << "at " << (double) (i / perCycle) * 50 << " ms, entry " << i % perCycle;
            for (size_t i = stateAt; i < plain.size(); ++i)
                ASSERT_NEAR (withPlans[i], plain[i], 1e-6) << "state entry " << i - stateAt;
            // Not a still show: the steps moved the channels.
            EXPECT_NE (plain[0], plain[perCycle * 30]);
            EXPECT_NE (plain[perCycle * 30], plain[perCycle * 50]);
        }
}

// A planned step trades all values back at once only while it knows what
// both sets hold. Two cues taking turns, then values written between the
// steps (the chaser switched off, fading its values out; a plain GO to the
// cue whose values were set aside, and its step again; the programmer
// merged into the held values): the steps after them play as plain GOs do,
// cycle by cycle.
TEST (CuelistPlannedSteps, TradeOnlyValuesTheyKnow)
{
    auto play = [] (bool plans, int& traded) -> std::vector<float>
    {
        Cuelist::setStepPlansEnabled (plans);
        PhaseWorld w;
        auto* chaser = w.addList();
        auto* a = w.addCue (chaser, { { 1, "Intensity", 0.9f }, { 1, "Pan", 0.1f }, { 2, "Intensity", 0.3f } });
        auto* b = w.addCue (chaser, { { 1, "Intensity", 0.2f }, { 1, "Pan", 0.8f }, { 2, "Intensity", 1.0f } });
        chaser->tracking->setValueWithData ("none");
        chaser->isChaser->setValue (true);
        chaser->chaserSpeed->setValue (1.0f);     // its own steps never come
        chaser->chaserInFade->setValue (0.5f);
        chaser->offFade->setValue (4.0f);
        auto* programmer = ProgrammerManager::getInstance()->addItem (nullptr, juce::var(), false);
        {
            const juce::ScopedLock pl (programmer->lock);
            auto merged = std::make_shared<ChannelValue>();
            merged->values = { 0.0f, 0.55f };
            programmer->computedValues[w.channel (1)] = merged;
        }
        const std::vector<std::pair<double, std::function<void()>>> acts {
            { 0, [&] { chaser->go (a, -1, -1); } },
            { 1000, [&] { chaser->go (b, -1, -1); } },
            { 2000, [&] { chaser->go (a, -1, -1); } },
            { 3000, [&] { chaser->go (b, -1, -1); } },
            { 4000, [&] { chaser->go (a, -1, -1); } },
            { 4500, [&] { chaser->off(); } },   // the held values become the fade out
            { 5000, [&] { chaser->go (b, -1, -1); } },
            { 6000, [&] { chaser->go (a, -1, -1); } },
            { 7000, [&] { chaser->go (b, -1, -1); } },
            // A plain GO to the cue whose values are set aside, then its step again.
            { 8000, [&] { Cuelist::setStepPlansEnabled (false); chaser->go (a, -1, -1); Cuelist::setStepPlansEnabled (plans); } },
            { 8500, [&] { chaser->go (a, -1, -1); } },
            { 9000, [&] { chaser->go (b, -1, -1); } },
            { 10000, [&] { chaser->go (a, -1, -1); } },
            { 11000, [&] { chaser->go (b, -1, -1); } },
            { 12000, [&] { chaser->go (a, -1, -1); } },
            // A merge writes into the held values between steps: the step
            // after next must bring back the cue's own values, not the merge.
            { 12500, [&] { chaser->tempMergeProgrammer (programmer, false); } },
            { 13000, [&] { chaser->go (b, -1, -1); } },
            { 14000, [&] { chaser->go (a, -1, -1); } },
            { 15000, [&] { chaser->go (b, -1, -1); } },
        };
        std::vector<float> trace;
        size_t next = 0;
        for (double ms = 0; ms <= 16000; ms += 50)
        {
            w.brain->now = PhaseWorld::t0 + ms;
            while (next < acts.size() && acts[next].first <= ms)
                acts[next++].second();
            w.computeAt (ms);
            chaser->update();
            // Each channel's output and the end of the value the cuelist holds for it.
            const juce::ScopedLock sl (chaser->lock);
            for (int id = 1; id <= 2; ++id)
                for (auto* type : { "Intensity", "Pan" })
                {
                    trace.push_back (w.out (id, type));
                    const auto held = chaser->getChannelValueForChannel (w.channel (id, type));
                    trace.push_back (held != nullptr ? held->getEndValue() : -9.0f);
                }
        }
        traded = chaser->getNumTradedSteps();
        Cuelist::setStepPlansEnabled (true);
        ProgrammerManager::getInstance()->clear();
        return trace;
    };

    int traded = 0, plainTraded = 0;
    const auto withPlans = play (true, traded);
    const auto plain = play (false, plainTraded);
    EXPECT_GE (traded, 4) << "the steps that take turns trade";
    ASSERT_EQ (withPlans.size(), plain.size());
    constexpr size_t perSample = 8;
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_NEAR (withPlans[i], plain[i], 1e-6) << "at " << (double) (i / perSample) * 50 << " ms, entry " << i % perSample;
    EXPECT_NE (plain[perSample * 10], plain[perSample * 30]) << "the steps moved the channels";
    const auto heldEnd = [&] (double ms) { return plain[perSample * (size_t) (ms / 50) + 1]; };
    EXPECT_NEAR (heldEnd (12950), 0.55f, 1e-6) << "the merge is held";
    EXPECT_NEAR (heldEnd (14950), 0.9f, 1e-6) << "cue a holds its own value again";
}

// A channel that one cuelist alone drives and that writes its own bytes
// takes a short computation in the cycle whenever its value is the phase's
// common one. The same show computed with it and with the full steps gives
// the same bytes, output, current value, activity and "compute again" cycle
// by cycle, through the states where the two could part: a channel taken
// from nothing, each level, flash and release, "Exclude from Grand Master"
// (full steps) and a grand master or blackout on the short path, a test
// value and direct input beneath, a second cuelist arriving and leaving, a
// swop that kills the channels (also within a fade), a delay and the end of
// the fades.
TEST (CuelistShortComputation, MatchesTheFullStepsCycleByCycle)
{
    using Trace = std::vector<float>;
    auto play = [] (bool shortPaths, juce::uint64& taken) -> Trace
    {
        SubFixtureChannel::setShortPathsEnabled (shortPaths);
        PhaseWorld w;
        auto* di = w.addInterface ("Out");
        w.deviceOf (di)->alwaysSend->setValue (false);
        for (int id = 1; id <= 3; ++id)
            w.patch (w.brain->getFixtureById (id), di, 1 + (id - 1) * 2)->enabled->setValue (true);
        // Intensity, first of the type's channels, is killed by a swop.
        auto* type = w.brain->getFixtureById (1)->getFixtureType();
        type->chansManager.items[0]->killedBySWOP->setValue (true);
        for (int id = 1; id <= 3; ++id)
            w.brain->getFixtureById (id)->buildSubFixtures();
        w.runCycle();   // the cycle resolves the new patches' output

        auto* cl = w.addList();
        auto* from = w.addCue (cl, { { 1, "Intensity", 0.2f }, { 1, "Pan", 0.4f }, { 2, "Intensity", 0.6f }, { 2, "Pan", 0.1f } });
        auto* to = w.addCue (cl, { { 1, "Intensity", 0.9f }, { 1, "Pan", 0.0f }, { 2, "Intensity", 0.3f }, { 2, "Pan", 0.7f },
                                   { 3, "Intensity", 0.8f }, { 3, "Pan", 0.5f } });
        to->htpInFade->setValue (2);
        to->htpOutFade->setValue (1);
        to->ltpFade->setValue (2);
        auto* later = w.addCue (cl, { { 1, "Intensity", 0.4f }, { 2, "Pan", 0.2f }, { 3, "Intensity", 0.1f }, { 3, "Pan", 0.9f } });
        later->htpInDelay->setValue (1);
        later->htpOutDelay->setValue (1);
        later->ltpDelay->setValue (1);
        later->htpInFade->setValue (1);
        later->htpOutFade->setValue (1);
        later->ltpFade->setValue (1);
        auto* other = w.addList();
        auto* over = w.addCue (other, { { 2, "Intensity", 0.5f }, { 2, "Pan", 0.3f } });
        auto* alone = w.addCue (other, { { 3, "Pan", 0.6f } });
        cl->startedByGo = true;
        auto* panel = InputPanel::getInstance();

        struct Act { double ms; std::function<void()> act; };
        const std::vector<Act> acts {
            { 0, [&] { cl->go (from, -1, -1); } },
            { 200, [&] { cl->go (to, -1, -1); } },   // fixture 3 from nothing
            { 500, [&] { cl->htpLevel->setValue (0.5f); } },
            { 650, [&] { cl->ltpLevel->setValue (0.4f); } },
            { 800, [&] { cl->absoluteLTPValue->setValue (true); } },
            { 950, [&] { cl->sizeMultiplier->setValue (0.6f); } },
            { 1100, [&] { cl->htpLevel->setValue (1.0f); cl->ltpLevel->setValue (1.0f); cl->absoluteLTPValue->setValue (false);
                          cl->sizeMultiplier->setValue (1.0f); } },
            { 1250, [&] { cl->flashLevel->setValue (0.8f); cl->flash (true, false, false); } },
            { 1400, [&] { cl->flashWithLtp->setValue (true); } },
            { 1550, [&] { cl->flash (false, false, false); } },   // the HTP level slides back
            { 2300, [&] { cl->excludeFromGrandMaster->setValue (true); panel->grandMaster->setValue (0.5f); } },
            { 2500, [&] { cl->excludeFromGrandMaster->setValue (false); } },
            { 2700, [&] { panel->blackOut->setValue (true); } },
            { 2850, [&] { panel->blackOut->setValue (false); panel->grandMaster->setValue (1.0f); } },
            { 3000, [&] { w.channel (2, "Pan")->setTestValue (0.35); } },
            { 3200, [&] { w.channel (2, "Pan")->clearTestValue(); w.channel (1)->setDirectInput (0.7); } },
            { 3400, [&] { w.channel (1)->clearDirectInput(); } },
            { 3600, [&] { other->go (over, -1, -1); } },          // two cuelists on fixture 2
            { 4000, [&] { other->kill(); } },
            { 4300, [&] { other->go (alone, -1, -1); other->flash (true, false, true); } },   // a swop
            { 4600, [&] { other->flash (false, false, true); other->kill(); } },
            { 5000, [&] { cl->go (later, -1, -1); } },            // a delay, a fade, then the end
            { 6300, [&] { other->go (alone, -1, -1); other->flash (true, false, true); } },   // a swop within the fade
            { 6600, [&] { other->flash (false, false, true); other->kill(); } },
        };

        auto channels = [&w]
        {
            std::vector<SubFixtureChannel*> list;
            for (int id = 1; id <= 3; ++id)
                for (auto* type : { "Intensity", "Pan" })
                    list.push_back (w.channel (id, type));
            return list;
        };
        EXPECT_EQ (di, channels().front()->directTarget) << "the channels write their own bytes";
        EXPECT_TRUE (w.channel (2)->killedBySwop);
        auto commandIndex = [&] (Command* command)
        {
            for (auto* l : { cl, other })
                for (int i = 0; i < l->cues.items.size(); ++i)
                    if (const int k = l->cues.items[i]->commands.items.indexOf (command); k >= 0)
                        return (float) (i * 10 + k + (l == other ? 100 : 0));
            return command == nullptr ? -1.0f : -2.0f;
        };

        Trace trace;
        const auto before = SubFixtureChannel::getShortComputationsOnThisThread();
        size_t next = 0;
        for (double ms = 0; ms <= 8000; ms += 50)
        {
            w.brain->now = PhaseWorld::t0 + ms;
            while (next < acts.size() && acts[next].ms <= ms)
                acts[next++].act();
            w.stepAt (cl, ms);

            // The channel phase as the cycle runs it: cuelists locked, the output lock held.
            auto lists = CuelistManager::getInstance()->getItemsArray();
            for (auto* l : lists)
                l->lockForCycle();
            {
                const std::shared_lock output (DMXInterface::getOutputLock());
                for (auto* c : channels())
                {
                    const bool again = c->updateValInCycle (PhaseWorld::t0 + ms);
                    trace.insert (trace.end(), { c->outputValue.load(), c->currentValue.load(), c->isActive.load() ? 1.0f : 0.0f,
                                                 again ? 1.0f : 0.0f, commandIndex (c->lastCommand) });
                }
            }
            for (auto* l : lists)
                l->unlockAfterCycle();
            for (auto* l : { cl, other })
                if (l->isOn->boolValue())
                    l->update();

            for (int dmx = 1; dmx <= 6; ++dmx)
                trace.push_back ((float) di->getOutputValue (dmx));
            trace.push_back (cl->currentFade->floatValue());
        }
        taken = SubFixtureChannel::getShortComputationsOnThisThread() - before;
        SubFixtureChannel::setShortPathsEnabled (true);
        return trace;
    };

    juce::uint64 taken = 0, takenWithout = 0;
    Cuelist::setCheckingPhaseSummaries (true);
    const int disagreements = Cuelist::getPhaseSummaryDisagreements();
    const auto summaries = Cuelist::getPhaseSummariesTaken();
    const auto shortened = play (true, taken);
    const auto full = play (false, takenWithout);
    // Each cycle's summary, taken from the timings' moments where no slot
    // changed since the last walk, was the walk's (the test run walks as
    // well to compare); and it was taken in most of both runs' cycles (161
    // each, two cuelists; a GO, a kill and a SWOP walk).
    EXPECT_EQ (Cuelist::getPhaseSummaryDisagreements(), disagreements);
    EXPECT_GT (Cuelist::getPhaseSummariesTaken() - summaries, 100u);
    ASSERT_EQ (shortened.size(), full.size());
    constexpr size_t perCycle = 6 * 5 + 6 + 1;
    for (size_t i = 0; i < full.size(); ++i)
        ASSERT_EQ (shortened[i], full[i]) << "at " << (double) (i / perCycle) * 50 << " ms, entry " << i % perCycle;

    // Most computations took the short path; none did with it off.
    EXPECT_GT (taken, full.size() / perCycle * 6 / 2);
    EXPECT_EQ (takenWithout, 0u);
    // Not a still show.
    EXPECT_NE (full[perCycle * 5 + 30], full[perCycle * 30 + 30]);
}
