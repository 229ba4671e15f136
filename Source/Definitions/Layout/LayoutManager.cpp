#include "LayoutManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (LayoutManager)

LayoutManager::LayoutManager()
    : ConsoleManager<Layout> ("2D Plans", "Layout")
{
}

LayoutManager::~LayoutManager() = default;
