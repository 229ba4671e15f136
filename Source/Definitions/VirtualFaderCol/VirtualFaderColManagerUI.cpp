/*
 * Lists the manager's columns in a panel; the labels are set before rows are added for the columns
 * already there.
 */
#include "VirtualFaderColManagerUI.h"

using namespace juce;

VirtualFaderColManagerUI::VirtualFaderColManagerUI (const String& contentName)
    : BaseManagerShapeShifterUI (contentName, VirtualFaderColManager::getInstance(), false)
{
    addItemLabel = "Add new VirtualFaderCol";
    emptyText = "VirtualFaderCol are re-usable selections of SubFixtures.";
    addExistingItemUIs();
}

VirtualFaderColManagerUI::~VirtualFaderColManagerUI() = default;
