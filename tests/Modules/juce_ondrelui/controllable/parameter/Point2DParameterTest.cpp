/*
 * Checks the two-component point parameter: how input of other kinds becomes a point, how it is
 * limited, blended, described by attributes and saved. Most tests compare whole arrays by
 * component, and the conversion table also compares the x and y members, which have to follow the
 * value. Three-component points appear once, to show that editing one point leaves the start
 * values of others alone. The saved-form tests depend on the extended editor being shown, because
 * its options are written only then.
 */
#include "Modules/juce_ondrelui/controllable/parameter/KindTestHelpers.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using lumivar::test::expectComponents;
using lumivar::test::list;

namespace
{
const double p2NotANumber = std::numeric_limits<double>::quiet_NaN();
const double p2Infinity = std::numeric_limits<double>::infinity();
}

TEST (Point2DParameter, Construction)
{
    Point2DParameter p ("Position", "");
    expectComponents (p.getValue(), { 0, 0 });
    expectComponents (p.defaultValue, { 0, 0 });
    expectComponents (p.minimumValue, { -2147483648.0, -2147483648.0 });
    expectComponents (p.maximumValue, { 2147483648.0, 2147483648.0 });
    // The start bounds of -2147483648 and 2147483648 count as unlimited, so they make no range.
    EXPECT_FALSE (p.hasRange());
    EXPECT_FALSE (p.automationAvailable);
    EXPECT_EQ (p.getValueComponentNames(), StringArray ({ "X", "Y" }));
    EXPECT_EQ (p.getTypeString(), "Point2D");
    EXPECT_EQ (p.valueHint, "float, float");
}

TEST (Point2DParameter, ConversionTable)
{
    // Components are kept in single precision, so 0.1 comes back as (double) 0.1f. A plain number
    // gives its integer part as x and 0 as y: 3.7 becomes [3, 0], and with bounds of 0 to 1 it
    // becomes [1, 0]. Arrays with fewer than two elements are refused, which leaves the starting
    // [9, 9]. With the same bounds, [2, -1, 7] loses the 7 and is limited to [1, 0].
    struct { const char* what; bool bounded; var input; double x, y; } cases[] = {
        { "kept at single precision",        false, list ({ 0.1, 2 }),        (double) 0.1f, 2 },
        { "a number is [integer part, 0]",   false, 3.7,                      3, 0 },
        { "a NaN number is [0, 0]",          false, p2NotANumber,                      0, 0 },
        { "a huge number saturates",         false, 1.0e20,                   (double) (float) 2147483647, 0 },
        { "a text number",                   false, "-4.5",                   -4, 0 },
        { "a one-element array is refused",  false, list ({ 5 }),             9, 9 },
        { "an empty array is refused",       false, list ({}),                9, 9 },
        { "NaN component becomes 0",         false, list ({ p2NotANumber, 1 }),        0, 1 },
        { "infinite component is cut",       false, list ({ p2Infinity, -p2Infinity }),     2147483648.0, -2147483648.0 },
        { "limited, extra element dropped",  true,  list ({ 2, -1, 7 }),      1, 0 },
        { "within bounds",                   true,  list ({ 0.25, 0.75 }),    0.25, 0.75 },
        { "a number is limited too",         true,  3.7,                      1, 0 },
    };

    for (auto& c : cases)
    {
        Point2DParameter p ("Position", "");
        if (c.bounded)
            p.setBounds (0, 0, 1, 1);
        // A start that no conversion yields, so a refused input shows as an unchanged 9, 9.
        p.setPoint (9, 9);
        p.setValue (c.input);

        expectComponents (p.getValue(), { c.x, c.y });
        EXPECT_EQ (p.x, (float) c.x) << c.what;
        EXPECT_EQ (p.y, (float) c.y) << c.what;
        // The stored components are doubles even where the result is a whole number.
        EXPECT_TRUE (p.getValue()[0].isDouble()) << c.what;
    }
}

