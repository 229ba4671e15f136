#pragma once

namespace juce
{

/** A node of a remote OSCQuery tree: its values as parameters, its child
    nodes as child containers, and up to two switches of its own, each made
    only when the node offers it: "Listen" (the remote host sends every
    change of the node's values, OSCQuery's LISTEN) and "Sync" (the node
    follows the nodes the remote host adds and removes under it). Its
    inspector editor shows the switches at the right of its header. */
class OSCQueryHelpers::OSCQueryValueContainer : public EnablingControllableContainer
{
public:
    OSCQueryValueContainer (const String& name, bool withListen, bool withSync);
    ~OSCQueryValueContainer() override;

    /** Null when the node does not offer it; owned by the controllable list. */
    BoolParameter* listen = nullptr;
    BoolParameter* sync = nullptr;

    /** An OSCQueryValueContainerEditor for this container. */
    InspectableEditor* createEditor (bool isRoot, Array<Inspectable*> inspectables = {}) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCQueryValueContainer)
};

} // namespace juce
