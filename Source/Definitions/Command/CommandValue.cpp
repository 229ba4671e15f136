#include "CommandValue.h"
#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"

using namespace juce;

namespace
{
    constexpr int commandValueMaxInt = std::numeric_limits<int>::max();
}

CommandValue::CommandValue (var params)
    : BaseItem (params.getProperty ("name", "Value").toString())
{
    presetOrValue = new EnumParameter ("Value type", "What kind of value do you want to apply ?");
    presetOrValue->addOption ("Raw Values", "value")->addOption ("Preset", "preset")->addOption ("Release", "release");
    addControllable (presetOrValue);

    channelType = new TargetParameter ("Channel type", "Type of Channel", "", ChannelFamilyManager::getInstance());
    channelType->targetType = TargetParameter::CONTAINER;
    channelType->searchLevel = 2;
    channelType->allowedTypes.add ("ChannelType");
    addControllable (channelType);

    valueFrom = new FloatParameter ("Value", "Value of the first element", 0, 0, 1);
    addControllable (valueFrom);
    presetIdFrom = new IntParameter ("ID From", "ID of the preset for the first element", 0, 0, commandValueMaxInt);
    addControllable (presetIdFrom);
    thru = new BoolParameter ("Thru", "Do you want to apply to multiple elements ?", false);
    addControllable (thru);
    valueTo = new FloatParameter ("Value To", "Value of the last element", 0, 0, 1);
    addControllable (valueTo);
    presetIdTo = new IntParameter ("ID To", "ID of the preset for the last element", 0, 0, commandValueMaxInt);
    addControllable (presetIdTo);
    symmetry = new BoolParameter ("Symmetry", "Apply value with symmetry ?", false);
    addControllable (symmetry);
    randomize = new BoolParameter ("Randomize", "Randomize values", false);
    addControllable (randomize);
    htpOverride = new BoolParameter ("HTP Override", "If checked, HTP channels will be computed as LTP.", false);
    addControllable (htpOverride);
    stepSize = new FloatParameter ("Step size", "Size of the step", 1, 0, 2147483647.0);
    stepSize->hideInEditor = true;
    addControllable (stepSize);

    if (auto* brain = Brain::getInstance())
        brain->addCommandValue (this);

    refreshVisibility();
}

CommandValue::~CommandValue()
{
    holdStructureLock();
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->removeCommandValue (this);
}

void CommandValue::movePresetReference (int oldId, int newId)
{
    if (oldId != 0 && getKind() == "preset" && ! thru->boolValue() && presetIdFrom->intValue() == oldId)
        presetIdFrom->setValue (newId);
}

void CommandValue::refreshVisibility()
{
    const String kind = getKind();
    const bool isValue = kind == "value", isPreset = kind == "preset", isRelease = kind == "release";
    const bool t = thru->boolValue(), r = randomize->boolValue();

    channelType->hideInEditor = ! (isValue || isRelease);
    valueFrom->hideInEditor = ! isValue;
    valueTo->hideInEditor = ! (isValue && t);
    presetIdFrom->hideInEditor = ! isPreset;
    presetIdTo->hideInEditor = ! (isPreset && t);
    thru->hideInEditor = isRelease;
    symmetry->hideInEditor = ! (t && ! r);
    randomize->hideInEditor = ! t;
    htpOverride->hideInEditor = isRelease;
    stepSize->hideInEditor = ! valuesAsPath;

    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void CommandValue::afterLoad()
{
    refreshVisibility();
}

void CommandValue::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == presetOrValue)
    {
        // A whole family can only be released; the chosen target stays.
        const String kind = getKind();
        if (kind == "value")
            channelType->allowedTypes.removeString ("ChannelFamily");
        else if (kind == "release")
            channelType->allowedTypes.addIfNotAlreadyThere ("ChannelFamily");
    }

    if (p == thru || p == randomize || p == presetOrValue)
        refreshVisibility();
}

CommandValueManager::CommandValueManager (const String& name)
    : BaseManager<CommandValue> (name)
{
    itemTypeName = "CommandValue";
    selectItemOnAdd = false;
}

CommandValueManager::~CommandValueManager() = default;

void CommandValueManager::setValuesAsPath (bool asPath)
{
    valuesAsPath = asPath;
    for (auto* v : getItemsArray())
    {
        v->valuesAsPath = asPath;
        v->refreshVisibility();
    }
}

void CommandValueManager::onItemAdded (CommandValue* item, var)
{
    item->valuesAsPath = valuesAsPath;
    item->refreshVisibility();
}
