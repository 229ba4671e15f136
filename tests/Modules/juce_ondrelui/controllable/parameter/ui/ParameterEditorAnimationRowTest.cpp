/*
 * Follows the extra row that a parameter editor shows while its parameter is in automation mode.
 * Changing the mode alters the parameter at once, but the editor adds or removes its row later,
 * when messages run, so the tests pump until the height or the row has changed. A float parameter
 * gets a key timeline in that row and a colour parameter gets a gradient bar.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/automation/ui/ParameterAutomationEditor.h>
#include <juce_ondrelui/automation/ui/AutomationEditor.h>
#include <juce_ondrelui/automation/ui/AutomationUI.h>
#include <juce_ondrelui/automation/curves/ui/GradientColorManagerEditor.h>
#include "helpers/ComponentSearch.h"
#include "helpers/MessageLoop.h"
#include "helpers/WidgetCleanup.h"
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using lumivar::test::pumpUntil;

namespace
{
    using Cleanup = lumivar::test::WidgetCleanup;

    // Takes ownership of the editor that getEditor returns. The result is null if it is not a
    // ParameterEditor, so callers check it or the row found in it. Only the width is fixed at 300;
    // the height stays the editor's own, because the tests measure it.
    std::unique_ptr<ParameterEditor> editorFor (Parameter& p)
    {
        auto editor = std::unique_ptr<ParameterEditor> (dynamic_cast<ParameterEditor*> (p.getEditor (false)));
        if (editor != nullptr)
            editor->setSize (300, editor->getHeight());
        return editor;
    }

    // Searches the child components and returns null while there is no row; the pointer is not
    // owned and ends with the row.
    ParameterAutomationEditor* rowOf (Component& editor)
    {
        return lumivar::test::findChild<ParameterAutomationEditor> (&editor);
    }
}

TEST (ParameterEditorAnimationRow, AnimationModeAddsTheRowAndManualRemovesIt)
{
    // Declared first so that it is destroyed last, after the editor, the parameter and the engine.
    Cleanup cleanup;
    lumivar::test::ScopedMainEngine engine;
    FloatParameter scale ("Alt Scale factor", "", 0.5, 0.0, 1.0);
    auto editor = editorFor (scale);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getHeight(), 18);
    EXPECT_EQ (rowOf (*editor), nullptr);

    scale.setControlMode (Parameter::AUTOMATION);
    // 118 is the main row of 18, the gap of 2 and the animation row of 98.
    ASSERT_TRUE (pumpUntil ([&] { return editor->getHeight() == 118; }));
    auto* row = rowOf (*editor);
    ASSERT_NE (row, nullptr);
    // 98 px, 2 px below the main row; the play mode and length share the bottom 14 px.
    EXPECT_EQ (row->getParentComponent()->getBounds(), Rectangle<int> (0, 20, 300, 98));
    EXPECT_EQ (row->getBounds(), Rectangle<int> (0, 0, 300, 98));
    ASSERT_NE (row->playModeWidget, nullptr);
    // The bottom strip starts at 98 - 14 = 84. The play mode takes 80 px, then comes a gap of 2,
    // and the length fills the remaining 300 - 82 = 218.
    EXPECT_EQ (row->playModeWidget->getBounds(), Rectangle<int> (0, 84, 80, 14));
    EXPECT_EQ (row->lengthWidget->getBounds(), Rectangle<int> (82, 84, 218, 14));

    auto* timeline = dynamic_cast<AutomationEditor*> (row->automationEditor.get());
    ASSERT_NE (timeline, nullptr);
    // The curve gets what is left above the strip: 98 - 14 - 2 = 82.
    EXPECT_EQ (timeline->getBounds(), Rectangle<int> (0, 0, 300, 82));
    ASSERT_NE (timeline->automationUI, nullptr);
    EXPECT_TRUE (timeline->automationUI->keys->followsLength);
    EXPECT_EQ (timeline->automationUI->keys->backgroundColour, Colour ((uint8) 34, (uint8) 34, (uint8) 34));

    scale.setControlMode (Parameter::MANUAL);
    ASSERT_TRUE (pumpUntil ([&] { return editor->getHeight() == 18; }));
    EXPECT_EQ (rowOf (*editor), nullptr);
}

TEST (ParameterEditorAnimationRow, ColourParameterShowsTheGradientBar)
{
    Cleanup cleanup;
    lumivar::test::ScopedMainEngine engine;
    ColorParameter fill ("Layout fill color", "", Colours::grey);
    // The mode is set before the editor is made, so the row is there from the start and no pumping
    // is needed to find it.
    fill.setControlMode (Parameter::AUTOMATION);
    auto editor = editorFor (fill);
    ASSERT_NE (editor, nullptr);
    // The added 100 is again the row of 98 and its gap of 2; the main part is measured because a
    // colour widget has its own height.
    EXPECT_EQ (editor->getHeight(), editor->ui->getHeight() + 100);

    auto* row = rowOf (*editor);
    ASSERT_NE (row, nullptr);
    auto* gradientEditor = dynamic_cast<GradientColorManagerEditor*> (row->automationEditor.get());
    ASSERT_NE (gradientEditor, nullptr);
    auto& bar = gradientEditor->gradientUI;
    EXPECT_TRUE (bar.followLength);
    EXPECT_EQ (bar.itemViews.size(), 2) << "the two default keys";
    EXPECT_EQ (bar.getWidth(), 300);

    // Laid out inside the row, the bar's picture is computed for its width.
    ASSERT_TRUE (pumpUntil ([&] { return ! bar.isImageDirty(); }));
    // The picture is shared under this lock, so it is held for as long as the image is read.
    const SpinLock::ScopedLockType sl (bar.imageLock);
    EXPECT_EQ (bar.gradientImage.getWidth(), 300);
}

TEST (ParameterEditorAnimationRow, LeavingAnimationDropsTheCurveEditorBeforeTheCurveGoes)
{
    Cleanup cleanup;
    lumivar::test::ScopedMainEngine engine;
    ColorParameter fill ("Layout fill color", "");
    fill.setControlMode (Parameter::AUTOMATION);
    auto editor = editorFor (fill);
    auto* row = rowOf (*editor);
    ASSERT_NE (row, nullptr);
    // A SafePointer becomes null when its component is deleted, which lets the test see the
    // deletion without owning the component.
    Component::SafePointer<Component> curveEditor (row->automationEditor.get());
    ASSERT_NE (curveEditor, nullptr);

    // No message loop runs: the curve's editor goes with the mode change itself.
    fill.setControlMode (Parameter::MANUAL);
    EXPECT_EQ (curveEditor, nullptr);
    EXPECT_EQ (fill.getAutomation(), nullptr);

    // The surrounding row, unlike the curve's editor, goes only once messages are handled.
    ASSERT_TRUE (pumpUntil ([&] { return rowOf (*editor) == nullptr; }));
    EXPECT_EQ (editor->getHeight(), editor->ui->getHeight());
}
