#pragma once

namespace juce
{

class ControllableContainer;

/** The queued event of a container. The references may have died by the time
    a listener reads them. */
struct ContainerAsyncEvent
{
    enum EventType
    {
        CONTROLLABLE_ADDED = 0,
        CONTROLLABLE_REMOVED = 1,
        CONTAINER_ADDED = 2,
        CONTAINER_REMOVED = 3,
        CONTROLLABLE_FEEDBACK_UPDATE = 4,
        CONTROLLABLE_STATE_UPDATE = 5,
        STRUCTURE_CHANGED = 6,
        CHILD_ADDRESS_CHANGED = 7,
        EDITOR_REBUILD_REQUESTED = 10,
        EDITOR_COLLAPSE_CHANGED = 11,
        CONTAINER_LOADED = 12
    };

    ContainerAsyncEvent (EventType t, ControllableContainer* sourceContainer,
                         ControllableContainer* target = nullptr, Controllable* controllable = nullptr)
        : type (t), source (sourceContainer), targetContainer (target), targetControllable (controllable)
    {
    }

    EventType type;
    WeakReference<ControllableContainer> source;
    WeakReference<ControllableContainer> targetContainer;
    WeakReference<Controllable> targetControllable;
};

} // namespace juce
