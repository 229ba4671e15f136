/*
 * Covers the status light from its colour map to the screen: which map entry a value selects,
 * which pixels the shape fills, how presses change a bool, and how the option table writes the map
 * back. The Lights fixture supplies one number, one bool and one string parameter, because the
 * light treats these kinds differently. Presses go straight to the mouse handlers and painting
 * goes into an image, so no window is opened.
 */
#include <gtest/gtest.h>
#include "helpers/WidgetCleanup.h"
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/controllable/parameter/ui/ColorParameterUI.h>
#include <juce_ondrelui/controllable/parameter/ui/ColorStatusUI.h>

using namespace juce;

namespace
{
    using Cleanup = lumivar::test::WidgetCleanup;

    Parameter::StatusColour rgba (Colour c)   { return { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha() }; }

    // Tests compare this count with an earlier reading, so steps already in the shared history do
    // not matter.
    int undoSteps()     { return UndoMaster::getInstance()->getUndoDescriptions().size(); }

    // Builds a left-over-nothing mouse event at (10, 10) and calls the handler directly; a full
    // click therefore takes two calls, one with release false and one with release true.
    void press (Component& c, ModifierKeys mods, bool release)
    {
        const Point<float> at (10, 10);
        const MouseEvent e (Desktop::getInstance().getMainMouseSource(), at, mods, 0, 0, 0, 0, 0,
                            &c, &c, Time::getCurrentTime(), at, Time::getCurrentTime(), 1, false);
        if (release)
            c.mouseUp (e);
        else
            c.mouseDown (e);
    }

    struct Lights : Cleanup
    {
        Lights()
        {
            // The members below are already initialised when this body runs. The casts give the
            // list one common element type, which the loop needs.
            for (auto* p : { (Parameter*) level, (Parameter*) on, (Parameter*) name })
                root.addControllable (p);
        }

        ControllableContainer root { "Fixture" };
        FloatParameter* level = new FloatParameter ("Level", "", 0.0, -1.0, 2.0);
        BoolParameter* on = new BoolParameter ("On", "", false);
        StringParameter* name = new StringParameter ("Name", "", "a");
    };
}

TEST (ColorStatus, NumbersTakeTheGreatestKeyNotAboveTheValue)
{
    Lights f;
    auto& map = f.level->getColorStatusMap();
    map.set (0.0, rgba (Colours::red));
    map.set (0.5, rgba (Colours::lime));
    map.set (1.0, rgba (Colours::blue));
    ColorStatusUI ui (Array<Parameter*> { f.level });

    struct Case { double value; Colour expected; };
    // The keys are 0, 0.5 and 1, so 0.7 falls back to 0.5 (lime) and 2.0 to 1 (blue). -0.1 lies
    // inside the parameter's range of -1 to 2 but below the lowest key, so it gets the translucent
    // black used when no entry applies.
    const Case cases[] = { { 0.7, Colours::lime }, { 1.0, Colours::blue }, { 2.0, Colours::blue }, { 0.0, Colours::red }, { -0.1, Colour (0x66000000) } };
    for (auto& c : cases)
    {
        f.level->setValue (c.value);
        EXPECT_EQ (ui.getCurrentColor(), c.expected) << c.value;
    }

    // Other kinds take the exact entry only.
    f.name->getColorStatusMap().set ("a", rgba (Colours::yellow));
    ColorStatusUI text (Array<Parameter*> { f.name });
    EXPECT_EQ (text.getCurrentColor(), Colours::yellow);
    // "b" has no entry, and a string has no nearest lower key to fall back on.
    f.name->setValue ("b");
    EXPECT_EQ (text.getCurrentColor(), Colour (0x66000000));
}

