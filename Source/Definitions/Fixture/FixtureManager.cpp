#include "FixtureManager.h"
#include "Brain.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (FixtureManager)

FixtureManager::FixtureManager()
    : BaseManager<Fixture> ("Fixture")
{
    itemTypeName = "Fixture";
    selectItemOnAdd = true;
    sortOnAdd = true;
    sortComparator.compareFunction = [] (Fixture* a, Fixture* b) { return compareFixtureIds (a, b); };
}

FixtureManager::~FixtureManager() = default;

int FixtureManager::compareFixtureIds (Fixture* a, Fixture* b)
{
    // The sign of a - b, without its overflow for IDs far apart.
    const int ia = a->id->intValue(), ib = b->id->intValue();
    return ia < ib ? -1 : (ia > ib ? 1 : 0);
}

void FixtureManager::onItemRemoved (Fixture*)
{
    // The main programmer's "ClearAll" belongs here once the user-input
    // manager exists; loading and clearing never send it.
}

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
