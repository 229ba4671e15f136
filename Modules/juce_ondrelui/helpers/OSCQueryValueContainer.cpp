/*
 * Builds a container whose optional switches are ordinary bool parameters, both starting off, and
 * pairs it with its custom editor.
 */
#include "OSCQueryValueContainer.h"
#include "ui/OSCQueryValueContainerEditor.h"

namespace juce
{

OSCQueryHelpers::OSCQueryValueContainer::OSCQueryValueContainer (const String& name, bool withListen, bool withSync)
    : EnablingControllableContainer (name)
{
    // A switch that is not offered stays null, so code using either pointer must test it, as the
    // loop below does.
    if (withListen)
        listen = addBoolParameter ("Listen", "When checked, the remote host sends every change of this node's values", false);
    if (withSync)
        sync = addBoolParameter ("Sync", "When checked, this node follows the nodes the remote host adds and removes under it", false);

    // They are the editor's header toggles, not rows of their own.
    for (auto* p : { listen, sync })
        if (p != nullptr)
            p->hideInEditor = true;
}

// Deletes neither switch, since the controllable list owns them.
OSCQueryHelpers::OSCQueryValueContainer::~OSCQueryValueContainer() = default;

InspectableEditor* OSCQueryHelpers::OSCQueryValueContainer::createEditor (bool isRoot, Array<Inspectable*>)
{
    return new OSCQueryValueContainerEditor (this, isRoot);
}

} // namespace juce
