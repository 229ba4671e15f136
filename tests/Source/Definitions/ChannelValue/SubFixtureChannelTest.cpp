/*
 * Computes single channels by hand, with the engine thread stopped, and checks the output against
 * worked numbers. Fake cuelists, programmers, effects and masters register on a channel; compute
 * then runs one update and returns the level, leaving the dirty flag to tell whether the channel
 * wants another. The tests cover the order of sources, the grand master and swop, virtual masters,
 * resending and what a deleted channel leaves behind. Brain and InputPanel are shared between
 * tests, so whatever a test changes there has to be put back.
 */
#include <gtest/gtest.h>
#include "ChannelTestSources.h"
#include "Brain.h"
#include "UI/InputPanel.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixturePhysicalChannel.h"
#include "Definitions/ChannelFamily/ChannelType.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Channels of one sub-fixture computed directly, the engine thread stopped. */
    struct ChannelComputation : public ::testing::Test
    {
        // The engine is stopped before any channel exists, so no other thread computes a channel
        // or drains the output queue between two steps of a test.
        ChannelComputation()
        {
            brain = Brain::getInstance();
            brain->stopEngine();
        }

        // Both singletons outlive the test. A blackout or an active swop left on would change the
        // levels of the next one.
        ~ChannelComputation() override
        {
            setMasters (1.0f, false);
            brain->swopActive = false;
        }

        // The list in sf owns the channel, so the returned pointer holds until the channel is
        // removed from it or sf goes. The parent is linked by hand.
        SubFixtureChannel* channel (bool htp = false, bool reactsToGrandMaster = false)
        {
            auto* c = sf.channelsList.add (new SubFixtureChannel());
            c->isHTP = htp;
            c->reactsToGrandMaster = reactsToGrandMaster;
            c->parentSubFixture = &sf;
            return c;
        }

        static void setMasters (float gm, bool blackout)
        {
            auto* panel = InputPanel::getInstance();
            panel->grandMaster->setValue (gm);
            panel->blackOut->setValue (blackout);
        }

        // The flag is cleared first, so a channel found dirty afterwards was marked by the update
        // itself. The time is the same in each call, which keeps results independent of the clock.
        static float compute (SubFixtureChannel* c)
        {
            c->isDirty = false;
            c->updateVal (1000.0);
            return c->outputValue.load();
        }

        Brain* brain = nullptr;
        SubFixture sf;
    };
}

// Each level is set on top of the one before without clearing it, so every expectation shows which
// one wins: 0.1, then 0.4 over it, then 0.9 over both.
TEST_F (ChannelComputation, StartValueIsDefaultThenDefaultPresetThenTestValue)
{
    auto* bare = channel();
    EXPECT_EQ (0.0f, compute (bare)) << "the default -1 goes out as 0";
    EXPECT_FALSE (bare->isActive);

    auto* c = channel();
    c->hasDefaultValue = true;
    c->defaultValue = 0.1f;
    EXPECT_FLOAT_EQ (0.1f, compute (c));
    EXPECT_TRUE (c->isActive);

    c->defaultPresetValue = 0.4f;
    EXPECT_FLOAT_EQ (0.4f, compute (c));

    c->setTestValue (0.9);
    // Has to be checked before compute, which clears the flag.
    EXPECT_TRUE (c->isDirty);
    EXPECT_FLOAT_EQ (0.9f, compute (c));

    c->clearTestValue();
    EXPECT_TRUE (c->isDirty);
    EXPECT_FLOAT_EQ (0.4f, compute (c));
}

TEST_F (ChannelComputation, SourceRegisteredAgainMovesToTheEndAndLastArrivedWins)
{
    auto* c = channel();
    FakeCuelist a, b;
    a.set (c, 0.2f);
    b.set (c, 0.7f);
    EXPECT_FLOAT_EQ (0.7f, compute (c));

    // Adding a source that is already listed moves it instead of listing it twice: the size stays
    // 2, and a's 0.2 now arrives after b's 0.7.
    c->addCuelist (&a);
    ASSERT_EQ (2, c->getCuelists().size());
    EXPECT_EQ (&a, c->getCuelists().getLast());
    EXPECT_FLOAT_EQ (0.2f, compute (c));

    // The second call finds nothing to remove and must leave b in place.
    c->removeCuelist (&a);
    c->removeCuelist (&a);
    EXPECT_EQ (1, c->getCuelists().size());
    EXPECT_FLOAT_EQ (0.7f, compute (c));
}

