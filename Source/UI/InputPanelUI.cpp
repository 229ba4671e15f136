/*
 * Supplies the process-wide InputPanel to the base class as panel content.
 */
#include "InputPanelUI.h"
#include "InputPanel.h"

InputPanelUI::InputPanelUI (const juce::String& name)
    : SingletonViewContent (name, InputPanel::getInstance())
{
}
