#include "EffectManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (EffectManager)

EffectManager::EffectManager()
    : ConsoleManager<Effect> ("Effect", "Effect", true)
{
    sortComparator.compareFunction = [] (Effect* a, Effect* b) { return compareById (a, b); };
}

EffectManager::~EffectManager() = default;

int EffectManager::compareById (Effect* a, Effect* b)
{
    return a->id->intValue() - b->id->intValue();
}
