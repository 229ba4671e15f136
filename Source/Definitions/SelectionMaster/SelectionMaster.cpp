/*
 * Joins a master to the channels of one type found in its selection, and gives each joined channel
 * a slot number by which it can be checked later. Starting, stopping and edits of the selection or
 * the followed channel lead to updateChannels, which compares the wanted channels with the joined
 * ones and touches only the difference. Size and mode changes leave the membership alone and only
 * mark the joined channels dirty. The channel list and the slot tables change under channelLock.
 */
#include "SelectionMaster.h"
#include "SelectionMasterManager.h"
#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/Common/IdTitle.h"
#include "Definitions/Common/ParameterFactory.h"
#include <unordered_set>

using namespace juce;

const ConsoleItemKind SelectionMaster::kind { "SelectionMaster", "ID of this SelectionMaster", "Name of this SelectionMaster", "New SelectionMaster" };

SelectionMaster::SelectionMaster (var params)
    : RunningSourceItem (params, kind)
{
    // The default 1 for a new master (so its first move off 1 starts it),
    // the loaded size for loaded data.
    previousSize = 1.0f;
    // A size set while a project loads still moves a master that is not loading itself.
    autoStartsWhileBrainLoads = true;

    addLayerParameter();
    updateName();

    followedChannel = new TargetParameter ("Followed Channel", "Channel to follow", "", ChannelFamilyManager::getInstance());
    followedChannel->targetType = TargetParameter::CONTAINER;
    followedChannel->searchLevel = 2;
    followedChannel->allowedTypes.add ("ChannelType");
    addControllable (followedChannel);

    masterMode = new EnumParameter ("Master mode", "type of master you want");
    masterMode->addOption ("Scale", SCALE)->addOption ("Inhibit", INHIBIT)->addOption ("Offset", OFFSET);
    addControllable (masterMode);

    addRunParameters (-2147483648.0f, ParameterFactory::noUpperBound);
    sizeValue->customizable = true;

    selection.setNiceName ("Selections");
    addChildContainer (&selection, false);

    if (auto* brain = Brain::getInstance())
        brain->registerSelectionMaster (this, id->intValue());
}

SelectionMaster::~SelectionMaster()
{
    // No cycle locks or reads the master past this point.
    holdStructureLock();
    // The lookup does not create a Brain, so a master destroyed after the Brain does not bring a
    // new one to life.
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->unregisterSelectionMaster (this);
    leaveChannels();
}

//==============================================================================
void SelectionMaster::updateName()
{
    idtitle::apply<SelectionMasterManager> (*this);
}

void SelectionMaster::registerWithBrain (Brain& brain, bool swap)
{
    brain.registerSelectionMaster (this, id->intValue(), swap);
}

//==============================================================================
bool SelectionMaster::containsChannelAt (SubFixtureChannel* c, int slot)
{
    // A slot from before a change is refused rather than misread.
    return c != nullptr && slot >= 0 && slot < (int) slotChannels.size() && slotChannels[(size_t) slot] == c;
}

Array<SubFixtureChannel*> SelectionMaster::getChannels()
{
    const ScopedLock cl (channelLock);
    return channels;
}

void SelectionMaster::channelDeleted (SubFixtureChannel* c)
{
    // The channel has already left every source's list itself.
    const ScopedLock cl (channelLock);
    channels.removeAllInstancesOf (c);
    releaseSlot (c);
    // Once the last channel is gone this is false, and updateChannels returns early again for a
    // stopped master.
    joined = ! slotOf.empty();
}

int SelectionMaster::takeSlot (SubFixtureChannel* c)
{
    // A freed slot is used before the table grows: with slots 0, 1 and 2 taken and 1 released, the
    // next channel gets 1, not 3.
    int slot = (int) slotChannels.size();
    if (freeSlots.empty())
    {
        slotChannels.push_back (c);
    }
    else
    {
        slot = freeSlots.back();
        freeSlots.pop_back();
        slotChannels[(size_t) slot] = c;
    }
    slotOf.emplace (c, slot);
    return slot;
}

void SelectionMaster::releaseSlot (SubFixtureChannel* c)
{
    auto it = slotOf.find (c);
    if (it == slotOf.end())
        return;
    // The slot is emptied rather than erased: erasing would shift the later channels away from the
    // numbers they were given on joining.
    slotChannels[(size_t) it->second] = nullptr;
    freeSlots.push_back (it->second);
    slotOf.erase (it);
    if (slotOf.empty())
    {
        // No channel holds a number any more, so numbering can start again at 0.
        slotChannels.clear();
        freeSlots.clear();
    }
}

