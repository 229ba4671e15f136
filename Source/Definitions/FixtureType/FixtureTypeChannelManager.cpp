/*
 * Keeps the DMX numbers and names of a fixture type's channels in step with the list order.
 * Changes to the list, and to a channel's resolution or type, call scheduleNumbering, whose
 * asynchronous update merges a burst of requests into one numberChannels run. Loading uses
 * numberDMXChannels instead, which sets the numbers at once and leaves the names alone. Both do
 * nothing while numberingSuspended is set.
 */
#include "FixtureTypeChannelManager.h"
#include "FixtureType.h"
#include "FixtureTypeEngineHooks.h"
#include "Definitions/ChannelFamily/ChannelType.h"

using namespace juce;

FixtureTypeChannelManager::FixtureTypeChannelManager()
    : BaseManager<FixtureTypeChannel> ("Channels")
{
    itemTypeName = "FixtureTypeChannel";
    selectItemOnAdd = false;
}

FixtureTypeChannelManager::~FixtureTypeChannelManager()
{
    // A pending update would otherwise call back into a list that no longer exists.
    cancelPendingUpdate();
}

void FixtureTypeChannelManager::scheduleNumbering()
{
    if (isBeingDestroyed)
        return;

    triggerAsyncUpdate();
}

void FixtureTypeChannelManager::handleAsyncUpdate()
{
    numberChannels();
}

// Each channel starts where the one before it ends: resolutions 8bits, 16bits, 8bits give the
// numbers 1, 2, 4 and the names "Channel 1", "Channel 2 + 3", "Channel 4", each followed by its
// channel type's name if it has one.
void FixtureTypeChannelManager::numberChannels()
{
    if (numberingSuspended)
        return;

    auto nameOf = [] (FixtureTypeChannel& c, int number)
    {
        String name = "Channel " + String (number);
        if (c.is16Bits())
            name << " + " << String (number + 1);
        if (auto* type = dynamic_cast<ChannelType*> (c.channelType->getLinkedContainer()))
            name << " - " << type->niceName;
        return name;
    };

    // A list numbered and named already is left as it is: a renaming marks
    // the type changed, and every load asks for a numbering.
    bool numbered = true;
    for (int i = 0, next = 1; auto* c = channelAt (i); ++i)
    {
        numbered = numbered && c->dmxChannel->intValue() == next && c->niceName == nameOf (*c, next);
        next += footprintOf (*c);
    }
    if (numbered)
        return;

    // Temporary names first, so that no final name clashes with a channel
    // still carrying it and gets a unique suffix.
    for (int i = 0; auto* c = channelAt (i); ++i)
        c->setNiceName ("temp " + String (i));

    int next = 1;
    for (int i = 0; auto* c = channelAt (i); ++i)
    {
        c->dmxChannel->setValue (next, false, false, true);
        c->setNiceName (nameOf (*c, next));
        const int footprint = footprintOf (*c);
        if (footprint == 0)
            LOG ("no resolution !");
        next += footprint;
    }
}

// The lock covers only the lookup, so callers rename and set values without holding it. An index
// past the end gives null, which is what stops their loops.
FixtureTypeChannel* FixtureTypeChannelManager::channelAt (int index)
{
    const ScopedLock sl (items.getLock());
    return items[index];
}

int FixtureTypeChannelManager::footprintOf (FixtureTypeChannel& c)
{
    const String resolutionData = c.getResolutionData();
    if (resolutionData == "8bits" || resolutionData == "fine")
        return 1;
    // A 16-bit channel takes two slots, coarse and fine. Unknown resolution data counts as none,
    // which numberChannels logs.
    return resolutionData == "16bits" ? 2 : 0;
}

void FixtureTypeChannelManager::numberDMXChannels()
{
    if (numberingSuspended)
        return;

    for (int i = 0, next = 1; auto* c = channelAt (i); ++i)
    {
        c->dmxChannel->setValue (next, false, false, true);
        next += footprintOf (*c);
    }
}

String FixtureTypeChannelManager::nameForNewItem (const String& baseName, int count)
{
    // The name the unique-naming rule gives the n-th plain item, found
    // without trying every number from 1: adding n channels one by one would
    // otherwise cost n * n name checks per channel.
    return count == 0 ? baseName : baseName + " " + String (count);
}

FixtureTypeChannel* FixtureTypeChannelManager::createItem()
{
    auto* data = new DynamicObject();
    // The fourth channel starts as "Channel 3"; the next numbering gives it its final name.
    data->setProperty ("name", nameForNewItem ("Channel", items.size()));
    auto* c = new FixtureTypeChannel (var (data));
    // Without a fixture type as parent the channel is left without a root.
    if (auto* type = dynamic_cast<FixtureType*> (parentContainer.get()))
        c->setVirtualMasterRoot (&type->virtualChansManager);
    return c;
}

void FixtureTypeChannelManager::moveItemToIndex (FixtureTypeChannel* item, int index, bool addToUndo)
{
    BaseManager<FixtureTypeChannel>::moveItemToIndex (item, index, addToUndo);
    scheduleNumbering();
}

void FixtureTypeChannelManager::onItemAdded (FixtureTypeChannel* item, var)
{
    scheduleNumbering();

    // The channels already in the list are linked: only the new one needs it.
    if (auto* type = dynamic_cast<FixtureType*> (parentContainer.get()))
        if (! FixtureTypeEngineHooks::isProjectLoading())
            type->linkVirtualMasters (item);
}

// Unlike onItemAdded this links no virtual masters: whoever adds several channels at once has to
// call linkVirtualMasters afterwards, as copyTemplate does.
void FixtureTypeChannelManager::onItemsAdded (Array<FixtureTypeChannel*>, var)
{
    scheduleNumbering();
}

// The channels behind the removed one move up, so their numbers and names change.
void FixtureTypeChannelManager::onItemRemoved (FixtureTypeChannel*)
{
    scheduleNumbering();
}

void FixtureTypeChannelManager::onItemsRemoved (Array<FixtureTypeChannel*>)
{
    scheduleNumbering();
}

// May ask for a numbering on top of the one from the item callbacks; requests made before the
// update runs still lead to a single pass.
void FixtureTypeChannelManager::requestRemoveItem (BaseItem* item)
{
    BaseManager<FixtureTypeChannel>::requestRemoveItem (item);
    scheduleNumbering();
}

void FixtureTypeChannelManager::requestDuplicateItem (BaseItem* item)
{
    BaseManager<FixtureTypeChannel>::requestDuplicateItem (item);
    scheduleNumbering();
}

void FixtureTypeChannelManager::requestPaste()
{
    BaseManager<FixtureTypeChannel>::requestPaste();
    scheduleNumbering();
}

void FixtureTypeChannelManager::requestMoveBefore (BaseItem* item)
{
    BaseManager<FixtureTypeChannel>::requestMoveBefore (item);
    scheduleNumbering();
}

void FixtureTypeChannelManager::requestMoveAfter (BaseItem* item)
{
    BaseManager<FixtureTypeChannel>::requestMoveAfter (item);
    scheduleNumbering();
}