TEST (Point2DParameter, EqualityAndNotifications)
{
    Point2DParameter p ("Position", "");
    lumivar::test::ParameterRecorder r (p);

    p.setPoint (1, 2);
    p.setPoint (1, 2);
    p.setValue (list ({ 1, 2, 3 }));   // the extra element is dropped: still equal
    EXPECT_EQ (r.values.size(), 1);
    EXPECT_TRUE (p.valueOverridden);

    // Fewer than two components never compare as equal, not even with themselves, and neither do
    // plain numbers. Beyond the second, components are ignored.
    EXPECT_FALSE (p.valuesAreEqual (list ({ 1 }), list ({ 1 })));
    EXPECT_FALSE (p.valuesAreEqual (3, 3));
    EXPECT_TRUE (p.valuesAreEqual (list ({ 1, 2, 5 }), list ({ 1.0, 2.0 })));

    // Changing the default also moves the value, although 1, 2 had been set by hand, and clears
    // the override.
    p.setDefaultPoint (4, 5);
    expectComponents (p.getValue(), { 4, 5 });
    EXPECT_FALSE (p.valueOverridden);
}

TEST (Point2DParameter, RangeAndBounds)
{
    Point2DParameter p ("Position", "");
    p.setPoint (5, -5);
    // The point 5, -5 lies outside on both axes: x drops to 2 and y rises to -1.
    p.setBounds (0, -1, 2, 1);
    EXPECT_TRUE (p.hasRange());
    expectComponents (p.getValue(), { 2, -1 }); // an overridden value is limited to the new bounds

    p.setRange (0, 1);   // scalar bounds do not fit a point
    expectComponents (p.maximumValue, { 2, 1 });

    p.clearRange();
    EXPECT_FALSE (p.hasRange());
}

TEST (Point2DParameter, EditingOnePointLeavesTheOthersStartValues)
{
    // Points share their start arrays: an edit must replace, never write into them.
    Point2DParameter edited ("A", ""), untouched ("B", "");
    // The three calls replace the bounds, the default and the value, so each of the start arrays
    // is put to the test.
    edited.setBounds (-1, -2, 3, 4);
    edited.setDefaultPoint (1, 1);
    edited.setPoint (2, 3);

    Point3DParameter edited3 ("C", ""), untouched3 ("D", "");
    edited3.setRange (Array<var> { -1.0, -1.0, -1.0 }, Array<var> { 1.0, 1.0, 1.0 });
    edited3.setDefaultValue (Array<var> { 0.5, 0.5, 0.5 });

    // Created after the edits: had one of them written into a shared array, this point would start
    // with the changed numbers.
    Point2DParameter madeAfter ("E", "");
    for (auto* p : { &untouched, &madeAfter })
    {
        expectComponents (p->getValue(), { 0, 0 });
        expectComponents (p->defaultValue, { 0, 0 });
        expectComponents (p->minimumValue, { -2147483648.0, -2147483648.0 });
        expectComponents (p->maximumValue, { 2147483648.0, 2147483648.0 });
    }

    expectComponents (untouched3.getValue(), { 0, 0, 0 });
    expectComponents (untouched3.defaultValue, { 0, 0, 0 });
    expectComponents (untouched3.minimumValue, { -2147483648.0, -2147483648.0, -2147483648.0 });
}

TEST (Point2DParameter, Blending)
{
    Point2DParameter p ("Position", "");
    p.setPoint (1, 2);

    // Halfway from 1 to 3 is 2, and halfway from 2 to 6 is 4.
    expectComponents (p.interpolateTo (list ({ 3, 6 }), 0.5), { 2, 4 });
    expectComponents (p.interpolateTo (list ({ 3 }), 1.0), { 3, 0 }); // a missing target component reads 0
    // A plain number is no target for a point, so the current value comes back.
    expectComponents (p.interpolateTo (7, 0.5), { 1, 2 });

    // Each value counts by its weight: x is 2 * 0.5 + 10 * 0.25 = 3.5 and y is 4 * 0.5 + 20 * 0.25
    // = 7. The weights are not scaled up to 1, and the third value has no weight and adds nothing.
    p.setWeightedMix ({ list ({ 2, 4 }), list ({ 10, 20 }), list ({ 100, 100 }) }, { 0.5f, 0.25f });
    expectComponents (p.getValue(), { 3.5, 7 });
}

TEST (Point2DParameter, ExtendedEditorEvent)
{
    Point2DParameter p ("Position", "");
    lumivar::test::ParameterRecorder r (p);

    p.setShowExtendedEditor (true);
    p.setShowExtendedEditor (true);
    p.setAttribute ("canvasInvertX", true);   // an option only: no event, pad unchanged
    p.setShowExtendedEditor (false);

    lumivar::test::pumpMessagesFor (50);
    // One event for showing and one for hiding; the repeated call changed nothing and is not
    // heard.
    EXPECT_EQ (r.events, Array<int> ({ (int) Parameter::ParameterEvent::DISPLAY_SETTING_CHANGED,
                                       (int) Parameter::ParameterEvent::DISPLAY_SETTING_CHANGED }));
    EXPECT_TRUE (p.extendedEditorInvertX);
    EXPECT_FALSE (p.showExtendedEditor);
}

