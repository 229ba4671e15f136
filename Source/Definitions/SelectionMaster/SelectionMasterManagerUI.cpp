/*
 * Connects the panel to the selection master singleton, sets its texts, then adds the rows for
 * masters that already exist.
 */
#include "SelectionMasterManagerUI.h"
#include "SelectionMasterManager.h"

SelectionMasterManagerUI::SelectionMasterManagerUI (const juce::String& contentName)
    : BaseManagerShapeShifterUI (contentName, SelectionMasterManager::getInstance(), false)
{
    addItemLabel = "Add new SelectionMaster";
    emptyText = "SelectionMasters are a mix between sequence and effect !";
    addExistingItemUIs();
}

SelectionMasterManagerUI::~SelectionMasterManagerUI() = default;
