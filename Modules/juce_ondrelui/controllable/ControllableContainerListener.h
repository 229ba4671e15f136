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
    virtual void containerNiceNameChanged (ControllableContainer*) {}
    virtual void containerLoaded (ControllableContainer*) {}
};

} // namespace juce
