/*
 * Checks how the channel list of a fixture type gives out DMX numbers and names from list order
 * and resolution: a 16-bit channel takes two numbers, an 8-bit or fine-only one takes a single
 * number. Edits do not number at once but ask for a numbering that comes later, so the tests call
 * settle() before they read the result, or call numberChannels() themselves. The tests build their
 * own FixtureTypeWorld, so numbers start from 1.
 */
#include "FixtureTypeFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    struct NumberingCase
    {
        const char* label;
        // An empty channel type leaves the channel without one, and its name then ends after the
        // number.
        std::vector<std::pair<const char*, const char*>> channels;   // resolution data, channel type
        StringArray names;
        // The first DMX number of each channel: "Channel 2 + 3" is listed as 2.
        Array<int> dmx;
    };

    /** Counts the numberings: each one first renames the first channel "temp 0". */
    struct NumberingCounter : public ControllableContainerListener
    {
        // Keeps its own copy of the list, so the destructor unregisters from the same channels
        // however the manager has reordered them. The channels must outlive the counter.
        explicit NumberingCounter (Array<FixtureTypeChannel*> list) : channels (list)
        {
            for (auto* c : channels)
                c->addControllableContainerListener (this);
        }

        ~NumberingCounter() override
        {
            for (auto* c : channels)
                c->removeControllableContainerListener (this);
        }

        // A numbering renames a channel more than once, first to a temporary name and then to the
        // final one. Counting just "temp 0" gives one count for a whole run.
        void containerNiceNameChanged (ControllableContainer* c) override
        {
            if (c->niceName == "temp 0")
                ++count;
        }

        Array<FixtureTypeChannel*> channels;
        int count = 0;
    };
}

TEST (FixtureTypeChannelManager, NumbersAndNamesChannelsFromListOrder)
{
    const std::vector<NumberingCase> cases {
        { "8-bit, 16-bit, then a fine-only channel",
          { { "8bits", "Intensity" }, { "16bits", "Pan" }, { "fine", "Tilt" } },
          { "Channel 1 - Intensity", "Channel 2 + 3 - Pan", "Channel 4 - Tilt" }, { 1, 2, 4 } },
        { "16-bit first, no channel types",
          { { "16bits", "" }, { "8bits", "" } },
          { "Channel 1 + 2", "Channel 3" }, { 1, 3 } },
        { "a fine-only channel takes its own slot between two others",
          { { "16bits", "Pan" }, { "fine", "Pan" }, { "8bits", "Intensity" } },
          { "Channel 1 + 2 - Pan", "Channel 3 - Pan", "Channel 4 - Intensity" }, { 1, 3, 4 } },
        { "an empty list", {}, {}, {} },
    };

    for (auto& tc : cases)
    {
        // A new world for each case, so no channel of the case before shifts the numbers.
        FixtureTypeWorld w;
        for (auto& [resolution, type] : tc.channels)
            w.addChannel (resolution, type);

        w.settle();
        EXPECT_EQ (w.channelNames(), tc.names) << tc.label << ": " << joined (w.channelNames());
        EXPECT_EQ (w.dmxChannels(), tc.dmx) << tc.label;
    }
}

TEST (FixtureTypeChannelManager, UnknownResolutionIsLoggedAndGivesTheNextChannelTheSameNumber)
{
    FixtureTypeWorld w;
    auto* odd = w.addChannel ("8bits", "Intensity");
    w.addChannel ("8bits", "Pan");

    // Loading an unknown key falls back to the default option, so only an
    // option added later (by a script) can carry data the numbering does not know.
    odd->resolution->addOption ("12bits", "12bits", false);
    odd->resolution->setValueWithKey ("12bits");
    ASSERT_EQ (odd->getResolutionData(), "12bits");

    LogCapture log;
    // Called directly and without settle(), so the single message counted below belongs to this
    // one run.
    w.fixtureType.chansManager.numberChannels();
    EXPECT_EQ (log.count ("FixtureTypeChannelManager::no resolution !"), 1) << joined (log.getLines());
    // The unknown resolution gets number 1 but does not move the count on, so the next channel
    // gets 1 too.
    EXPECT_EQ (w.dmxChannels(), (Array<int> { 1, 1 }));
    EXPECT_EQ (w.channelNames(), (StringArray { "Channel 1 - Intensity", "Channel 1 - Pan" }));
}

