/*
 * Holds one preset target: the two IDs that name a sub-fixture, and a sortable list of values.
 * Preset::computeValues resolves the IDs and reads the list through getValues, while sorting ranks
 * each value by its channel type's place in the families' list.
 */
#include "PresetSubFixtureValues.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"

using namespace juce;

const ConsoleItemKind PresetSubFixtureValues::kind { "BaseItem", nullptr, nullptr, "", nullptr, "SubFixture Value" };

namespace
{
    int channelTypeRank (PresetValue* v)
    {
        auto* type = v != nullptr ? v->getChannelType() : nullptr;
        // Sorting must not bring the manager into being; without it everything ranks -1 and the
        // values compare as equal.
        auto* families = ChannelFamilyManager::getInstanceWithoutCreating();
        if (type == nullptr || families == nullptr)
            return -1;
        return families->channelTypesList.indexOf (type);
    }
}

PresetSubFixtureValues::PresetSubFixtureValues (var params)
    : ConsoleItem (params, kind, true)
{
    canBeDisabled = false;

    fixtureId = new IntParameter (getUniqueNameForNewMember ("Fixture ID"),
                                        "ID of the target Fixture (0 means disabled, used only if preset is in same parameters mode",
                                        0, 0, INT32_MAX);
    addControllable (fixtureId);
    subFixtureId = new IntParameter (getUniqueNameForNewMember ("SubFixture ID"),
                                           "ID of the target SubFixture (0 means disabled, used only if preset is in same parameters mode",
                                           0, 0, INT32_MAX);
    addControllable (subFixtureId);

    // Copied values carry "PresetValue": the list takes them back.
    values.itemTypeName = "PresetValue";
    values.sortComparator.compareFunction = &PresetSubFixtureValues::compareValues;
    values.selectItemOnAdd = false;
    addChildContainer (&values, false);
    saveAndLoadRecursiveData = true;

    // A new target starts with one value, part of the target's own addition.
    if (params.isVoid())
        values.addItem (nullptr, var(), false, true);
}

PresetSubFixtureValues::~PresetSubFixtureValues()
{
    // Held before the values are cleared, so an engine pass still reading them ends first.
    holdStructureLock();
    isBeingDestroyed = true;
    values.clear();
}

int PresetSubFixtureValues::compareValues (PresetValue* a, PresetValue* b)
{
    // Places 4 and 1 give 3, so the second value goes first; a value without a channel type has -1
    // and precedes listed ones.
    return channelTypeRank (a) - channelTypeRank (b);
}

Array<PresetValue*> PresetSubFixtureValues::getValues()
{
    Array<PresetValue*> result;
    // Guards the copying only; the pointers stay valid through the structure lock.
    const ScopedLock sl (values.items.getLock());
    for (auto* v : values.items)
        if (v != nullptr)
            result.add (v);
    return result;
}