TEST (Point2DParameter, Attributes)
{
    Point2DParameter p ("Position", "");

    const auto names = p.getValidAttributes();
    const StringArray own { "ui", "canvasInvertX", "canvasInvertY", "canvasStretchMode", "stringDecimals" };
    ASSERT_GE (names.size(), own.size());
    // The point's own names come after the inherited ones, so they are compared from the end of
    // the list. That keeps the test independent of how many names the base adds.
    for (int i = 0; i < own.size(); ++i)
        EXPECT_EQ (names[names.size() - own.size() + i], own[i]);

    p.setAttribute ("ui", "stepper");
    // An unknown name is ignored and the earlier choice stays.
    p.setAttribute ("ui", "knob");
    EXPECT_EQ (p.defaultUI, FloatParameter::STEPPER);
    EXPECT_EQ (p.getAttribute ("ui").toString(), "stepper");

    p.setAttribute ("canvasInvertY", true);
    p.setAttribute ("canvasStretchMode", 1);
    p.setAttribute ("stringDecimals", 1);
    EXPECT_TRUE ((bool) p.getAttribute ("canvasInvertY"));
    EXPECT_TRUE ((bool) p.getAttribute ("canvasStretchMode"));
    EXPECT_FALSE ((bool) p.getAttribute ("canvasInvertX"));
    EXPECT_EQ ((int) p.getAttribute ("stringDecimals"), 1);
    // Setting canvas options does not open the extended editor.
    EXPECT_FALSE (p.showExtendedEditor);
}

TEST (Point2DParameter, SavedForm)
{
    Point2DParameter p ("Position", "");
    p.setPoint (0.5f, 0.25f);
    p.extendedEditorInvertX = true;
    p.extendedEditorStretchMode = true;

    var data = p.getJSONData();
    // Two of the options are on, yet no key is written while the editor is hidden.
    for (auto* key : { "extendedEditor", "extendedEditorInvertX", "extendedEditorInvertY", "extendedEditorStretchMode" })
        EXPECT_FALSE (data.hasProperty (key)) << key << " saved while the pad is hidden";

    // Loading data without the keys leaves the options as they were.
    Point2DParameter q ("Position", "");
    // Differs from the built-in state on purpose: a load that reset absent options would turn it
    // off.
    q.extendedEditorInvertY = true;
    q.loadJSONData (data);
    EXPECT_TRUE (q.extendedEditorInvertY);
    EXPECT_FALSE (q.extendedEditorInvertX);
    EXPECT_FALSE (q.showExtendedEditor);
    expectComponents (q.getValue(), { 0.5, 0.25 });

    p.setShowExtendedEditor (true);
    data = p.getJSONData();
    EXPECT_TRUE ((bool) data["extendedEditor"]);
    EXPECT_TRUE ((bool) data["extendedEditorInvertX"]);
    EXPECT_FALSE (data.hasProperty ("extendedEditorInvertY")) << "only options that are on";
    EXPECT_TRUE ((bool) data["extendedEditorStretchMode"]);
}

TEST (Point2DParameter, SaveLoadRoundTrip)
{
    Point2DParameter p ("Position", "");
    p.saveValueOnly = false;
    p.setBounds (-10, -10, 10, 10);
    // Neither number is exact in binary, so the saved text needs enough digits to give back the
    // very same floats.
    p.setPoint (0.1f, -7.3f);
    // Needed for the option below to be saved at all, as options are written only while the editor
    // is shown.
    p.setShowExtendedEditor (true);
    p.extendedEditorInvertY = true;

    Point2DParameter fresh ("Position", "");
    lumivar::test::expectRoundTrip (p, fresh);
    EXPECT_EQ (fresh.x, 0.1f);
    EXPECT_EQ (fresh.y, -7.3f);
    // The fresh point was built without bounds, so its range can only come from the saved data.
    EXPECT_TRUE (fresh.hasRange());
    EXPECT_TRUE (fresh.showExtendedEditor);
    EXPECT_TRUE (fresh.extendedEditorInvertY);
    EXPECT_FALSE (fresh.extendedEditorInvertX);
}
