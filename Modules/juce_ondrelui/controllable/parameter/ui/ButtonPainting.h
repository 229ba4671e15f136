#pragma once

namespace juce
{

/** The drawing shared by the push-button widgets (triggers, bool buttons)
    and their labels. */
class ButtonPainting
{
public:
    /** The widget's bounds, no wider than three heights when it shows no label. */
    static Rectangle<float> buttonArea (const Component& widget, bool showLabel);

    /** A radial gradient from c at the centre of area to c darkened by 0.5 at
        the widget's (2, 2), rounded by 4, stroked in c darkened by 0.4. */
    static void paintButton (Graphics& g, Rectangle<float> area, Colour c);

    /** The default label height: min(width, height - 4) - 16 of the text area, within 10 .. 40. */
    static float autoLabelHeight (const Component& widget);

    /** The text centred in the widget less 2 pixels each side, fitted on maxLines. */
    static void paintLabel (Graphics& g, const Component& widget, const String& text, Colour colour, float fontHeight, int maxLines);
};

} // namespace juce
