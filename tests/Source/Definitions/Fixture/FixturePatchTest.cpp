/*
 * Covers the life of a fixture patch: taking addresses on a DMX interface, being refused,
 * overwriting others, moving, and giving addresses back. Most tests compare three views of the
 * same event: the interface's per-address tables, the patch's own state, and the writes recorded
 * by the interface's device. Those writes are drained with takeWrites() just before a step whose
 * output matters, so earlier traffic doesn't mix in. The last tests add calls from other threads,
 * where the table changes wait for the message thread, and a project load, where patches are
 * checked after the data is in.
 */
#include "FixtureFixtures.h"

#include <thread>

using namespace lumivar::test;

namespace
{
    using Writes = std::vector<std::pair<int, int>>;

    // Builds the release expected from a device: { 10, 11 } becomes (10, 0), (11, 0). Comparing it
    // with takeWrites() checks the order and the number of writes as well as their values.
    Writes zerosAt (std::initializer_list<int> addresses)
    {
        Writes w;
        for (auto a : addresses)
            w.push_back ({ a, 0 });
        return w;
    }

    // Both ends are included, so range (10, 13) has four entries; from above to gives an empty
    // array.
    juce::Array<int> range (int from, int to)
    {
        juce::Array<int> r;
        for (int a = from; a <= to; ++a)
            r.add (a);
        return r;
    }

    struct FixturePatchTest : public ::testing::Test, public FixtureWorld
    {
        /** A type of span untyped 8-bit channels. */
        FixtureType* typeWithSpan (int span, const juce::String& name = "Span")
        {
            // The span is part of the type's name, which tells apart types of different lengths
            // made with the same base name.
            auto* t = addType (name + " " + juce::String (span));
            for (int i = 0; i < span; ++i)
                addChannel (t, "8bits", "", 0);
            return t;
        }

        // Lives as long as the test, so a search also finds lines logged by earlier steps.
        // Messages looked for after several patches need an address or id that sets them apart.
        LogCapture log;
    };
}

TEST_F (FixturePatchTest, ANewPatchStartsOnTheOnlyDMXInterface)
{
    // Made before there is an interface: the default target is chosen at construction, so the
    // order of patches and addInterface() calls matters here.
    auto* none = new FixturePatch();
    EXPECT_EQ (nullptr, none->targetInterface->targetContainer.get());
    delete none;

    auto* di = addInterface ("U1");
    FixturePatch one;
    EXPECT_EQ (di, one.targetInterface->targetContainer.get());
    EXPECT_TRUE (one.enabled->boolValue());
    EXPECT_EQ (0, one.address->intValue());

    addInterface ("U2");
    // With two interfaces there is no single candidate, so the target stays empty instead of
    // falling on the first.
    FixturePatch several;
    EXPECT_EQ (nullptr, several.targetInterface->targetContainer.get());
}

