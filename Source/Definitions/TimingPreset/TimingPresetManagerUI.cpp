/*
 * Ties the panel to the TimingPresetManager singleton and its add-button texts, then has the base
 * class add the items that already exist.
 */
#include "TimingPresetManagerUI.h"
#include "TimingPresetManager.h"

TimingPresetManagerUI::TimingPresetManagerUI (const juce::String& contentName)
    : ConsoleManagerUI (contentName, TimingPresetManager::getInstance(),
                        { "Add new TimingPreset",
                          "Store here your beautiful delays and fade combination",
                          false })
{
    addExistingItemUIs();
}

TimingPresetManagerUI::~TimingPresetManagerUI() = default;
