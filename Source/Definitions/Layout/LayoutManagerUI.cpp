/*
 * Sets the texts of the layout list panel, removes the inherited search field if there is one,
 * then builds the rows for existing layouts.
 */
#include "LayoutManagerUI.h"
#include "LayoutManager.h"

LayoutManagerUI::LayoutManagerUI (const juce::String& contentName)
    : BaseManagerShapeShifterUI (contentName, LayoutManager::getInstance(), false)
{
    addItemLabel = "Add new layout";
    emptyText = "Each layout is a 2D View of your groups and fixtures.";
    if (searchField != nullptr)
    {
        removeChildComponent (searchField.get());
        searchField.reset();
    }
    addExistingItemUIs();
}

LayoutManagerUI::~LayoutManagerUI() = default;
