/*
 * Defines a raw timing limited to one channel family or type, and the manager that lists such
 * timings. Each item pairs a target filter with a set of timing fields, and refreshes their
 * visibility after loading or when a field that controls it changes.
 */
#include "CommandTimingFiltered.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"

using namespace juce;

CommandTimingFiltered::CommandTimingFiltered (var params)
    : BaseItem (params.getProperty ("name", "Timing").toString())
{
    saveAndLoadRecursiveData = true;
    editorIsCollapsed = false;

    filter = new TargetParameter ("Filter", "Select a family or a channel type that will be targeted by this timing, leave empty applies for all.",
                                  "", ChannelFamilyManager::getInstance());
    filter->targetType = TargetParameter::CONTAINER;
    filter->allowedTypes.add ("ChannelFamily");
    filter->allowedTypes.add ("ChannelType");
    addControllable (filter);

    fields.addParameters (*this);
    fields.addChildren (*this);
    refreshVisibility();
}

CommandTimingFiltered::~CommandTimingFiltered()
{
    // Taken in the destructor's body, which runs before the members are destroyed.
    holdStructureLock();
}

void CommandTimingFiltered::refreshVisibility()
{
    // An item has no timing type to choose, so its fields are passed true here, where
    // CommandTiming passes true only for "raw".
    fields.refreshVisibility (true);
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void CommandTimingFiltered::afterLoad()
{
    refreshVisibility();
}

void CommandTimingFiltered::onOwnParameterChangedInternal (Parameter* p)
{
    if (fields.isVisibilityParameter (p))
        refreshVisibility();
}

CommandTimingFilteredManager::CommandTimingFilteredManager (const String& name)
    : BaseManager<CommandTimingFiltered> (name)
{
    itemTypeName = "CommandTimingFiltered";
    selectItemOnAdd = false;
}

CommandTimingFilteredManager::~CommandTimingFilteredManager() = default;
