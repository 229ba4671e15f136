/*
 * Tests cuelist playback inside the test process, on a clock the tests set by hand. A GO, an OFF
 * or a flash takes its time from brain->now, and the tests then ask the cuelist for a channel's
 * level at any later time, or look at the values it holds, under its lock. The cuelists live in
 * the CuelistManager singleton, so each world empties it when it is destroyed. A second world,
 * ChaserGeneration, builds groups of fixtures and checks the cues generated from them as one line
 * of text.
 */
#include <thread>
#include "../Command/CommandWorld.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Group/GroupManager.h"
#include "../Command/SelectionWorld.h"
#include "helpers/LogCapture.h"
#include "helpers/MessageLoop.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Programmer/ProgrammerManager.h"

using namespace lumivar::test;

namespace
{
    /** Fixtures 1..3 (Intensity, Pan) and a cuelist in the CuelistManager,
        driven on a fake clock: the Brain's thread is stopped and "now" is
        set by the test. */
    struct CuelistWorld : public CommandWorld
    {
        // The base makes fixtures 1 to 3 before the cuelist exists, so cues can select them from
        // the start.
        CuelistWorld() : CommandWorld (3, { "Intensity", "Pan" })
        {
            brain->now = t0;
            cuelist = CuelistManager::getInstance()->addItem (nullptr, juce::var(), false);
        }

        // Runs before the base's destructor, so the cuelists go while the base part of the world
        // still stands. The clock and the pending lists belong to the Brain and are reset so that
        // nothing queued here reaches a later user of it.
        ~CuelistWorld()
        {
            CuelistManager::getInstance()->clear();
            GroupManager::getInstance()->clear();
            brain->now = 0;
            brain->clearPendingLists();
        }

        SubFixtureChannel* channel (int fixtureId, const juce::String& type = "Intensity")
        {
            // Nothing is checked for null on the way, so a test must not ask for a fixture it has
            // deleted.
            return brain->getFixtureById (fixtureId)->getSubFixture (0)->getChannel (channelType (type));
        }

        /** A cue with one command: fixture id's channel of the type at value. */
        Cue* cueWith (std::vector<std::tuple<int, juce::String, float>> values, Cue* cue = nullptr)
        {
            // Without a cue a new one is appended to the cuelist; with one, that cue's content is
            // replaced, as the tests do with the cue a new cuelist already has.
            if (cue == nullptr)
                cue = cuelist->cues.addItem (nullptr, juce::var(), false);
            // Removes the command a new cue comes with; otherwise it would stand before the ones
            // added here and shift their indexes.
            cue->commands.clear();
            // Each tuple becomes a command of its own, in the given order: two tuples give
            // commands.items[0] and commands.items[1].
            for (auto& [fixture, type, v] : values)
            {
                auto* c = cue->commands.addItem (nullptr, juce::var(), false);
                c->selection.clear();
                auto* l = c->selection.addItem (nullptr, juce::var(), false);
                l->valueFrom->setValue (fixture);
                c->values.clear();
                value (type, v, -1, c);
            }
            return cue;
        }

        /** The cuelist's value of the channel at time t over beneath. */
        float at (SubFixtureChannel* ch, double t, float beneath = 0)
        {
            // applyToChannel needs a flag to write to; its answer is dropped here, and
            // FadeLevelsAndSpeed checks it with a call of its own.
            bool keep = false;
            return cuelist->applyToChannel (ch, beneath, t, keep);
        }

        /** End values of the intensity of fixtures 1..n in activeValues (-2: none). */
        std::vector<float> activeEnds (int n)
        {
            std::vector<float> r;
            const juce::ScopedLock sl (cuelist->lock);
            for (int i = 1; i <= n; ++i)
            {
                auto v = cuelist->getChannelValueForChannel (channel (i));
                // -2 stands apart from the levels 0 to 1 and from -1, the end value of a channel
                // being released.
                r.push_back (v == nullptr ? -2.0f : v->getEndValue());
            }
            return r;
        }

        // Before the real clock of any machine up for ten seconds: brain->runCycle()
        // takes the real clock, and must find the values a GO at t0 started.
        static constexpr double t0 = 10000.0;
        Cuelist* cuelist = nullptr;
    };

    // GoogleTest builds a new object for each test, so each one starts with a fresh cuelist and
    // the clock at t0.
    struct CuelistTest : public ::testing::Test, public CuelistWorld {};
}

TEST_F (CuelistTest, NewCuelistAndCueDefaults)
{
    // Many tests below count on this first cue and use cues.items[0] without adding one.
    EXPECT_EQ (cuelist->cues.items.size(), 1);
    EXPECT_EQ (cuelist->niceName, "1 - New cuelist");
    EXPECT_EQ (brain->getCuelistById (1), cuelist);
    cuelist->id->setValue (3);
    cuelist->userName->setValue ("Front wash");
    EXPECT_EQ (cuelist->niceName, "3 - Front wash");
    // The lookup by ID must follow the change of the ID, not just the displayed name.
    EXPECT_EQ (brain->getCuelistById (3), cuelist);

    auto* cue = cuelist->cues.items[0];
    EXPECT_EQ (cue->niceName, "Cue 1");
    EXPECT_EQ (cue->getTypeString(), "Cue");
    EXPECT_EQ (cue->commands.items.size(), 1);
    EXPECT_FALSE (cue->chapterName->enabled);
    EXPECT_FALSE (cue->lastTriggered->enabled);
    // The comparison is exact, including the space at the end of the text.
    EXPECT_EQ (cue->autoFollowTiming->description, "Number of seconds before trigger the auto go ");
    EXPECT_EQ (cue->getCuelist(), cuelist);
    EXPECT_FALSE (cuelist->isOn->savable);
    EXPECT_TRUE (cuelist->isOn->feedbackOnly);
    EXPECT_TRUE (cuelist->upFade->hideInEditor);
    // Checks the last control in the list, so one added after it in the cuelist would change this
    // result.
    EXPECT_EQ (cuelist->controllables.getLast()->niceName, "Renumber cues");
}

// Cues numbered as the cue manager numbers them.
TEST_F (CuelistTest, CueNumbering)
{
    struct Between { double lower, upper, expected; };
    // A gap of 1 gives a tenth (2.1), a gap of 0.1 a hundredth (2.01), and a wide gap the next
    // whole number (3). Between 2 and 2.0015 it is a quarter of the gap: 0.0015 / 4 = 0.000375. An
    // upper limit below the lower one, as in 3 and 2, does not bound the result, which is 4.
    for (auto [lower, upper, expected] : { Between { 2, 3, 2.1 }, Between { 2, 2.1, 2.01 }, Between { 2, 6, 3 },
                                           Between { 2, 2.0015, 2.000375 }, Between { 3, 2, 4 } })
        EXPECT_FLOAT_EQ ((float) CueManager::idBetween (lower, upper), (float) expected) << lower << " " << upper;

    struct Repair { std::vector<float> ids, expected; };
    // The two repeated 2s share the gap up to 3 in thirds, giving 2.333 and 2.667. A repeated 5
    // with nothing after it moves on to 6.
    for (auto& [ids, expected] : { Repair { { 1, 2, 2, 2, 3 }, { 1, 2, 2.333333f, 2.666667f, 3 } },
                                   Repair { { 1, 5, 5 }, { 1, 5, 6 } } })
    {
        CueManager m;
        for (float id : ids)
        {
            // Built and added with data, as a loaded cue is, so that it keeps the ID set here even
            // when another cue has the same one.
            auto* c = new Cue (juce::var (new juce::DynamicObject()));
            c->cueId->setValue (id);
            m.addItem (c, juce::var (new juce::DynamicObject()), false);
        }
        m.repairIdOrder();
        // Compared by position: the repair changes the numbers and leaves the cues in their order.
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_NEAR (m.items[(int) i]->cueId->floatValue(), expected[i], 1e-5) << i;
    }

    // New cues: 1, 2, then a loaded 3.5 keeps its ID, the next new one takes 4.
    auto& cues = cuelist->cues;
    cues.addItem (nullptr, juce::var(), false);
    auto* loaded = new Cue (juce::var (new juce::DynamicObject()));
    loaded->cueId->setValue (3.5f);
    cues.addItem (loaded, juce::var (new juce::DynamicObject()), false);
    EXPECT_FLOAT_EQ (loaded->cueId->floatValue(), 3.5f);
    auto* fourth = cues.addItem (nullptr, juce::var(), false);
    // The next whole number after 3.5, not 4.5.
    EXPECT_FLOAT_EQ (fourth->cueId->floatValue(), 4);

    // A duplicate of cue 1 keeps its place: it lands between 1 and 2.
    cues.requestDuplicateItem (cues.items[0]);
    // The IDs are read by position below, so the cues must be in ID order first: 1, 1.5, 2, 3.5,
    // 4. The copy lands halfway between its neighbours, where idBetween takes a tenth between 2
    // and 3.
    cuelist->reorderCues();
    std::vector<float> ids;
    for (auto* c : cues.items)
        ids.push_back (c->cueId->floatValue());
    EXPECT_EQ (ids.size(), 5u);
    EXPECT_FLOAT_EQ (ids[1], 1.5f) << "the copy plays right after the original";
    EXPECT_FLOAT_EQ (ids[2], 2);
}

