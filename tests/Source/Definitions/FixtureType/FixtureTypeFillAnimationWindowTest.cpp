/*
 * Drives a colour parameter's editor inside a real window. Switching the parameter to automation
 * brings up a gradient bar, a double-click on the bar adds a key, undo takes the key away, and
 * switching back to manual removes the bar. Changes to the views are awaited by pumping messages,
 * while the gradient itself is checked directly after the click and after the undo.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/automation/ui/ParameterAutomationEditor.h>
#include <juce_ondrelui/automation/curves/ui/GradientColorManagerEditor.h>
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "FixtureTypeFixtures.h"
#include "helpers/ComponentSearch.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using lumivar::test::findChild;
using lumivar::test::pumpUntil;


TEST (FixtureTypeFillAnimationWindow, AnimatedFillColourShowsTheGradientBarAndDoubleClickAddsAKey)
{
    lumivar::test::WidgetCleanup cleanup;
    lumivar::test::FixtureTypeWorld w;
    auto* fill = dynamic_cast<ColorParameter*> (w.fixtureType.getControllableByName ("Layout fill color", true));
    ASSERT_NE (fill, nullptr);
    auto* um = UndoMaster::getInstance();
    // Starts from an empty history, so the undo further down cannot reach back to actions from
    // before this test.
    um->clearUndoHistory();

    {
        lumivar::test::TestWindow window (400, 200);
        // Declared after the window, so the editor is destroyed first, while its parent component
        // still exists.
        std::unique_ptr<InspectableEditor> editor (fill->getEditor (false));
        ASSERT_NE (editor, nullptr);
        window.addAndMakeVisible (editor.get());
        editor->setBounds (0, 0, 400, editor->getHeight());

        fill->setControlMode (Parameter::AUTOMATION);
        ASSERT_TRUE (pumpUntil ([&] { return findChild<GradientColorManagerUI> (editor.get()) != nullptr; }));
        auto* bar = findChild<GradientColorManagerUI> (editor.get());
        auto* gradient = &dynamic_cast<ParameterColorAutomation*> (fill->getAutomation())->gradient;
        EXPECT_EQ (bar->itemViews.size(), 2) << "the two default keys";
        ASSERT_TRUE (pumpUntil ([&] { return ! bar->isImageDirty() && bar->isShowing(); }));

        // A double-click half way along the bar, away from both handles.
        const auto at = window.getLocalPoint (bar, Point<int> (bar->getWidth() / 2, 4));
        window.doubleClick (at);
        ASSERT_EQ (gradient->items.size(), 3);
        ASSERT_TRUE (pumpUntil ([&] { return bar->itemViews.size() == 3; }));
        // The new key sorts between the two default ones, hence index 1. The tolerance leaves room
        // for a click position in whole pixels.
        EXPECT_NEAR (gradient->items[1]->time->floatValue(), 0.5f, 0.01f);

        EXPECT_TRUE (um->undo());
        EXPECT_EQ (gradient->items.size(), 2);
        ASSERT_TRUE (pumpUntil ([&] { return bar->itemViews.size() == 2; }));

        fill->setControlMode (Parameter::MANUAL);
        ASSERT_TRUE (pumpUntil ([&] { return findChild<GradientColorManagerUI> (editor.get()) == nullptr; }));
    }
}
