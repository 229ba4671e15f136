/*
 * Adds up to two switches to the header of a container's editor. The constructor makes a toggle
 * for each parameter the container has, and resizedHeader, run after the base class has taken its
 * share, places them from the right edge inwards.
 */
#include "OSCQueryValueContainerEditor.h"

namespace juce
{

OSCQueryHelpers::OSCQueryValueContainerEditor::OSCQueryValueContainerEditor (OSCQueryValueContainer* c, bool isRoot)
    : EnablingControllableContainerEditor (Array<EnablingControllableContainer*> { c }, isRoot),
      node (c)
{
    for (auto [parameter, ui] : { std::make_pair (c != nullptr ? c->listen : nullptr, &listenUI),
                                  std::make_pair (c != nullptr ? c->sync : nullptr, &syncUI) })
    {
        // A null container takes this path for both switches, so neither toggle is made.
        if (parameter == nullptr)
            continue;
        ui->reset (parameter->createImageToggle (Image(), Image()));
        addAndMakeVisible (ui->get());
    }
    // A layout made during the base constructor could not reach this class's resizedHeader, so it
    // is done again with the toggles in place.
    resized();
}

OSCQueryHelpers::OSCQueryValueContainerEditor::~OSCQueryValueContainerEditor()
{
    listenUI.reset();
    syncUI.reset();
}

void OSCQueryHelpers::OSCQueryValueContainerEditor::resizedHeader (Rectangle<int>& header)
{
    EnablingControllableContainerEditor::resizedHeader (header);

    // The switches only mean something for a node that holds values besides them.
    auto* c = node.get();
    const bool shown = c != nullptr && c->controllables.size() > 1;
    auto place = [&] (BoolToggleUI& toggle)
    {
        toggle.setVisible (shown);
        // Space is taken even for a hidden toggle. With 300 pixels left, listen gets 240 to 300,
        // the gap ends at 224 and sync gets 164 to 224, each then inset by 3.
        toggle.setBounds (header.removeFromRight (jmin (toggleWidth, header.getWidth())).reduced (3));
    };

    if (listenUI != nullptr)
        place (*listenUI);
    if (syncUI != nullptr)
    {
        if (listenUI != nullptr)
            header.removeFromRight (jmin (toggleGap, header.getWidth()));
        place (*syncUI);
    }
}

} // namespace juce