TEST_F (FixturePatchTest, FootprintCountsSixteenBitChannelsTwiceAndFillsTheThreeTables)
{
    auto* t = addType ("Mover");
    auto* dim = addChannel (t, "8bits", "Intensity");
    auto* pan = addChannel (t, "16bits", "Pan");
    auto* tilt = addChannel (t, "8bits", "Tilt");

    juce::Array<ChannelType*> types;
    // 1 + 2 + 1 = 4 slots, with Pan listed twice so that the array has one entry per address.
    EXPECT_EQ (4, FixturePatch::computeFootprint (t, &types));
    EXPECT_EQ (juce::Array<ChannelType*> ({ channelType ("Intensity"), channelType ("Pan"), channelType ("Pan"), channelType ("Tilt") }), types);
    EXPECT_EQ (0, FixturePatch::computeFootprint (addType ("Empty")));

    auto* last16 = typeWithSpan (5, "Last16");
    addChannel (last16, "16bits", "Zoom");
    EXPECT_EQ (7, FixturePatch::computeFootprint (last16)) << "a 16-bit channel at 6 ends at 7";

    auto* di = addInterface();
    auto* f = addFixture (t);
    auto* p = patch (f, di, 10);

    EXPECT_TRUE (p->enabled->boolValue());
    EXPECT_EQ (range (10, 13), heldAddresses (di, p));
    EXPECT_EQ (range (10, 13), p->patchedAddresses);
    EXPECT_EQ (di, p->currentInterface->targetContainer.get());
    EXPECT_EQ (channelType ("Pan"), di->channelToChannelType[12]);

    // Both bytes of Pan, at 11 and 12, lead to the same channel object, and 14 is the first
    // address past the footprint.
    auto* sf = f->getSubFixture (0);
    auto* panCh = sf->channelsMap[channelType ("Pan")];
    EXPECT_EQ (sf->channelsMap[channelType ("Intensity")], di->channelToSubFixtureChannel[10]);
    EXPECT_EQ (panCh, di->channelToSubFixtureChannel[11]);
    EXPECT_EQ (panCh, di->channelToSubFixtureChannel[12]);
    EXPECT_EQ (sf->channelsMap[channelType ("Tilt")], di->channelToSubFixtureChannel[13]);
    EXPECT_EQ (nullptr, di->channelToSubFixtureChannel[14]);
    EXPECT_TRUE (panCh->forceOutput);
    EXPECT_TRUE (log.anyLineContains ("Patched at address 10"));
    juce::ignoreUnused (dim, pan, tilt);
}