namespace
{
    /** A programmer that leaves the channel during its own application, as a finished release does. */
    struct SubFixtureChannelTestLeavingProgrammer : public FakeProgrammer
    {
        float applyToChannel (SubFixtureChannel* c, float value, double now, bool& active) override
        {
            ++calls;
            // The value is worked out before leaving, so the caller still gets it although the
            // channel's source list changes in the middle of its own computation.
            const float v = FakeProgrammer::applyToChannel (c, value, now, active);
            if (leave)
                c->removeProgrammer (this);
            return v;
        }
        // Tells a source that was not asked from one that was asked and changed nothing.
        int calls = 0;
        bool leave = false;
    };
}

TEST_F (ChannelComputation, SourceListChangesReachTheNextComputation)
{
    // The channel keeps its working copy of the source lists between
    // computations: every change must still be seen by the next one.
    auto* c = channel();
    SubFixtureChannelTestLeavingProgrammer leaving;
    leaving.set (c, 0.3f);
    EXPECT_FLOAT_EQ (0.3f, compute (c));
    EXPECT_FLOAT_EQ (0.3f, compute (c));
    EXPECT_EQ (2, leaving.calls);

    {
        // The effect lives only in this block. A working copy that still held it afterwards would
        // make the next computation reach a destroyed object.
        FakeRunning effect;
        effect.offset = 0.25f;
        c->addEffect (&effect, 0);
        EXPECT_FLOAT_EQ (0.55f, compute (c)) << "a source added after a computation";
        c->removeEffect (&effect);
    }
    EXPECT_FLOAT_EQ (0.3f, compute (c)) << "a removed and deleted source is not reached";

    leaving.leave = true;
    EXPECT_FLOAT_EQ (0.3f, compute (c)) << "the leaving computation still has its value";
    // Two computations before the effect, one with it, one after its removal and the leaving one
    // make five.
    EXPECT_EQ (5, leaving.calls);
    EXPECT_FLOAT_EQ (0.0f, compute (c));
    EXPECT_EQ (5, leaving.calls) << "not called once it left";
    EXPECT_FALSE (c->isActive);

    // The lists have run empty by now, so this also covers filling them again from nothing.
    FakeCuelist cuelist;
    cuelist.set (c, 0.6f);
    EXPECT_FLOAT_EQ (0.6f, compute (c)) << "a source on a channel that had none left";
}

TEST_F (ChannelComputation, LayersAscendAndKindsFollowTheirOrderWithinALayer)
{
    auto* c = channel();

    // Registered in reverse, applied in order: layer 1 before layer 2;
    // within layer 1 cuelist, programmer, then the effect adds, then the
    // selection master scales.
    FakeSelectionMaster master;
    master.mode = SelectionMasterChannelSource::SCALE;
    master.size = 0.5f;
    master.channels.add (c);
    c->addSelectionMaster (&master);

    FakeRunning effect;
    effect.offset = 0.1f;
    c->addEffect (&effect);

    FakeProgrammer programmer;
    programmer.set (c, 0.6f);
    FakeCuelist cuelist;
    cuelist.set (c, 0.3f);

    // The programmer's 0.6 replaces the cuelist's 0.3, the effect makes it 0.7 and the master
    // halves that. The effect adds its offset even while it is not running; running decides only
    // whether the channel stays dirty.
    EXPECT_FLOAT_EQ (0.35f, compute (c));
    EXPECT_FLOAT_EQ (0.6f, c->currentValue.load()) << "before the effects of the layer";
    EXPECT_FALSE (c->isDirty) << "a stopped effect leaves the channel clean";

    effect.running = true;
    compute (c);
    EXPECT_TRUE (c->isDirty) << "a running effect keeps it moving";

    FakeCuelist above (2);
    above.set (c, 0.9f);
    EXPECT_FLOAT_EQ (0.9f, compute (c)) << "a higher layer is applied over every lower one";

    // The layer is changed in place, without registering again, so a computation has to go by the
    // layer the source has at that moment. Now 0.9 is set first and the programmer's 0.6 replaces
    // it.
    above.layer = 0;
    EXPECT_FLOAT_EQ (0.35f, compute (c)) << "and a lower one under them";
}

