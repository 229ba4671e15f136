#include "TrackerManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (TrackerManager)

TrackerManager::TrackerManager()
    : ConsoleManager<Tracker> ("Tracker", "Tracker", true)
{
}

TrackerManager::~TrackerManager() = default;
