/*
 * Creates the bar for the given gradient, turns on its length following and gives it the whole
 * area at each layout, the first one coming from setSize.
 */
#include "GradientColorManagerEditor.h"

namespace juce
{

GradientColorManagerEditor::GradientColorManagerEditor (GradientColorManager* gradient, bool root)
    : InspectableEditor (Array<Inspectable*> { gradient }, root),
      gradientUI (gradient)
{
    gradientUI.followLength = true;
    addAndMakeVisible (gradientUI);
    setSize (100, 60);
}

GradientColorManagerEditor::~GradientColorManagerEditor() = default;

void GradientColorManagerEditor::resized()
{
    gradientUI.setBounds (getLocalBounds());
}

} // namespace juce