TEST_F (ChannelComputation, MappersTrackersAndSelectionMasterModes)
{
    struct Case { int mode; float size; bool inList; bool computing; float expected; };
    // Each row starts from the programmer's 0.8. SCALE gives 0.8 * 0.5, INHIBIT holds it down to
    // 0.3, and OFFSET reaches 1.3 before the clamp. A master without the channel in its list, one
    // that is computing and one with mode 7 leave 0.8 as it is.
    const Case cases[] {
        { SelectionMasterChannelSource::SCALE,   0.5f, true,  false, 0.4f },
        { SelectionMasterChannelSource::INHIBIT, 0.3f, true,  false, 0.3f },
        { SelectionMasterChannelSource::OFFSET,  0.5f, true,  false, 1.0f },    // clamped
        { SelectionMasterChannelSource::OFFSET,  0.5f, false, false, 0.8f },
        { SelectionMasterChannelSource::SCALE,   0.5f, true,  true,  0.8f },
        { 7,                                     0.5f, true,  false, 0.8f },
    };

    for (auto& k : cases)
    {
        auto* c = channel();
        FakeProgrammer p;
        p.set (c, 0.8f);
        FakeSelectionMaster m;
        m.mode = k.mode;
        m.size = k.size;
        m.computing = k.computing;
        if (k.inList)
            m.channels.add (c);
        c->addSelectionMaster (&m);
        EXPECT_FLOAT_EQ (k.expected, compute (c)) << "mode " << k.mode << " size " << k.size;
        // Both sources end with this pass of the loop while the channel lives on in sf, so they
        // are taken off it first.
        c->removeSelectionMaster (&m);
        c->removeProgrammer (&p);
    }

    auto* c = channel();
    c->setTestValue (0.2);
    FakeTracker tracker;
    tracker.target = 1.0f;
    tracker.size = 0.5f;
    c->addTracker (&tracker);
    // The tracker moves the value half of the way to its target: 0.2 + (1.0 - 0.2) * 0.5.
    EXPECT_FLOAT_EQ (0.6f, compute (c));
    // A tracker that is itself computing is passed over, so the test value comes through.
    tracker.computing = true;
    EXPECT_FLOAT_EQ (0.2f, compute (c));
    EXPECT_TRUE (c->isActive);

    FakeMapper mapper;
    mapper.mapped = 0.75f;
    c->addMapper (&mapper);
    EXPECT_FLOAT_EQ (0.75f, compute (c)) << "trackers come after mappers";
}

// Each master is asked with the slot it joined with, in the order they
// joined; joining again moves a master last with its new slot.
TEST_F (ChannelComputation, SelectionMastersAreAskedWithTheSlotTheyJoinedWith)
{
    auto* c = channel();
    FakeProgrammer p;
    p.set (c, 0.6f);
    // One scales and the other adds, so the result tells which came first: 0.6 * 0.5 + 0.2 is 0.5,
    // while (0.6 + 0.2) * 0.5 is 0.4.
    FakeSelectionMaster scale, offset;
    scale.size = 0.5f;
    offset.mode = SelectionMasterChannelSource::OFFSET;
    offset.size = 0.2f;
    scale.channels.add (c);
    offset.channels.add (c);
    c->addSelectionMaster (&scale, 4);
    c->addSelectionMaster (&offset, 9);

    EXPECT_FLOAT_EQ (0.5f, compute (c)) << "0.6 scaled, then offset";
    EXPECT_EQ (scale.askedSlots, Array<int> { 4 });
    EXPECT_EQ (offset.askedSlots, Array<int> { 9 });

    c->addSelectionMaster (&scale, 2);
    EXPECT_FLOAT_EQ (0.4f, compute (c)) << "0.6 offset, then scaled";
    // The fakes gather the slots over both computations, so the 4 of the first one still stands
    // before the new 2.
    EXPECT_EQ (scale.askedSlots, (Array<int> { 4, 2 }));
    EXPECT_EQ (offset.askedSlots, (Array<int> { 9, 9 }));

    c->removeSelectionMaster (&scale);
    c->removeSelectionMaster (&offset);
    c->removeProgrammer (&p);
}

