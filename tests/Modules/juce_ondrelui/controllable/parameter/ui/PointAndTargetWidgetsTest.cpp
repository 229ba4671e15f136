/*
 * Checks the layout and value handling of the point pad, the slider rows, the target widget and
 * the parameter editor without showing a window. The tests put parameters into a container, build
 * widgets on them, call the widgets' hooks directly and read back their fields. Much of the
 * traffic between parameter and widget arrives through the message loop, so a test pumps messages
 * until the expected state appears and only then asserts it. Undo behaviour is tested by counting
 * steps before and after an action. The singletons are shared by the whole process, so the cleanup
 * object has to outlive the widgets and containers of its test.
 */
#include <gtest/gtest.h>
#include "helpers/WidgetCleanup.h"
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/controllable/parameter/ui/PointEditWindows.h>
#include <juce_ondrelui/controllable/parameter/ui/P2DUI.h>
#include <juce_ondrelui/controllable/parameter/ui/PointSlidersUI.h>
#include <juce_ondrelui/controllable/parameter/ui/DoubleSliderUI.h>
#include <juce_ondrelui/controllable/parameter/ui/TripleSliderUI.h>
#include <juce_ondrelui/controllable/parameter/ui/TargetParameterUI.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/ComponentSearch.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using lumivar::test::findChild;
using namespace lumivar::test;

// Headless: the widgets are laid out and driven through their hooks; the
// window tests drive them with the mouse.

namespace
{
    using Cleanup = lumivar::test::WidgetCleanup;

    // Tests compare this count before and after an action, so only the difference matters and not
    // what setup left on the stack.
    int pointWidgetsUndoSteps()     { return UndoMaster::getInstance()->getUndoDescriptions().size(); }

    // A point's value and its bounds are arrays of two numbers, so one helper serves for ranges
    // and for expected values.
    var pair (double a, double b)   { return Array<var> { a, b }; }

}

// The canvas is what remains after 2 px on each side, shrunk to the range's proportions and
// centred. With 204 by 104 the area is 200 by 100; a range of 1 by 2 keeps the height, takes 50 px
// of width and starts at 2 + (200 - 50) / 2 = 77. An empty, reversed or unbounded range has no
// usable proportions and falls back to a square.
TEST (PointWidgets, PadCanvasKeepsTheRangesAspect)
{
    struct Case { const char* what; int w, h; var mn, mx; bool stretch; Rectangle<float> expected; };
    // In the last row a height of 3 leaves less than nothing after the margins, so the size
    // becomes 0 rather than negative, and x 50 is the middle of the 96 px wide area.
    const Case cases[] = {
        { "0..1 by 0..2: height kept", 204, 104, pair (0, 0), pair (1, 2), false, { 77, 2, 50, 100 } },
        { "wide range: width kept", 104, 104, pair (0, 0), pair (4, 1), false, { 2, 39.5f, 100, 25 } },
        { "stretched: the whole area", 204, 104, pair (0, 0), pair (1, 2), true, { 2, 2, 200, 100 } },
        { "empty x range: square", 204, 104, pair (1, 0), pair (1, 2), false, { 52, 2, 100, 100 } },
        { "reversed y range: square", 204, 104, pair (0, 3), pair (1, 2), false, { 52, 2, 100, 100 } },
        { "unbounded: square", 104, 204, pair (Point2DParameter::unboundedMinimum, Point2DParameter::unboundedMinimum),
          pair (Point2DParameter::unboundedMaximum, Point2DParameter::unboundedMaximum), false, { 2, 52, 100, 100 } },
        { "too low for a canvas", 100, 3, pair (0, 0), pair (1, 1), false, { 50, 2, 0, 0 } },
    };
    for (auto& c : cases)
        EXPECT_EQ (P2DUI::canvasFor (c.w, c.h, c.mn, c.mx, c.stretch), c.expected) << c.what;
}