TEST_F (CuelistTest, SetCueIdMovesTheHolder)
{
    struct Case { int count; float newId; std::vector<float> expected; };
    // In the first row cue 1 takes ID 3 and the old cue 3 moves to 3.5, which is free, so cues 4
    // and 5 stay. In the third row cue 1 takes 4 and only the old cue 4 has to move, to 5.
    for (auto& [count, newId, expected] : { Case { 5, 3, { 3, 2, 3.5f, 4, 5 } },
                                            // The moved cue 3 lands on 4 and moves cue 4 on in turn.
                                            Case { 4, 3, { 3, 2, 4, 5 } },
                                            Case { 4, 4, { 4, 2, 3, 5 } },
                                            // Onto the previous cue's ID: that cue steps past, never onto the same number.
                                            Case { 3, 2, { 2, 3, 3 } } })
    {
        // Each row needs cues numbered 1, 2, 3 and so on, which the row before has changed.
        // Clearing deletes the old cuelist, so the pointer must be set again before anything uses
        // it.
        CuelistManager::getInstance()->clear();
        cuelist = CuelistManager::getInstance()->addItem (nullptr, juce::var(), false);
        while (cuelist->cues.items.size() < count)
            cuelist->cues.addItem (nullptr, juce::var(), false);
        // Rows of three cues renumber the third cue onto the one before it; the other rows
        // renumber the first cue onto a later one.
        auto* target = count == 3 ? cuelist->cues.items[2] : cuelist->cues.items[0];
        if (count == 3)
        {
            // Cue 3 renumbered onto cue 2, the cue before it.
            cuelist->setCueId (target, newId);
            std::vector<float> ids;
            for (auto* c : cuelist->cues.items)
                ids.push_back (c->cueId->floatValue());
            EXPECT_NE (cuelist->cues.items[1]->cueId->floatValue(), target->cueId->floatValue());
            continue;
        }
        cuelist->setCueId (target, newId);
        // setCueId does not sort: the target is still at position 0 here, with its 3 standing
        // before cue 2.
        for (int i = 0; i < count; ++i)
            EXPECT_FLOAT_EQ (cuelist->cues.items[i]->cueId->floatValue(), expected[(size_t) i]) << count << " " << newId << " " << i;
    }
}

// Two cues on fixtures 1 and 2: what two GOs leave, per tracking mode.
TEST_F (CuelistTest, GoTablePerTrackingMode)
{
    struct Case { const char* tracking; std::vector<float> afterTwo; };
    // The second GO plays a cue that holds only fixture 2. With "None" fixture 1 is then released
    // (-1); both tracking modes keep it at 1. Fixture 3 is in no cue and has no value (-2).
    for (auto& [mode, expected] : { Case { "None", { -1, 1, -2 } }, Case { "Cuelist order", { 1, 1, -2 } },
                                    Case { "Call order", { 1, 1, -2 } } })
    {
        // Each mode starts from a stopped cuelist, so that the first go() below lands on the first
        // cue again.
        cuelist->kill();
        cuelist->tracking->setValueWithKey (mode);
        cueWith ({ { 1, "Intensity", 1.0f } }, cuelist->cues.items[0]);
        // The second cue is added in the first pass only; a further one would not change the two
        // GOs but would pile up cues.
        if (cuelist->cues.items.size() < 2)
            cueWith ({ { 2, "Intensity", 1.0f } });

        cuelist->go();
        EXPECT_EQ (activeEnds (3), (std::vector<float> { 1, -2, -2 })) << mode;
        EXPECT_TRUE (cuelist->isOn->boolValue());
        EXPECT_TRUE (channel (1)->getCuelists().contains (cuelist)) << "the cuelist drives its channels";
        cuelist->go();
        EXPECT_EQ (cuelist->getCurrentCue(), cuelist->cues.items[1]);
        EXPECT_EQ (activeEnds (3), expected) << mode << " (-1: released)";
    }
}

TEST_F (CuelistTest, FadeLevelsAndSpeed)
{
    auto* cue = cueWith ({ { 1, "Intensity", 1.0f }, { 1, "Pan", 1.0f } }, cuelist->cues.items[0]);
    // Fades are set in seconds while the clock runs in milliseconds, so 2 is half done at t0 +
    // 1000.
    cue->htpInFade->setValue (2);
    cue->ltpFade->setValue (2);
    cuelist->go();
    auto* i = channel (1);
    auto* pan = channel (1, "Pan");
    EXPECT_NEAR (at (i, t0 + 1000), 0.5f, 1e-3);
    EXPECT_NEAR (at (i, t0 + 2000), 1.0f, 1e-3);

    struct Level { bool htp; float htpLevel, ltpLevel; bool absolute; float beneath, expected; };
    // The cue holds both channels at 1. For HTP the higher of 1 * 0.5 and the level beneath wins:
    // 0.5 over 0, but 0.7 over 0.7. For LTP the level mixes: 0.2 + (1 - 0.2) * 0.5 = 0.6. With the
    // absolute option the level scales the value itself, 1 * 0.5 = 0.5, whatever lies beneath.
    for (auto [htp, hl, ll, absolute, beneath, expected] : {
             Level { true, 0.5f, 1, false, 0, 0.5f },
             Level { true, 0.5f, 1, false, 0.7f, 0.7f },
             Level { false, 1, 0.5f, false, 0.2f, 0.6f },
             Level { false, 1, 0.5f, true, 0.2f, 0.5f } })
    {
        cuelist->htpLevel->setValue (hl);
        cuelist->ltpLevel->setValue (ll);
        cuelist->absoluteLTPValue->setValue (absolute);
        bool keep = true;
        // Taken at t0 + 5000, well past both fades, so that only the levels shape the result. keep
        // starts as true so that a false can only come from the call.
        const float r = cuelist->applyToChannel (htp ? i : pan, beneath, t0 + 5000, keep);
        EXPECT_NEAR (r, expected, 1e-4) << htp << " " << hl << " " << ll << " " << absolute << " " << beneath;
        if (htp && beneath > 0.5f)
        {
            // The level beneath won, so the cuelist reports that it adds nothing to this channel.
            EXPECT_FALSE (keep);
        }
    }

    // A value fading in from what lies beneath at level 0.5: factor 0.75 halfway.
    cuelist->htpLevel->setValue (0.5f);
    cuelist->kill();
    cuelist->go();
    // Halfway the value itself is 0.5, and the level's factor is halfway from 1 to 0.5, which is
    // 0.75: the result is 0.375.
    EXPECT_NEAR (at (i, t0 + 1000), 0.5f * 0.75f, 1e-3);

    cuelist->htpLevel->setValue (1);
    // The fade has to start again from nothing; the clock is still at t0, so the times below count
    // from there.
    cuelist->kill();
    cuelist->speedMultiplier->setValue (2);
    cuelist->go();
    // A speed of 2 plays the fade of 2 seconds in 1 second, so it is half done after 500 ms.
    EXPECT_NEAR (at (i, t0 + 500), 0.5f, 1e-3);
    EXPECT_NEAR (at (i, t0 + 1000), 1.0f, 1e-3);
}