TEST_F (ChannelComputation, GrandMasterAndBlackoutTable)
{
    // Cuelists in registration order: (value, excluded from grand master).
    struct Case { const char* name; bool htp; bool reacts; float gm; bool blackout; std::vector<std::pair<float, bool>> cuelists; float expected; };
    // In HTP the master scales the normal cuelists and the highest level wins: 1.0 * 0.5 loses to
    // the excluded 0.8. In LTP the master fades between the normal level and the excluded one
    // below it: 0.2 * 0.5 + 0.8 * 0.5 = 0.5. Blackout takes out the normal part but leaves the
    // master's position, so 0.8 * 0.5 = 0.4 remains. At full master nothing of the excluded 0.8 is
    // left, which gives 0.2.
    const std::vector<Case> cases {
        { "HTP with excluded 0.8",       true,  true,  0.5f, false, { { 1.0f, false }, { 0.8f, true } }, 0.8f },
        { "HTP without excluded",        true,  true,  0.5f, false, { { 1.0f, false } },                 0.5f },
        { "LTP excluded then normal",    false, true,  0.5f, false, { { 0.8f, true }, { 0.2f, false } }, 0.5f },
        { "HTP blackout keeps excluded", true,  true,  0.5f, true,  { { 1.0f, false }, { 0.8f, true } }, 0.8f },
        { "LTP blackout",                false, true,  0.5f, true,  { { 0.8f, true }, { 0.2f, false } }, 0.4f },
        { "HTP blackout, none excluded", true,  true,  1.0f, true,  { { 1.0f, false } },                 0.0f },
        { "not reacting ignores both",   true,  false, 0.2f, true,  { { 0.9f, false }, { 0.3f, true } }, 0.9f },
        { "LTP full master",             false, true,  1.0f, false, { { 0.8f, true }, { 0.2f, false } }, 0.2f },
    };

    for (auto& k : cases)
    {
        setMasters (k.gm, k.blackout);
        // Makes sure the panel took the row's level; otherwise a refused setting would look like a
        // wrong computation.
        ASSERT_FLOAT_EQ (k.gm, InputPanel::getInstance()->getGrandMasterLevel());

        auto* c = channel (k.htp, k.reacts);
        // Held by pointer because the channel keeps the address of each cuelist, which must not
        // move when the vector grows.
        std::vector<std::unique_ptr<FakeCuelist>> cuelists;
        for (auto& [value, excluded] : k.cuelists)
        {
            cuelists.push_back (std::make_unique<FakeCuelist>());
            cuelists.back()->excludedFromGrandMaster = excluded;
            cuelists.back()->set (c, value);
        }
        EXPECT_NEAR (k.expected, compute (c), 1e-6) << k.name;
        // The cuelists end with this row, the channel does not.
        for (auto& cl : cuelists)
            c->removeCuelist (cl.get());
    }
}

TEST_F (ChannelComputation, EndedCuelistOverridesTheEarlierOnesOfItsLayerOnce)
{
    auto* c = channel();
    FakeCuelist first, other (2), second;
    // set hands back the value it stored, which lets the test change and read its flags directly.
    auto firstValue = first.set (c, 0.2f);
    auto otherValue = other.set (c, 0.4f);
    auto secondValue = second.set (c, 0.7f);

    compute (c);
    EXPECT_FALSE (firstValue->overridden) << "the later one has not finished its fade";

    // Stands in for a finished fade. The flash is set at the same time, to show that the finished
    // fade alone is not enough.
    secondValue->endReached = true;
    second.flashing = true;
    compute (c);
    EXPECT_FALSE (firstValue->overridden) << "a flashing cuelist tells nobody";

    second.flashing = false;
    // The second run finds first's value already overridden and must not queue it again, so the
    // count stays 1.
    compute (c);
    compute (c);
    EXPECT_TRUE (firstValue->overridden);
    EXPECT_EQ (1, first.queued) << "queued once per value";
    EXPECT_FALSE (otherValue->overridden) << "another layer is not concerned";
    EXPECT_EQ (0, second.queued);
}

