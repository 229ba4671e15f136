/*
 * Builds the timing parameters and keeps the editor showing only those that the chosen type uses.
 * Loading, a change of type and a change of a field that affects visibility all lead to
 * refreshVisibility, which sets the hide flags and asks for an editor rebuild.
 */
#include "CommandTiming.h"

using namespace juce;

CommandTiming::CommandTiming (var)
    : ControllableContainer ("Timing")
{
    saveAndLoadRecursiveData = true;
    editorIsCollapsed = false;

    timingType = new EnumParameter ("Timing type", "What kind of timing do you want to apply ?");
    timingType->addOption ("Cue timing", "cue")->addOption ("Raw Timing", "raw")
              ->addOption ("Preset", "preset")->addOption ("Channel filtered", "filtered");
    addControllable (timingType);

    presetId = new IntParameter ("ID", "ID of the preset", 1, 1, std::numeric_limits<int>::max());
    addControllable (presetId);

    fields.addParameters (*this);
    addChildContainer (&filteredTimings);
    fields.addChildren (*this);

    refreshVisibility();
}

CommandTiming::~CommandTiming() = default;

void CommandTiming::removeCueTimingOption()
{
    timingType->removeOption ("Cue timing");
    // Moves the value off the option just removed, which may have been the current one.
    timingType->setValueWithData ("raw");
    refreshVisibility();
}

void CommandTiming::refreshVisibility()
{
    const String t = timingType->getValueDataAsString();
    // Each part tests for its own type, so "cue" matches none of them and leaves only the type
    // selector showing.
    presetId->hideInEditor = t != "preset";
    fields.refreshVisibility (t == "raw");
    filteredTimings.hideInEditor = t != "filtered";
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void CommandTiming::afterLoad()
{
    refreshVisibility();
}

void CommandTiming::onOwnParameterChanged (Parameter* p)
{
    ControllableContainer::onOwnParameterChanged (p);
    if (p == timingType || fields.isVisibilityParameter (p))
        refreshVisibility();
}
