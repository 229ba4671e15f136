#include "InputPanel.h"
#include "Brain.h"
#include "UserInputManager.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (InputPanel)

InputPanel::InputPanel()
    : ControllableContainer ("Input Panel")
{
    grandMaster = dynamic_cast<FloatParameter*> (addControllable (new FloatParameter ("Grand Master", "Grand Master", 1.0, 0.0, 1.0)));
    blackOut = addBoolParameter ("BlackOut", "It's like set the grand master to 0", false);
    remoteLock = addBoolParameter ("Remote lock", "Disable all midi inputs", false);
}

void InputPanel::reportFeedback (const String& address, const var& value, const String& origin)
{
    if (auto* input = UserInputManager::getInstance())
        input->feedback (address, value, origin);
}

InputPanel::~InputPanel() = default;

void InputPanel::setGrandMaster (float value, const String& origin)
{
    if (value >= 0)
        grandMaster->setValue (value);

    grandMasterLevel = grandMaster->floatValue();
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->grandMasterChanged();

    reportFeedback ("/grandmaster", (double) grandMasterLevel.load(), origin);
}

void InputPanel::onOwnParameterChanged (Parameter* p)
{
    if (p == blackOut)
    {
        blackOutOn = blackOut->boolValue();
        if (auto* brain = Brain::getInstanceWithoutCreating())
            brain->grandMasterChanged();

        reportFeedback ("/blackout", blackOutOn.load() ? 1 : 0, {});
    }
    else if (p == grandMaster)
    {
        setGrandMaster (-1, {});
    }
}
