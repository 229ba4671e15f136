/*
 * Builds small fixture types channel by channel, gives them to fixtures and checks the
 * sub-fixtures, channels and physical channels that come out. Pointing a fixture's devTypeParam at
 * a type is enough to run the build, so the tests finish the type first and then read the result
 * from the fixture. The same channels also join lists held by brain, which have to follow each
 * rebuild. The last test repeats type and address changes while the engine is running and checks
 * the end state once it has stopped.
 */
#include "FixtureFixtures.h"

using namespace lumivar::test;

namespace
{
    // Looks the channel up by its type object, not by name. It uses find, so a missing type gives
    // nullptr and adds no empty entry to the map. The sub-fixture itself must not be null.
    SubFixtureChannel* channelOf (SubFixture* sf, const juce::String& typeName)
    {
        auto it = sf->channelsMap.find (FixtureWorld::channelType (typeName));
        return it == sf->channelsMap.end() ? nullptr : it->second;
    }

    struct BuildSubFixturesTest : public ::testing::Test, public FixtureWorld
    {
        // As a member it is constructed after the FixtureWorld base and destroyed before it, so it
        // captures what the test body logs but not the setup of the world.
        LogCapture log;
    };
}

TEST_F (BuildSubFixturesTest, ChartWithFineAndSixteenBitChannelsGivesThreeSubFixturesAndFivePhysicalChannels)
{
    // Addresses follow the order of adding: Intensity takes 1, Pan 2, the 16-bit Tilt 3 and 4, Pan
    // fine 5, and the two Reds 6 and 7. The last argument is the sub-fixture ID, which is why two
    // Reds can coexist here.
    auto* t = addType ("Spot");
    auto* dimmer = addChannel (t, "8bits", "Intensity", 0);
    auto* pan = addChannel (t, "8bits", "Pan", 0);
    auto* tilt = addChannel (t, "16bits", "Tilt", 0);
    auto* panFine = addChannel (t, "fine", "Pan", 0);
    addChannel (t, "8bits", "Red", 1);
    addChannel (t, "8bits", "Red", 2);
    ASSERT_EQ (5, panFine->dmxChannel->intValue()) << "the chart is 1, 2, 3-4, 5, 6, 7";

    auto* f = addFixture();
    // The ID is set before the type, so the build already has 12 when it names the sub-fixtures.
    f->id->setValue (12);
    f->devTypeParam->setTargetContainer (t);

    ASSERT_EQ (3, f->subFixtureList.size());
    EXPECT_EQ (0, f->subFixtureList[0]->subId);
    EXPECT_EQ (1, f->subFixtureList[1]->subId);
    EXPECT_EQ (2, f->subFixtureList[2]->subId);
    EXPECT_EQ (juce::String ("12.0"), f->getSubFixture (0)->name);
    EXPECT_EQ (juce::String ("12.1"), f->getSubFixture (1)->name);
    EXPECT_EQ (juce::String ("12.2"), f->getSubFixture (2)->name);

    auto* sf0 = f->getSubFixture (0);
    ASSERT_EQ (3, sf0->channelsList.size());
    EXPECT_EQ (dimmer, sf0->channelsList[0]->fixtureTypeChannel);
    EXPECT_EQ (pan, sf0->channelsList[1]->fixtureTypeChannel);
    EXPECT_EQ (tilt, sf0->channelsList[2]->fixtureTypeChannel);
    EXPECT_EQ (1, f->getSubFixture (1)->channelsList.size());
    EXPECT_EQ (1, f->getSubFixture (2)->channelsList.size());

    // Six type channels give five physical ones, because the fine channel is folded into its
    // coarse one as an offset: 5 - 2 = 3 for Pan. A 16-bit channel has its fine byte right after
    // it, hence 1 for Tilt, and a plain 8-bit channel has 0.
    ASSERT_EQ (5, f->physicalChannels.size());
    EXPECT_EQ (0, f->physicalChannels[0]->fineOffset);
    EXPECT_EQ (3, f->physicalChannels[1]->fineOffset) << "Pan fine at 5, Pan at 2";
    EXPECT_EQ (1, f->physicalChannels[2]->fineOffset);
    EXPECT_EQ (channelOf (sf0, "Pan")->physicalChannel, f->physicalChannels[1]);
    // Index 3 is already the first Red at address 6, as Pan fine at 5 has no entry of its own.
    EXPECT_EQ (6, f->physicalChannels[3]->fixtureTypeChannel->dmxChannel->intValue());
    EXPECT_FALSE (log.anyLineContains ("!!!")) << joined (log.getLines());
}

