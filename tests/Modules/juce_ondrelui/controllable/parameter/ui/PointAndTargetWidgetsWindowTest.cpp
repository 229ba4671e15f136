/*
 * Drives the point pad, the component sliders and the target widget with mouse input in a test
 * window, and checks the values, the undo steps and the painted pixels. The widgets sit at the
 * window's origin, so window coordinates are also widget coordinates. A drag has to end as one
 * undo step however many moves it consists of, and a click that changes no value as none. Choosers
 * open real popup menus, so the tests dismiss them, and the cleanup closes leftovers before it
 * deletes the singletons.
 */
#include <gtest/gtest.h>
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include <juce_ondrelui/controllable/parameter/ui/PointEditWindows.h>
#include <juce_ondrelui/controllable/parameter/ui/P2DUI.h>
#include <juce_ondrelui/controllable/parameter/ui/PointSlidersUI.h>
#include <juce_ondrelui/controllable/parameter/ui/DoubleSliderUI.h>
#include <juce_ondrelui/controllable/parameter/ui/TargetParameterUI.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using lumivar::test::TestWindow;
using lumivar::test::pumpUntil;

namespace
{
    int pointWindowUndoSteps()     { return UndoMaster::getInstance()->getUndoDescriptions().size(); }

    // Used as a base class or as the first local, so that it runs after the window, widgets and
    // parameters of the test are gone.
    struct Cleanup
    {
        ~Cleanup()
        {
            PopupMenu::dismissAllActiveMenus();
            // dismissAllActiveMenus() returns true while there are still menus to close, and they
            // go away through the message loop, so this pumps until a call finds none.
            pumpUntil ([] { return ! PopupMenu::dismissAllActiveMenus(); });
            UndoMaster::deleteInstance();
            GlobalSettings::deleteInstance();
            AssetManager::deleteInstance();
            OndrelUITimers::deleteInstance();
        }
    };

    // A pad for a point with a range of 0 to 10 on both axes. Members are destroyed in reverse
    // order: the pad leaves first, then the window, then the container with the point.
    struct Pad : Cleanup
    {
        Pad()
        {
            root.addControllable (point);
            point->setBounds (0, 0, 10, 10);
            window.addAndMakeVisible (pad);
            // Leaves a canvas of 100 by 100 px, so that 10 px of mouse travel are worth 1.0.
            pad.setBounds (0, 0, 104, 104);
        }

        ControllableContainer root { "Fixture" };
        Point2DParameter* point = new Point2DParameter ("Pos", "");
        TestWindow window { 300, 300 };
        P2DUI pad { Array<Point2DParameter*> { point } };
    };
}

TEST (PointWidgetsWindow, PadDragsAreRelativeAndOneUndoStepEach)
{
    Pad f;
    ASSERT_EQ (f.pad.canvasRect, (Rectangle<float> (2, 2, 100, 100)));

    const int left = ModifierKeys::leftButtonModifier;
    struct Case { const char* what; Point<int> from, to; int mods; bool invertX; float x, y; };
    // Each drag starts from the value (5, 5), wherever the mouse goes down. 20 px to the right add
    // 20 / 100 * 10 = 2, giving 7, and a whole canvas would give 15, which is clamped to 10. With
    // Alt the 40 px upwards are worth 4, halved to 2, so y becomes 7.
    const Case cases[] = {
        { "right 20 px of 100", { 50, 50 }, { 70, 50 }, left, false, 7.0f, 5.0f },
        { "up 30 px", { 50, 50 }, { 50, 20 }, left, false, 5.0f, 8.0f },
        { "a whole canvas right: clamped to the range", { 2, 50 }, { 102, 50 }, left, false, 10.0f, 5.0f },
        { "Alt: x ignored, y halved", { 50, 50 }, { 90, 10 }, left | ModifierKeys::altModifier, false, 5.0f, 7.0f },
        { "Shift: y ignored", { 50, 50 }, { 70, 20 }, left | ModifierKeys::shiftModifier, false, 7.0f, 5.0f },
        { "Invert X: right is less", { 50, 50 }, { 70, 50 }, left, true, 3.0f, 5.0f },
    };
    for (auto& c : cases)
    {
        // Sets the start value before the steps are counted, so that only the drag can raise the
        // count.
        f.point->setPoint (5.0f, 5.0f);
        f.point->extendedEditorInvertX = c.invertX;
        const int steps = pointWindowUndoSteps();
        f.window.drag (c.from, c.to, ModifierKeys (c.mods));
        EXPECT_NEAR (f.point->x, c.x, 1e-4) << c.what;
        EXPECT_NEAR (f.point->y, c.y, 1e-4) << c.what;
        EXPECT_EQ (pointWindowUndoSteps(), steps + 1) << c.what;
        // One undo has to bring back the value from before the press, not an intermediate one of
        // the drag.
        UndoMaster::getInstance()->undo();
        EXPECT_NEAR (f.point->x, 5.0f, 1e-4) << c.what;
        EXPECT_NEAR (f.point->y, 5.0f, 1e-4) << c.what;
        // The pad holds its start value only during a drag; a leftover would show that the release
        // did not finish it.
        EXPECT_TRUE (f.pad.mouseDownValue.isVoid()) << c.what;
    }
}

