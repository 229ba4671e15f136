#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "X11Tools.h"

namespace lumivar::test
{

/** What the X display shows in an area of the screen (ImageMagick's import of
    the root window): the pixels as drawn, whatever the renderer. An invalid
    image when the grab failed. */
inline juce::Image grabScreenArea (juce::Rectangle<int> area)
{
    const auto shot = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("lumivar-screen-" + juce::Uuid().toString() + ".png");
    runTool ({ "import", "-window", "root", "-crop",
               juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+" + juce::String (area.getX()) + "+"
                   + juce::String (area.getY()),
               "+repage", shot.getFullPathName() });
    auto image = juce::ImageFileFormat::loadFrom (shot);
    shot.deleteFile();
    if (image.isValid() && image.getBounds() != area.withZeroOrigin())
        return {};
    return image;
}

/** The number of pixels whose red, green or blue differ between two images of one size (-1 for different sizes). */
inline int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return -1;
    int n = 0;
    area = area.getIntersection (a.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if ((a.getPixelAt (x, y).getARGB() & 0xFFFFFF) != (b.getPixelAt (x, y).getARGB() & 0xFFFFFF))
                ++n;
    return n;
}

} // namespace lumivar::test
