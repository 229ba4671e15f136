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

void FixtureTypeChannelManager::numberChannels()
{
    if (numberingSuspended)
        return;

    // The list is read one index at a time: a channel can be renamed
    // without the items lock held.
    auto channelAt = [this] (int i) -> FixtureTypeChannel*
    {
        const ScopedLock sl (items.getLock());
        return items[i];
    };

    // Temporary names first, so that no final name clashes with a channel
    // still carrying it and gets a unique suffix.
    for (int i = 0; auto* c = channelAt (i); ++i)
        c->setNiceName ("temp " + String (i));

    int next = 1;
    for (int i = 0; auto* c = channelAt (i); ++i)
    {
        c->dmxChannel->setValue (next, false, false, true);
        String name = "Channel " + String (next);

        const String resolutionData = c->getResolutionData();
        if (resolutionData == "8bits" || resolutionData == "fine")
        {
            next += 1;
        }
        else if (resolutionData == "16bits")
        {
            name << " + " << String (next + 1);
            next += 2;
        }
        else
        {
            LOG ("no resolution !");
        }

        if (auto* type = dynamic_cast<ChannelType*> (c->channelType->getLinkedContainer()))
            name << " - " << type->niceName;

        c->setNiceName (name);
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
    data->setProperty ("name", nameForNewItem ("Channel", items.size()));
    auto* c = new FixtureTypeChannel (var (data));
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

void FixtureTypeChannelManager::onItemsAdded (Array<FixtureTypeChannel*>, var)
{
    scheduleNumbering();
}

void FixtureTypeChannelManager::onItemRemoved (FixtureTypeChannel*)
{
    scheduleNumbering();
}

void FixtureTypeChannelManager::onItemsRemoved (Array<FixtureTypeChannel*>)
{
    scheduleNumbering();
}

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