TEST (PointWidgetsWindow, PadPaintsTheDotWhereTheValueIs)
{
    Pad f;
    // Text drawn over the canvas could cover the pixels that are sampled below.
    f.pad.showLabel = false;
    f.pad.showValue = false;
    f.point->setPoint (10.0f, 0.0f);
    // Bottom right of the canvas: the dot's centre is 4.5 px in from both edges.
    const auto image = f.window.createComponentSnapshot (f.pad.getBounds());
    const Colour dot (0xFF99FF66);
    // Allows a difference of up to 39 per channel, so that smoothing or blending does not decide
    // the result.
    auto near = [] (Colour a, Colour b) { return std::abs (a.getRed() - b.getRed()) < 40 && std::abs (a.getGreen() - b.getGreen()) < 40
                                              && std::abs (a.getBlue() - b.getBlue()) < 40; };
    // The canvas ends at 102, so the centre lies at 102 - 4.5 = 97.5, inside pixel 97.
    EXPECT_TRUE (near (image.getPixelAt (97, 97), dot)) << image.getPixelAt (97, 97).toDisplayString (true);
    // These two corners are where the dot would be if x or y were mirrored.
    EXPECT_FALSE (near (image.getPixelAt (7, 97), dot));
    EXPECT_FALSE (near (image.getPixelAt (97, 7), dot));
}

TEST (PointWidgetsWindow, ComponentSliderDragIsOneStepOnThePointAndAClickIsNone)
{
    Cleanup cleanup;
    ControllableContainer root { "Fixture" };
    auto* point = root.addControllable (new Point2DParameter ("Pos", ""));
    auto* p = dynamic_cast<Point2DParameter*> (point);
    p->setBounds (0, 0, 1, 1);
    p->setPoint (0.2f, 0.4f);

    TestWindow window (300, 300);
    DoubleSliderUI ui (Array<Point2DParameter*> { p });
    ui.showLabel = false;
    ui.refreshState();
    window.addAndMakeVisible (ui);
    ASSERT_EQ (ui.xUI->getBounds(), (Rectangle<int> (18, 0, 86, 18)));

    const int steps = pointWindowUndoSteps();
    // The x slider is 86 px wide and the drag covers 43 of them, half its range: 0.2 + 0.5 = 0.7.
    // The tolerance allows for a pixel or so of rounding.
    window.drag ({ 40, 9 }, { 83, 9 });
    EXPECT_NEAR (p->x, 0.7f, 0.02f);
    EXPECT_FLOAT_EQ (p->y, 0.4f);
    EXPECT_FLOAT_EQ (ui.xParam.floatValue(), p->x);
    EXPECT_EQ (pointWindowUndoSteps(), steps + 1);

    UndoMaster::getInstance()->undo();
    EXPECT_FLOAT_EQ (p->x, 0.2f);
    EXPECT_FLOAT_EQ (ui.xParam.floatValue(), 0.2f);

    // Lands on the y slider, which spans 114 to 200. The value stays as it was, so the count must
    // be the one from before the drag, which the undo has restored.
    window.click ({ 150, 9 });
    EXPECT_EQ (pointWindowUndoSteps(), steps);

    // The triangle, clicked in the window, opens the pad below the row.
    window.click ({ 9, 9 });
    ASSERT_TRUE (pumpUntil ([&] { return ui.extendedEditorUI != nullptr; }));
    EXPECT_EQ (ui.getHeight(), 220);
    EXPECT_EQ (pointWindowUndoSteps(), steps);
    window.removeChildComponent (&ui);
}

namespace
{
    struct TargetWorld : Cleanup
    {
        TargetWorld()
        {
            engine.engine.addChildContainer (&dimmer, false);
            dimmer.addControllable (intensity);
            window.addAndMakeVisible (ui);
            ui.setBounds (0, 0, 300, 18);
        }

        ~TargetWorld()
        {
            // The widget and the container are members, so both are detached here, while the
            // window and the engine still exist.
            window.removeChildComponent (&ui);
            engine.engine.removeChildContainer (&dimmer);
        }

        lumivar::test::ScopedMainEngine engine;
        ControllableContainer dimmer { "Dimmer" };
        FloatParameter* intensity = new FloatParameter ("Intensity", "", 0.0, 0.0, 1.0);
        TargetParameter target { "Target", "", "" };
        TestWindow window { 400, 300 };
        TargetParameterUI ui { Array<TargetParameter*> { &target } };
    };

    // The reverse of getControllableForResult(): menu ids start at the menu's offset plus 1. 0
    // stands for not found, as it is also the result of a dismissed menu.
    int idOf (ControllableChooserPopupMenu& menu, Controllable* c)
    {
        for (int i = 0; i < menu.controllableList.size(); ++i)
            if (menu.controllableList[i] == c)
                return menu.indexOffset + i + 1;
        return 0;
    }
}

