#pragma once

namespace juce
{

class ControllableContainer;

/** Synchronous listener of a container; every body is empty. A listener must
    unregister itself before it dies. */
class ControllableContainerListener
{
public:
    virtual ~ControllableContainerListener() = default;

    virtual void controllableAdded (Controllable*) {}
    virtual void controllableRemoved (Controllable*) {}
    virtual void controllableContainerAdded (ControllableContainer*) {}
    virtual void controllableContainerRemoved (ControllableContainer*) {}
    virtual void controllableFeedbackUpdate (ControllableContainer* /*source*/, Controllable*) {}
    virtual void controllableStateUpdate (ControllableContainer* /*source*/, Controllable*) {}
    virtual void childStructureChanged (ControllableContainer*) {}
    virtual void childAddressChanged (ControllableContainer*) {}
    /** The container's own control address changed: it, or a container
        above it, was renamed or moved. Told by every container of the
        branch, before any list above has its index of names updated. */
    virtual void containerControlAddressChanged (ControllableContainer*) {}
    virtual void containerNiceNameChanged (ControllableContainer*) {}
    virtual void containerLoaded (ControllableContainer*) {}
};

} // namespace juce
