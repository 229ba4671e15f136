/*
 * Stacks the curve's editor over an optional bottom row holding the play mode and length widgets.
 * The constructor creates whichever parts the automation offers and takes its height from the
 * curve's editor; resized then shares out the real area, so each part may be absent there.
 */
#include "ParameterAutomationEditor.h"
#include "AutomationEditor.h"
#include "AutomationUI.h"

namespace juce
{

ParameterAutomationEditor::ParameterAutomationEditor (ParameterAutomation* a)
    : parameterAutomation (a)
{
    if (a == nullptr)
        return;

    if (a->curveContainer != nullptr)
    {
        automationEditor.reset (a->curveContainer->getEditor (false));
        if (automationEditor != nullptr)
            addAndMakeVisible (automationEditor.get());
    }

    if (a->mode != nullptr && a->lengthParameter != nullptr)
    {
        playModeWidget.reset (a->mode->createWidget());
        lengthWidget.reset (a->lengthParameter->createWidget());
        addAndMakeVisible (playModeWidget.get());
        addAndMakeVisible (lengthWidget.get());
    }

    // The cast gives null for an editor of another kind, which is then left as it is.
    if (auto* editor = dynamic_cast<AutomationEditor*> (automationEditor.get()); editor != nullptr && editor->automationUI != nullptr)
        editor->automationUI->keys->followsLength = true;

    setSize (100, automationEditor != nullptr ? automationEditor->getHeight() : 0);
}

ParameterAutomationEditor::~ParameterAutomationEditor() = default;

void ParameterAutomationEditor::resized()
{
    const int w = getWidth(), h = getHeight();
    int rowHeight = 0;

    if (playModeWidget != nullptr && lengthWidget != nullptr)
    {
        // The row is placed first and keeps its height when space is short; the curve gets the
        // rest.
        rowHeight = jmin (h, widgetRowHeight);
        const int modeWidth = jmin (w, playModeWidth);
        const int gap = jmin (w - modeWidth, 2);
        playModeWidget->setBounds (0, h - rowHeight, modeWidth, rowHeight);
        lengthWidget->setBounds (modeWidth + gap, h - rowHeight, w - modeWidth - gap, rowHeight);
    }

    if (automationEditor != nullptr)
    {
        const int above = h - rowHeight;
        // With a height of 100 the row takes 14 and the curve 84, leaving a 2-pixel gap.
        automationEditor->setBounds (0, 0, w, above - jmin (above, 2));
    }
}

} // namespace juce