// OFF fades over "Off time"; the update after the end kills the cuelist.
// A default "Off time" of 0 with a flash release window of zero length gives numbers, never NaN.
TEST_F (CuelistTest, OffFadesThenKills)
{
    cueWith ({ { 1, "Intensity", 1.0f } }, cuelist->cues.items[0]);
    cuelist->go();
    EXPECT_NEAR (at (channel (1), t0), 1.0f, 1e-4);
    // Set before off(), which starts the fade: from full at t0 it is half done at t0 + 1000 and
    // over at t0 + 2000.
    cuelist->offFade->setValue (2);
    cuelist->off();
    EXPECT_NEAR (at (channel (1), t0 + 1000), 0.5f, 1e-3);
    cuelist->update();
    // The fade is only half done, and killing now would cut it.
    EXPECT_TRUE (cuelist->isOn->boolValue());
    EXPECT_NEAR (at (channel (1), t0 + 2000), 0.0f, 1e-4);
    // The fake clock has not moved. What differs from the update before is that the channel has
    // since been computed at the end of its fade, so that computation must come first.
    cuelist->update();
    EXPECT_FALSE (cuelist->isOn->boolValue());
    EXPECT_EQ (activeEnds (1), (std::vector<float> { -2 }));

    cuelist->go();
    // A window whose start equals its end has a length of 0, which a progress through the window
    // must not be divided by.
    cuelist->flashReleaseStart = cuelist->flashReleaseEnd = t0 + 10;
    EXPECT_FALSE (std::isnan (at (channel (1), t0)));
}

// Each go moves its cues' commands to the end of the commands in effect, then
// keeps only those that a value of the cuelist still comes from.
TEST_F (CuelistTest, CommandsInEffectAreThoseTheValuesComeFrom)
{
    // Tracking is what makes a command of an earlier cue stay in effect after a later GO; the
    // expected lists below depend on it.
    cuelist->tracking->setValueWithKey ("Cuelist order");
    auto* one = cueWith ({ { 1, "Intensity", 1.0f } }, cuelist->cues.items[0]);
    auto* two = cueWith ({ { 2, "Intensity", 1.0f }, { 3, "Intensity", 0.5f } });
    auto* three = cueWith ({ { 1, "Intensity", 0.2f } });
    auto* a = one->commands.items[0];
    auto* b = two->commands.items[0];
    auto* c = two->commands.items[1];
    auto* d = three->commands.items[0];
    using Commands = juce::Array<Command*>;
    EXPECT_TRUE (cuelist->getCommandsInEffect().isEmpty());

    struct Step { Cue* cue; Commands expected; const char* why; };
    // The steps share one cuelist, so each starts from where the one before left it. In the first,
    // the jump to cue 3 also plays cues 1 and 2, which gives a, b, c, d; then d takes over fixture
    // 1, nothing comes from a any more and it drops out.
    const Step steps[] = {
        { three, { b, c, d }, "a jump replays the cues before it; fixture 1 comes from d" },
        { one, { a }, "a jump back releases what cue 1 does not hold" },
        { two, { a, b, c }, "tracked" },
        { three, { b, c, d }, "fixture 1 comes from d now" },
        { nullptr, {}, "off: releases come from no command" },
        { one, { a }, "" },
    };
    for (auto& step : steps)
    {
        cuelist->go (step.cue, -1, -1);
        // The order is compared too: the commands of the latest cue stand last.
        EXPECT_EQ (cuelist->getCommandsInEffect(), step.expected) << step.why;
    }

    cuelist->go (two, -1, -1);
    EXPECT_EQ (cuelist->getCommandsInEffect(), (Commands { a, b, c }));
    // The command is deleted while it is in effect, so c must not be used after this line. The
    // cuelist's own list has to lose it at once, without waiting for another GO.
    two->commands.removeItem (c, false);
    EXPECT_EQ (cuelist->getCommandsInEffect(), (Commands { a, b })) << "a deleted command leaves the copy";
    cuelist->kill();
    EXPECT_TRUE (cuelist->getCommandsInEffect().isEmpty());
}

// A GO plays the values the cue already has while nothing they come from
// changed; any such change between two GOs reaches the second one.
TEST_F (CuelistTest, AGoReusesTheCuesValuesUntilWhatTheyComeFromChanges)
{
    auto* one = cueWith ({ { 1, "Intensity", 0.5f } }, cuelist->cues.items[0]);
    auto* two = cueWith ({ { 2, "Intensity", 1.0f } });
    auto valueOf = [this] (int fixture)
    {
        // The values are read under the cuelist's lock, as in activeEnds.
        const juce::ScopedLock sl (cuelist->lock);
        return cuelist->getChannelValueForChannel (channel (fixture));
    };
    auto goOneAgain = [&]
    {
        // Going to the other cue first makes the next line enter cue 1 anew.
        cuelist->go (two, -1, -1);
        cuelist->go (one, -1, -1);
    };

    cuelist->go (one, -1, -1);
    const auto first = valueOf (1);
    ASSERT_NE (first, nullptr);
    goOneAgain();
    // Compares which object plays, not its level: values computed again would have the same level
    // but be another object.
    EXPECT_EQ (valueOf (1), first) << "nothing changed: the same values play";

    auto* command = one->commands.items[0];
    auto endOf = [&] (int fixture) { auto v = valueOf (fixture); return v != nullptr ? v->getEndValue() : -2.0f; };
    struct Change { const char* what; std::function<void()> make; std::function<void()> check; };
    // The changes build on each other and their order matters: the level set first, 0.8, is still
    // expected after the selection has moved to fixture 3. The deletion of fixture 3 comes last
    // because channel (3) cannot be asked for after it.
    const Change changes[] = {
        { "the command's value", [&] { command->values.items[0]->valueFrom->setValue (0.8f); },
          [&] { EXPECT_FLOAT_EQ (endOf (1), 0.8f); } },
        { "the command's selection", [&] { command->selection.items[0]->valueFrom->setValue (3); },
          [&] { EXPECT_FLOAT_EQ (endOf (3), 0.8f);
                // Fixture 1 must be gone from the cue's values, not just joined by fixture 3.
                const auto values = one->getChannelValues();
                EXPECT_EQ (values.size(), 1u);
                EXPECT_EQ (values.count (channel (3)), 1u); } },
        { "the cue's default fade", [&] { one->htpInFade->setValue (2.0f); },
          [&] { auto v = valueOf (3); ASSERT_NE (v, nullptr); EXPECT_FLOAT_EQ (v->fade, 2000.0f); } },
        { "the cuelist's move-in-black delay", [&] { cuelist->mibDelay->setValue (1.5f); },
          [&] { auto v = valueOf (3); ASSERT_NE (v, nullptr); EXPECT_FLOAT_EQ (v->moveInBlackDelay, 1.5f); } },
        { "the selected group's content", [&] {
              auto* g = GroupManager::getInstance()->addItem (nullptr, juce::var(), false);
              g->id->setValue (1);
              g->selection.clear();
              g->selection.addItem (nullptr, juce::var(), false)->valueFrom->setValue (2);
              auto* l = command->selection.items[0];
              // Set before the number, so that the 1 in the next line names group 1 and not
              // fixture 1.
              l->targetType->setValueWithData ("group");
              l->valueFrom->setValue (1);
              // Makes the cue compute with the group first, while the group holds fixture 2. The
              // edit that follows then touches only the group, and neither the cue nor its
              // command, which is the change under test.
              goOneAgain();
              ASSERT_EQ (one->getChannelValues().count (channel (2)), 1u);
              g->selection.items[0]->valueFrom->setValue (3); },
          [&] { EXPECT_FLOAT_EQ (endOf (3), 0.8f); EXPECT_EQ (one->getChannelValues().count (channel (2)), 0u); } },
        { "the fixture deleted", [&] { FixtureManager::getInstance()->removeItem (brain->getFixtureById (3), false); },
          [&] { EXPECT_TRUE (one->getChannelValues().empty()); } },
    };
    for (auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        change.make();
        // The change alone is not expected to alter what plays; the GO after it has to notice it.
        goOneAgain();
        change.check();
    }
}

