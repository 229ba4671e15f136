/*
 * Sets up the list panel's texts, drops its search field and then adds the rows of the presets
 * that exist already.
 */
#include "LVPathPresetManagerUI.h"
#include "LVPathPresetManager.h"

LVPathPresetManagerUI::LVPathPresetManagerUI (const juce::String& contentName)
    : BaseManagerShapeShifterUI (contentName, LVPathPresetManager::getInstance(), false)
{
    addItemLabel = "Add new LVPathPreset";
    emptyText = "Path presets are shapes of points drawn once: a layout path of type Preset places its fixtures on them, scaled and turned.";
    // The field leaves its parent component before it is deleted.
    if (searchField != nullptr)
    {
        removeChildComponent (searchField.get());
        searchField.reset();
    }
    addExistingItemUIs();
}

LVPathPresetManagerUI::~LVPathPresetManagerUI() = default;
