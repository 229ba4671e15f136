/*
 * Builds the groups panel on top of the shared GroupManager.
 */
#include "GroupManagerUI.h"
#include "GroupManager.h"

GroupManagerUI::GroupManagerUI (const juce::String& contentName)
    : ConsoleManagerUI (contentName, GroupManager::getInstance(),
                        { "Add new Group",
                          "Groups are re-usable selections of SubFixtures.",
                          false })
{
    // Groups can exist before the panel does, so their rows are made here.
    addExistingItemUIs();
}

GroupManagerUI::~GroupManagerUI() = default;
