#include "FixtureManager.h"
#include "Brain.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (FixtureManager)

FixtureManager::FixtureManager()
    : ConsoleManager<Fixture> ("Fixture", "Fixture", true)
{
}

FixtureManager::~FixtureManager() = default;

void FixtureManager::checkAllPatches()
{
    for (int i = 0;; ++i)
    {
        Fixture* f = nullptr;
        {
            const ScopedLock sl (items.getLock());
            if (i >= items.size())
                break;
            f = items.getUnchecked (i);
        }

        for (int j = 0;; ++j)
        {
            FixturePatch* p = nullptr;
            {
                const ScopedLock sl (f->patchs.items.getLock());
                if (j >= f->patchs.items.size())
                    break;
                p = f->patchs.items.getUnchecked (j);
            }

            if (p->enabled->boolValue())
                p->checkPatchAddress();
        }
    }
}
