/*
 * Runs fixture types through whole projects: saving, editing the saved JSON, loading it again and
 * comparing what a second save holds. The files go through the engine's own save and load, so
 * numbering, patching and logging take part as they do in the application. One test instead edits
 * a live type and follows the change into a patched-together fixture and its sub-fixture. Messages
 * are pumped after a load so that the delayed numbering is done before anything is compared.
 */
#include "../../LVEngineFixture.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "helpers/SavedParameter.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // The project has to hold at least one fixture type, because the index operator of var needs a
    // real array with that element in it.
    var channelsOfFirstType (const var& project)
    {
        return project["fixtureType"]["items"][0]["containers"]["channels"]["items"];
    }

    // An address beyond the end of the table counts as having no entry, so a table that is too
    // short fails the comparison in the test and is never read out of range.
    FixturePatch* getEntryOrNull (const Array<FixturePatch*>& table, int address)
    {
        return isPositiveAndBelow (address, table.size()) ? table[address] : nullptr;
    }

    int savedDMXChannel (const var& channel)
    {
        return (int) savedParameterValue (channel, "/dmxChannel", -1);
    }
}

TEST_F (ConsoleEngineTest, AMisnumberedFixtureTypeInAProjectFileLoadsAndSavesRenumbered)
{
    startNewProject();

    // The new project's built-in type, numbered at once.
    auto* types = FixtureTypeManager::getInstance();
    ASSERT_EQ (types->items.size(), 1);
    EXPECT_EQ (types->items[0]->niceName, "Channel");
    EXPECT_EQ (types->items[0]->chansManager.items[0]->niceName, "Channel 1 - Intensity");

    const File original = folder.getChildFile ("types.vesk");
    ASSERT_TRUE (engine.saveDocument (original).wasOk());
    // Starting from a real save means that only the fixture type section has to be replaced, while
    // the rest of the project stays as the engine wrote it.
    var project = JSON::parse (original.loadFileAsString());
    ASSERT_TRUE (project.isObject());

    // Hand-edited: stale names, a gap, a 16-bit channel numbered as 8-bit.
    project.getDynamicObject()->setProperty ("fixtureType", JSON::parse (R"({ "items": [ {
        "niceName": "Mover", "type": "FixtureType", "containers": {
          "channels": { "items": [
            { "niceName": "Channel 4", "type": "BaseItem", "parameters": [
                { "value": "/dimmer/channelTypes/intensity", "controlAddress": "/channelType" },
                { "value": 4, "controlAddress": "/dmxChannel" } ] },
            { "niceName": "Channel 5", "type": "BaseItem", "parameters": [
                { "value": "/position/channelTypes/pan", "controlAddress": "/channelType" },
                { "value": "16bits", "controlAddress": "/resolution" },
                { "value": 5, "controlAddress": "/dmxChannel" } ] },
            { "niceName": "Channel 6", "type": "BaseItem", "parameters": [
                { "value": "/position/channelTypes/tilt", "controlAddress": "/channelType" },
                { "value": 6, "controlAddress": "/dmxChannel" } ] } ] },
          "virtualChannels": { "viewOffset": [0, 0], "viewZoom": 1.0 } } } ],
        "viewOffset": [0, 0], "viewZoom": 1.0 })"));
    const File edited = folder.getChildFile ("edited.vesk");
    ASSERT_TRUE (edited.replaceWithText (JSON::toString (project)));

    ASSERT_TRUE (engine.loadDocument (edited).wasOk());
    // Gives the delayed numbering time to run. Saving straight after the load could still write
    // the numbers from the file.
    pumpMessagesFor (50);

    const File resaved = folder.getChildFile ("resaved.vesk");
    ASSERT_TRUE (engine.saveDocument (resaved).wasOk());
    const var channels = channelsOfFirstType (JSON::parse (resaved.loadFileAsString()));
    ASSERT_EQ (channels.size(), 3);

    // Numbers follow the order in the list and the width of each channel. Intensity takes 1, the
    // 16-bit Pan takes 2 and 3, and so Tilt moves to 4. The 4, 5 and 6 in the file play no part.
    const StringArray names { "Channel 1 - Intensity", "Channel 2 + 3 - Pan", "Channel 4 - Tilt" };
    const int dmx[] { 1, 2, 4 };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (channels[i]["niceName"].toString(), names[i]) << i;
        EXPECT_EQ (savedDMXChannel (channels[i]), dmx[i]) << i;
    }
    // Wrong numbers in a file are put right without an error in the log.
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
}

