/*
 * Draws the corner grip and picks its colour from the live state of the mouse sources.
 */
#include "ItemResizerComponent.h"

namespace juce
{

ItemResizerComponent::ItemResizerComponent()
{
    setMouseCursor (MouseCursor::BottomRightCornerResizeCursor);
    setRepaintsOnMouseActivity (true);
}

bool ItemResizerComponent::isActive() const
{
    // A mouse counts while merely hovering, a touch or pen only while dragging.
    for (auto& source : Desktop::getInstance().getMouseSources())
        if (source.getComponentUnderMouse() == this && (source.isDragging() || ! (source.isTouch() || source.isPen())))
            return true;
    return false;
}

void ItemResizerComponent::paint (Graphics& g)
{
    g.setColour (isActive() ? Colour (activeColour) : Colours::lightgrey.withAlpha (0.3f));

    // At 30 by 30, the middle of the three lines runs from (10, 30) to (30, 10).
    const int w = getWidth(), h = getHeight();
    for (int i = 0; i < 3; ++i)
        g.drawLine ((float) (w * i) / 3.0f, (float) h, (float) w, (float) (h * i) / 3.0f, 1.0f);
}

} // namespace juce