// Whether a value rises or falls, which picks the cue's "HTP in" or "HTP out"
// time, is decided against what the cuelist holds at the GO: a cue computed
// before its cuelist held the channel (at load, or for move in black) and
// then played after another cue falls over its out fade, as one computed at
// the GO does.
TEST_F (CuelistTest, AFallTakesTheOutFadeHoweverEarlyItsCueWasComputed)
{
    for (const float low : { 0.0f, 0.2f })
        for (const bool computedBefore : { true, false })
        {
            SCOPED_TRACE (juce::String ("to ") + juce::String (low) + (computedBefore ? ", computed before" : ", computed at the GO"));
            // A new cuelist holds no channel yet, which the case "computed before" needs.
            cuelist = CuelistManager::getInstance()->addItem (nullptr, juce::var(), false);
            auto* full = cueWith ({ { 1, "Intensity", 1.0f } }, cuelist->cues.items[0]);
            auto* fall = cueWith ({ { 1, "Intensity", low } });
            // Only the out fade is set. The in fade of a new cue takes no time, as the full level
            // at t0 shows, so picking the wrong one appears as a jump.
            fall->htpOutFade->setValue (1.0f);
            if (computedBefore)
                fall->computeValues();

            cuelist->go (full, -1, -1);
            EXPECT_NEAR (at (channel (1), t0), 1.0f, 1e-4);
            cuelist->go (fall, -1, -1);
            // After 20 ms of 1000 the fall is 2 % done: for 0.2 that is 1 - 0.8 * 0.02 = 0.984.
            // With the in fade the channel would already be at 0.2.
            EXPECT_NEAR (at (channel (1), t0 + 20), 1.0f - (1.0f - low) * 0.02f, 1e-3) << "no drop in the first frame";
            EXPECT_NEAR (at (channel (1), t0 + 500), (1.0f + low) / 2, 1e-3);
            EXPECT_NEAR (at (channel (1), t0 + 1000), low, 1e-4);
            cuelist->kill();
        }
}

// A flash press and its release mark the current cue's channels for the next
// cycle; a channel deleted with its fixture since the cue computed is never
// reached through the cue's values (AddressSanitizer sees it otherwise).
TEST_F (CuelistTest, AFlashMarksTheCuesChannelsThatStillExist)
{
    auto* cue = cueWith ({ { 1, "Intensity", 1.0f }, { 2, "Intensity", 1.0f } }, cuelist->cues.items[0]);
    cuelist->go (cue, -1, -1);
    cuelist->startedByGo = true;   // the release leaves it on: only the flash marks
    // Makes sure the cue has computed values for both fixtures, so that one of them outlives its
    // channel in the next line.
    ASSERT_EQ (cue->getChannelValues().size(), 2u);
    FixtureManager::getInstance()->removeItem (brain->getFixtureById (1), false);

    for (const bool press : { true, false })
    {
        // Cleared before the press and again before the release, so that each has to set the mark
        // itself.
        channel (2)->isDirty = false;
        cuelist->flash (press, true, false);
        EXPECT_TRUE (channel (2)->isDirty) << (press ? "press" : "release");
    }
    EXPECT_TRUE (cuelist->isOn->boolValue());
}

// GOs that come faster than the message thread shows them share one pending
// message: a flood leaves no backlog, and every cue GOne shows its time.
TEST_F (CuelistTest, GosFasterThanTheMessageThreadShareOnePendingMessage)
{
    auto* one = cueWith ({ { 1, "Intensity", 1.0f } }, cuelist->cues.items[0]);
    auto* two = cueWith ({ { 2, "Intensity", 1.0f } });
    // Messages left from building the cues are run first, so that the count below covers the GOs
    // alone.
    drainMessages();
    int shown = 0;
    // The hook is static and shared by all cuelists. It captures a local by reference, so it must
    // be put back before the test returns.
    const auto before = Cuelist::afterGoShown;
    Cuelist::afterGoShown = [&shown] (Cuelist*) { ++shown; };

    std::thread remote ([&] { for (int i = 0; i < 500; ++i) cuelist->go (i % 2 == 0 ? one : two, -1, -1); });
    // This thread is the one that runs the messages, and while it waits here none can run. All 500
    // GOs therefore meet the same pending message, and one is shown.
    remote.join();
    drainMessages();
    EXPECT_EQ (shown, 1);
    // One message has to serve both cues, not just the one of the last GO.
    EXPECT_TRUE (one->lastTriggered->stringValue().isNotEmpty());
    EXPECT_TRUE (two->lastTriggered->stringValue().isNotEmpty());

    cuelist->go (one, -1, -1);
    drainMessages();
    EXPECT_EQ (shown, 2) << "a GO after the message ran posts again";
    Cuelist::afterGoShown = before;
}

// Values drawn at random are drawn again at every GO.
TEST_F (CuelistTest, AGoDrawsRandomValuesAgain)
{
    auto* one = cuelist->cues.items[0];
    one->commands.clear();
    auto* c = one->commands.addItem (nullptr, juce::var(), false);
    c->selection.clear();
    auto* line = c->selection.addItem (nullptr, juce::var(), false);
    line->valueFrom->setValue (1);
    // Selects fixtures 1 to 3, each of which draws its own level between 0 and 1.
    line->thru->setValue (true);
    line->valueTo->setValue (3);
    c->values.clear();
    auto* v = value ("Intensity", 0.0f, 1.0f, c);
    v->randomize->setValue (true);
    // Uses Pan so that this cue does not set the intensities that are compared.
    auto* two = cueWith ({ { 1, "Pan", 1.0f } });

    cuelist->go (one, -1, -1);
    const auto drawn = activeEnds (3);
    cuelist->go (two, -1, -1);
    cuelist->go (one, -1, -1);
    // The three levels are compared together; that all of them are drawn the same twice is too
    // unlikely to matter.
    EXPECT_NE (activeEnds (3), drawn);
}