TEST (PointWidgets, PadDotFollowsTheValueAndTheInversions)
{
    // Declared first so that it is destroyed last, after the pad and the container are gone.
    Cleanup cleanup;
    ControllableContainer root { "Fixture" };
    auto* p = new Point2DParameter ("Pos", "");
    root.addControllable (p);
    p->setBounds (0, 0, 10, 10);
    P2DUI pad (Array<Point2DParameter*> { p });
    pad.setSize (104, 104);

    // 104 px less 2 px on each side gives the 100 px square that the dot positions below are
    // worked out from.
    const auto canvas = pad.canvasRect;
    ASSERT_EQ (canvas, (Rectangle<float> (2, 2, 100, 100)));

    p->setPoint (0, 0);
    // Value y grows upwards while pixels grow downwards, so (0, 0) lies bottom left. The dot's
    // centre stays 4.5 px inside the canvas: here (6.5, 97.5).
    EXPECT_EQ (pad.dotCentre(), (Point<float> (canvas.getX() + 4.5f, canvas.getBottom() - 4.5f)));
    p->extendedEditorInvertY = true;
    EXPECT_EQ (pad.dotCentre(), (Point<float> (canvas.getX() + 4.5f, canvas.getY() + 4.5f)));
    p->extendedEditorInvertX = true;
    p->setPoint (10, 5);
    // x 10 is the maximum, which the inversion puts at the left edge. y 5 is the middle of the
    // range, so inverting y makes no difference to it.
    EXPECT_EQ (pad.dotCentre(), (Point<float> (canvas.getX() + 4.5f, canvas.getCentreY())));

    // The pad's entries flip the point's own flags; stretching re-places the canvas.
    p->setBounds (0, 0, 1, 2);
    // The pad's own size has not changed, so the layout is asked for by hand. A range of 1 by 2 in
    // 100 px of height gives 50 px of width, starting at 2 + 25 = 27.
    pad.resized();
    EXPECT_EQ (pad.canvasRect, (Rectangle<float> (27, 2, 50, 100)));
    // No resized() call follows this one: the menu choice itself has to place the canvas anew.
    pad.handleMenuChoice (P2DUI::stretchModeId);
    EXPECT_TRUE (p->extendedEditorStretchMode);
    EXPECT_EQ (pad.canvasRect, (Rectangle<float> (2, 2, 100, 100)));
    pad.handleMenuChoice (P2DUI::invertXId);
    // The flag was set to true above, so choosing the entry turns it off; the entry toggles and
    // does not just switch on.
    EXPECT_FALSE (p->extendedEditorInvertX);
    // The point's bounds are untouched: these ids are no custom ranges here.
    EXPECT_EQ (p->maximumValue, pair (1, 2));
}

TEST (PointWidgets, BoundsAndValueTextsReadNonNumbersAsZeroAndRaiseAMaximumBelowItsMinimum)
{
    var mn, mx;
    // "abc" reads as 0, which leaves the minimum at (5, 0). The maximum's x of 2 is below 5 and is
    // raised to it, while 7.5 is above 0 and stays.
    PointEditWindows::boundsFromTexts ({ "5", "abc" }, { "2", "7.5" }, mn, mx);
    EXPECT_EQ (mn, pair (5, 0));
    EXPECT_EQ (mx, pair (5, 7.5));
    EXPECT_EQ (PointEditWindows::valueFromTexts ({ "0.5", "x" }), pair (0.5, 0));
}

namespace
{
    // Three points for the slider tests. The cleanup is a base class, so it runs after the members
    // have been destroyed.
    struct Points : Cleanup
    {
        Points()
        {
            root.addControllable (point);
            root.addControllable (point3);
            root.addControllable (free);
            // Only this point gets a range. The other two stay unbounded, which the tests use to
            // show a row without a triangle and values that are not clamped.
            point->setBounds (0, 0, 1, 1);
        }

        ControllableContainer root { "Fixture" };
        Point2DParameter* point = new Point2DParameter ("Pos", "");
        Point3DParameter* point3 = new Point3DParameter ("Vec", "");
        Point2DParameter* free = new Point2DParameter ("Free", "");
    };
}

