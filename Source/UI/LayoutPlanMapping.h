#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** Where a layout's plan lies in the layout viewer and how its units map to
    pixels: the plan keeps the layout's proportions and fills the width, or the
    height below the 20-pixel toolbar. Each "From To" pair is put in ascending
    order first, so the plan, the paths, the grid, the tracker cross and the
    pointer all agree however the pair is stored. Also the viewer's small
    geometric rules: pick colours, label boxes and snapping. */
struct LayoutPlanMapping
{
    static constexpr int toolbarHeight = 20;

    /** No plan (valid false) when either extent has no length. */
    static LayoutPlanMapping compute (juce::Point<float> fromToX, juce::Point<float> fromToY, int width, int height);

    bool valid = false;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    /** The plan in component pixels. */
    juce::Rectangle<float> area;

    float pixelsPerUnit() const     { return area.getWidth() / (x1 - x0); }
    /** A layout point in pixels from the plan's top-left corner (y grows upwards on the plan). */
    juce::Point<float> toPlan (juce::Point<float> layoutPoint) const;
    /** A component pixel in layout units. */
    juce::Point<float> toLayout (juce::Point<float> componentPixel) const;

    /** The colour that paints pick id into the pick image, and the id read back at a pixel (0: nothing). */
    static juce::Colour pickColour (int id);
    static int pickIdAt (const juce::Image& pickImage, juce::Point<float> position);

    /** The box and justification of a tile's label by "Label position"
        (0 centred, 1 top, 2 right, 3 bottom, 4 left); an empty box for 5 (hidden). */
    static juce::Rectangle<float> labelBox (juce::Rectangle<float> tile, int position, juce::Justification& justification);

    /** v on the nearest multiple of step, an exact half away from zero; v itself for a step of 0 or less. */
    static float snap (float v, float step);
};