TEST_F (BuildSubFixturesTest, ChannelFieldsComeFromTheTypeAndChannelsJoinTheEngineLists)
{
    auto* t = addType ("Wash");
    auto* v = addVirtual (t, "Intensity", 0);
    v->defaultValue->setValue (0.75);
    v->killedBySWOP->setValue (true);
    auto* c = addChannel (t, "16bits", "Pan", 0);
    c->defaultValue->setValue (0.5);
    c->invertOutput->setValue (true);
    c->fadeOrSnap->setValueWithData ("snap");
    c->highlightValue->setEnabled (true);
    c->highlightValue->setValue (0.25);
    // The link is made between two channels of the type. The build has to translate it into a link
    // between the two channels of this fixture's sub-fixture, which is checked from both ends
    // below.
    c->virtualMaster->setTargetContainer (v);

    auto* f = addFixture (t);
    auto* sf = f->getSubFixture (0);
    ASSERT_NE (nullptr, sf);
    EXPECT_EQ (juce::String (f->id->intValue()), sf->name) << "a single sub-fixture carries the bare ID";

    auto* vch = channelOf (sf, "Intensity");
    auto* pch = channelOf (sf, "Pan");
    ASSERT_NE (nullptr, vch);
    ASSERT_NE (nullptr, pch);

    // A virtual channel has no DMX output, so it has neither a physical channel nor a resolution.
    EXPECT_EQ (nullptr, vch->physicalChannel);
    EXPECT_EQ (v, vch->fixtureTypeVirtualChannel);
    EXPECT_FLOAT_EQ (0.75f, vch->defaultValue);
    EXPECT_TRUE (vch->hasDefaultValue);
    EXPECT_TRUE (vch->killedBySwop);
    EXPECT_TRUE (vch->reactsToGrandMaster) << "intensity reacts to the grand master";
    EXPECT_TRUE (vch->resolution.isEmpty());

    EXPECT_EQ (juce::String ("16bits"), pch->resolution);
    EXPECT_EQ (1, pch->physicalChannel->fineOffset);
    EXPECT_FLOAT_EQ (0.5f, pch->defaultValue);
    EXPECT_TRUE (pch->invertOutput);
    EXPECT_TRUE (pch->snap);
    EXPECT_FLOAT_EQ (0.25f, pch->highlightValue);
    // The curve is shared by address with the type's channel, not copied, so it is valid only as
    // long as that channel exists.
    EXPECT_EQ (&c->curve, pch->outCurve);
    EXPECT_EQ (vch, pch->virtualMaster);
    EXPECT_TRUE (vch->getVirtualChildren().contains (pch));
    EXPECT_TRUE (pch->isDirty);

    auto virtuals = brain->getVirtualTypeChannels();
    auto logicals = brain->getLogicalTypeChannels();
    EXPECT_TRUE (virtuals.contains (vch));
    EXPECT_FALSE (virtuals.contains (pch));
    EXPECT_TRUE (logicals.contains (pch));
    EXPECT_TRUE (brain->getGrandMasterChannels().contains (vch));
    EXPECT_TRUE (brain->getSwopKilledChannels().contains (vch));
    EXPECT_FALSE (brain->getSwopKilledChannels().contains (pch));
}

