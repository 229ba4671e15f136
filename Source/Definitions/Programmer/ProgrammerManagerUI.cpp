/*
 * Ties the programmer panel to the singleton manager and, once the base is built, adds the rows
 * for programmers that already exist.
 */
#include "ProgrammerManagerUI.h"
#include "ProgrammerManager.h"

ProgrammerManagerUI::ProgrammerManagerUI (const juce::String& contentName)
    : ConsoleManagerUI (contentName, ProgrammerManager::getInstance(),
                        { "Add new programmer",
                          "Programmers allow yo to have a direct control to data, and you can record their content in various targets (groups, presets, cuelists...)",
                          false })
{
    addExistingItemUIs();
}

ProgrammerManagerUI::~ProgrammerManagerUI() = default;