TEST (TargetWidgetWindow, TheTargetButtonOpensTheChooserAndAChoiceIsOneStep)
{
    TargetWorld f;
    EXPECT_EQ (f.ui.label.getText(), "[Click to select an element]");

    // The button's centre is converted into window coordinates, because the button is nested
    // inside the widget.
    f.window.click (f.window.getLocalPoint (f.ui.targetButton.get(), f.ui.targetButton->getLocalBounds().getCentre()));
    ASSERT_NE (f.ui.controllableChooser, nullptr);
    // Succeeds only if a menu was really open, so it proves the opening as well as closing the
    // menu.
    EXPECT_TRUE (pumpUntil ([] { return PopupMenu::dismissAllActiveMenus(); }));

    auto& menu = *f.ui.controllableChooser;
    StringArray top;
    // The iterator does not descend into submenus, so this collects the top level only.
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            top.add (it.getItem().text);
    EXPECT_TRUE (top.contains ("Dimmer")) << top.joinIntoString (", ");

    // A dismissed menu changes nothing.
    const int steps = pointWindowUndoSteps();
    f.ui.controllableChosen (menu.getControllableForResult (0));
    EXPECT_EQ (f.target.target.get(), nullptr);
    EXPECT_EQ (pointWindowUndoSteps(), steps);

    const int id = idOf (menu, f.intensity);
    // With 0 the next call would act as a dismissal and the test would say nothing about choosing.
    ASSERT_GT (id, 0);
    // The choice goes in through the widget's hook, with the id that the menu would have returned,
    // so no item has to be clicked.
    f.ui.controllableChosen (menu.getControllableForResult (id));
    EXPECT_EQ (f.target.target.get(), f.intensity);
    EXPECT_EQ (pointWindowUndoSteps(), steps + 1);
    ASSERT_TRUE (pumpUntil ([&] { return ! f.ui.parentButtons.isEmpty(); }));
    EXPECT_EQ (f.ui.parentButtons.getLast()->getButtonText(), "Intensity");

    // Clicking the label area of a target without path buttons opens the chooser too.
    f.ui.controllableChooser.reset();
    f.target.setTargetControllable (nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return f.ui.label.isVisible(); }));
    f.window.click ({ 150, 9 });
    EXPECT_NE (f.ui.controllableChooser, nullptr);

    // Once the target is deleted, the stored address shows as a broken link.
    f.target.setTargetControllable (f.intensity);
    f.dimmer.removeControllable (f.intensity);
    ASSERT_TRUE (pumpUntil ([&] { return f.ui.label.isVisible(); }));
    EXPECT_EQ (f.ui.label.getText(), "### /dimmer/intensity");
}

TEST (TargetWidgetWindow, PathButtonsReopenTheChooserWithinTheSearchLevel)
{
    Cleanup cleanup;
    lumivar::test::ScopedMainEngine engine;
    auto* fixtures = new ControllableContainer ("Fixtures");
    auto* dimmer = new ControllableContainer ("Dimmer");
    engine.engine.addChildContainer (fixtures, true);
    fixtures->addChildContainer (dimmer, true);
    auto* intensity = dimmer->addControllable (new FloatParameter ("Intensity", "", 0.0, 0.0, 1.0));
    {
        TargetParameter target ("Target", "", "");
        target.searchLevel = 2;
        // Shows one container above the direct parent, which makes three buttons: Fixtures, Dimmer
        // and Intensity.
        target.targetLabelLevel = 1;
        target.setTargetControllable (intensity);

        TestWindow window (400, 100);
        TargetParameterUI ui (Array<TargetParameter*> { &target });
        window.addAndMakeVisible (ui);
        ui.setBounds (0, 0, 300, 18);
        ASSERT_TRUE (pumpUntil ([&] { return ui.parentButtons.size() == 3; }));

        // "Fixtures >" opens below the root, the other two below Fixtures.
        const int expected[] = { 2, 1, 1 };
        for (int i = 0; i < 3; ++i)
        {
            ui.controllableChooser.reset();
            auto* b = ui.parentButtons[i];
            window.click (window.getLocalPoint (b, b->getLocalBounds().getCentre()));
            ASSERT_NE (ui.controllableChooser, nullptr) << i;
            EXPECT_EQ (ui.controllableChooser->maxSearchLevel, expected[i]) << b->getButtonText();
            // The menu has to be closed before the next button is clicked, as an open one would
            // get in the way of the mouse.
            pumpUntil ([] { return PopupMenu::dismissAllActiveMenus(); });
        }

        // Read-only: the text alone, and a click opens nothing.
        ui.controllableChooser.reset();
        target.setFeedbackOnly (true);
        ASSERT_TRUE (pumpUntil ([&] { return ui.parentButtons.isEmpty(); }));
        EXPECT_EQ (ui.label.getText(), "Fixtures > Dimmer > Intensity");
        window.click ({ 150, 9 });
        EXPECT_EQ (ui.controllableChooser, nullptr);
        window.removeChildComponent (&ui);
    }
}
