/*
 * Fills the list panel from the single bundle manager: the labels are set first, then a row is
 * added for each existing bundle.
 */
#include "BundleManagerUI.h"
#include "BundleManager.h"

BundleManagerUI::BundleManagerUI (const juce::String& contentName)
    : BaseManagerShapeShifterUI (contentName, BundleManager::getInstance(), false)
{
    addItemLabel = "Add new Bundle (temp)";
    emptyText = "A bundle groups cuelists, effects, carousels, mappers and trackers to drive them together.";
    addExistingItemUIs();
}

BundleManagerUI::~BundleManagerUI() = default;
