/*
 * Sets up the fixture type panel over the manager singleton, then adds the rows for types that
 * were in the list before it.
 */
#include "FixtureTypeManagerUI.h"
#include "FixtureTypeManager.h"

FixtureTypeManagerUI::FixtureTypeManagerUI (const juce::String& contentName)
    : ConsoleManagerUI (contentName, FixtureTypeManager::getInstance(),
                        { "Add new Fixture type",
                          "Set here what kind of Fixtures you wanna use.",
                          false })
{
    addExistingItemUIs();
}

FixtureTypeManagerUI::~FixtureTypeManagerUI() = default;
