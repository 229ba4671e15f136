/*
 * Binds the preset panel to the singleton manager and gives it its texts.
 */
#include "PresetManagerUI.h"
#include "PresetManager.h"

PresetManagerUI::PresetManagerUI (const juce::String& contentName)
    : ConsoleManagerUI (contentName, PresetManager::getInstance(),
                        { "Add new preset",
                          "Create here your beautiful presets.",
                          false })
{
    // Presets already in the manager get their rows here.
    addExistingItemUIs();
}

PresetManagerUI::~PresetManagerUI() = default;
