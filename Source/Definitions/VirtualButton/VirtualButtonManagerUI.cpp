/*
 * Builds the list panel on the manager singleton.
 */
#include "VirtualButtonManagerUI.h"

using namespace juce;

VirtualButtonManagerUI::VirtualButtonManagerUI (const String& contentName)
    : BaseManagerShapeShifterUI (contentName, VirtualButtonManager::getInstance(), false)
{
    addItemLabel = "Add new VirtualButton";
    emptyText = "VirtualButton are re-usable selections of SubFixtures.";
    // The manager may already hold buttons when the panel is made; this gives them their rows.
    addExistingItemUIs();
}

VirtualButtonManagerUI::~VirtualButtonManagerUI() = default;
