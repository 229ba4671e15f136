#pragma once

#include "FixtureTypeChannel.h"

/** The "Channels" list of a fixture type, in DMX chart order. Every change
    of the order (add, remove by any path, move, paste, duplicate) and every
    change of a channel's resolution or channel type asks for one numbering,
    coalesced on the message thread: "DMX Channel" from 1 in list order
    without gaps, and the names "Channel 1 - Intensity", "Channel 2 + 3 - Pan". */
class FixtureTypeChannelManager : public juce::BaseManager<FixtureTypeChannel>,
                                  public juce::AsyncUpdater
{
public:
    FixtureTypeChannelManager();
    ~FixtureTypeChannelManager() override;

    /** Set around a batch add that numbers once itself (template copy). */
    bool numberingSuspended = false;

    /** Asks for a numbering; requests before it runs give one. */
    void scheduleNumbering();
    /** Numbers and names the channels now (nothing while suspended). */
    void numberChannels();
    void handleAsyncUpdate() override;
    /** Only the "DMX Channel" numbers, now: a loaded type's patches are
        checked before the coalesced numbering names its channels, and a
        file may hold numbers of its own. */
    void numberDMXChannels();

    /** A new channel of a fixture type resolves its virtual master in the
        type's virtual channels from the start. */
    FixtureTypeChannel* createItem() override;
    /** baseName for the first item, else baseName and the count: what unique
        naming gives a plain list, without its search. */
    static juce::String nameForNewItem (const juce::String& baseName, int count);

    void moveItemToIndex (FixtureTypeChannel* item, int index, bool addToUndo = true) override;
    void onItemAdded (FixtureTypeChannel* item, juce::var data) override;
    void onItemsAdded (juce::Array<FixtureTypeChannel*> items, juce::var data) override;
    void onItemRemoved (FixtureTypeChannel* item) override;
    void onItemsRemoved (juce::Array<FixtureTypeChannel*> items) override;

    void requestRemoveItem (juce::BaseItem* item) override;
    void requestDuplicateItem (juce::BaseItem* item) override;
    void requestPaste() override;
    void requestMoveBefore (juce::BaseItem* item) override;
    void requestMoveAfter (juce::BaseItem* item) override;

private:
    /** The list is read one index at a time: a channel is renamed or
        renumbered, which notifies, without the items lock held. */
    FixtureTypeChannel* channelAt (int index);
    /** The addresses the channel takes: 2 at 16 bits, 1 at 8 bits or fine,
        0 for no known resolution. */
    static int footprintOf (FixtureTypeChannel& c);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureTypeChannelManager)
};
