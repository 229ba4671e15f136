#include "VirtualFaderColGrid.h"
#include "LVEngine.h"
#include "UserInputManager.h"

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

bool VirtualFaderColGrid::postIfElsewhere (std::function<void (VirtualFaderColGrid&)> job)
{
    if (MessageManager::existsAndIsCurrentThread())
        return false;
    MessageManager::callAsync ([job = std::move (job)]
    {
        if (auto* grid = getInstanceWithoutCreating())
            job (*grid);
    });
    return true;
}

void VirtualFaderColGrid::goToPage (int page)
{
    if (postIfElsewhere ([page] (VirtualFaderColGrid& g) { g.goToPage (page); }))
        return;

    clearFeedback();
    currentPage = jmax (1, page);
    clearFeedback();
    rebuildPage();
    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        input->feedback ("/virtfaders/page", getCurrentPage(), "");
}

void VirtualFaderColGrid::clearFeedback()
{
    auto* input = UserInputManager::getInstanceWithoutCreating();
    if (engine == nullptr || input == nullptr)
        return;

    const int cols = engine->faderCols->intValue();
    const std::pair<const char*, int> parts[] { { "virtrotary", engine->rotaryNumber->intValue() },
                                                { "virtabove", engine->aboveButtonNumbers->intValue() },
                                                { "virtbelow", engine->belowButtonNumbers->intValue() } };
    // Sizes from a file may be huge: the clear stops at its bound.
    int budget = maxClearedAddresses;
    auto clear = [&] (const String& address)
    {
        input->feedback (address, 0, "");
        input->feedback (address, String(), "");
        return --budget > 0;
    };
    for (int c = 1; c <= cols; ++c)
    {
        if (! clear ("/virtfader/0/" + String (c)))
            return;
        for (auto [word, count] : parts)
            for (int n = 1; n <= count; ++n)
                if (! clear ("/" + String (word) + "/0/" + String (c) + "/" + String (n)))
                    return;
    }
}