TEST_F (ConsoleEngineTest, EditsOfATypeReachTheFixturesBuiltFromIt)
{
    startNewProject();
    auto* families = ChannelFamilyManager::getInstance();
    auto* intensity = families->getChannelTypeByNames ("Dimmer", "Intensity");
    auto* gobo = families->getChannelTypeByNames ("Gobo", "Gobo 1");

    auto* ft = FixtureTypeManager::getInstance()->addItem (new FixtureType(), var(), false);
    auto* dimmer = ft->chansManager.addItem (nullptr, var(), false);
    dimmer->channelType->setTargetContainer (intensity);
    auto* multi = ft->chansManager.addItem (nullptr, var(), false);
    multi->multipleAttributes->setValue (true);
    auto* logical = multi->logicalChannelsManager.addItem (nullptr, var(), false);
    logical->channelType->setTargetContainer (gobo);

    auto* fixture = FixtureManager::getInstance()->addItem (new Fixture(), var(), false);
    fixture->devTypeParam->setTargetContainer (ft);
    // The type must already have its channels and their types at this point, as the sub-fixtures
    // are built from them. The edits further down are made after this call, with no second build,
    // to show that they arrive by themselves.
    fixture->buildSubFixtures();
    // No sub-fixture ID was set on the channels, so they are expected under ID 0.
    auto* sf = fixture->getSubFixture (0);
    ASSERT_NE (sf, nullptr);
    // These pointers are kept across the edits, so the checks look at the very objects built here
    // and not at replacements.
    auto* builtDimmer = sf->getChannel (intensity);
    auto* builtLogical = sf->getChannel (gobo);
    ASSERT_NE (builtDimmer, nullptr);
    ASSERT_NE (builtLogical, nullptr);

    dimmer->defaultValue->setValue (0.4);
    EXPECT_FLOAT_EQ (builtDimmer->defaultValue, 0.4f);
    logical->dmxRange->setPoint (100, 200);
    EXPECT_NEAR (builtLogical->getDmxRangeFrom(), 100.0 / 255, 1e-6);

    // Removing the logical channel takes its built channel with it at once.
    multi->logicalChannelsManager.removeItem (logical, false);
    EXPECT_EQ (sf->getChannel (gobo), nullptr);
    // Comparing the pointer shows that the other channel was left in place and not built anew.
    EXPECT_EQ (sf->getChannel (intensity), builtDimmer);

    // And removing the whole type leaves the fixture with no channel of it.
    FixtureTypeManager::getInstance()->removeItem (ft, false);
    // Fetched again, since the earlier sub-fixture pointer may not outlive the type. From here on
    // the pointers to built channels must not be used either.
    auto* after = fixture->getSubFixture (0);
    // Two outcomes are fine: the sub-fixture is gone, or it is still there without the channel.
    EXPECT_TRUE (after == nullptr || after->getChannel (intensity) == nullptr);
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
}

