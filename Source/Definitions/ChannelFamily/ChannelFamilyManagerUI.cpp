/*
 * Binds the families panel to the shared ChannelFamilyManager and then creates the item views for
 * the families that were there before the panel.
 */
#include "ChannelFamilyManagerUI.h"
#include "ChannelFamilyManager.h"

ChannelFamilyManagerUI::ChannelFamilyManagerUI (const juce::String& contentName)
    : ConsoleManagerUI (contentName, ChannelFamilyManager::getInstance(),
                        { "Add new channel Family",
                          "Create here families of channels and channels you wanna use in the software.",
                          false })
{
    addExistingItemUIs();
}

ChannelFamilyManagerUI::~ChannelFamilyManagerUI() = default;
