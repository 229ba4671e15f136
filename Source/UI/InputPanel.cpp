#include "InputPanel.h"
#include "Brain.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (InputPanel)

InputPanel::InputPanel()
    : ControllableContainer ("Input Panel")
{
    grandMaster = dynamic_cast<FloatParameter*> (addControllable (new FloatParameter ("Grand Master", "Grand Master", 1.0, 0.0, 1.0)));
    blackOut = addBoolParameter ("BlackOut", "It's like set the grand master to 0", false);
}

InputPanel::~InputPanel() = default;

void InputPanel::setGrandMaster (float value, const String& /*origin*/)
{
    if (value >= 0)
        grandMaster->setValue (value);

    grandMasterLevel = grandMaster->floatValue();
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->grandMasterChanged();
}

void InputPanel::onOwnParameterChanged (Parameter* p)
{
    if (p == blackOut)
    {
        blackOutOn = blackOut->boolValue();
        if (auto* brain = Brain::getInstanceWithoutCreating())
            brain->grandMasterChanged();
    }
    else if (p == grandMaster)
    {
        setGrandMaster (-1, {});
    }
}