TEST_F (ChannelComputation, SwopKilledChannelsTakeOnlySwoppingSources)
{
    auto* killed = channel();
    killed->killedBySwop = true;
    auto* free = channel();

    FakeCuelist swopping, normal;
    swopping.swopping = true;
    FakeProgrammer programmer;
    FakeRunning effect;
    effect.offset = 0.05f;
    // Both channels get the same sources, so the killed flag is the only difference between their
    // results.
    for (auto* c : { killed, free })
    {
        swopping.set (c, 0.7f);
        normal.set (c, 0.3f);
        programmer.set (c, 0.9f);
        c->addEffect (&effect);
    }

    brain->swopActive = true;
    EXPECT_FLOAT_EQ (0.7f, compute (killed)) << "normal cuelist, programmer and non-swopping effect skipped";
    // The programmer's 0.9 replaces both cuelists and the effect adds 0.05.
    EXPECT_FLOAT_EQ (0.95f, compute (free));

    // The killed flag is still set, but it counts only while a swop is active.
    brain->swopActive = false;
    EXPECT_FLOAT_EQ (0.95f, compute (killed));
}

namespace
{
    /** A running source whose step does not commute: v * scale + offset. */
    struct SubFixtureChannelTestAffine : public FakeRunning
    {
        // The factors are chosen so that a changed order shows. From 0.2, doubling and then
        // halving plus 0.15 gives 0.35; the other way round it gives 0.5.
        SubFixtureChannelTestAffine (int l, float s, float o)  { layer = l; scale = s; offset = o; running = true; }
        float applyToChannel (SubFixtureChannel*, float v, double) override   { return v * scale + offset; }
        float scale = 1;
    };
}

TEST_F (ChannelComputation, RunningSourcesAloneKeepTheOrderOfLayersAndKinds)
{
    // A channel driven by effects, carousels or stamps alone takes a path of
    // its own: it must give what the full computation gives.
    struct Case
    {
        const char* name;
        int carouselLayer, stampLayer, effectLayer;   // 0: none of the kind
        float expected, current, withCuelist;
    };
    // From 0.2 (0.6 under the cuelist): the carousel doubles, the stamp adds
    // 0.05, the effect halves and adds 0.15. current: the value before the
    // highest layer's running sources.
    const Case cases[] = {
        { "effect alone",                       0, 0, 1, 0.25f,  0.2f,  0.45f },
        { "carousel before effect in a layer",  1, 0, 1, 0.35f,  0.2f,  0.75f },
        { "effect first from a lower layer",    2, 0, 1, 0.5f,   0.25f, 0.9f },
        { "three kinds in one layer",           1, 1, 1, 0.375f, 0.2f,  0.775f },
        { "stamp above the others",             1, 3, 1, 0.4f,   0.35f, 0.8f },
    };

    // Worked through for three kinds in one layer: 0.2 doubles to 0.4, the stamp makes it 0.45,
    // and the effect gives 0.225 + 0.15 = 0.375. Under the cuelist 0.6 becomes 1.2, then 1.25,
    // then 0.775, so a level above 1 must not be cut between two sources.
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        auto* c = channel();
        c->hasDefaultValue = true;
        c->defaultValue = 0.2f;
        // All three exist in every row, but one with layer 0 is never added to the channel.
        SubFixtureChannelTestAffine carousel (k.carouselLayer, 2.0f, 0.0f), stamp (k.stampLayer, 1.0f, 0.05f),
                                    effect (k.effectLayer, 0.5f, 0.15f);
        if (k.carouselLayer > 0)
            c->addCarousel (&carousel, 0);
        if (k.stampLayer > 0)
            c->addStamp (&stamp, 0);
        if (k.effectLayer > 0)
            c->addEffect (&effect, 0);

        EXPECT_FLOAT_EQ (k.expected, compute (c));
        EXPECT_FLOAT_EQ (k.current, c->currentValue.load());
        EXPECT_TRUE (c->isActive);
        EXPECT_TRUE (c->isDirty) << "running sources keep the channel moving";

        effect.running = carousel.running = stamp.running = false;
        // Run for the flag alone; the level is the same whether the sources run or not.
        compute (c);
        EXPECT_FALSE (c->isDirty) << "stopped, they leave it clean";

        // A cuelist joining takes the channel to the full computation and back.
        FakeCuelist cuelist;
        cuelist.set (c, 0.6f);
        // Set running again before the cuelist joins, so both computations below see the sources
        // as they were in the first one.
        effect.running = carousel.running = stamp.running = true;
        EXPECT_FLOAT_EQ (k.withCuelist, compute (c));
        c->removeCuelist (&cuelist);
        EXPECT_FLOAT_EQ (k.expected, compute (c));

        // Also called for the kinds this row never added, which must change nothing.
        c->removeCarousel (&carousel);
        c->removeStamp (&stamp);
        c->removeEffect (&effect);
        EXPECT_FLOAT_EQ (0.2f, compute (c)) << "no source left";
    }
}