TEST (FixtureTypeChannelManager, ABurstOfEditsGivesOneNumbering)
{
    FixtureTypeWorld w;
    auto& m = w.fixtureType.chansManager;

    Array<FixtureTypeChannel*> five;
    for (int i = 0; i < 5; ++i)
        five.add (new FixtureTypeChannel());
    // Listens before the channels are added, so the first numbering is counted as well.
    NumberingCounter counter (five);
    m.addItems (five, var(), false);
    w.settle();
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (w.dmxChannels(), (Array<int> { 1, 2, 3, 4, 5 }));

    // Several moves and a resolution change before the message loop turns.
    m.moveItemToIndex (five[4], 0, false);
    m.moveItemToIndex (five[3], 0, false);
    five[0]->resolution->setValueWithData ("16bits");
    five[1]->moveBefore();
    w.settle();
    EXPECT_EQ (counter.count, 2);
    // By index in five, the order is now 3, 4, 1, 0, 2. Channel 0 is 16-bit and takes 4 + 5, so
    // the last one gets 6.
    EXPECT_EQ (w.dmxChannels(), (Array<int> { 1, 2, 3, 4, 6 }));
    EXPECT_EQ (m.items[0], five[3]);
    EXPECT_EQ (m.items[1], five[4]);
}

TEST (FixtureTypeChannelManager, EveryRemovalRenumbersFromOneWithoutGaps)
{
    FixtureTypeWorld w;
    auto& m = w.fixtureType.chansManager;
    auto* undo = UndoMaster::getInstance();

    auto* a = w.addChannel ("8bits", "Intensity");
    auto* b = w.addChannel ("16bits", "Pan");
    auto* c = w.addChannel ("16bits", "Tilt");
    auto* d = w.addChannel ("8bits", "Red");
    auto* e = w.addChannel ("8bits", "Green");
    w.settle();
    // The channels take 1, 2, 2, 1 and 1 numbers in turn, so they start at 1, 2, 4, 6 and 7.
    EXPECT_EQ (w.dmxChannels(), (Array<int> { 1, 2, 4, 6, 7 }));

    // One removal without undo, by the list itself.
    m.removeItem (a, false);
    w.settle();
    EXPECT_EQ (w.channelNames(), (StringArray { "Channel 1 + 2 - Pan", "Channel 3 + 4 - Tilt", "Channel 5 - Red", "Channel 6 - Green" }));

    // Several selected channels at once, undoably.
    m.removeItems ({ b, d }, true);
    w.settle();
    EXPECT_EQ (w.channelNames(), (StringArray { "Channel 1 + 2 - Tilt", "Channel 3 - Green" }));

    // Undoing an addition removes the channel again.
    auto* f = m.addItem (nullptr, var(), true);
    ASSERT_NE (f, nullptr);
    f->resolution->setValueWithData ("8bits");
    m.moveItemToIndex (f, 0, false);
    w.settle();
    // The new channel is first with 1, Tilt moves to 2 + 3 and Green to 4.
    EXPECT_EQ (w.dmxChannels(), (Array<int> { 1, 2, 4 }));

    undo->undo();   // the move was not recorded: this undoes the addition
    w.settle();
    EXPECT_FALSE (m.containsItem (f));
    EXPECT_EQ (w.channelNames(), (StringArray { "Channel 1 + 2 - Tilt", "Channel 3 - Green" }));
    EXPECT_EQ (w.dmxChannels(), (Array<int> { 1, 3 }));

    // A channel's own remove request, delivered later on the message thread.
    c->remove();
    w.settle();
    EXPECT_EQ (w.channelNames(), (StringArray { "Channel 1 - Green" }));
    ignoreUnused (e);
}

TEST (FixtureTypeChannelManager, NumberingWaitsWhileSuspended)
{
    FixtureTypeWorld w;
    auto& m = w.fixtureType.chansManager;
    w.addChannel ("8bits", "Intensity");
    // Set before the message loop turns, so the numbering that addChannel asked for is still
    // waiting and the channel keeps its default name.
    m.numberingSuspended = true;
    w.settle();
    EXPECT_EQ (w.channelNames(), (StringArray { "Channel" }));

    m.numberingSuspended = false;
    // Asks for the numbering explicitly once the flag is cleared; the result is there on return,
    // without settle().
    m.numberChannels();
    EXPECT_EQ (w.channelNames(), (StringArray { "Channel 1 - Intensity" }));
}