// Checks how the default row of 200 by 18 px is divided among the component sliders, with and
// without the triangle that opens the pad.
TEST (PointWidgets, SliderRowsSplitTheWidth)
{
    Points f;
    f.point->customizable = true;
    DoubleSliderUI noLabel (Array<Point2DParameter*> { f.free });
    noLabel.showLabel = false;
    // showLabel is a plain field, so refreshState() has to follow for the row to be laid out
    // without its label.
    noLabel.refreshState();
    TripleSliderUI triple (Array<Point3DParameter*> { f.point3 });
    triple.showLabel = false;
    triple.refreshState();
    DoubleSliderUI withToggle (Array<Point2DParameter*> { f.point });
    withToggle.showLabel = false;
    withToggle.refreshState();

    EXPECT_EQ (noLabel.getBounds(), (Rectangle<int> (0, 0, 200, 18)));
    // Two sliders share 200 px less a 10 px gap: (200 - 10) / 2 = 95, and the second starts at 95
    // + 10 = 105.
    EXPECT_EQ (noLabel.xUI->getBounds(), (Rectangle<int> (0, 0, 95, 18)));
    EXPECT_EQ (noLabel.yUI->getBounds(), (Rectangle<int> (105, 0, 95, 18)));
    EXPECT_TRUE (noLabel.extendedEditorToggleRect.isEmpty());
    EXPECT_FALSE (noLabel.xUI->showLabel);

    // The three widths differ, but with 5 px gaps they fill the row exactly: 56 + 5 = 61, 61 + 64
    // + 5 = 130, and 130 + 70 = 200.
    EXPECT_EQ (triple.xUI->getWidth(), 56);
    EXPECT_EQ (triple.yUI->getX(), 61);
    EXPECT_EQ (triple.yUI->getWidth(), 64);
    EXPECT_EQ (triple.zUI->getX(), 130);
    EXPECT_EQ (triple.zUI->getWidth(), 70);

    // The triangle takes an 18 px square first. The rest is 182 px, so each slider gets (182 - 10)
    // / 2 = 86 and the second starts at 18 + 86 + 10 = 114.
    EXPECT_EQ (withToggle.extendedEditorToggleRect, (Rectangle<float> (0, 0, 18, 18)));
    EXPECT_EQ (withToggle.xUI->getBounds(), (Rectangle<int> (18, 0, 86, 18)));
    EXPECT_EQ (withToggle.yUI->getBounds(), (Rectangle<int> (114, 0, 86, 18)));

    // With the label, the component widgets show their names too.
    withToggle.showLabel = true;
    withToggle.refreshState();
    EXPECT_TRUE (withToggle.xUI->showLabel);
    // The label now takes the left end of the row and pushes the triangle away from x 0.
    EXPECT_GT (withToggle.extendedEditorToggleRect.getX(), 0.0f);
}

