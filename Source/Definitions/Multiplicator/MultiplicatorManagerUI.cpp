/*
 * Builds the list panel over the singleton multiplicator manager, with its own labels.
 */
#include "MultiplicatorManagerUI.h"
#include "MultiplicatorManager.h"

MultiplicatorManagerUI::MultiplicatorManagerUI (const juce::String& contentName)
    : BaseManagerShapeShifterUI (contentName, MultiplicatorManager::getInstance(), false)
{
    addItemLabel = "Add new multiplicator";
    emptyText = "Multiplicator can be used in timings, effects, carousels, etc to multiply multiple values at one time";
    // Called last, so multiplicators already in the list get rows too.
    addExistingItemUIs();
}

MultiplicatorManagerUI::~MultiplicatorManagerUI() = default;