TEST_F (ChannelComputation, RunningSourcesAloneOnASwopKilledChannel)
{
    auto* killed = channel();
    killed->killedBySwop = true;
    // From 0.2 the swopping carousel gives 0.4, and the plain effect would add 0.1. With no
    // cuelist or programmer present, the path for running sources has to make the swop check
    // itself.
    SubFixtureChannelTestAffine swopping (1, 2.0f, 0.0f), plain (1, 1.0f, 0.1f);
    swopping.swopping = true;
    killed->hasDefaultValue = true;
    killed->defaultValue = 0.2f;
    killed->addCarousel (&swopping, 0);
    killed->addEffect (&plain, 0);

    brain->swopActive = true;
    EXPECT_FLOAT_EQ (0.4f, compute (killed)) << "only the swopping source";
    brain->swopActive = false;
    EXPECT_FLOAT_EQ (0.5f, compute (killed));
    killed->removeCarousel (&swopping);
    killed->removeEffect (&plain);
}

TEST_F (ChannelComputation, VirtualMasterScalesItsChildren)
{
    auto* master = channel();
    auto* child = channel();
    // The link is set in both directions: the child finds its master through the pointer, and the
    // master finds the channels to mark dirty through its list.
    child->virtualMaster = master;
    master->addVirtualChild (child);

    master->setTestValue (0.5);
    compute (master);
    // Checked before the child gets its test value, because setting that marks the child dirty as
    // well.
    EXPECT_TRUE (child->isDirty) << "a master's new value recomputes its children";

    child->setTestValue (0.8);
    // The child's own 0.8 times the master's 0.5.
    EXPECT_FLOAT_EQ (0.4f, compute (child));
}

TEST_F (ChannelComputation, UnchangedOutputIsNotResentUnlessForcedOrShared)
{
    SubFixturePhysicalChannel pc;
    auto* c = channel();
    c->physicalChannel = &pc;
    c->setTestValue (0.5);

    auto queuedAfterCompute = [&] (SubFixtureChannel* ch)
    {
        compute (ch);
        // Read before the cycle, which empties the queue and would hide the answer.
        const bool queued = pc.queuedForOutput;
        brain->runCycle();      // drains the output queue
        return queued;
    };

    EXPECT_TRUE (queuedAfterCompute (c));
    EXPECT_FALSE (queuedAfterCompute (c)) << "same value, nothing sent";
    c->forceOutput = true;
    EXPECT_TRUE (queuedAfterCompute (c));
    EXPECT_FALSE (c->forceOutput) << "a write clears the force";

    auto* other = channel();
    other->physicalChannel = &pc;
    other->setTestValue (0.1);
    // Run only for its effect: other is now the last to have written to pc. The level of c is
    // still 0.5, but the next expectation wants it sent again.
    queuedAfterCompute (other);
    EXPECT_TRUE (queuedAfterCompute (c)) << "another logical channel may have written in between";
    EXPECT_EQ (pc.writingChannels, Array<SubFixtureChannel*> ({ c, other })) << "each writer stands once";

    // Cleared while pc still exists. pc is a local of this test and ends before sf, whose channels
    // point at it.
    sf.channelsList.clear();
    EXPECT_TRUE (pc.writingChannels.isEmpty()) << "deleted channels leave their physical channel";
}

