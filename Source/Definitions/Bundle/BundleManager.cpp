#include "BundleManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (BundleManager)

BundleManager::BundleManager()
    : ConsoleManager<Bundle> ("Bundle", "Bundle")
{
}

BundleManager::~BundleManager() = default;
