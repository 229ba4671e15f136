/*
 * Supplies the process-wide LVColorPicker to the base class as panel content.
 */
#include "LVColorPickerUI.h"
#include "LVColorPicker.h"

LVColorPickerUI::LVColorPickerUI (const juce::String& name)
    : SingletonViewContent (name, LVColorPicker::getInstance())
{
}
