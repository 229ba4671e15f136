/*
 * Builds the fixture list panel on the FixtureManager singleton, with the help text it shows.
 */
#include "FixtureManagerUI.h"
#include "FixtureManager.h"

FixtureManagerUI::FixtureManagerUI (const juce::String& contentName)
    : ConsoleManagerUI (contentName, FixtureManager::getInstance(),
                        { "Add new Fixture",
                          "It's time to bring your Fixtures type to life, add new Fixtures here, set their type and patch them to begin to play with them",
                          true })
{
    // Fixtures already in the manager get their rows here.
    addExistingItemUIs();
}

FixtureManagerUI::~FixtureManagerUI() = default;
