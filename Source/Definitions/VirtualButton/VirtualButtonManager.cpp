/*
 * Keeps the address map in step with the list of buttons and delivers presses through it. Adding
 * or removing a button rebuilds the map, which in turn makes the grid resend its feedback;
 * setButtonValue moves to the message thread before it looks a button up.
 */
#include "VirtualButtonManager.h"
#include "VirtualButtonGrid.h"
#include "Brain.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (VirtualButtonManager)

VirtualButtonManager::VirtualButtonManager()
    : ConsoleManager<VirtualButton> ("VirtualButton", "VirtualButton")
{
}

VirtualButtonManager::~VirtualButtonManager() = default;

void VirtualButtonManager::rebuildAddressMap()
{
    // Built aside and swapped in, so the list's lock is released before addressLock is taken and a
    // lookup never meets a half-filled map.
    std::unordered_map<String, VirtualButton*> rebuilt;
    {
        const ScopedLock sl (items.getLock());
        for (auto* b : items)
            rebuilt[b->getAddressKey()] = b;
    }
    {
        const ScopedLock al (addressLock);
        buttonsByAddress.swap (rebuilt);
    }

    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain != nullptr && brain->isLoading)
        return;
    if (auto* grid = VirtualButtonGrid::getInstanceWithoutCreating())
        grid->resendFeedback (false);
}

VirtualButton* VirtualButtonManager::getButtonAt (int page, int col, int row)
{
    const String place = "/" + String (col) + "/" + String (row);
    const ScopedLock al (addressLock);
    // For page 2, column 3, row 1 this tries "2/3/1" and then "0/3/1"; the order is what lets the
    // exact page win over page 0.
    for (auto& key : { String (page) + place, "0" + place })
        if (auto found = buttonsByAddress.find (key); found != buttonsByAddress.end())
            return found->second;
    return nullptr;
}

void VirtualButtonManager::setButtonValue (int page, int col, int row, float value, const String& origin)
{
    if (! MessageManager::existsAndIsCurrentThread())
    {
        MessageManager::callAsync ([page, col, row, value, origin]
        {
            // The manager is fetched again because it may be gone by the time the posted call
            // runs.
            if (auto* manager = getInstanceWithoutCreating())
                manager->setButtonValue (page, col, row, value, origin);
        });
        return;
    }

    if (auto* button = getButtonAt (page, col, row))
    {
        if (value > 0)
            button->press();
        else
            button->release();
    }
}

void VirtualButtonManager::onItemAdded (VirtualButton*, var)
{
    // Ordering comes first, since the map settles duplicate addresses by list order.
    reorderItems();
    rebuildAddressMap();
}

void VirtualButtonManager::onItemRemoved (VirtualButton* item)
{
    // Kept for undo or deleted next: either way the grid stops showing it now.
    if (auto* grid = VirtualButtonGrid::getInstanceWithoutCreating())
        grid->forgetButton (item);
    rebuildAddressMap();
    // Refills the freed cell, for instance with another button placed at the same row and column.
    VirtualButtonGrid::postRebuildPage();
}