TEST (PointWidgets, TheTriangleOpensAWidthSquarePadWithoutUndo)
{
    Points f;
    DoubleSliderUI ui (Array<Point2DParameter*> { f.point });
    ui.showLabel = false;
    ui.refreshState();
    const int steps = pointWidgetsUndoSteps();

    // Sends a left press and release straight to the widget's handlers. Both happen at the same
    // position, so the pair counts as a click and not as a drag.
    auto press = [&ui] (Point<float> at)
    {
        const MouseEvent e (Desktop::getInstance().getMainMouseSource(), at, ModifierKeys::leftButtonModifier, 0, 0, 0, 0, 0,
                            &ui, &ui, Time::getCurrentTime(), at, Time::getCurrentTime(), 1, false);
        ui.mouseDown (e);
        ui.mouseUp (e.withNewPosition (at));
    };

    // With the label hidden the triangle covers x 0 to 18, so (5, 9) is inside it.
    press ({ 5, 9 });
    pumpUntil ([&] { return ui.extendedEditorUI != nullptr; });
    // An assertion that stops the test, because the pad is dereferenced just below.
    ASSERT_NE (ui.extendedEditorUI, nullptr);
    EXPECT_TRUE (f.point->showExtendedEditor);
    // 18 px of sliders, a 2 px gap and a square pad as high as the row is wide: 18 + 2 + 200 =
    // 220.
    EXPECT_EQ (ui.getHeight(), 220);
    EXPECT_EQ (ui.extendedEditorUI->getBounds(), (Rectangle<int> (0, 20, 200, 200)));
    // The sliders keep their row height instead of stretching with the taller widget.
    EXPECT_EQ (ui.xUI->getHeight(), 18);
    EXPECT_EQ (pointWidgetsUndoSteps(), steps);

    // A second widget of the same point opens its pad too; the point saves the state.
    DoubleSliderUI other (Array<Point2DParameter*> { f.point });
    // No pumping here: the point's flag is already set, so the pad has to exist as soon as the
    // constructor returns.
    EXPECT_NE (other.extendedEditorUI, nullptr);
    EXPECT_EQ (f.point->getJSONData().getProperty ("extendedEditor", false), var (true));

    press ({ 5, 9 });
    pumpUntil ([&] { return ui.extendedEditorUI == nullptr; });
    EXPECT_EQ (ui.extendedEditorUI, nullptr);
    EXPECT_EQ (ui.getHeight(), 18);
    EXPECT_EQ (pointWidgetsUndoSteps(), steps);

    // Without a range there is no pad, whatever the point says.
    f.free->setShowExtendedEditor (true);
    DoubleSliderUI unbounded (Array<Point2DParameter*> { f.free });
    EXPECT_FALSE (unbounded.canShowExtendedEditor);
    EXPECT_EQ (unbounded.extendedEditorUI, nullptr);
    EXPECT_EQ (unbounded.getHeight(), 18);
}

TEST (PointWidgets, ComponentsAndPointStayInStepWithOneStepPerTypedValue)
{
    Points f;
    DoubleSliderUI ui (Array<Point2DParameter*> { f.point });
    TripleSliderUI triple (Array<Point3DParameter*> { f.point3 });

    // From elsewhere: both components follow, nothing is written back.
    const int steps = pointWidgetsUndoSteps();
    f.point->setPoint (0.25f, 0.75f);
    // The point's change reaches the component parameters through the message loop, so the test
    // waits for y and then expects x to have arrived as well.
    pumpUntil ([&] { return ui.yParam.floatValue() == 0.75f; });
    EXPECT_FLOAT_EQ (ui.xParam.floatValue(), 0.25f);
    EXPECT_FLOAT_EQ (ui.yParam.floatValue(), 0.75f);
    // An unchanged count shows that updating the components did not write back to the point as a
    // new action.
    EXPECT_EQ (pointWidgetsUndoSteps(), steps);

    // A typed component (no button held) is one step on the point.
    ui.xParam.setValue (0.5);
    pumpUntil ([&] { return f.point->x == 0.5f; });
    // Typing x must not disturb y, although the point's value is set as a whole pair.
    EXPECT_EQ (f.point->getValue(), pair (0.5, 0.75));
    EXPECT_EQ (pointWidgetsUndoSteps(), steps + 1);

    UndoMaster::getInstance()->undo();
    pumpUntil ([&] { return ui.xParam.floatValue() == 0.25f; });
    EXPECT_FLOAT_EQ (f.point->x, 0.25f);
    EXPECT_FLOAT_EQ (ui.xParam.floatValue(), 0.25f);
    // The components follow the undo too. If that wrote to the point as a new action, the redo
    // list would be cleared, so one remaining redo proves that it did not.
    EXPECT_EQ (UndoMaster::getInstance()->getRedoDescriptions().size(), 1);

    // Components take the point's range and limit as it does.
    ui.yParam.setValue (3.0);
    EXPECT_TRUE (pumpUntil ([&] { return f.point->y == 1.0f; }));
    EXPECT_FLOAT_EQ (ui.yParam.floatValue(), 1.0f);

    // This point has no range, so 4.0 goes through unclamped.
    triple.zParam.setValue (4.0);
    pumpUntil ([&] { return f.point3->getVector().z == 4.0f; });
    EXPECT_FLOAT_EQ (f.point3->getVector().z, 4.0f);

    // A custom range reaches the component widgets and the open pad.
    ui.setCustomRange (pair (0, 0), pair (10, 20));
    // The range is given as pairs and split by component: y takes the second elements, so its
    // maximum is 20 and not 10.
    EXPECT_TRUE (ui.yUI->useCustomRange);
    EXPECT_EQ (ui.yUI->customRangeMax, var (20.0));
    ui.clearCustomRange();
    EXPECT_FALSE (ui.xUI->useCustomRange);
}