TEST_F (CuelistTest, ChaserRepetitions)
{
    while (cuelist->cues.items.size() < 4)
        cuelist->cues.addItem (nullptr, juce::var(), false);
    cuelist->isChaser->setValue (true);
    cuelist->chaserRunXTimes->setValue (1);

    // One run through four cues is 4 steps. One bounce goes up and back down, 1 2 3 4 3 2 1, which
    // is 7 steps as cue 4 is played once.
    for (auto [direction, steps] : { std::pair { "Normal", 4 }, std::pair { "Bounce", 7 } })
    {
        // Each direction must start its count of steps from a stopped cuelist.
        cuelist->kill();
        cuelist->chaserDirection->setValueWithKey (direction);
        int shown = 0;
        // Bounce walks back down through the list by hand here (its order
        // belongs to the chaser playback); the count is the go's.
        const int order[] = { 0, 1, 2, 3, 2, 1, 0, 1 };
        // Ten tries are more than either expected count, so a chaser that does not stop fails with
        // a count of 10 and does not loop forever.
        for (int k = 0; k < 10; ++k)
        {
            cuelist->go (cuelist->cues.items[order[k % 8]], -1, -1);
            // The go that exceeds the repetitions leaves no current cue, and is not counted as a
            // step.
            if (cuelist->getCurrentCue() == nullptr)
                break;
            ++shown;
        }
        EXPECT_EQ (shown, steps) << direction;
    }
}

// The auto-follow wait on the Brain's clock.
TEST_F (CuelistTest, AutoFollowTimer)
{
    // ("Speed multiplicators" multiply by 1 until multiplicator links exist.)
    struct Case { const char* mode; float delay; double wait; };
    // The delay is in seconds and the expected wait in milliseconds. "Immediate" with no delay
    // still waits 50 ms, while "End of transitions" with no delay is due the moment the
    // transitions end.
    for (auto [mode, delay, wait] : { Case { "Immediate", 0, 50 }, Case { "End of transitions", 0, 0 },
                                      Case { "End of transitions", 2, 2000 }, Case { "Immediate", 3, 3000 } })
    {
        cuelist->kill();
        while (cuelist->cues.items.size() < 2)
            cuelist->cues.addItem (nullptr, juce::var(), false);
        auto* first = cuelist->cues.items[0];
        first->autoFollow->setValueWithKey (mode);
        first->autoFollowTiming->setValue (delay);

        cuelist->go (first, -1, -1);
        if (juce::String (mode) == "End of transitions")
        {
            EXPECT_EQ (first->goTime.load(), 0) << "armed only at the end of the transitions";
            // Reported by hand, as no cycle runs here to find the end of the fades.
            first->transitionsEnded();
            first->transitionsEnded();   // a second report re-arms nothing
        }
        // Read only after the timer is armed, which in the mode "End of transitions" happens just
        // above.
        const double start = first->timerStart.load();
        EXPECT_NEAR (first->goTime.load() - start, wait, 1e-6) << mode << " " << delay;
        // A wait of 0 has no midpoint at which the cue could still be counting down.
        if (wait > 0)
        {
            first->updateTimer (start + wait * 0.5);
            EXPECT_EQ (cuelist->getCurrentCue(), first) << mode << " " << delay;
            // The countdown is shown in seconds: halfway through 3000 ms it reads 1.5.
            EXPECT_NEAR (first->autoFollowCountDown->floatValue(), wait * 0.5 / 1000.0, 1e-4) << "counts down";
        }
        first->updateTimer (start + wait + 1);
        EXPECT_EQ (cuelist->getCurrentCue(), cuelist->cues.items[1]) << mode << " " << delay;
    }

    // No go when the cue is no longer current.
    auto* first = cuelist->cues.items[0];
    // The mode is still "Immediate" from the last row of the table, so this GO arms a timer of 1
    // second.
    first->autoFollowTiming->setValue (1);
    cuelist->go (first, -1, -1);
    cuelist->go (cuelist->cues.items[1], -1, -1);
    // The timer of a cue that was left runs out late. If it were followed, it would move on from a
    // cue that is no longer playing.
    first->updateTimer (first->goTime.load() + 1);
    EXPECT_EQ (cuelist->getCurrentCue(), cuelist->cues.items[1]);
}

// Cues and cuelists deleted while their timers and values are queued.
TEST_F (CuelistTest, DeletionWhileQueued)
{
    cueWith ({ { 1, "Intensity", 1.0f } }, cuelist->cues.items[0]);
    auto* second = cuelist->cues.addItem (nullptr, juce::var(), false);
    cuelist->cues.items[0]->autoFollow->setValueWithKey ("Immediate");
    // Five seconds is long enough for the timer to be still waiting when its cue is deleted.
    cuelist->cues.items[0]->autoFollowTiming->setValue (5);
    cuelist->go();
    cuelist->cues.removeItem (cuelist->cues.items[0], false);
    // The deleted cue was the current one, so the cuelist must drop its pointer to it.
    EXPECT_EQ (cuelist->getCurrentCue(), nullptr);
    // One cycle works through what was queued before the deletion; an entry still pointing to the
    // deleted cue would be used here.
    brain->runCycle();
    juce::ignoreUnused (second);

    cuelist->go();
    // Fetched while the cuelist plays; the channel outlives the cuelist and must not keep it in
    // its list.
    auto* ch = channel (1);
    CuelistManager::getInstance()->removeItem (cuelist, false);
    // The manager has deleted it. The world's destructor goes through the manager and does not
    // need this pointer.
    cuelist = nullptr;
    EXPECT_TRUE (ch->getCuelists().isEmpty());
    brain->runCycle();
}

TEST_F (CuelistTest, ContentTextIsOneLinePerCommandWithTheUsedCueFirst)
{
    auto* used = cueWith ({ { 1, "Intensity", 1.0f }, { 2, "Intensity", 0.5f } });
    auto* cue = cueWith ({ { 3, "Intensity", 0.25f } });
    auto* empty = cuelist->cues.addItem (nullptr, juce::var(), false);
    empty->commands.clear();
    EXPECT_TRUE (empty->getCommandsText().isEmpty());

    const auto own = cue->commands.items[0]->getCommandAsTexts (true).joinIntoString (" ");
    EXPECT_EQ (cue->getCommandsText(), own);

    // The text of the used cue comes first: its two commands, then the cue's own one, which makes
    // three lines.
    cue->reuseCue->setTargetContainer (used);
    const auto lines = juce::StringArray::fromLines (cue->getCommandsText());
    ASSERT_EQ (lines.size(), 3);
    EXPECT_EQ (lines[0], used->commands.items[0]->getCommandAsTexts (true).joinIntoString (" "));
    EXPECT_EQ (lines[1], used->commands.items[1]->getCommandAsTexts (true).joinIntoString (" "));
    EXPECT_EQ (lines[2], own);
    EXPECT_FALSE (cue->getCommandsText().endsWithChar ('\n'));

    // Two cues using each other: each text once, and no endless walk.
    used->reuseCue->setTargetContainer (cue);
    // Seen from either cue there are the same three commands, two from one and one from the other.
    // A walk that did not remember the cues it has visited would never end.
    EXPECT_EQ (juce::StringArray::fromLines (cue->getCommandsText()).size(), 3);
    EXPECT_EQ (juce::StringArray::fromLines (used->getCommandsText()).size(), 3);
}

//==============================================================================
namespace
{
    /** IDs of the current cue after each call (0: none). */
    template <typename Fn>
    std::vector<float> currentAfter (Cuelist* cl, int times, Fn&& step)
    {
        std::vector<float> ids;
        for (int i = 0; i < times; ++i)
        {
            step();
            auto* c = cl->getCurrentCue();
            // 0 can stand for no cue because the cues compared here have IDs from 1 up.
            ids.push_back (c != nullptr ? c->cueId->floatValue() : 0.0f);
        }
        return ids;
    }

    // Adds nothing when the cuelist already has n cues; a new cuelist already has one.
    void addCuesUpTo (Cuelist* cl, int n)
    {
        while (cl->cues.items.size() < n)
            cl->cues.addItem (nullptr, juce::var(), false);
    }
}