TEST_F (FixturePatchTest, OverlapIsRefusedAndNamesEveryTakenAddressHolder)
{
    auto* di = addInterface();
    auto* other = addInterface ("Other");
    auto* a = addFixture (typeWithSpan (6));
    auto* pa = patch (a, di, 1);
    ASSERT_EQ (range (1, 6), heldAddresses (di, pa));

    struct Case { int address; int span; juce::String ids; };
    // The ids come one per taken address, not one per holder. Span 4 at 6 wants 6 to 9 and meets
    // fixture 1 once; span 3 at 4 wants 4 to 6 and meets it three times.
    const Case cases[] = {
        { 6, 4, " by fixt 1" },
        { 4, 3, " by fixt 1, 1, 1" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        auto* b = addFixture (typeWithSpan (c.span, "B" + juce::String (c.address)));
        auto* pb = patch (b, di, c.address);

        EXPECT_FALSE (pb->enabled->boolValue());
        EXPECT_TRUE (heldAddresses (di, pb).isEmpty());
        EXPECT_TRUE (pb->patchedAddresses.isEmpty());
        EXPECT_EQ (range (1, 6), heldAddresses (di, pa)) << "as \"Cancel\": the holder keeps its addresses";
        EXPECT_TRUE (log.anyLineContains ("You can't patch at adress " + juce::String (c.address) + ", already taken" + c.ids + "."))
            << joined (log.getLines());
        // The exact count matters: switching the refused patch off must not set off a second check
        // with a second message.
        EXPECT_EQ (1, log.count ("FixturePatch::!!!You cannot patch on address " + juce::String (c.address) + "... you're writing on other fixtures."))
            << joined (log.getLines());
    }

    // Touching footprints, another interface, and a second patch of the same fixture.
    auto* touchingFixture = addFixture (typeWithSpan (2, "T"));
    // The first fixture ends at 6, so 7 is free: footprints may touch without sharing an address.
    auto* touching = patch (touchingFixture, di, 7);
    EXPECT_EQ (range (7, 8), heldAddresses (di, touching));
    const juce::String t = juce::String (touchingFixture->id->intValue());
    auto* elsewhere = patch (addFixture (typeWithSpan (2, "E")), other, 1);
    EXPECT_EQ (range (1, 2), heldAddresses (other, elsewhere));
    // A fixture gets no exemption for its own addresses, so its second patch is refused like a
    // stranger's.
    auto* second = patch (a, di, 6);
    EXPECT_FALSE (second->enabled->boolValue());
    EXPECT_TRUE (log.anyLineContains ("You can't patch at adress 6, already taken by fixt 1, " + t + ", " + t + "."))
        << "addresses 6 to 11: its own first patch at 6, the touching fixture at 7 and 8; " << joined (log.getLines());
}

TEST_F (FixturePatchTest, OverwriteSwitchesTheHoldersOffAndTakesTheirAddresses)
{
    auto* di = addInterface();
    auto* pa = patch (addFixture (typeWithSpan (6)), di, 1);
    auto* b = addFixture (typeWithSpan (3, "B"));
    auto* pb = patch (b, di, 6);
    ASSERT_FALSE (pb->enabled->boolValue());
    deviceOf (di)->takeWrites();

    // The holder is passed twice, as happens when it is listed once per taken address. It must
    // still be released a single time, which the list of zeros below confirms.
    pb->overwriteHolders ({ pa, pa });

    EXPECT_FALSE (pa->enabled->boolValue());
    EXPECT_TRUE (pa->patchedAddresses.isEmpty());
    EXPECT_EQ (1, pa->address->intValue()) << "an overwritten patch keeps its address";
    EXPECT_TRUE (pb->enabled->boolValue());
    EXPECT_EQ (range (6, 8), heldAddresses (di, pb));
    // The old holder gives up its whole footprint, 1 to 6, although only address 6 was wanted. A
    // patch doesn't keep part of its addresses.
    EXPECT_EQ (zerosAt ({ 1, 2, 3, 4, 5, 6 }), deviceOf (di)->takeWrites());
    EXPECT_EQ (nullptr, di->channelToFixturePatch[1]);
    EXPECT_TRUE (log.anyLineContains ("Patched at address 6"));

    // A holder deleted while the question was open is skipped.
    auto* pc = patch (addFixture (typeWithSpan (1, "C")), di, 6);
    // A weak reference becomes null when the patch is deleted with its fixture, so the overwrite
    // can tell that this holder has gone.
    juce::WeakReference<juce::Inspectable> gone;
    {
        auto* doomed = addFixture (typeWithSpan (1, "D"));
        gone = doomed->patchs.addItem (nullptr, juce::var(), false);
        FixtureManager::getInstance()->removeItem (doomed, false);
    }
    ASSERT_EQ (nullptr, gone.get());
    // The null entry comes first, which shows that it is passed over and the holders after it are
    // still switched off.
    pc->overwriteHolders ({ gone, pb });
    EXPECT_TRUE (pc->enabled->boolValue());
    EXPECT_FALSE (pb->enabled->boolValue());
}

TEST_F (FixturePatchTest, MovingSwitchingAndRetargetingReleaseWithZerosFirst)
{
    auto* di = addInterface();
    auto* di2 = addInterface ("Two");
    auto* f = addFixture (typeWithSpan (4));
    auto* p = patch (f, di, 10);
    auto* dev = deviceOf (di);
    dev->takeWrites();

    // All four old addresses get a zero, even 12 and 13, which belong to the new footprint too.
    // The release is complete before the new addresses are taken.
    p->address->setValue (12);
    EXPECT_EQ (zerosAt ({ 10, 11, 12, 13 }), dev->takeWrites());
    EXPECT_EQ (range (12, 15), heldAddresses (di, p));
    EXPECT_EQ (nullptr, di->channelToChannelType[10]);
    EXPECT_EQ (nullptr, di->channelToSubFixtureChannel[11]);

    p->enabled->setValue (false);
    EXPECT_EQ (zerosAt ({ 12, 13, 14, 15 }), dev->takeWrites());
    EXPECT_TRUE (heldAddresses (di, p).isEmpty());

    p->address->setValue (20);
    EXPECT_TRUE (heldAddresses (di, p).isEmpty()) << "a switched-off patch waits until it is switched on";
    p->enabled->setValue (true);
    EXPECT_EQ (range (20, 23), heldAddresses (di, p));

    // The zeros must go to the device of the interface being left. Sent to the new one, they would
    // leave the old outputs holding their last values.
    p->targetInterface->setTargetContainer (di2);
    EXPECT_EQ (zerosAt ({ 20, 21, 22, 23 }), dev->takeWrites());
    EXPECT_TRUE (heldAddresses (di, p).isEmpty());
    EXPECT_EQ (range (20, 23), heldAddresses (di2, p));

    // Address 0 keeps everything where it is and sends nothing.
    deviceOf (di2)->takeWrites();
    p->address->setValue (0);
    EXPECT_TRUE (p->enabled->boolValue());
    EXPECT_EQ (range (20, 23), heldAddresses (di2, p));
    EXPECT_TRUE (deviceOf (di2)->takeWrites().empty());

    // A deleted fixture's channels clear only the slots they still hold: the
    // fixture that took over its old address keeps its entries.
    auto* dimmer = addType ("Dimmer");
    addChannel (dimmer, "8bits", "Intensity");
    auto* moved = addFixture (dimmer);
    auto* pm = patch (moved, di2, 10);
    // The move leaves 10 free for the next fixture, which sets up a deleted channel that once held
    // an address now owned by another.
    pm->address->setValue (40);
    auto* taker = addFixture (dimmer);
    patch (taker, di2, 10);
    auto* takerChannel = di2->channelToSubFixtureChannel[10];
    ASSERT_NE (nullptr, takerChannel);
    ASSERT_NE (nullptr, di2->channelToSubFixtureChannel[40]);
    FixtureManager::getInstance()->removeItem (moved, false);
    EXPECT_EQ (takerChannel, di2->channelToSubFixtureChannel[10]);
    EXPECT_EQ (nullptr, di2->channelToSubFixtureChannel[40]);
    FixtureManager::getInstance()->removeItem (taker, false);
    EXPECT_EQ (nullptr, di2->channelToSubFixtureChannel[10]);
    // Drops what the two removals sent, so that the final check sees just the zeros of p.
    deviceOf (di2)->takeWrites();

    // Deleting the patch gives its addresses back.
    f->patchs.removeItem (p, false);
    EXPECT_EQ (zerosAt ({ 20, 21, 22, 23 }), deviceOf (di2)->takeWrites());
    EXPECT_EQ (nullptr, di2->channelToFixturePatch[20]);
}

TEST_F (FixturePatchTest, TypeChangeRechecksEveryPatchAndAnEmptyTypeHoldsNothing)
{
    auto* di = addInterface();
    auto* f = addFixture (typeWithSpan (2));
    auto* p = patch (f, di, 510);
    ASSERT_EQ (range (510, 511), heldAddresses (di, p));

    // The new type has five channels instead of two, so the footprint grows from 510..511 to
    // 510..514 with no edit to the patch itself.
    f->devTypeParam->setTargetContainer (typeWithSpan (5, "Long"));
    EXPECT_EQ (range (510, 514), heldAddresses (di, p)) << "past 512 the tables grow, with no error";
    // Address 514 is used directly as an index, so the table needs at least 515 entries.
    EXPECT_GE (di->channelToFixturePatch.size(), 515);
    EXPECT_FALSE (log.anyLineContains ("!!!")) << joined (log.getLines());

    deviceOf (di)->takeWrites();
    p->enabled->setValue (false);
    EXPECT_EQ (zerosAt ({ 510, 511, 512 }), deviceOf (di)->takeWrites()) << "nothing is sent beyond 512";

    // A type without channels is a valid patch that succeeds with nothing to hold, unlike the
    // fixture without a type further down, whose patch is switched off.
    auto* g = addFixture (addType ("Empty"));
    auto* q = patch (g, di, 100);
    EXPECT_TRUE (q->enabled->boolValue());
    EXPECT_TRUE (q->patchedAddresses.isEmpty());
    EXPECT_TRUE (log.anyLineContains ("Patched at address 100"));

    auto* untyped = addFixture();
    auto* r = patch (untyped, di, 300);
    EXPECT_FALSE (r->enabled->boolValue()) << "no type: the patch stays off";
    EXPECT_TRUE (heldAddresses (di, r).isEmpty());
}

TEST_F (FixturePatchTest, ChecksAskedForOnAnotherThreadWriteTheTablesOnTheMessageThread)
{
    auto* di = addInterface();
    auto* f = addFixture (typeWithSpan (3));
    auto* p = f->patchs.addItem (nullptr, juce::var(), false);
    // Switched off before the target and address are set, so that these edits take no addresses
    // and the remote call below is the first to do so.
    p->enabled->setValue (false);
    p->targetInterface->setTargetContainer (di);
    p->address->setValue (40);

    std::atomic<bool> sawTableWrite { false };
    std::thread remote ([&]
    {
        // While this runs, the test's own thread waits in join() and can't deliver messages. The
        // table must therefore still be empty on the next line, and the addresses appear once
        // pumpUntil() lets messages through.
        p->checkPatchAddress();
        sawTableWrite = di->channelToFixturePatch[40] != nullptr;
    });
    remote.join();

    EXPECT_FALSE (sawTableWrite) << "nothing is written off the message thread";
    EXPECT_TRUE (pumpUntil ([&] { return heldAddresses (di, p) == range (40, 42); }, 2000));

    auto* blocker = patch (addFixture (typeWithSpan (1, "B")), di, 50);
    blocker->enabled->setValue (false);
    blocker->address->setValue (41);
    // Here the check is set off by a parameter change instead of a direct call. It wants 41,
    // inside the 40 to 42 held by p, so the refusal and the switching off arrive through the
    // message thread too.
    std::thread remote2 ([&] { blocker->enabled->setValue (true); });
    remote2.join();
    EXPECT_TRUE (pumpUntil ([&] { return log.anyLineContains ("You cannot patch on address 41"); }, 2000));
    EXPECT_FALSE (blocker->enabled->boolValue());
    EXPECT_EQ (range (40, 42), heldAddresses (di, p));

    // Releasing follows the same route, and it also leaves the patch switched off.
    std::thread remote3 ([&] { p->unpatch(); });
    remote3.join();
    EXPECT_TRUE (pumpUntil ([&] { return heldAddresses (di, p).isEmpty(); }, 2000));
    EXPECT_FALSE (p->enabled->boolValue());
}

TEST_F (FixturePatchTest, ProjectLoadChecksPatchesInListOrderAndTheLaterOverlapStaysOff)
{
    auto* di = addInterface();
    auto* t = typeWithSpan (4);
    auto* a = addFixture (t);
    auto* b = addFixture (t);
    auto* pa = patch (a, di, 10);
    auto* pb = patch (b, di, 20);
    // Off, moved, then on again with the second argument true, which skips the check. That leaves
    // an enabled patch at 12 with no addresses, a state that ordinary edits would have refused.
    pb->enabled->setValue (false);
    pb->address->setValue (12);
    pb->enabled->setValue (true, true);    // saved enabled, as if the file said so
    ASSERT_TRUE (heldAddresses (di, pb).isEmpty());

    auto data = FixtureManager::getInstance()->getJSONData();
    juce::ignoreUnused (pa);
    // Deletes the fixtures, so pa and pb must not be used from here on; the loaded patches are
    // fetched afresh below.
    FixtureManager::getInstance()->clear();
    deviceOf (di)->takeWrites();

    // The flag marks the load as in progress while patches come in, and checkAllPatches() is
    // called once it is cleared. The first fixture in the list takes 10 to 13, so the second,
    // wanting 12 to 15, is the one refused.
    brain->isLoading = true;
    FixtureManager::getInstance()->loadJSONData (data);
    brain->isLoading = false;
    FixtureManager::getInstance()->checkAllPatches();

    auto fixtures = FixtureManager::getInstance()->getItemsArray();
    ASSERT_EQ (2, fixtures.size());
    auto* la = fixtures[0]->patchs.items.getFirst();
    auto* lb = fixtures[1]->patchs.items.getFirst();
    ASSERT_NE (nullptr, la);
    ASSERT_NE (nullptr, lb);
    EXPECT_EQ (range (10, 13), heldAddresses (di, la));
    EXPECT_FALSE (lb->enabled->boolValue());
    EXPECT_EQ (di, la->getOutputInterface());
    EXPECT_EQ (nullptr, lb->getOutputInterface()) << "a patch sends only where it holds its addresses";
    EXPECT_TRUE (log.anyLineContains ("You cannot patch on address 12... you're writing on other fixtures."));
}
