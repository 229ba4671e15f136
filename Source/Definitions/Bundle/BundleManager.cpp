#include "BundleManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (BundleManager)

BundleManager::BundleManager()
    : ConsoleManager<Bundle> ("Bundle", "Bundle", true)
{
    // Titles come from unique IDs; only an ID swap shows one twice, for a moment.
    allowDuplicateNiceNames = true;
}

BundleManager::~BundleManager() = default;
