#include "LayoutManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (LayoutManager)

LayoutManager::LayoutManager()
    : ConsoleManager<Layout> ("2D Plans", "Layout", true)
{
    selectItemOnAdd = true;
    // Titles come from unique IDs; only an ID swap shows one twice, for a moment.
    allowDuplicateNiceNames = true;
}

void LayoutManager::onItemAdded (Layout* item, juce::var)
{
    // A load sorts once at the end of its batch.
    if (! isCurrentlyLoadingData)
        reorderItem (item);
}

LayoutManager::~LayoutManager() = default;
