/*
 * Builds one line of a command's value list, keeps its editor fields in step with its kind, and
 * registers it with the Brain while it lives. A change of kind, Thru or Randomize goes through
 * refreshVisibility to applyVisibility, which rewrites the hidden flags and asks for an editor
 * rebuild. Members made later take the same path without that request. The manager holds the path
 * mode and copies it into its values, because the step size shows only in that mode.
 */
#include "CommandValue.h"
#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"

using namespace juce;

namespace
{
    constexpr int commandValueMaxInt = std::numeric_limits<int>::max();
}

const LazyControllableSlot::Spec& CommandValue::spec (int index)
{
    using Spec = LazyControllableSlot::Spec;
    // The order is tied to the header, whose members ask for spec (0) to spec (8) by number:
    // inserting an entry in the middle would give the later members the wrong parameter. The index
    // is not checked. The table is built once, on the first call.
    static const Spec specs[] = {
        { "Value type", [] () -> Controllable*
          {
              auto* p = new EnumParameter ("Value type", "What kind of value do you want to apply ?");
              p->addOption ("Raw Values", "value")->addOption ("Preset", "preset")->addOption ("Release", "release");
              return p;
          }, false },
        { "ID From", [] () -> Controllable* { return new IntParameter ("ID From", "ID of the preset for the first element", 0, 0, commandValueMaxInt); }, false },
        { "Thru", [] () -> Controllable* { return new BoolParameter ("Thru", "Do you want to apply to multiple elements ?", false); }, false },
        { "Value To", [] () -> Controllable* { return new FloatParameter ("Value To", "Value of the last element", 0, 0, 1); }, false },
        { "ID To", [] () -> Controllable* { return new IntParameter ("ID To", "ID of the preset for the last element", 0, 0, commandValueMaxInt); }, false },
        { "Symmetry", [] () -> Controllable* { return new BoolParameter ("Symmetry", "Apply value with symmetry ?", false); }, false },
        { "Randomize", [] () -> Controllable* { return new BoolParameter ("Randomize", "Randomize values", false); }, false },
        { "HTP Override", [] () -> Controllable* { return new BoolParameter ("HTP Override", "If checked, HTP channels will be computed as LTP.", false); }, false },
        { "Step size", [] () -> Controllable*
          {
              auto* p = new FloatParameter ("Step size", "Size of the step", 1, 0, 2147483647.0);
              p->hideInEditor = true;
              return p;
          }, false },
    };
    return specs[index];
}

CommandValue::CommandValue (var params)
    : BaseItem (params.getProperty ("name", "Value").toString())
{
    channelType = new TargetParameter ("Channel type", "Type of Channel", "", ChannelFamilyManager::getInstance());
    channelType->targetType = TargetParameter::CONTAINER;
    channelType->searchLevel = 2;
    channelType->allowedTypes.add ("ChannelType");
    addControllable (channelType);

    valueFrom = new FloatParameter ("Value", "Value of the first element", 0, 0, 1);
    addControllable (valueFrom);

    // Declared after "Value", they stand after it.
    for (LazyControllableSlot* s : std::initializer_list<LazyControllableSlot*> {
             &presetIdFrom, &thru, &valueTo, &presetIdTo, &symmetry, &randomize, &htpOverride, &stepSize })
        s->placeAfterLastControllable();

    if (auto* brain = Brain::getInstance())
        brain->addCommandValue (this);

    // Uses channelType and valueFrom as plain pointers, so it has to come after both are made.
    refreshVisibility();
}

// The lock is taken first, so that leaving the Brain's list already happens under it.
// getInstanceWithoutCreating keeps a late deletion from bringing a new Brain to life.
CommandValue::~CommandValue()
{
    holdStructureLock();
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->removeCommandValue (this);
}

void CommandValue::movePresetReference (int oldId, int newId)
{
    // With 5 renumbered to 12, a preset line on 5 becomes 12, but a line from 5 Thru 8 keeps its
    // numbers. ID 0 is the value of an unset line and is never moved.
    if (oldId != 0 && getKind() == "preset" && ! thru.boolValueIfMade() && presetIdFrom.intValueIfMade() == oldId)
        presetIdFrom->setValue (newId);
}

void CommandValue::refreshVisibility()
{
    applyVisibility (true);
}

void CommandValue::applyVisibility (bool notify)
{
    const String kind = getKind();
    const bool isValue = kind == "value", isPreset = kind == "preset", isRelease = kind == "release";
    const bool t = thru.boolValueIfMade(), r = randomize.boolValueIfMade();

    // Unmade members get theirs when they are made.
    auto hide = [] (LazyControllableSlot& s, bool hidden)
    {
        // Going through getIfMade matters: touching the slot directly would create the parameter
        // just to hide it.
        if (auto* c = s.getIfMade())
            c->hideInEditor = hidden;
    };

    channelType->hideInEditor = ! (isValue || isRelease);
    valueFrom->hideInEditor = ! isValue;
    hide (valueTo, ! (isValue && t));
    hide (presetIdFrom, ! isPreset);
    hide (presetIdTo, ! (isPreset && t));
    hide (thru, isRelease);
    hide (symmetry, ! (t && ! r));
    hide (randomize, ! t);
    hide (htpOverride, isRelease);
    hide (stepSize, ! valuesAsPath);

    if (notify)
        postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void CommandValue::onControllableAdded (Controllable*)
{
    // Adding the channel type in the constructor can lead here before "Value" exists. valueFrom is
    // assigned last, so once it is set both pointers that applyVisibility uses are valid.
    if (valueFrom != nullptr)
        applyVisibility (false);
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
        // Switching to "preset" leaves the allowed types as they were, since the channel type is
        // hidden for that kind.
        if (kind == "value")
            channelType->allowedTypes.removeString ("ChannelFamily");
        else if (kind == "release")
            channelType->allowedTypes.addIfNotAlreadyThere ("ChannelFamily");
    }

    // These are the three parameters applyVisibility reads; another one used there must be added
    // here too.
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
    // setValuesAsPath reaches only the values already in the list, so one added later picks up the
    // mode here.
    item->valuesAsPath = valuesAsPath;
    item->refreshVisibility();
}
