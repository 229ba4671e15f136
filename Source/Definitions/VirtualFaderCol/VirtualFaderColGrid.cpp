#include "VirtualFaderColGrid.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (VirtualFaderColGrid)

VirtualFaderColGrid::~VirtualFaderColGrid() = default;

void VirtualFaderColGrid::postRebuildPage()
{
    MessageManager::callAsync ([]
    {
        if (auto* grid = getInstanceWithoutCreating())
            grid->rebuildPage();
    });
}

int VirtualFaderColGrid::getShownPage()
{
    auto* grid = getInstanceWithoutCreating();
    return grid != nullptr ? grid->getCurrentPage() : 1;
}
