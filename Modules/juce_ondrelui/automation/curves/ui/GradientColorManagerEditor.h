#pragma once
#include <juce_ondrelui/juce_ondrelui.h>
#include "GradientColorManagerUI.h"

namespace juce
{

/** The inspector editor of a colour gradient: one bar filling it, whose view
    follows the gradient's "Length". */
class GradientColorManagerEditor : public InspectableEditor
{
public:
    GradientColorManagerEditor (GradientColorManager* gradient, bool isRoot);
    ~GradientColorManagerEditor() override;

    GradientColorManagerUI gradientUI;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE (GradientColorManagerEditor)
};

} // namespace juce