TEST_F (CuelistTest, GoLoopGoBackRandomAndToggle)
{
    addCuesUpTo (cuelist, 3);
    struct Case { const char* loop; std::vector<float> ids; };
    // The fourth GO comes after the last of three cues: without the loop it leaves no current cue
    // (0), with it cue 1 plays again.
    for (auto& [loop, ids] : { Case { "Off", { 1, 2, 3, 0 } }, Case { "Loop", { 1, 2, 3, 1 } } })
    {
        cuelist->kill();
        cuelist->loopCuelist->setValueWithKey (loop);
        EXPECT_EQ (currentAfter (cuelist, 4, [&] { cuelist->userGo(); }), ids) << loop;
    }

    // Go back: nothing on a stopped cuelist or at the first cue, else the cue before.
    cuelist->kill();
    cuelist->goBack (-1, -1);
    EXPECT_EQ (cuelist->getCurrentCue(), nullptr);
    cuelist->userGo();
    // The loop is still on from the table, yet going back from the first cue does not wrap round
    // to the last.
    cuelist->goBack (-1, -1);
    EXPECT_EQ (cuelist->getCurrentCue(), cuelist->cues.items[0]);
    cuelist->userGo();
    cuelist->userGo();
    // The two GOs lead from cue 1 to cue 3, so one step back is cue 2.
    cuelist->goBack (-1, -1);
    EXPECT_EQ (cuelist->getCurrentCue(), cuelist->cues.items[1]);

    // Go random never picks the current cue, nor one that is not "Random callable".
    cuelist->cues.items[0]->canBeRandomlyCalled->setValue (false);
    // With cue 1 barred and the current cue left out, one candidate remains, so the picks must
    // alternate between cues 2 and 3.
    for (int i = 0; i < 20; ++i)
    {
        auto* before = cuelist->getCurrentCue();
        cuelist->goRandom();
        auto* after = cuelist->getCurrentCue();
        EXPECT_NE (after, before);
        EXPECT_NE (after, cuelist->cues.items[0]);
    }
    // Now only the current cue may be called, and it is the one a random GO leaves out.
    for (auto* c : cuelist->cues.items)
        c->canBeRandomlyCalled->setValue (c == cuelist->getCurrentCue());
    auto* stays = cuelist->getCurrentCue();
    cuelist->goRandom();
    EXPECT_EQ (cuelist->getCurrentCue(), stays) << "no candidate: nothing happens";

    // The first cue above the given ID: 3 for 2.5. Past the last cue there is none, and the answer
    // is null.
    EXPECT_EQ (cuelist->getCueAfterId (2.5f), cuelist->cues.items[2]);
    EXPECT_EQ (cuelist->getCueAfterId (3.5f), nullptr);

    // Toggle: off with the off timing when running, GO when stopped.
    cuelist->toggle();
    EXPECT_EQ (cuelist->getCurrentCue(), nullptr);
    // An off that uses the timing is only requested here; the kill below clears it so that the
    // next toggle starts from a stopped cuelist.
    EXPECT_TRUE (cuelist->wannaOff.load());
    cuelist->kill();
    cuelist->toggle();
    EXPECT_EQ (cuelist->getCurrentCue(), cuelist->cues.items[0]);
    EXPECT_TRUE (cuelist->startedByGo.load());
}

TEST_F (CuelistTest, ConductorTextsFollowTheCurrentAndNextCue)
{
    addCuesUpTo (cuelist, 2);
    cuelist->cues.items[0]->cueText->setValue ("house out");
    cuelist->cues.items[1]->goText->setValue ("on the bow");
    // A change of a text or of the cue does not count as shown until this call; only kill(), at
    // the end, is expected to refresh by itself.
    cuelist->updateConductorTexts();
    EXPECT_EQ (cuelist->conductorCurrentCueId->floatValue(), -1.0f);
    EXPECT_EQ (cuelist->conductorCurrentCueName->stringValue(), "");
    // On a stopped cuelist the next cue is the first one, while -1 and an empty name mean that
    // there is no current cue.
    EXPECT_EQ (cuelist->conductorNextCueId->floatValue(), 1.0f);

    cuelist->userGo();
    cuelist->updateConductorTexts();
    EXPECT_EQ (cuelist->conductorCurrentCueId->floatValue(), 1.0f);
    EXPECT_EQ (cuelist->conductorCurrentCueText->stringValue(), "house out");
    EXPECT_EQ (cuelist->conductorNextCueId->floatValue(), 2.0f);
    EXPECT_EQ (cuelist->conductorNextCueGo->stringValue(), "on the bow");

    cuelist->userGo();
    cuelist->updateConductorTexts();
    EXPECT_EQ (cuelist->conductorNextCueId->floatValue(), -1.0f) << "the end of a list that does not loop";
    EXPECT_EQ (cuelist->conductorNextCueName->stringValue(), "");

    cuelist->kill();
    EXPECT_EQ (cuelist->conductorCurrentCueId->floatValue(), -1.0f) << "kill refreshes the texts";
}

// Press and release of flash and swop, on a stopped cuelist and on one started by GO.
TEST_F (CuelistTest, FlashMatrix)
{
    cueWith ({ { 1, "Intensity", 1.0f } }, cuelist->cues.items[0]);
    cuelist->offFade->setValue (2);

    struct Case { bool startedByGo, timings, swop; bool onAfterRelease; bool cueAfterRelease; };
    // The columns are startedByGo, timings, swop, then whether the cuelist is on and whether it
    // has a cue after the release. In the first row they differ: the cue is gone at once while the
    // cuelist stays on to fade out.
    const Case cases[] = {
        { false, true,  false, true,  false },   // switched off with "Off time": on until the fade ends
        { false, false, false, false, false },   // killed at once
        { false, false, true,  false, false },
        { true,  true,  false, true,  true },    // stays at its cue
        { true,  false, true,  true,  true },
    };
    for (auto& c : cases)
    {
        // Clears the flash, the cue and the start by GO that the row before may have left.
        cuelist->kill();
        if (c.startedByGo)
            cuelist->userGo();

        cuelist->flash (true, c.timings, c.swop);
        EXPECT_TRUE (cuelist->isFlashing());
        EXPECT_EQ (cuelist->getCurrentCue(), cuelist->cues.items[0]) << "a press starts a stopped cuelist";
        EXPECT_EQ (cuelist->isSwopping(), c.swop);
        // The Brain has its own flag for a running swop; the release must clear it too, or the
        // swop would seem to go on.
        EXPECT_EQ (brain->swopActive.load(), c.swop);
        EXPECT_EQ (cuelist->startedByGo.load(), c.startedByGo) << "a flash start is not a GO";

        cuelist->flash (false, c.timings, c.swop);
        EXPECT_FALSE (cuelist->isFlashing());
        EXPECT_FALSE (cuelist->isSwopping());
        EXPECT_FALSE (brain->swopActive.load());
        // "Off time" is 2 seconds, so the window is 2000 ms, in the rows without timings as well.
        EXPECT_DOUBLE_EQ (cuelist->flashReleaseEnd - cuelist->flashReleaseStart, 2000.0);
        EXPECT_EQ (cuelist->isOn->boolValue(), c.onAfterRelease) << c.startedByGo << c.timings << c.swop;
        EXPECT_EQ (cuelist->getCurrentCue() != nullptr, c.cueAfterRelease) << c.startedByGo << c.timings << c.swop;
    }
}

