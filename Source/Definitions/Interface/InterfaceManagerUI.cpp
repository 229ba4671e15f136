#include "InterfaceManagerUI.h"

InterfaceManagerUI::InterfaceManagerUI (const juce::String& contentName)
    : ConsoleManagerUI (contentName, InterfaceManager::getInstance(), {})
{
    // Called here because a virtual call from a base constructor would not reach this class's
    // createItemUI.
    addExistingItemUIs();
}

InterfaceManagerUI::~InterfaceManagerUI() = default;

InterfaceUI* InterfaceManagerUI::createItemUI (Interface* item)
{
    // The interface picks its own view class.
    return item != nullptr ? item->createInterfaceUI() : nullptr;
}
