#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/WidgetCleanup.h"

namespace lumivar::test
{

/** An item as the list panels show it: a colour unless asked otherwise. */
struct ViewItem : public juce::BaseItem
{
    explicit ViewItem (const juce::String& name = "Spot", bool withColour = true, bool canBeDisabled = true)
        : BaseItem (name, canBeDisabled)
    {
        if (withColour)
            enableItemColor();
    }

    juce::String getTypeString() const override    { return "Spot"; }
};

/** A mouse event on c (press at down, now at at) as the peer would deliver it. */
inline juce::MouseEvent mouseEventOn (juce::Component& c, juce::Point<float> down, juce::Point<float> at,
                                      juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0, 0, 0, 0, 0,
                             &c, &c, now, down, now, 1, down != at);
}

/** The pixel at the middle of what the component paints, its alpha ignored. */
inline juce::Colour paintedCentre (juce::Component& c)
{
    auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
}

} // namespace lumivar::test
