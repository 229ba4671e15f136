#pragma once

#include <juce_ondrelui/helpers/OSCQueryValueContainer.h>

namespace juce
{

/** The inspector editor of an OSCQuery node: the enabling container's
    editor with a toggle for each switch the node offers, at the right of
    its header, shown while the node holds more than one controllable. */
class OSCQueryHelpers::OSCQueryValueContainerEditor : public EnablingControllableContainerEditor
{
public:
    OSCQueryValueContainerEditor (OSCQueryValueContainer* container, bool isRoot);
    ~OSCQueryValueContainerEditor() override;

    /** Null when the node does not offer the switch. */
    std::unique_ptr<BoolToggleUI> listenUI, syncUI;

    void resizedHeader (Rectangle<int>& header) override;

    /** The width of a toggle and the gap between the two. */
    static constexpr int toggleWidth = 60, toggleGap = 16;

private:
    WeakReference<ControllableContainer> node;

    JUCE_DECLARE_NON_COPYABLE (OSCQueryValueContainerEditor)
};

} // namespace juce
