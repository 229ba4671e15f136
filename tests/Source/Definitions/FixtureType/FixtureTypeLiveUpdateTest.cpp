/*
 * Checks that edits to a fixture type reach the channels already built from it, without a rebuild.
 * Each test makes type channels, builds sub-fixture channels from them by hand, clears their
 * flags, edits the type and looks at the built side. An edit that arrives copies its value and
 * sets both the dirty and the force-output flag. Removing a channel or logical channel takes its
 * built channels away, whereas removing a virtual channel only empties the link to it.
 */
#include "FixtureTypeFixtures.h"
#include "Brain.h"
#include "Definitions/ChannelValue/SubFixture.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Sub-fixture channels as a fixture builds them from a type, without a
        fixture: one sub-fixture in the Brain's list, channels added by hand. */
    struct BuiltWorld : public FixtureTypeWorld
    {
        BuiltWorld()
        {
            // No cycle: the flags the pushes set stay as they are.
            Brain::getInstance()->stopEngine();
        }

        // Fills in the links by which an edit finds the built channel again. With a logical
        // channel given, the type comes from that one, while the resolution still comes from the
        // DMX channel that holds it. Channels are filed in the map by type, so a second one of the
        // same type, or a second one with none, replaces the first there; the list keeps both.
        SubFixtureChannel* build (FixtureTypeChannel* from, FixtureTypeLogicalChannel* logical = nullptr)
        {
            auto* ch = new SubFixtureChannel();
            ch->fixtureTypeChannel = from;
            ch->fixtureTypeLogicalChannel = logical;
            ch->resolution = from->getResolutionData();
            ch->parentSubFixture = subFixture.get();
            auto* type = dynamic_cast<ChannelType*> ((logical != nullptr ? logical->channelType : from->channelType)->targetContainer.get());
            ch->channelType = type;
            subFixture->channelsList.add (ch);
            subFixture->channelsMap[type] = ch;
            return ch;
        }

        // A virtual channel is entered in the list but not in the map, so looking it up by type
        // will not find it.
        SubFixtureChannel* build (FixtureTypeVirtualChannel* from)
        {
            auto* ch = new SubFixtureChannel();
            ch->fixtureTypeVirtualChannel = from;
            ch->parentSubFixture = subFixture.get();
            subFixture->channelsList.add (ch);
            return ch;
        }

        // Call this right before the edit under test. Building and earlier edits may have left the
        // flags set, and a later check would then pass for the wrong reason.
        static void reset (SubFixtureChannel* ch)
        {
            ch->isDirty = false;
            ch->forceOutput = false;
        }

        // Both flags are required: a channel that is dirty but not forced does not count as
        // pushed.
        static bool pushed (SubFixtureChannel* ch)     { return ch->isDirty.load() && ch->forceOutput.load(); }

        // As a member of the derived struct it is destroyed before the fixture type and the engine
        // in the base, so the built channels go before their sources.
        std::unique_ptr<SubFixture> subFixture = std::make_unique<SubFixture>();
    };
}

TEST (FixtureTypeLiveUpdate, ChannelDefaultAndInvertReachBuiltChannels)
{
    BuiltWorld w;
    auto* c = w.addChannel ("8bits", "Intensity");
    auto* other = w.addChannel ("8bits", "Pan");
    auto* built = w.build (c);
    auto* untouched = w.build (other);
    BuiltWorld::reset (built);
    BuiltWorld::reset (untouched);

    c->defaultValue->setValue (0.25);
    EXPECT_FLOAT_EQ (built->defaultValue, 0.25f);
    EXPECT_TRUE (BuiltWorld::pushed (built));
    EXPECT_FALSE (untouched->isDirty.load());

    BuiltWorld::reset (built);
    c->invertOutput->setValue (true);
    EXPECT_TRUE (built->invertOutput);
    EXPECT_TRUE (BuiltWorld::pushed (built));
    EXPECT_FALSE (untouched->invertOutput);

    // A logical channel of the same slot keeps its own default and is never inverted.
    c->multipleAttributes->setValue (true);
    auto* l = c->logicalChannelsManager.addItem (nullptr, var(), false);
    auto* logicalBuilt = w.build (c, l);
    // A marker written straight into the built channel. If the parent's new default of 0.5 were
    // pushed here too, it would overwrite the 0.7.
    logicalBuilt->defaultValue = 0.7f;
    c->defaultValue->setValue (0.5);
    EXPECT_FLOAT_EQ (logicalBuilt->defaultValue, 0.7f);
    // The parent channel is already inverted at this point, so its push must leave the inversion
    // out for logical channels.
    EXPECT_FALSE (logicalBuilt->invertOutput);
}

