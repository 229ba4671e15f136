/*
 * Builds the panel on the CurvePresetManager singleton, handing its texts to the base class and
 * then adding views for presets that already exist.
 */
#include "CurvePresetManagerUI.h"
#include "CurvePresetManager.h"

CurvePresetManagerUI::CurvePresetManagerUI (const juce::String& contentName)
    : ConsoleManagerUI (contentName, CurvePresetManager::getInstance(),
                        { "Add new CurvePreset",
                          "Draw here curves you wanna use often",
                          false })
{
    addExistingItemUIs();
}

CurvePresetManagerUI::~CurvePresetManagerUI() = default;
