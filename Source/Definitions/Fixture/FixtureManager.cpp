/*
 * Runs the jobs that span the whole fixture list: rechecking enabled patch addresses, and clearing
 * the main programmer after a removal.
 */
#include "FixtureManager.h"
#include "Definitions/Programmer/Programmer.h"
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
    // Both loops end at the null getItemAt gives past the last item.
    for (int i = 0; Fixture* f = getItemAt (i); ++i)
    {
        for (int j = 0; FixturePatch* p = f->patchs.getItemAt (j); ++j)
        {
            if (p->enabled->boolValue())
                p->checkPatchAddress();
        }
    }
}

void FixtureManager::onItemRemoved (Fixture*)
{
    // Emptying the whole list (a project clear, a teardown) makes no programmer.
    if (isClearing)
        return;
    Programmer::clearMainAfterPatchRemoval();
}
