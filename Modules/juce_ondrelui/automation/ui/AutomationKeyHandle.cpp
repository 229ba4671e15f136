/*
 * Draws a key as a small dot and repaints it when the mouse enters, leaves, presses or releases.
 * The colour is read from the key at each paint, so the handle keeps no state of its own that
 * could differ from the key's.
 */
#include "AutomationKeyHandle.h"

namespace juce
{

AutomationKeyHandle::AutomationKeyHandle (AutomationKey* key)
    : InspectableContentComponent (key)
{
    drawSelectionOutline = false;
    bringToFrontOnSelect = false;
    highlightLinkedOnHover = false;
    setSize (size, size);
}

AutomationKeyHandle::~AutomationKeyHandle() = default;

Colour AutomationKeyHandle::stateColour (bool selected, bool preselected)
{
    // Selection is tested first, so a selected key inside a lasso stays orange.
    if (selected)
        return Colour ((uint8) 255, (uint8) 146, (uint8) 47);
    if (preselected)
        return InspectableContentComponent::preselectionColour();
    return Colour ((uint8) 102, (uint8) 102, (uint8) 102);
}

void AutomationKeyHandle::paint (Graphics& g)
{
    auto* key = inspectable.get();
    // The key can be gone before its handle; nothing is drawn then.
    if (key == nullptr)
        return;

    auto c = stateColour (key->isSelected, key->isPreselected);
    if (isMouseOverOrDragging())
        c = c.brighter (0.2f);

    // The 14 pixel component less 3 on each side leaves a dot of 8, so the area that takes the
    // mouse is larger than the dot.
    const auto dot = getLocalBounds().toFloat().reduced (3.0f);
    g.setColour (c);
    g.fillEllipse (dot);
    g.setColour (c.darker (0.4f));
    g.drawEllipse (dot, 1.0f);
}

void AutomationKeyHandle::mouseEnter (const MouseEvent& e)
{
    InspectableContentComponent::mouseEnter (e);
    repaint();
}

void AutomationKeyHandle::mouseExit (const MouseEvent& e)
{
    InspectableContentComponent::mouseExit (e);
    repaint();
}

void AutomationKeyHandle::mouseDown (const MouseEvent& e)
{
    // The press may select the key: the Inspector showing this curve then
    // builds its editor again and this handle is gone.
    const BailOutChecker checker (this);
    InspectableContentComponent::mouseDown (e);
    if (! checker.shouldBailOut())
        repaint();
}

void AutomationKeyHandle::mouseUp (const MouseEvent&)
{
    repaint();
}

} // namespace juce
