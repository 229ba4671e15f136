/*
 * Connects the stamp manager to its panel and, on construction, adds the items of stamps that
 * already exist in the list.
 */
#include "StampManagerUI.h"
#include "StampManager.h"

StampManagerUI::StampManagerUI (const juce::String& contentName)
    : ConsoleManagerUI (contentName, StampManager::getInstance(),
                        { "Add new Stamp",
                          "Stamps allows you to take an NDI input and pixel map it on a layout",
                          false })
{
    addExistingItemUIs();
}

StampManagerUI::~StampManagerUI() = default;