TEST (ColorStatus, CircleOrSquareInTheLightsColour)
{
    Lights f;
    f.level->getColorStatusMap().set (0.0, rgba (Colours::red));
    ColorStatusUI circle (Array<Parameter*> { f.level }, true);
    ColorStatusUI square (Array<Parameter*> { f.level }, false);
    // Without the label the light has the whole 60 x 40 area, which the pixel positions below rely
    // on.
    circle.showLabel = square.showLabel = false;

    auto paint = [] (Component& c)
    {
        c.setSize (60, 40);
        // The image starts fully transparent, so an alpha of 0 proves that the light did not draw
        // there.
        Image image (Image::ARGB, 60, 40, true);
        Graphics g (image);
        c.paint (g);
        return image;
    };
    const auto ci = paint (circle), si = paint (square);
    // A circle of diameter 36 round (30, 20): its centre is red, the box corner and the sides are not.
    EXPECT_EQ (ci.getPixelAt (30, 20), Colours::red);
    // The radius is 18. The corner (14, 4) is 16 away on both axes, about 22.6 from the centre,
    // and (8, 20) is 22 away, so both lie outside the circle. The second point is inside the
    // square.
    EXPECT_EQ (ci.getPixelAt (14, 4).getAlpha(), 0);
    EXPECT_EQ (ci.getPixelAt (8, 20).getAlpha(), 0);
    // The rounded square fills 2..58 across.
    EXPECT_EQ (si.getPixelAt (8, 20), Colours::red);
    EXPECT_EQ (si.getPixelAt (0, 20).getAlpha(), 0);
}

TEST (ColorStatus, ABoolLightTogglesInOneStepOrMomentarilyWithAlt)
{
    Lights f;
    ColorStatusUI ui (Array<Parameter*> { f.on });
    const int steps = undoSteps();

    press (ui, ModifierKeys::leftButtonModifier, false);
    // The value and the step count are checked only after the release, so press and release
    // together must leave exactly one undo step.
    press (ui, ModifierKeys(), true);
    EXPECT_TRUE (f.on->boolValue());
    EXPECT_EQ (undoSteps(), steps + 1);

    const ModifierKeys alt (ModifierKeys::leftButtonModifier | ModifierKeys::altModifier);
    // With Alt the press flips the value from true to false and the release flips it back. Neither
    // adds to the history, so the count stays at steps + 1.
    press (ui, alt, false);
    EXPECT_FALSE (f.on->boolValue());
    press (ui, alt, true);
    EXPECT_TRUE (f.on->boolValue());
    EXPECT_EQ (undoSteps(), steps + 1);

    // A number light ignores presses.
    ColorStatusUI number (Array<Parameter*> { f.level });
    press (number, ModifierKeys::leftButtonModifier, false);
    EXPECT_EQ (undoSteps(), steps + 1);
}

TEST (ColorStatus, TheOptionTableRewritesTheMapFromItsRows)
{
    Lights f;
    auto& map = f.level->getColorStatusMap();
    map.set (0.1, rgba (Colours::red));

    ColorStatusUI::ColorOptionManager table (f.level);
    ASSERT_EQ (table.optionsUI.size(), 6);
    EXPECT_EQ (table.getBounds(), (Rectangle<int> (0, 0, 200, 140)));
    // Opening changes no key, even one single precision would round.
    EXPECT_TRUE (map.contains (0.1));
    EXPECT_EQ (map.size(), 1);

    auto* row = table.optionsUI[1];
    // The synchronous notification makes the table rewrite the map before setText returns, so the
    // map can be checked without a message loop.
    row->label.setText ("0.5", sendNotificationSync);
    row->colorParam.setColor (Colours::blue);
    // The key 0.1 from before the table was opened keeps its own row, so the edited row adds a
    // second entry.
    EXPECT_EQ (map.size(), 2);
    EXPECT_TRUE (map.contains (0.5));
    EXPECT_EQ (map[0.5], rgba (Colours::blue));

    // Text that is no number is key 0; clearing the text removes the key.
    row->label.setText ("abc", sendNotificationSync);
    EXPECT_TRUE (map.contains (0.0));
    row->label.setText ("", sendNotificationSync);
    EXPECT_EQ (map.size(), 1);

    // Bools get rows 0 and 1; other kinds keep their keys as entered.
    ColorStatusUI::ColorOptionManager bools (f.on);
    EXPECT_EQ (bools.optionsUI.size(), 2);
    // The row for true is stored under the integer key 1, even though nothing was set in this map
    // beforehand.
    EXPECT_TRUE (f.on->getColorStatusMap().contains (1));

    f.name->getColorStatusMap().set ("007", rgba (Colours::red));
    ColorStatusUI::ColorOptionManager names (f.name);
    ASSERT_EQ (names.optionsUI.size(), 1);
    // A round trip through a number would turn this key into 7, so finding "007" shows that string
    // keys are not parsed.
    EXPECT_TRUE (f.name->getColorStatusMap().contains ("007"));
    EXPECT_EQ (f.name->getColorStatusMap().size(), 1);
}