TEST (FixtureTypeLiveUpdate, LogicalDefaultFollowsItsSwitchAndRangeFollowsTheResolution)
{
    BuiltWorld w;
    auto* c8 = w.addChannel ("8bits");
    auto* c16 = w.addChannel ("16bits");
    for (auto* c : { c8, c16 })
        c->multipleAttributes->setValue (true);
    auto* l8 = c8->logicalChannelsManager.addItem (nullptr, var(), false);
    auto* l16 = c16->logicalChannelsManager.addItem (nullptr, var(), false);
    auto* b8 = w.build (c8, l8);
    auto* b16 = w.build (c16, l16);

    // Switched off, the value gives a default of 0 and no active default.
    BuiltWorld::reset (b8);
    l8->defaultValue->setValue (0.5);
    EXPECT_FLOAT_EQ (b8->defaultValue, 0.0f);
    EXPECT_FALSE (b8->hasDefaultValue);
    EXPECT_TRUE (BuiltWorld::pushed (b8));

    // Switching alone changes nothing built; the next value change does.
    l8->defaultValue->setEnabled (true);
    EXPECT_FALSE (b8->hasDefaultValue);
    l8->defaultValue->setValue (0.6);
    EXPECT_FLOAT_EQ (b8->defaultValue, 0.6f);
    EXPECT_TRUE (b8->hasDefaultValue);

    struct Case { FixtureTypeLogicalChannel* logical; SubFixtureChannel* built; float x, y; double from, to; };
    // The range is divided by the largest value of the parent's resolution: 10 becomes 10 / 255,
    // about 0.039, on 8 bits, while 255 on 16 bits becomes 255 / 65535, about 0.0039. The second
    // case runs downwards from 20 to 10, and the two ends must not be sorted.
    for (auto tc : { Case { l8, b8, 10, 20, 10.0 / 255, 20.0 / 255 },
                     Case { l8, b8, 20, 10, 20.0 / 255, 10.0 / 255 },
                     Case { l16, b16, 1000, 65535, 1000.0 / 65535, 1.0 },
                     Case { l16, b16, 0, 255, 0.0, 255.0 / 65535 } })
    {
        BuiltWorld::reset (tc.built);
        tc.logical->dmxRange->setPoint (tc.x, tc.y);
        EXPECT_NEAR (tc.built->getDmxRangeFrom(), tc.from, 1e-6) << tc.x << ", " << tc.y;
        EXPECT_NEAR (tc.built->getDmxRangeTo(), tc.to, 1e-6) << tc.x << ", " << tc.y;
        EXPECT_TRUE (BuiltWorld::pushed (tc.built));
    }
}

TEST (FixtureTypeLiveUpdate, OutCurveEditsMakeBuiltChannelsSendAgain)
{
    BuiltWorld w;
    auto* c = w.addChannel ("8bits", "Intensity");
    auto* built = w.build (c);
    c->multipleAttributes->setValue (true);
    auto* l = c->logicalChannelsManager.addItem (nullptr, var(), false);
    auto* logicalBuilt = w.build (c, l);

    // A key edit while the curve is off, then switching it on.
    BuiltWorld::reset (built);
    BuiltWorld::reset (logicalBuilt);
    // The curve belongs to the whole channel, so this edit has to reach the channel built from it
    // directly and leave the one built from its logical channel alone.
    c->curve.getItemsArray()[1]->value->setValue (0.5);
    EXPECT_TRUE (BuiltWorld::pushed (built));
    EXPECT_FALSE (logicalBuilt->isDirty.load());

    BuiltWorld::reset (built);
    c->curve.enabled->setValue (true);
    EXPECT_TRUE (BuiltWorld::pushed (built));

    // A logical channel has a curve of its own. Changing how a key eases counts as an edit, just
    // as changing its value does, and here the curve has not been switched on by the test.
    l->curve.getItemsArray()[0]->easingType->setValueWithData ((int) Easing::HOLD);
    EXPECT_TRUE (BuiltWorld::pushed (logicalBuilt));
}

