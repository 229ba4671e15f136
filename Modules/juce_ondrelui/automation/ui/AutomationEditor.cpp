/*
 * Builds the inspector editor of an automation and keeps its timeline alive just while the editor
 * is expanded. resetAndBuild runs the inherited build first, then creates or drops the timeline to
 * match the collapse state, and calls resized so that the layout follows. placeChildEditors then
 * gives the timeline the place where child editors would go.
 */
#include "AutomationEditor.h"
#include "AutomationUI.h"

namespace juce
{

const Colour AutomationEditor::timelineBackground ((uint8) 34, (uint8) 34, (uint8) 34);

AutomationEditor::AutomationEditor (Automation* a, bool isRoot)
    : EnablingControllableContainerEditor (Array<EnablingControllableContainer*> { a }, isRoot, false),
      automation (a)
{
    resetAndBuild();
    setSize (100, 150);
}

AutomationEditor::~AutomationEditor() = default;

void AutomationEditor::resetAndBuild()
{
    GenericControllableContainerEditor::resetAndBuild();

    if (automation == nullptr || container.get() == nullptr)
        return;

    // A rebuild while expanded keeps the existing timeline, and with it its visible range.
    if (showsTimeline() && automationUI == nullptr)
    {
        automationUI = std::make_unique<AutomationUI> (automation);
        automationUI->keys->bgColor = timelineBackground;
        automationUI->keys->transparentBackground = false;
        automationUI->keys->followsLength = true;
        addAndMakeVisible (automationUI.get());
        automationUI->keys->setVisibleRange (0.0f, automation->length->floatValue());
        resized();
    }
    else if (! showsTimeline() && automationUI != nullptr)
    {
        removeChildComponent (automationUI.get());
        automationUI.reset();
        resized();
    }
}

void AutomationEditor::placeChildEditors (Rectangle<int>& r)
{
    if (automationUI != nullptr && showsTimeline())
    {
        if (r.getHeight() == 0)
            r.setHeight (automationUI->getHeight());

        automationUI->setBounds (r);
        r.setY (r.getY() + automationUI->getHeight());
    }

    // The caller gets back an empty area whose top lies below the timeline.
    r.setHeight (0);
}

} // namespace juce
