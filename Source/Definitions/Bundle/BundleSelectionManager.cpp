/*
 * Holds a bundle's selection lines, reports changes of the list through one callback and hands out
 * the enabled lines as copied recipes.
 */
#include "BundleSelectionManager.h"

using namespace juce;

BundleSelectionManager::BundleSelectionManager()
    : BaseManager<BundleSelection> ("Selections")
{
    itemTypeName = "BundleSelection";
    selectItemOnAdd = false;
}

BundleSelectionManager::~BundleSelectionManager()
{
    // The owner is going: nothing left to tell while the list empties.
    onListChanged = nullptr;
}

Array<BundleSelection::Recipe> BundleSelectionManager::getEnabledRecipes()
{
    Array<BundleSelection::Recipe> recipes;
    const ScopedLock sl (items.getLock());
    for (auto* s : items)
        if (s->enabled == nullptr || s->enabled->boolValue())
            recipes.add (s->getRecipe());
    return recipes;
}

void BundleSelectionManager::moveItemToIndex (BundleSelection* item, int index, bool addToUndo)
{
    BaseManager<BundleSelection>::moveItemToIndex (item, index, addToUndo);
    // A move is neither an addition nor a removal, so it is reported here, once the base class
    // call has returned.
    listChanged();
}