TEST_F (ConsoleEngineTest, AChannelNumberBeyondTheLargestFootprintLoadsCutDownWithALoggedLine)
{
    startNewProject();
    auto* type = FixtureTypeManager::getInstance()->items.getFirst();
    auto* di = dynamic_cast<DMXInterface*> (InterfaceManager::getInstance()->items.getFirst());
    ASSERT_NE (type, nullptr);
    ASSERT_NE (di, nullptr);
    auto* channel = type->chansManager.items.getFirst();
    ASSERT_NE (channel, nullptr);

    // 24 one-channel dimmers side by side, as an operator patches them.
    constexpr int numDimmers = 24;
    for (int i = 0; i < numDimmers; ++i)
    {
        auto* f = FixtureManager::getInstance()->addItem (nullptr, var(), false);
        f->devTypeParam->setTargetContainer (type);
        auto* p = f->patchs.addItem (nullptr, var(), false);
        p->targetInterface->setTargetContainer (di);
        // Addresses run from 1 to 24 without a gap, so there is no spare room between neighbours
        // if a dimmer were taken to be wider than one channel.
        p->address->setValue (i + 1);
    }
    pumpMessagesFor (50);

    // Set from outside, the number stays within the largest footprint.
    channel->dmxChannel->setValue (10000000);
    EXPECT_EQ (channel->dmxChannel->intValue(), FixtureTypeChannel::maxDMXChannel);
    // Back to the proper number, so that the saved project is correct and each case below differs
    // from it in one value only.
    channel->dmxChannel->setValue (1);

    const File original = folder.getChildFile ("dimmers.vesk");
    ASSERT_TRUE (engine.saveDocument (original).wasOk());
    const var saved = JSON::parse (original.loadFileAsString());
    ASSERT_EQ (savedDMXChannel (channelsOfFirstType (saved)[0]), 1);

    struct Case { int64 number; bool logged; };
    // The limit is tried on both sides: 2048 is still accepted silently, while 2049 is the first
    // number to be cut and logged. The larger ones go up to the top of the int range, where adding
    // an address to an uncut number would overflow.
    for (const auto& c : { Case { 512, false }, Case { 2048, false }, Case { 2049, true }, Case { 100000, true },
                           Case { 10000000, true }, Case { 1278017142, true }, Case { INT32_MAX, true } })
    {
        SCOPED_TRACE (String (c.number));
        // A var shares its objects by reference, so a plain copy would let each case change the
        // saved project for the next. Writing it out and parsing it again gives a separate tree.
        var project = JSON::parse (JSON::toString (saved));
        for (auto& p : *channelsOfFirstType (project)[0]["parameters"].getArray())
            if (p["controlAddress"] == "/dmxChannel")
                p.getDynamicObject()->setProperty ("value", c.number);
        const File edited = folder.getChildFile ("edited.vesk");
        ASSERT_TRUE (edited.replaceWithText (JSON::toString (project)));

        // Cleared for each case, so the counts below belong to this load alone.
        log.clear();
        ASSERT_TRUE (engine.loadDocument (edited).wasOk());
        pumpMessagesFor (50);

        // One line per load is wanted, not one for each of the 24 dimmers that use the type.
        EXPECT_EQ (log.countContaining ("lies beyond the 2048 channels a fixture type can span, it is read as 2048"), c.logged ? 1 : 0)
            << log.getLines().joinIntoString ("\n");
        EXPECT_EQ (log.countContaining ("already taken") + log.countContaining ("You cannot patch"), 0)
            << "no dimmer overlaps another";

        // The table grows no further than the largest footprint and its last fine channel.
        auto* loadedInterface = dynamic_cast<DMXInterface*> (InterfaceManager::getInstance()->items.getFirst());
        // Looked up again after the load; the interface found at the top of the test belongs to
        // the project that was open before.
        ASSERT_NE (loadedInterface, nullptr);
        // With a limit of 2048 this allows 2050 entries, so the last index is 2049, one past the
        // largest channel. Uncut, a number such as 10000000 would call for a table of millions.
        EXPECT_LE (loadedInterface->channelToFixturePatch.size(), FixtureTypeChannel::maxDMXChannel + 2);

        // Numbered again once in: every dimmer keeps its address, and the show saves as it was.
        const auto fixtures = FixtureManager::getInstance()->getItemsArray();
        ASSERT_EQ (fixtures.size(), numDimmers);
        for (int i = 0; i < numDimmers; ++i)
        {
            auto* p = fixtures[i]->patchs.items.getFirst();
            ASSERT_NE (p, nullptr);
            EXPECT_TRUE (p->enabled->boolValue()) << i;
            EXPECT_EQ (p->address->intValue(), i + 1);
            // The table is indexed by the address itself, starting at 1, and each entry must be
            // this dimmer's own patch.
            EXPECT_EQ (getEntryOrNull (loadedInterface->channelToFixturePatch, i + 1), p) << i;
        }
        const File resaved = folder.getChildFile ("resaved.vesk");
        ASSERT_TRUE (engine.saveDocument (resaved).wasOk());
        // The type has a single channel, so it is number 1 again whatever the file said, and the
        // cut-down 2048 is not written back.
        EXPECT_EQ (savedDMXChannel (channelsOfFirstType (JSON::parse (resaved.loadFileAsString()))[0]), 1);
    }
}
