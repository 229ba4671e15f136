/*
 * Checks the two editors that embed a curve's timeline: the automation's own editor, which creates
 * the timeline only while expanded, and the parameter automation's editor, which puts that editor
 * above a row with play mode and length. The first is collapsed and expanded again to see the
 * timeline destroyed and rebuilt; the second is resized to see how its bottom row shares the
 * width.
 */
#include <gtest/gtest.h>
#include "TimelineFixture.h"
#include <juce_ondrelui/automation/ui/AutomationEditor.h>
#include <juce_ondrelui/automation/ui/ParameterAutomationEditor.h>

using namespace juce;
using namespace lumivar::test;

TEST (AutomationEditor, TimelineLivesWhileExpandedAndFollowsTheLength)
{
    WidgetCleanup cleanup;
    ScopedMainEngine engine;
    Automation automation ("Curve");
    automation.setLength (4.0f);
    automation.addKey (1.0f, 0.5f);
    automation.editorCanBeCollapsed = true;

    // The caller owns the editor returned by getEditor, so it is held in a unique_ptr.
    std::unique_ptr<InspectableEditor> made (automation.getEditor (false));
    auto* editor = dynamic_cast<AutomationEditor*> (made.get());
    ASSERT_NE (editor, nullptr) << "an automation is inspected in its timeline";
    ASSERT_NE (editor->automationUI, nullptr);

    // Refers into the first timeline, so it must not be used after the collapse below destroys
    // that timeline.
    auto& keys = *editor->automationUI->keys;
    EXPECT_FALSE (keys.backgroundTransparent);
    EXPECT_EQ (keys.backgroundColour, Colour ((uint8) 34, (uint8) 34, (uint8) 34));
    EXPECT_TRUE (keys.followsLength);
    EXPECT_FLOAT_EQ (keys.visibleEnd, 4.0f);
    EXPECT_EQ (keys.itemViews.size(), 1);
    EXPECT_GT (editor->automationUI->getY(), 0) << "below the header, in place of the child editors";
    for (auto* child : editor->childEditors)
        EXPECT_TRUE (child->getBounds().isEmpty()) << "child editors are not laid out";
    EXPECT_LE (editor->automationUI->getBottom(), editor->getHeight());

    automation.setLength (8.0f);
    EXPECT_FLOAT_EQ (keys.visibleEnd, 8.0f);
    // A narrowed range that the rebuilt timeline must not inherit: it is expected to show 0..8
    // again, not 2..3.
    keys.setVisibleRange (2.0f, 3.0f);

    editor->setCollapsed (true, true, false, true);
    editor->resetAndBuild();
    EXPECT_EQ (editor->automationUI, nullptr);

    editor->setCollapsed (false, true, false, true);
    editor->resetAndBuild();
    ASSERT_NE (editor->automationUI, nullptr);
    EXPECT_FLOAT_EQ (editor->automationUI->keys->visibleStart, 0.0f) << "a new timeline starts over the whole length";
    EXPECT_FLOAT_EQ (editor->automationUI->keys->visibleEnd, 8.0f);
}

TEST (ParameterAutomationEditor, CurveEditorAboveAPlayModeAndLengthRow)
{
    WidgetCleanup cleanup;
    ScopedMainEngine engine;
    ControllableContainer owner ("Owner");
    auto* param = new FloatParameter ("Dimmer", "", 0.4, 0.0, 1.0);
    owner.addControllable (param);
    param->setControlMode (Parameter::AUTOMATION);
    auto* pa = dynamic_cast<ParameterNumberAutomation*> (param->getAutomation());
    ASSERT_NE (pa, nullptr);
    // Stops playback, so position and value do not change while the editor is built and measured.
    pa->stopPlaying();

    ParameterAutomationEditor editor (pa);
    auto* curve = dynamic_cast<AutomationEditor*> (editor.automationEditor.get());
    ASSERT_NE (curve, nullptr);
    ASSERT_NE (curve->automationUI, nullptr);
    EXPECT_TRUE (curve->automationUI->keys->followsLength);
    ASSERT_NE (editor.playModeWidget, nullptr);
    ASSERT_NE (editor.lengthWidget, nullptr);

    struct Case { int w; Rectangle<int> mode, length; };
    // The row takes the bottom 14 of 100 px, so y is 86. Play mode gets up to 80 px, then a 2-px
    // gap, and length has the rest: 300 - 82 = 218. At 81 the gap is cut to 1 px and at 60 play
    // mode takes everything, leaving length a width of 0, never a negative one.
    const Case cases[] = {
        { 300, { 0, 86, 80, 14 }, { 82, 86, 218, 14 } },
        { 81,  { 0, 86, 80, 14 }, { 81, 86, 0, 14 } },
        { 60,  { 0, 86, 60, 14 }, { 60, 86, 0, 14 } },
    };
    for (auto& c : cases)
    {
        editor.setSize (c.w, 100);
        EXPECT_EQ (editor.playModeWidget->getBounds(), c.mode) << c.w;
        EXPECT_EQ (editor.lengthWidget->getBounds(), c.length) << c.w;
        EXPECT_EQ (editor.automationEditor->getWidth(), c.w);
        EXPECT_EQ (editor.automationEditor->getY(), 0);
    }
}