TEST_F (ChannelComputation, DeletedChannelLeavesItsHoldersListsAndMasters)
{
    FakeCuelist cuelist;
    auto* master = channel();
    auto* c = channel();
    // Puts c in the middle of a chain, so its deletion has to undo a link upwards and one
    // downwards.
    auto* child = channel();
    cuelist.set (c, 0.5f);
    // Shows that the cuelist did hold a value, so the empty map below is the work of the deletion.
    ASSERT_EQ (1u, cuelist.values.size());

    c->virtualMaster = master;
    master->addVirtualChild (c);
    child->virtualMaster = c;
    c->addVirtualChild (child);
    brain->addLogicalTypeChannel (c);
    brain->addGrandMasterChannel (c);

    // This deletes c. From here on its pointer serves only as an address to look for and must not
    // be followed.
    sf.channelsList.removeObject (c);
    EXPECT_TRUE (cuelist.values.empty());
    EXPECT_EQ (1, cuelist.deletedChannels);
    EXPECT_FALSE (brain->getLogicalTypeChannels().contains (c));
    EXPECT_FALSE (brain->getGrandMasterChannels().contains (c));
    EXPECT_TRUE (master->getVirtualChildren().isEmpty());
    EXPECT_EQ (nullptr, child->virtualMaster);

    // A virtualMaster left in place would have the child read the deleted channel.
    child->setTestValue (0.5);
    EXPECT_FLOAT_EQ (0.5f, compute (child)) << "the orphan computes without its master";
}

TEST (SubFixtureTest, OutputColorFromRoles)
{
    // A plain test without the fixture, so it has to stop the engine itself.
    Brain::getInstance()->stopEngine();

    ChannelType red, green, blue, amber, intensity, hue, sat, cyan, magenta, yellow;
    // Declared after the types, so it and its channels go before the types they point to.
    SubFixture sf;
    // Writes the output directly instead of computing it, and enters the channel in the map by its
    // type, where the colour roles are looked up.
    auto add = [&sf] (ChannelType* t, float out)
    {
        auto* c = sf.channelsList.add (new SubFixtureChannel());
        c->channelType = t;
        c->outputValue = out;
        sf.channelsMap[t] = c;
    };

    SubFixture::ColorRoles roles;
    roles.red = &red; roles.green = &green; roles.blue = &blue; roles.amber = &amber;
    roles.intensity = &intensity; roles.hue = &hue; roles.saturation = &sat;
    roles.cyan = &cyan; roles.magenta = &magenta; roles.yellow = &yellow;

    EXPECT_EQ (Colour (0, 0, 0), sf.getOutputColor (SubFixture::ColorRoles())) << "no roles: black";
    EXPECT_EQ (Colour (0, 0, 0), sf.getOutputColor (roles)) << "nothing found: black";

    add (&intensity, 0.5f);
    // Intensity alone gives grey; 0.5 * 255 = 127.5 is cut to 127, not rounded.
    EXPECT_EQ (Colour (127, 127, 127), sf.getOutputColor (roles));

    add (&red, 1.0f);
    add (&amber, 1.0f);
    sf.channelsMap[&intensity]->outputValue = 1.0f;
    // Amber counts as full red and half green. Dividing by the largest part, 2, keeps the hue, and
    // 0.25 * 255 = 63.75 is cut to 63.
    EXPECT_EQ (Colour (255, 63, 0), sf.getOutputColor (roles)) << "r 2, g 0.5 normalised to 1, 0.25";

    // A pure green fill takes the red away and lets the green 63 through.
    const Colour fill (0, 255, 0);
    EXPECT_EQ (Colour (0, 63, 0), sf.getOutputColor (roles, &fill));
}