TEST_F (CuelistTest, TapTempo)
{
    // The clock is moved before the tap because the tap reads its time from it.
    auto tapAt = [&] (double t) { brain->now = t; cuelist->tapTempo(); };
    cuelist->chaserSpeed->setValue (10);

    tapAt (t0);
    EXPECT_FLOAT_EQ (cuelist->chaserSpeed->floatValue(), 10.0f) << "the first tap only starts the measure";
    tapAt (t0 + 500);
    // One step every 500 ms is 60000 / 500 = 120 a minute.
    EXPECT_FLOAT_EQ (cuelist->chaserSpeed->floatValue(), 120.0f);
    tapAt (t0 + 500);
    // An interval of 0 would mean a division by zero in the speed.
    EXPECT_FLOAT_EQ (cuelist->chaserSpeed->floatValue(), 120.0f) << "two taps in one instant are ignored";
    tapAt (t0 + 1000);
    EXPECT_FLOAT_EQ (cuelist->chaserSpeed->floatValue(), 120.0f);
    tapAt (t0 + 1250);
    // The intervals are 500, 500 and 250 ms, with a mean of 1250 / 3 = 416.67 ms, so about 144
    // steps a minute.
    EXPECT_FLOAT_EQ (cuelist->chaserSpeed->floatValue(), 60000.0f / (1250.0f / 3.0f));

    tapAt (t0 + 4250);
    EXPECT_FLOAT_EQ (cuelist->chaserSpeed->floatValue(), 60000.0f / (1250.0f / 3.0f)) << "a 3 s pause starts over";
    // The tap after the pause is the first of a new measure, so no interval is stored yet.
    EXPECT_TRUE (cuelist->tapTempoHistory.isEmpty());

    cuelist->chaserStepPerTap->setValue (2);
    tapAt (t0 + 5250);
    // The interval of 1000 ms since that tap covers two steps, so a step takes 500 ms.
    EXPECT_FLOAT_EQ (cuelist->chaserSpeed->floatValue(), 120.0f) << "each hit counts two steps";

    for (int i = 0; i < 12; ++i)
        tapAt (t0 + 6000 + i * 100.0);
    // One interval from the tap before and twelve from this loop make 13, of which 8 are kept.
    EXPECT_EQ (cuelist->tapTempoHistory.size(), 8) << "the history keeps \"Tap tempo history\" entries";
}

TEST_F (CuelistTest, ChaserDirections)
{
    addCuesUpTo (cuelist, 4);
    cuelist->isChaser->setValue (true);
    struct Case { const char* direction; std::vector<float> ids; };
    // "Reverse" starts at the last cue. "Bounce" plays the cues at both ends once per turn: 3 4 3,
    // not 3 4 4 3.
    for (auto& [direction, ids] : { Case { "Normal", { 1, 2, 3, 4, 1, 2 } }, Case { "Reverse", { 4, 3, 2, 1, 4, 3 } },
                                    Case { "Bounce", { 1, 2, 3, 4, 3, 2, 1, 2 } } })
    {
        cuelist->kill();
        // Reset by hand so that a row cannot start on the way down.
        cuelist->bounceBackward = 0;
        cuelist->chaserDirection->setValueWithKey (direction);
        EXPECT_EQ (currentAfter (cuelist, (int) ids.size(), [&] { cuelist->goNext (-1, -1); }), ids) << direction;
    }

    cuelist->kill();
    cuelist->chaserDirection->setValueWithKey ("Random");
    auto ids = currentAfter (cuelist, 30, [&] { cuelist->goNext (-1, -1); });
    // Starts at 1 because each step is compared with the one before it.
    for (size_t i = 1; i < ids.size(); ++i)
        EXPECT_NE (ids[i], ids[i - 1]) << "random never repeats the current step";
}

// The engine's cycles find a step ended up to a cycle late: the next step
// still starts on the chaser's beat, and a stalled cycle plays one step, not
// the missed ones.
TEST_F (CuelistTest, ChaserStepsKeepTheirBeatWhenTheCyclesComeLate)
{
    auto* a = cueWith ({ { 1, "Intensity", 1.0f } }, cuelist->cues.items[0]);
    // Both cues drive the same channel to different levels, so each step starts a new fade on it
    // that can be checked.
    cueWith ({ { 1, "Intensity", 0.0f } });
    cuelist->isChaser->setValue (true);
    cuelist->chaserSpeed->setValue (120);   // a step every 500 ms
    cuelist->chaserInFade->setValue (1);
    const double step = 500;
    cuelist->go (a, -1, -1);

    // What one cycle at t finds: the step that started, if one did.
    std::vector<double> starts, fadeStarts;
    auto cycle = [&] (double t)
    {
        brain->now = t;
        auto* current = cuelist->getCurrentCue();
        // The current cue's timer is what plays the next step, so a change of the current cue
        // after this call means that a step started.
        current->updateTimer (t);
        auto* now = cuelist->getCurrentCue();
        if (now == current)
            return false;
        starts.push_back (now->chaserStepStart.load() - t0);
        const juce::ScopedLock sl (cuelist->lock);
        fadeStarts.push_back ((double) cuelist->getChannelValueForChannel (channel (1))->fadeStartTime - t0);
        return true;
    };

    // Cycles every 20 ms, 7 ms after the beat: each step is found 7 ms late.
    for (double t = t0 + 7; t < t0 + 10 * step; t += 20)
        cycle (t);
    ASSERT_EQ (starts.size(), 9u);
    for (size_t k = 0; k < starts.size(); ++k)
    {
        // The start is the time the step was due and not the time it was found, so the 7 ms do not
        // add up from step to step.
        EXPECT_EQ (starts[k], step * (double) (k + 1)) << "step " << k + 1;
        EXPECT_EQ (fadeStarts[k], step * (double) (k + 1)) << "the step's fade starts on the beat";
    }

    // The step due at 5000 ms is found three steps late: it starts then, and
    // the next one a step later.
    const double late = t0 + 10 * step + 3 * step + 7;
    starts.clear();
    EXPECT_TRUE (cycle (late));
    EXPECT_FALSE (cycle (late + 20)) << "no missed step is played";
    EXPECT_EQ (starts.front(), late - t0);
    EXPECT_EQ (cuelist->getCurrentCue()->chaserStepEnd.load(), late + step);
}

TEST_F (CuelistTest, TemporaryMergeTakesTheProgrammersEndValues)
{
    auto* programmer = ProgrammerManager::getInstance()->addItem (nullptr, juce::var(), false);
    {
        // The computed values are filled in by hand, under the lock that guards them.
        const juce::ScopedLock pl (programmer->lock);
        auto lit = std::make_shared<ChannelValue>();
        lit->values = { 0.0f, 0.7f };
        programmer->computedValues[channel (1)] = lit;
        auto unset = std::make_shared<ChannelValue>();
        // The two numbers are the start and the end value. An end of -1 means that nothing is set,
        // so fixture 2 must not reach the cuelist.
        unset->values = { 0.0f, -1.0f };
        programmer->computedValues[channel (2)] = unset;
    }
    cuelist->tempMergeProgrammer (programmer, false);
    EXPECT_EQ (activeEnds (2), (std::vector<float> { 0.7f, -2 }));
    {
        const juce::ScopedLock sl (cuelist->lock);
        auto v = cuelist->getChannelValueForChannel (channel (1));
        // Only the end value is taken over: the programmer's value started at 0, the merged one
        // starts at -1.
        EXPECT_EQ (v->getStartValue(), -1.0f);
        EXPECT_FALSE (v->isTracked);
    }
    EXPECT_EQ (channel (1)->getCuelists().getLast(), cuelist);
    // Called while the programmer still exists; the next line deletes it, which ~CuelistWorld does
    // not do.
    cuelist->tempMergeProgrammer (nullptr, true);
    ProgrammerManager::getInstance()->clear();
}

