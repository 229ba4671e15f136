/*
 * Binds the panel to the CuelistManager singleton and calls addExistingItemUIs once the base is
 * constructed.
 */
#include "CuelistManagerUI.h"
#include "CuelistManager.h"

CuelistManagerUI::CuelistManagerUI (const juce::String& contentName)
    : ConsoleManagerUI (contentName, CuelistManager::getInstance(),
                        { "Add new Cuelist",
                          "Add cuelists here",
                          false })
{
    addExistingItemUIs();
}

CuelistManagerUI::~CuelistManagerUI() = default;
