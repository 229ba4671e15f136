/*
 * Guards one choice of a channel's resolution, the fine one: outside loading it is taken only if
 * the channel finds a coarse channel to serve. Both setters go through refuses, which asks
 * choosesFine what the value means and findsCoarseChannel whether the fixture type bears it out.
 * That search reads the channel list, so a fine choice set from another thread is posted to the
 * message thread and starts over there.
 */
#include "FixtureTypeChannelResolution.h"
#include "FixtureType.h"
#include "Definitions/ChannelFamily/ChannelType.h"

using namespace juce;

namespace
{
    const char* const fineOnlyData = "fine";

    ChannelType* resolutionChannelTypeOf (TargetParameter* t)
    {
        return t != nullptr ? dynamic_cast<ChannelType*> (t->getLinkedContainer()) : nullptr;
    }

    bool engineLoadsAFile()
    {
        auto* e = Engine::mainEngine;
        return e != nullptr && e->isLoadingFile;
    }
}

FixtureTypeChannelResolution::FixtureTypeChannelResolution (const String& name, FixtureTypeChannel& owner)
    : EnumParameter (name, ""),
      channel (owner)
{
    addOption ("8bits", "8bits");
    addOption ("16bits", "16bits");
    addOption ("Fine channel only", fineOnlyData);
}

// Gives true without a channel type or a parent list, as there is nothing to compare. Example in
// sub-fixture 1, with no virtual channels: Pan 8bits, Pan fine, Tilt fine. The second finds the
// first and gives true; the third passes the first, skips the second, meets itself and gives
// false.
bool FixtureTypeChannelResolution::findsCoarseChannel (FixtureTypeChannel& c)
{
    // The same steps as a fixture's build: virtual channels first, then the
    // channels in list order, where a fine channel with a type adds none.
    auto* type = resolutionChannelTypeOf (c.channelType);
    auto* list = dynamic_cast<FixtureTypeChannelManager*> (c.parentContainer.get());
    if (type == nullptr || list == nullptr)
        return true;

    const int subId = c.subFixtureId->intValue();

    if (auto* fixtureType = dynamic_cast<FixtureType*> (list->parentContainer.get()))
        for (auto* v : fixtureType->virtualChansManager.getItemsArray())
            if (v->subFixtureId->intValue() == subId && resolutionChannelTypeOf (v->channelType) == type)
                return true;

    for (auto* before : list->getItemsArray())
    {
        // A coarse channel further down does not count, so meeting c ends the search.
        if (before == &c)
            return false;
        if (before->subFixtureId->intValue() != subId)
            continue;
        if (before->isFineOnly() && resolutionChannelTypeOf (before->channelType) != nullptr)
            continue;

        // With multiple attributes on, the channel's own type is not compared, only those of its
        // logical channels.
        if (! before->multipleAttributes->boolValue())
        {
            if (resolutionChannelTypeOf (before->channelType) == type)
                return true;
            continue;
        }

        for (auto* l : before->logicalChannelsManager.getItemsArray())
            if (resolutionChannelTypeOf (l->channelType) == type)
                return true;
    }

    // Reached only when c is not in its parent's list.
    return false;
}

bool FixtureTypeChannelResolution::choosesFine (const var& v)
{
    // v holds the option's key, not its data: "Fine channel only" leads to "fine". An unknown key
    // has no entry and counts as not fine.
    auto* entry = getEntryForKey (v.toString());
    return entry != nullptr && entry->data.toString() == fineOnlyData;
}

bool FixtureTypeChannelResolution::refuses (const var& v)
{
    if (isCurrentlyLoadingData || engineLoadsAFile() || ! choosesFine (v) || findsCoarseChannel (channel))
        return false;

    // The type cannot be null here: findsCoarseChannel gives true for a channel without one, and
    // that returned above.
    const String typeName = resolutionChannelTypeOf (channel.channelType)->niceName;
    NLOGWARNING (channel.niceName, "\"" << v.toString() << "\" is refused for \"" << niceName << "\": no channel before it in sub-fixture "
                                      << channel.subFixtureId->intValue() << " is a " << typeName
                                      << " channel whose fine part it could be. It stays \"" << getValueKey() << "\".");
    return true;
}

void FixtureTypeChannelResolution::setValue (var v, bool silentSet, bool force, bool forceOverride)
{
    // The channel list belongs to the message thread: the check is made there.
    if (choosesFine (v) && ! isCurrentlyLoadingData && ! isOnMessageThreadOrLocked())
    {
        // Until the posted call runs, the old value stands. That call passes the thread test and
        // goes on to refuses.
        callOnMessageThread (WeakReference<Controllable> (this), [this, v, silentSet, force, forceOverride]
        {
            setValue (v, silentSet, force, forceOverride);
        });
        return;
    }

    if (refuses (v))
        return;

    EnumParameter::setValue (v, silentSet, force, forceOverride);
}

Parameter::ParameterSetValueAction* FixtureTypeChannelResolution::setValueUndoable (var oldValue, var newValue, bool onlyReturnAction)
{
    // Refused before it becomes a step: undo would hold one that changes nothing.
    if (isOnMessageThreadOrLocked() && refuses (newValue))
        return nullptr;

    return EnumParameter::setValueUndoable (oldValue, newValue, onlyReturnAction);
}
