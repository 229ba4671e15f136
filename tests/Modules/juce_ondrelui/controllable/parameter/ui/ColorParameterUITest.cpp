/*
 * Renders a ColorParameterUI into an image and compares single pixels to tell its checks, fill and
 * outline apart. A second test feeds text lists straight to the static boundsFromTexts and needs
 * no widget.
 */
#include <gtest/gtest.h>
#include "helpers/WidgetCleanup.h"
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/controllable/parameter/ui/ColorParameterUI.h>

using namespace juce;

// Headless: painted into an image; the selector is opened by the window tests.

namespace
{
    using Cleanup = lumivar::test::WidgetCleanup;

    // Members are built from top to bottom, so the parameter is in its container before the widget
    // is made. Destruction runs the other way: the widget goes first, and the Cleanup base runs
    // after the members are gone.
    struct Swatch : Cleanup
    {

        Image paint (Colour c, int w = 200, int h = 18)
        {
            tint->setColor (c);
            ui.setSize (w, h);
            Image image (Image::ARGB, w, h, true);
            image.clear (image.getBounds(), Colours::black);
            Graphics g (image);
            ui.paint (g);
            return image;
        }

        ColorParameter* tint = new ColorParameter ("Tint", "");
        ControllableContainer root { "Fixture" };
        // The comma expression lets addControllable run as part of member initialisation; the bool
        // only gives the call a place to stand.
        bool added = (root.addControllable (tint), true);
        ColorParameterUI ui { Array<ColorParameter*> { tint } };
    };
}

TEST (ColorParameterUI, SwatchShowsChecksOnlyWhileNotOpaque)
{
    Swatch s;
    EXPECT_FALSE (s.ui.showLabel);

    // Opaque: one flat colour inside the outline.
    auto opaque = s.paint (Colour (0xFF404040));
    EXPECT_EQ (opaque.getPixelAt (5, 9), opaque.getPixelAt (14, 9));

    // Half transparent in 200 x 18: checks of 9 x 9 show through, alternating along x.
    auto half = s.paint (Colour (0xFF404040).withAlpha (0.5f));
    // Half of the height 18 gives checks of 9, so x = 5, 14 and 23 lie in the first, second and
    // third check of the top row.
    const auto a = half.getPixelAt (5, 5), b = half.getPixelAt (14, 5), c = half.getPixelAt (23, 5);
    EXPECT_NE (a, b);
    EXPECT_EQ (a, c);
    EXPECT_GT (a.getRed(), opaque.getPixelAt (5, 9).getRed()) << "white shows through the swatch";

    // Read-only: no outline, so the edge pixel is the colour itself.
    const auto edited = s.paint (Colour (0xFF404040)).getPixelAt (100, 1);
    s.tint->setFeedbackOnly (true);
    const auto readOnly = s.paint (Colour (0xFF404040)).getPixelAt (100, 1);
    EXPECT_GT (edited.getRed(), readOnly.getRed());
    EXPECT_EQ (readOnly, opaque.getPixelAt (100, 9));
}

TEST (ColorParameterUI, BoundsFromTheRangeWindowTexts)
{
    struct Case { StringArray mins, maxs; Array<var> min, max; };
    const Case cases[] = {
        { { "0", "0", "0", "0" }, { "1", "1", "1", "1" }, { 0.0f, 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 1.0f, 1.0f } },
        { { "0.2", "x", "", "0.5" }, { "0.1", "0.7", "abc", "1" }, { 0.2f, 0.0f, 0.0f, 0.5f }, { 0.2f, 0.7f, 0.0f, 1.0f } },
    };
    for (auto& c : cases)
    {
        var mn, mx;
        ColorParameterUI::boundsFromTexts (c.mins, c.maxs, mn, mx);
        ASSERT_EQ (mn.size(), 4);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ ((float) mn[i], (float) c.min[i]) << c.mins.joinIntoString (",") << " #" << i;
            EXPECT_FLOAT_EQ ((float) mx[i], (float) c.max[i]) << c.maxs.joinIntoString (",") << " #" << i;
        }
    }
}
