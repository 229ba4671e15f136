/*
 * Computes the geometry and does the drawing for push buttons, without keeping any state. Label
 * height and label drawing share one inset text area, so a font sized by autoLabelHeight relates
 * to the box paintLabel fills.
 */
namespace juce
{

namespace
{
    Rectangle<int> labelArea (const Component& widget)
    {
        return { 2, 2, jmax (0, widget.getWidth() - 4), jmax (0, widget.getHeight() - 4) };
    }
}

Rectangle<float> ButtonPainting::buttonArea (const Component& widget, bool showLabel)
{
    auto area = widget.getLocalBounds().toFloat();
    // A 200 x 20 widget without a label gives a button 60 wide, at the left edge.
    if (! showLabel)
        area.setWidth (jmin (area.getWidth(), area.getHeight() * 3.0f));
    return area;
}

void ButtonPainting::paintButton (Graphics& g, Rectangle<float> area, Colour c)
{
    g.setGradientFill (ColourGradient (c, area.getCentreX(), area.getCentreY(), c.darker (0.5f), 2.0f, 2.0f, true));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (c.darker (0.4f));
    g.drawRoundedRectangle (area, 4.0f, 2.0f);
}

float ButtonPainting::autoLabelHeight (const Component& widget)
{
    const auto area = labelArea (widget);
    // For a 100 x 50 widget the text area is 96 x 46, so the height is min(96, 42) - 16 = 26.
    return jlimit (10.0f, 40.0f, (float) (jmin (area.getWidth(), area.getHeight() - 4) - 16));
}

void ButtonPainting::paintLabel (Graphics& g, const Component& widget, const String& text, Colour colour, float fontHeight, int maxLines)
{
    g.setFont (Font (fontHeight));
    g.setColour (colour);
    g.drawFittedText (text, labelArea (widget), Justification::centred, maxLines);
}

} // namespace juce
