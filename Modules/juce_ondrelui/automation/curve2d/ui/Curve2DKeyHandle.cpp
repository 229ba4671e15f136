/*
 * Picks a key's colour from its state and draws it as a filled circle with a darker rim, lighter
 * under the mouse.
 */
#include "Curve2DKeyHandle.h"

namespace juce
{

Curve2DKeyHandle::Curve2DKeyHandle (Curve2DKey* k)
    : InspectableContentComponent (k), key (k)
{
    drawSelectionOutline = false;
    bringToFrontOnSelect = false;
    setRepaintsOnMouseActivity (true);
}

Colour Curve2DKeyHandle::getBaseColour()
{
    // Tested before key is used, since key is a plain pointer that does not show whether the key
    // still exists.
    if (inspectable.get() == nullptr)
        return Colour::greyLevel (0.4f);
    // The first match wins: a selected first key is orange, and a lone first key is green although
    // it has no next key.
    if (key->isSelected)
        return Colour (255, 146, 47);
    if (key->isPreselected)
        return Colour (104, 195, 252);
    if (key->isFirst)
        return Colour (153, 255, 102);
    return key->getNextKey() != nullptr ? Colour::greyLevel (0.4f) : Colours::yellow;
}

void Curve2DKeyHandle::paint (Graphics& g)
{
    auto c = getBaseColour();
    if (isMouseOverOrDragging())
    {
        // Moves each channel a sixth of the way to white: 0.4 becomes 0.5.
        auto lift = [] (float v) { return jlimit (0.0f, 1.0f, 1.0f - (1.0f - v) * 0.8333f); };
        c = Colour::fromFloatRGBA (lift (c.getFloatRed()), lift (c.getFloatGreen()), lift (c.getFloatBlue()), 1.0f);
    }

    // The 3 pixel margin leaves a circle 8 across in a 14 pixel handle.
    const Rectangle<float> r (3.0f, 3.0f, (float) jmax (0, getWidth() - 6), (float) jmax (0, getHeight() - 6));
    g.setColour (c);
    g.fillEllipse (r);
    auto darker = [] (float v) { return jlimit (0.0f, 1.0f, v * 0.71428573f); };
    g.setColour (Colour::fromFloatRGBA (darker (c.getFloatRed()), darker (c.getFloatGreen()), darker (c.getFloatBlue()), 1.0f));
    g.drawEllipse (r, 1.0f);
}

void Curve2DKeyHandle::mouseEnter (const MouseEvent& e)
{
    InspectableContentComponent::mouseEnter (e);
    repaint();
}

void Curve2DKeyHandle::mouseExit (const MouseEvent& e)
{
    InspectableContentComponent::mouseExit (e);
    repaint();
}

} // namespace juce