TEST (PointWidgets, ThePointsWidgetsAreCreatedForTheirKinds)
{
    Points f;
    // createWidget() hands over a raw pointer that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<ControllableUI> a (f.point->createWidget());
    std::unique_ptr<ControllableUI> b (f.point3->createWidget());
    EXPECT_NE (dynamic_cast<DoubleSliderUI*> (a.get()), nullptr);
    EXPECT_NE (dynamic_cast<TripleSliderUI*> (b.get()), nullptr);
}

namespace
{
    /** Root / Fixtures / Dimmer / Intensity, with a target held outside the tree. */
    struct Targets : Cleanup
    {
        Targets()
        {
            engine.engine.addChildContainer (&fixtures, false);
            fixtures.addChildContainer (&dimmer, false);
            dimmer.addControllable (intensity);
            dimmer.addControllable (on);
        }

        ~Targets()
        {
            // The containers are members of this fixture, so they are detached here, before member
            // destruction begins. Otherwise a container would be destroyed while its parent still
            // lists it.
            fixtures.removeChildContainer (&dimmer);
            engine.engine.removeChildContainer (&fixtures);
        }

        // Texts in button order, from the outermost container shown to the target itself, so that
        // a whole path can be compared at once.
        StringArray buttonTexts (TargetParameterUI& ui)
        {
            StringArray texts;
            for (auto* b : ui.parentButtons)
                texts.add (b->getButtonText());
            return texts;
        }

        ScopedMainEngine engine;
        ControllableContainer fixtures { "Fixtures" };
        ControllableContainer dimmer { "Dimmer" };
        FloatParameter* intensity = new FloatParameter ("Intensity", "", 0.0, 0.0, 1.0);
        BoolParameter* on = new BoolParameter ("On", "", false);
        TargetParameter target { "Target", "", "" };
    };
}

