/*
 * Pairs a channel type with a level from 0 to 1. The type is a link looked up at each call, so
 * users of getChannelType test for null: Preset::computeValues skips such a value.
 */
#include "PresetValue.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/FixtureType/FixtureTypeParameters.h"

using namespace juce;

const ConsoleItemKind PresetValue::kind { "BaseItem", nullptr, nullptr, "", nullptr, "Value" };

PresetValue::PresetValue (var params)
    : ConsoleItem (params, kind, true)
{
    dataType = "PresetValue";

    channelType = FixtureTypeParameters::makeChannelType (getUniqueNameForNewMember ("Channel type"));
    // Narrows the choice of targets to channel types.
    channelType->allowedTypes.add ("ChannelType");
    addControllable (channelType);

    canBeDisabled = false;

    value = new FloatParameter (getUniqueNameForNewMember ("Value"), "Value of this channel", 0, 0, 1);
    addControllable (value);
}

PresetValue::~PresetValue()
{
    // Waits for engine readers before the parameters can go.
    holdStructureLock();
    isBeingDestroyed = true;
}

ChannelType* PresetValue::getChannelType() const
{
    return dynamic_cast<ChannelType*> (channelType->getLinkedContainer());
}