TEST_F (BuildSubFixturesTest, MultipleAttributesSixteenBitShareOnePhysicalChannelWithRangesOfTheFullScale)
{
    auto* t = addType ("Gobo wheel");
    // The channel has no type of its own; its logical channels bring theirs, and each of them
    // becomes a channel of the sub-fixture.
    auto* c = addChannel (t, "16bits", "", 0);
    c->multipleAttributes->setValue (true);

    auto* open = c->logicalChannelsManager.addItem (nullptr, juce::var(), false);
    open->channelType->setTargetContainer (channelType ("Gobo 1"));
    open->dmxRange->setPoint (0, 32767);
    open->defaultValue->setEnabled (false);

    auto* spin = c->logicalChannelsManager.addItem (nullptr, juce::var(), false);
    spin->channelType->setTargetContainer (channelType ("Gobo 2"));
    spin->dmxRange->setPoint (32768, 65535);
    spin->priority->setValue (3);
    spin->defaultValue->setEnabled (true);
    spin->defaultValue->setValue (0.2);

    auto* f = addFixture (t);
    auto* sf = f->getSubFixture (0);
    ASSERT_EQ (2, sf->channelsList.size());
    ASSERT_EQ (1, f->physicalChannels.size());
    EXPECT_EQ (1, f->physicalChannels[0]->fineOffset);

    auto* a = sf->channelsList[0];
    auto* b = sf->channelsList[1];
    EXPECT_EQ (a->physicalChannel, b->physicalChannel);
    EXPECT_DOUBLE_EQ (0.0, a->getDmxRangeFrom());
    // The ranges are scaled by 65535, the 16-bit maximum. The two bounds in the middle lie 1/65535
    // apart, about 0.000015, so the tolerance of 0.000001 still tells them apart.
    EXPECT_NEAR (32767.0 / 65535.0, a->getDmxRangeTo(), 1e-6);
    EXPECT_NEAR (32768.0 / 65535.0, b->getDmxRangeFrom(), 1e-6);
    EXPECT_NEAR (1.0, b->getDmxRangeTo(), 1e-6);
    EXPECT_EQ (3, b->logicalPriority);
    EXPECT_EQ (open, a->fixtureTypeLogicalChannel);
    EXPECT_EQ (c, a->fixtureTypeChannel);
    EXPECT_FALSE (a->invertOutput);

    EXPECT_FALSE (a->hasDefaultValue) << "a logical channel without an enabled default has none";
    // -1 lies outside the 0 to 1 range of real values and stands for no default.
    EXPECT_FLOAT_EQ (-1.0f, a->defaultValue);
    EXPECT_TRUE (b->hasDefaultValue);
    EXPECT_FLOAT_EQ (0.2f, b->defaultValue);
}

TEST_F (BuildSubFixturesTest, RefusedChannelsLogTheirErrorLinesAndTheBuildGoesOn)
{
    auto* t = addType ("Broken");
    // The order of these calls matters, since each channel is judged against those added before it
    // in the same sub-fixture.
    addChannel (t, "fine", "Tilt", 0);                 // before its coarse channel
    addChannel (t, "8bits", "Tilt", 0);
    addChannel (t, "8bits", "Tilt", 0);                // duplicate plain channel
    addVirtual (t, "Red", 4);
    addVirtual (t, "Red", 4);                          // duplicate virtual: built anyway
    addChannel (t, "8bits", "Red", 4);                 // plain after a virtual of its type
    addChannel (t, "8bits", "", 0);                    // untyped: silent, physical only

    auto* f = addFixture();
    f->id->setValue (7);
    f->userName->setValue ("Left");
    f->devTypeParam->setTargetContainer (t);

    const auto lines = log.getLines();
    const juce::String detail = "Fixture::!!!Fixture Id : 7, Fixture name : Left , Fixture type : Broken";
    EXPECT_EQ (1, log.count ("Fixture::!!!fine parameter must be after coarse parameter -_- (0 - Tilt )")) << joined (lines);
    EXPECT_EQ (1, log.count ("Fixture::!!!You have multiple channels with the same type in the same subfixture ! (0 - Tilt )")) << joined (lines);
    // This text is the start of the two longer messages too, so a count of 1 means that whole
    // lines are compared. The bare line belongs to the duplicate virtual channel, which is
    // reported but still built.
    EXPECT_EQ (1, log.count ("Fixture::!!!You have multiple channels with the same type in the same subfixture !")) << joined (lines);
    EXPECT_EQ (1, log.count ("Fixture::!!!You have multiple channels with the same type in the same subfixture ! (4 - Red )")) << joined (lines);
    // Four complaints are logged but only three detail lines, so one complaint comes without it.
    EXPECT_EQ (3, log.count (detail)) << joined (lines);

    auto* sf0 = f->getSubFixture (0);
    // The argument is the sub-fixture ID, not a position: only 0 and 4 are used in this type.
    auto* sf4 = f->getSubFixture (4);
    ASSERT_NE (nullptr, sf0);
    ASSERT_NE (nullptr, sf4);
    EXPECT_EQ (1, sf0->channelsList.size());
    ASSERT_EQ (2, sf4->channelsList.size()) << "both virtual channels exist, the plain one is refused";
    EXPECT_EQ (sf4->channelsList[1], channelOf (sf4, "Red")) << "the map holds the later virtual channel";
    EXPECT_EQ (nullptr, sf4->channelsList[1]->physicalChannel);

    // Tilt, Tilt (refused), Red (refused), untyped: the fine channel has none.
    EXPECT_EQ (4, f->physicalChannels.size());
}