TEST (TargetWidget, LabelAndPathButtonsShowTheTarget)
{
    Targets f;
    TargetParameterUI ui (Array<TargetParameter*> { &f.target });
    ui.setSize (400, 18);
    EXPECT_EQ (ui.label.getText(), "[Click to select an element]");
    EXPECT_TRUE (ui.label.isVisible());

    // Level 0 shows the direct parent and the target, hence two buttons; level 1 in the table
    // below adds one more container in front.
    f.target.targetLabelLevel = 0;
    f.target.setTargetControllable (f.intensity);
    pumpUntil ([&] { return ui.parentButtons.size() == 2; });
    EXPECT_EQ (f.buttonTexts (ui), (StringArray { "Dimmer >", "Intensity" }));
    EXPECT_FALSE (ui.label.isVisible());
    // Target button at (3, 3), then 80-px path buttons after a 2-px gap.
    EXPECT_EQ (ui.targetButton->getBounds(), (Rectangle<int> (3, 3, 12, 12)));
    EXPECT_EQ (ui.parentButtons[0]->getBounds(), (Rectangle<int> (20, 0, 80, 18)));
    EXPECT_EQ (ui.parentButtons[1]->getX(), 102);

    // The widget's own overrides are tested here; the target keeps its label level of 0
    // throughout.
    struct Case { const char* what; int level; bool readOnly; bool fullAddress; StringArray buttons; String text; bool labelShown; };
    // The label's text is filled in even when path buttons hide it, so text and visibility are
    // checked separately.
    const Case cases[] = {
        { "one level up", 1, false, false, { "Fixtures >", "Dimmer >", "Intensity" }, "Fixtures > Dimmer > Intensity", false },
        { "read-only: text only", 0, true, false, {}, "Dimmer > Intensity", true },
        { "full address", 0, false, true, {}, "/fixtures/dimmer/intensity", true },
    };
    for (auto& c : cases)
    {
        // One widget serves all rows, so each row sets every field, and nothing is left over from
        // the row before.
        ui.customParentLabelLevel = c.level;
        ui.forceFeedbackOnly = c.readOnly;
        ui.useCustomShowFullAddress = c.fullAddress;
        ui.customShowFullAddress = c.fullAddress;
        // Called directly, so buttons and text can be checked without pumping messages.
        ui.updateLabel();
        EXPECT_EQ (f.buttonTexts (ui), c.buttons) << c.what;
        EXPECT_EQ (ui.label.getText(), c.text) << c.what;
        EXPECT_EQ (ui.label.isVisible(), c.labelShown) << c.what;
    }

    // A broken link keeps the address in sight.
    ui.forceFeedbackOnly = false;
    // The last row left the full address switched on. It is turned off so that the address shown
    // below comes from the broken link and not from that mode.
    ui.useCustomShowFullAddress = false;
    f.dimmer.removeControllable (f.intensity);
    // The pointer must not be used once the container has let go of the parameter.
    f.intensity = nullptr;
    EXPECT_TRUE (pumpUntil ([&] { return ui.parentButtons.isEmpty(); }));
    EXPECT_EQ (ui.label.getText(), "### /fixtures/dimmer/intensity");
    EXPECT_TRUE (ui.label.isVisible());
}

// A search level counts from the root, so a chooser that starts deeper has that depth taken off:
// from Fixtures, one below the engine, 2 becomes 1. The result stops at 0, since 1 - 2 would give
// -1, the value that the first row passes through unchanged.
TEST (TargetWidget, SearchLevelLimitsTheChooserBelowItsStart)
{
    Targets f;
    struct Case { int searchLevel; ControllableContainer* start; int expected; };
    const Case cases[] = {
        { -1, &f.dimmer, -1 },
        { 2, nullptr, 2 },
        { 2, &f.fixtures, 1 },
        { 2, &f.dimmer, 0 },
        { 1, &f.dimmer, 0 },
    };
    for (auto& c : cases)
        EXPECT_EQ (TargetParameterUI::maxLevelBelow (c.searchLevel, &f.engine.engine, c.start), c.expected)
            << c.searchLevel << " from " << (c.start != nullptr ? c.start->niceName : String ("root"));
}