TEST (FixtureTypeLiveUpdate, VirtualDefaultReachesBuiltChannelsAndRemovalLeavesNoDanglingSource)
{
    BuiltWorld w;
    auto* v = w.addVirtual ("Dimmer 1", 0);
    auto* built = w.build (v);
    BuiltWorld::reset (built);

    v->defaultValue->setValue (0.8);
    EXPECT_FLOAT_EQ (built->defaultValue, 0.8f);
    EXPECT_TRUE (built->isDirty.load());

    // The built channel stays until its fixture rebuilds; its source reads as gone.
    w.fixtureType.virtualChansManager.removeItem (v, false);
    EXPECT_EQ (w.subFixture->channelsList.size(), 1);
    EXPECT_EQ (built->fixtureTypeVirtualChannel.get(), nullptr);
}

TEST (FixtureTypeLiveUpdate, RemovingAChannelOrLogicalChannelDeletesWhatWasBuiltFromIt)
{
    BuiltWorld w;
    auto* keep = w.addChannel ("8bits", "Intensity");
    auto* c = w.addChannel ("8bits", "Pan");
    auto* multi = w.addChannel ("8bits");
    multi->multipleAttributes->setValue (true);
    auto* gobo = multi->logicalChannelsManager.addItem (nullptr, var(), false);
    // The types that count below are the ones set here, Tilt and then Red, since the built
    // channels are looked up by type and not by variable name.
    gobo->channelType->setTargetContainer (FixtureTypeWorld::typeNamed ("Tilt"));
    auto* strobe = multi->logicalChannelsManager.addItem (nullptr, var(), false);
    strobe->channelType->setTargetContainer (FixtureTypeWorld::typeNamed ("Red"));

    auto* kept = w.build (keep);
    w.build (c);
    w.build (multi, gobo);
    auto* strobeBuilt = w.build (multi, strobe);
    // One each for Intensity, Pan, Tilt and Red; the removals below count down from these four.
    ASSERT_EQ (w.subFixture->channelsList.size(), 4);

    w.fixtureType.chansManager.removeItem (c, false);
    EXPECT_EQ (w.subFixture->channelsList.size(), 3);
    // The map must lose its entry along with the list, otherwise a lookup by type would hand out a
    // channel that is gone.
    EXPECT_EQ (w.subFixture->getChannel (FixtureTypeWorld::typeNamed ("Pan")), nullptr);

    multi->logicalChannelsManager.removeItem (gobo, false);
    EXPECT_EQ (w.subFixture->channelsList.size(), 2);
    EXPECT_EQ (w.subFixture->getChannel (FixtureTypeWorld::typeNamed ("Tilt")), nullptr);
    // The sibling in the same DMX channel is still the same object, so removing one logical
    // channel does not rebuild or drop the others.
    EXPECT_EQ (w.subFixture->getChannel (FixtureTypeWorld::typeNamed ("Red")), strobeBuilt);

    // A whole fixture type goes with everything built from its channels.
    w.fixtureType.chansManager.clear();
    EXPECT_EQ (w.subFixture->channelsList.size(), 0);
    EXPECT_TRUE (w.subFixture->channelsMap.empty());
    // Only silences the unused variable. The clear above has taken this channel out of the
    // sub-fixture, so the pointer must not be followed any more.
    ignoreUnused (kept);
}