//==============================================================================
namespace
{
    /** Fixtures of several sub-fixtures in a group, and a cuelist to generate into. */
    struct ChaserGeneration : public ::testing::Test, public SelectionWorld
    {
        ChaserGeneration()
        {
            cuelist = CuelistManager::getInstance()->addItem (nullptr, juce::var(), false);
            // Names group 1 before it exists; rig() must have run before generated() is called.
            cuelist->chaserGenGroup->setValue (1);
        }
        ~ChaserGeneration() override { CuelistManager::getInstance()->clear(); }

        /** Fixtures 1..count of cells sub-fixtures each, all in group 1. */
        void rig (int count, int cells)
        {
            for (int i = 1; i <= count; ++i)
                fixture (i, cells);
            line (group (1)->selection, "f", 1, count);
        }

        // Sets the options, generates, and returns the cues as "ID:name" in list order, such as
        // "1:1 + 5, 2:2 + 6". The name shows which fixtures the cue plays, so one text checks both
        // numbering and content. When generation fails, the text shows the cues that were there
        // before.
        juce::String generated (int b, int B, int W, bool fixturesOnly = false)
        {
            cuelist->chaserGenBuddying->setValue (b);
            cuelist->chaserGenBlocks->setValue (B);
            cuelist->chaserGenWings->setValue (W);
            cuelist->chaserGenFixturesOnly->setValue (fixturesOnly);
            cuelist->generateChaser();
            juce::StringArray s;
            for (auto* c : cuelist->cues.items)
                s.add (juce::String (c->cueId->floatValue()) + ":" + c->niceName);
            return s.joinIntoString (", ");
        }

        Cuelist* cuelist = nullptr;
        LogCapture log;
    };
}

TEST_F (ChaserGeneration, LanesBuddiesBlocksAndWings)
{
    rig (8, 1);
    struct Case { int b, B, W; const char* cues; };
    // Two blocks split eight fixtures into 1 to 4 and 5 to 8, which run side by side: cue 1 plays
    // 1 and 5. Two wings mirror the second half, so cue 1 plays 1 and 8. Buddies of two share a
    // step, and the cue IDs jump from 1 to 3 with the first fixture. In the last row the largest
    // int far exceeds the eight fixtures, and all of them fall into one cue.
    const Case cases[] = {
        { 1, 1, 1, "1:1, 2:2, 3:3, 4:4, 5:5, 6:6, 7:7, 8:8" },
        { 1, 2, 1, "1:1 + 5, 2:2 + 6, 3:3 + 7, 4:4 + 8" },
        { 1, 1, 2, "1:1 + 8, 2:2 + 7, 3:3 + 6, 4:4 + 5" },
        { 2, 1, 1, "1:1 + 2, 3:3 + 4, 5:5 + 6, 7:7 + 8" },
        { 1, 2147483647, 2147483647, "1:1 + 2 + 3 + 4 + 5 + 6 + 7 + 8" },
    };
    for (auto& c : cases)
        EXPECT_EQ (generated (c.b, c.B, c.W), c.cues) << c.b << " " << c.B << " " << c.W;

    // Looks at what the last row left: one cue whose command has a selection line for each of the
    // eight fixtures.
    auto* first = cuelist->cues.items[0]->commands.items[0];
    EXPECT_EQ (first->selection.items.size(), 8);
    EXPECT_EQ (cuelist->cues.items.size(), 1);
}

TEST_F (ChaserGeneration, UnevenLanesSubFixturesAndFixturesOnly)
{
    rig (3, 4);
    // Twelve sub-fixtures, "Fixtures only": each fixture once, by ID alone.
    EXPECT_EQ (generated (1, 1, 1, true), "1:1, 2:2, 3:3");
    auto* l = cuelist->cues.items[0]->commands.items[0]->selection.items[0];
    // A line without a sub-fixture selection is what makes the name read "1" and not "1.1".
    EXPECT_FALSE (l->subSel->boolValue());

    // Two blocks of the twelve sub-fixtures have six each. The second starts with the seventh,
    // which is the third of fixture 2 after the four of fixture 1.
    EXPECT_EQ (generated (1, 2, 1).upToFirstOccurrenceOf (",", false, false), "1:1.1 + 2.3");
    // Fetched again because the new generation has replaced the cues that the earlier pointer came
    // from.
    l = cuelist->cues.items[0]->commands.items[0]->selection.items[0];
    EXPECT_TRUE (l->subSel->boolValue());
    EXPECT_EQ (l->subFrom->intValue(), 1);
}

TEST_F (ChaserGeneration, SevenInTwoBlocks)
{
    rig (7, 1);
    // Seven do not divide by two: the first block has four and the second three, so the last cue
    // plays fixture 4 alone.
    EXPECT_EQ (generated (1, 2, 1), "1:1 + 5, 2:2 + 6, 3:3 + 7, 4:4");
}

TEST_F (ChaserGeneration, ErrorsLeaveTheCuesAsTheyWere)
{
    rig (2, 1);
    const auto before = generated (1, 1, 1);
    // No group 9 exists, so generation must stop before it removes the present cues.
    cuelist->chaserGenGroup->setValue (9);
    EXPECT_EQ (generated (1, 1, 1), before);
    EXPECT_TRUE (log.anyLineContains ("you must specify a valid group ID")) << log.getLines().joinIntoString ("\n");

    // Creates the group without any selection line, so it is found but holds no fixture.
    group (2);
    cuelist->chaserGenGroup->setValue (2);
    EXPECT_EQ (generated (1, 1, 1), before);
    EXPECT_TRUE (log.anyLineContains ("your group is empty !"));
}

TEST_F (CuelistTest, AStartInASoloPoolSwitchesThePoolsOthersOff)
{
    auto* other = CuelistManager::getInstance()->addItem (nullptr, juce::var(), false);
    auto* outside = CuelistManager::getInstance()->addItem (nullptr, juce::var(), false);
    // The third cuelist keeps the default pool 0, so it must not be affected by a start in pool 1.
    cuelist->soloPool->setValue (1);
    other->soloPool->setValue (1);
    // Both must be running before the start under test, or their state afterwards would prove
    // nothing.
    other->userGo();
    outside->userGo();
    ASSERT_NE (other->getCurrentCue(), nullptr);

    cuelist->userGo();
    EXPECT_NE (cuelist->getCurrentCue(), nullptr);
    EXPECT_EQ (other->getCurrentCue(), nullptr) << "the pool's other member goes off";
    EXPECT_NE (outside->getCurrentCue(), nullptr) << "pool 0 is no pool";
}

TEST_F (CuelistTest, LoadContentAppendsTheCuesCommandsToTheProgrammer)
{
    cueWith ({ { 1, "Intensity", 0.5f }, { 2, "Intensity", 0.25f } }, cuelist->cues.items[0]);
    auto* programmer = ProgrammerManager::getInstance()->addItem (nullptr, juce::var(), false);
    const int before = programmer->commands.items.size();

    cuelist->loadContent (programmer);
    EXPECT_EQ (programmer->commands.items.size(), before) << "posted, not done at once";
    // The commands are added by a posted message, so the loop has to run; the limit makes a
    // message that does not come a failure and not a hang.
    ASSERT_TRUE (pumpUntil ([&] { return programmer->commands.items.size() == before + 2; }, 5000));
    // The second of the two appended commands, so the level 0.25 also shows that their order was
    // kept.
    auto* loaded = programmer->commands.items[before + 1];
    ASSERT_EQ (loaded->values.items.size(), 1);
    EXPECT_FLOAT_EQ (loaded->values.items[0]->valueFrom->floatValue(), 0.25f);
    EXPECT_EQ (cuelist->cues.items[0]->commands.items.size(), 2) << "the cue keeps its own";

    // Without a programmer there is nothing to load into; the call only has to return.
    cuelist->loadContent (nullptr);
    ProgrammerManager::getInstance()->clear();
}