TEST (TargetWidget, LearnTakesTheFirstMatchingChange)
{
    Targets f;
    {
        // Without a filter or an allowed-type list the target offers no Learn button.
        TargetParameterUI plain (Array<TargetParameter*> { &f.target });
        EXPECT_EQ (plain.learnParam, nullptr);
    }

    f.target.controllableCheck = [] (Controllable* c) { return c->type == Controllable::FLOAT; };
    // Built after the filter was set, so the Learn parameter exists from the start.
    TargetParameterUI ui (Array<TargetParameter*> { &f.target });
    ui.setSize (300, 18);
    ASSERT_NE (ui.learnParam, nullptr);
    EXPECT_EQ (ui.learnParam->niceName, "Learn");
    // The button takes the last 50 px of the 300 px row.
    EXPECT_EQ (ui.learnUI->getBounds(), (Rectangle<int> (250, 0, 50, 18)));

    const int steps = pointWidgetsUndoSteps();
    ui.learnParam->setValue (true);
    pumpMessagesFor (20);
    f.on->setValue (true);
    // Nothing is expected to happen, so there is no condition to wait for; a fixed time gives a
    // wrong choice the chance to show up.
    pumpMessagesFor (50);
    EXPECT_EQ (f.target.target.get(), nullptr) << "the filter passes over the bool";
    EXPECT_TRUE (ui.learnParam->boolValue());

    f.intensity->setValue (0.5);
    // The first accepted change sets the target, ends learning and records a single undo step.
    ASSERT_TRUE (pumpUntil ([&] { return f.target.target.get() == f.intensity; }));
    EXPECT_FALSE (ui.learnParam->boolValue());
    EXPECT_EQ (pointWidgetsUndoSteps(), steps + 1);

    // Off again: later changes choose nothing.
    f.target.setTargetControllable (nullptr);
    // A value other than 0.5, so that a change is really reported.
    f.intensity->setValue (0.7);
    pumpMessagesFor (50);
    EXPECT_EQ (f.target.target.get(), nullptr);

    // An allowed-type list that leaves the float out learns nothing from it.
    f.target.allowedTypes = { "Boolean" };
    ui.learnParam->setValue (true);
    pumpMessagesFor (20);
    f.intensity->setValue (0.2);
    pumpMessagesFor (50);
    EXPECT_EQ (f.target.target.get(), nullptr);
    // A change that was passed over leaves learning on, so it is switched off by hand afterwards.
    EXPECT_TRUE (ui.learnParam->boolValue());
    ui.learnParam->setValue (false);
}

TEST (ParameterEditorSubRows, HeightsFollowTheControlMode)
{
    Cleanup cleanup;
    ScopedMainEngine engine;
    auto* level = new FloatParameter ("Level", "", 0.5, 0.0, 1.0);
    engine.engine.addControllable (level);
    {
        ParameterEditor editor (Array<Parameter*> { level }, false);
        // Only the width is chosen here; the editor keeps the height it gave itself.
        editor.setSize (300, editor.getHeight());
        const int base = editor.getHeight();
        ASSERT_GT (base, 0);

        // Searches again at each call, because the row comes and goes with the mode and a stored
        // pointer would go stale.
        auto referenceRow = [&editor] { return findChild<TargetParameterUI> (&editor); };

        struct Case { Parameter::ControlMode mode; int extra; bool reference, expression; };
        // Starting from the plain height, this order goes through every change between two of the
        // three modes, including the direct ones between expression and reference, where one row
        // replaces another.
        const Case cases[] = {
            { Parameter::EXPRESSION, 18, false, true },
            { Parameter::REFERENCE, 18, true, false },
            { Parameter::MANUAL, 0, false, false },
            { Parameter::REFERENCE, 18, true, false },
            { Parameter::EXPRESSION, 18, false, true },
            { Parameter::MANUAL, 0, false, false },
        };
        for (auto& c : cases)
        {
            level->setControlMode (c.mode);
            // Height alone is not enough to wait for: between expression and reference it stays at
            // base + 18, so the condition would be met before the rows had been exchanged.
            pumpUntil ([&] { return editor.getHeight() == base + c.extra && (referenceRow() != nullptr) == c.reference; });
            EXPECT_EQ (editor.getHeight(), base + c.extra) << (int) c.mode;
            EXPECT_EQ (referenceRow() != nullptr, c.reference) << (int) c.mode;
            EXPECT_EQ (editor.expressionLabel != nullptr, c.expression) << (int) c.mode;
            if (c.reference && referenceRow() != nullptr)
            {
                // The extra 18 px are a 2 px gap and a 16 px row.
                EXPECT_EQ (referenceRow()->getBounds(), (Rectangle<int> (0, base + 2, 300, 16)));
                EXPECT_EQ (referenceRow()->targetParameter, level->getReferenceTarget());
            }
            if (c.expression)
            {
                EXPECT_EQ (editor.equalsLabel->getBounds(), (Rectangle<int> (0, base + 2, 60, 16)));
            }
        }
    }
    // Taken out after the inner scope has ended, so that no editor still refers to the parameter.
    engine.engine.removeControllable (level);
}