Array<SubFixtureChannel*> SelectionMaster::computeChannels()
{
    Array<SubFixtureChannel*> result;
    // With nothing linked, or something other than a ChannelType, the result is empty, and a
    // running master then leaves the channels it had joined.
    auto* type = dynamic_cast<ChannelType*> (followedChannel->getLinkedContainer());
    if (type == nullptr)
        return result;

    // The lock covers both the computation and the walk over the list that it leaves in the
    // selection.
    const ScopedLock sl (CommandSelectionManager::getSelectionLock());
    selection.computeSelectionWithHistory ({});
    for (auto* sf : selection.computedSelectedSubFixtures)
        if (auto* c = sf != nullptr ? sf->getChannel (type) : nullptr)
            result.add (c);
    return result;
}

void SelectionMaster::updateChannels()
{
    // A stopped master holds no channel: edits and loads cost nothing.
    if (! running && ! joined)
        return;

    const BrainStructureLock structure;
    const ScopedLock cl (channelLock);

    // An empty wanted list makes the stop use the same comparison as an edit. With A and B joined
    // and B and C wanted, A leaves, B keeps its slot and C joins.
    const auto next = running ? computeChannels() : Array<SubFixtureChannel*>();
    const std::unordered_set<SubFixtureChannel*> nextSet (next.begin(), next.end());
    auto* brain = Brain::getInstanceWithoutCreating();

    // Gathered first, because releaseSlot erases from slotOf and would invalidate the iterator of
    // a loop running over it.
    Array<SubFixtureChannel*> leaving;
    for (auto& joinedChannel : slotOf)
        if (nextSet.find (joinedChannel.first) == nextSet.end())
            leaving.add (joinedChannel.first);
    for (auto* c : leaving)
    {
        c->removeSelectionMaster (this);
        releaseSlot (c);
        if (brain != nullptr)
            brain->markChannelDirty (c);
    }

    // In selection order: the slots follow it.
    for (auto* c : next)
        if (slotOf.find (c) == slotOf.end())
        {
            // takeSlot enters the channel in slotOf, so a channel that appears twice in the wanted
            // list is joined once.
            c->addSelectionMaster (this, takeSlot (c));
            if (brain != nullptr)
                brain->markChannelDirty (c);
        }

    channels = next;
    joined = ! slotOf.empty();
}

void SelectionMaster::leaveChannels()
{
    const ScopedLock cl (channelLock);
    auto* brain = Brain::getInstanceWithoutCreating();
    // Walks slotOf without releaseSlot, which would erase entries under the loop; the tables are
    // cleared together afterwards.
    for (auto& joinedChannel : slotOf)
    {
        joinedChannel.first->removeSelectionMaster (this);
        if (brain != nullptr)
            brain->markChannelDirty (joinedChannel.first);
    }
    channels.clearQuick();
    slotOf.clear();
    slotChannels.clear();
    freeSlots.clear();
    joined = false;
}

void SelectionMaster::refreshChannels()
{
    const ScopedLock cl (channelLock);
    if (auto* brain = Brain::getInstanceWithoutCreating())
        for (auto& joinedChannel : slotOf)
            brain->markChannelDirty (joinedChannel.first);
}

//==============================================================================
void SelectionMaster::autoStartStop (float v)
{
    // For "Scale" the neutral size is 1: going from 1 to 0.5 starts, 0.5 to 0.8 does nothing, 0.8
    // to 1 stops, and 0.5 to 1.5 starts because it jumps over 1. The comparisons are exact, so
    // 0.999 is not neutral.
    const int mode = getMasterMode();
    const float neutral = mode == OFFSET ? 0.0f : 1.0f;
    const float p = previousSize.load();

    if (p != neutral)
    {
        if (v == neutral)
            stop();
        else if ((p < neutral && neutral < v) || (v < neutral && neutral < p))
            start();
    }
    else if (v != neutral)
    {
        start();
    }
}

void SelectionMaster::onOwnParameterChangedInternal (Parameter* p)
{
    RunningSourceItem::onOwnParameterChangedInternal (p);

    if (p == masterMode)
    {
        // The mirror is written before the channels are marked, so a computation that follows the
        // mark reads the new mode.
        modeMirror = (int) masterMode->getValueData();
        refreshChannels();
    }

    if (p == followedChannel)
        updateChannels();
}

void SelectionMaster::onDescendantControllableChangedInternal (ControllableContainer*, Controllable*)
{
    updateChannels();
}
