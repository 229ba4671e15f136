#include "TrackerManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (TrackerManager)

TrackerManager::TrackerManager()
    : ConsoleManager<Tracker> ("Tracker", "Tracker", true)
{
    // Titles come from unique IDs; only an ID swap shows one twice, for a moment.
    allowDuplicateNiceNames = true;
}

TrackerManager::~TrackerManager() = default;

void TrackerManager::updateRunningTrackers()
{
    auto* manager = getInstanceWithoutCreating();
    if (manager == nullptr)
        return;
    for (auto* t : manager->getItemsArray())
        t->requestUpdate();
}