TEST_F (BuildSubFixturesTest, RebuildReplacesEveryObjectAndNoTypeLeavesNothing)
{
    auto* t = addType ("Par");
    addChannel (t, "8bits", "Intensity", 0);
    addChannel (t, "8bits", "Red", 0);

    auto* f = addFixture (t);
    // Use this pointer only up to the rebuild, which replaces the channel it points to.
    auto* before = f->getSubFixture (0)->channelsList[0];
    ASSERT_TRUE (brain->getLogicalTypeChannels().contains (before));

    f->buildSubFixtures();
    auto* after = f->getSubFixture (0);
    ASSERT_NE (nullptr, after);
    EXPECT_EQ (2, after->channelsList.size());
    EXPECT_EQ (2, f->physicalChannels.size());
    // Two channels left and two joined; had the old ones stayed, the list would hold four.
    EXPECT_EQ (2, brain->getLogicalTypeChannels().size()) << "the old channels left the engine's list";
    EXPECT_EQ (1, brain->getAllSubFixtures().size());

    // Clearing the type runs the build as well, and with no type it only removes what was there,
    // from the fixture and from the engine's lists.
    f->devTypeParam->resetValue();
    EXPECT_EQ (0, f->subFixtureList.size());
    EXPECT_EQ (0, f->physicalChannels.size());
    EXPECT_EQ (0, f->getAllSubFixtures().size());
    EXPECT_EQ (0, brain->getLogicalTypeChannels().size());
    EXPECT_EQ (0, brain->getAllSubFixtures().size());
}

TEST_F (BuildSubFixturesTest, RebuildsAndRepatchesWhileTheEngineRunsLeaveAWholeFixture)
{
    auto* small = addType ("Small");
    addChannel (small, "8bits", "Intensity", 0);
    auto* big = addType ("Big");
    addChannel (big, "16bits", "Pan", 0);
    addVirtual (big, "Intensity", 1);
    // A default of 1.0 makes Red put out 255 without any command, which gives the wait below a
    // value to look for.
    addChannel (big, "8bits", "Red", 1)->defaultValue->setValue (1.0);

    auto* di = addInterface();
    auto* f = addFixture (small);
    auto* p = patch (f, di, 1);

    brain->startEngine();
    const auto cyclesBefore = brain->cycleCount.load();
    for (int i = 0; i < 200; ++i)
    {
        // Even rounds choose the big type and odd ones the small, while the address runs from 1 to
        // 7. The last round, 199, leaves the small type at address 4, so both settings after the
        // loop are real changes.
        f->devTypeParam->setTargetContainer (i % 2 == 0 ? big : small);
        p->address->setValue (1 + i % 7);
        pumpMessagesFor (1);
    }
    f->devTypeParam->setTargetContainer (big);
    p->address->setValue (5);
    // Pan takes DMX channels 1 and 2 of the type and the virtual Intensity none, so Red is channel
    // 3 and lands at 5 + 3 - 1 = 7.
    EXPECT_TRUE (pumpUntil ([&] { return brain->cycleCount.load() > cyclesBefore + 5 && di->getOutputValue (7) == 255; }, 3000))
        << "red (DMX channel 3) at 7 once the engine has caught up";
    // The engine is stopped before the lists are read, so the counts below are not taken while it
    // is working on them.
    brain->stopEngine();

    ASSERT_EQ (2, f->subFixtureList.size());
    // Pan is in sub-fixture 0, Intensity and Red are in sub-fixture 1. Only Pan and Red have a
    // physical channel.
    EXPECT_EQ (3, f->getSubFixture (0)->channelsList.size() + f->getSubFixture (1)->channelsList.size());
    EXPECT_EQ (2, f->physicalChannels.size());
    EXPECT_EQ (1, brain->getVirtualTypeChannels().size());
    EXPECT_EQ (2, brain->getLogicalTypeChannels().size());
    // Exactly the three addresses of the final patch are held; any left over from the 200 rounds
    // would show up here as extra entries.
    EXPECT_EQ (juce::Array<int> ({ 5, 6, 7 }), FixtureWorld::heldAddresses (di, p));
}
