/*
 * Multiplies the linked multiplicators into one factor on demand; nothing is cached, so each call
 * reflects the links as they stand.
 */
#include "MultiplicatorLinkManager.h"
#include "Multiplicator.h"

using namespace juce;

MultiplicatorLinkManager::MultiplicatorLinkManager (const String& name)
    : BaseManager<MultiplicatorLink> (name)
{
    itemTypeName = "MultiplicatorLink";
    selectItemOnAdd = false;
}

MultiplicatorLinkManager::~MultiplicatorLinkManager() = default;

float MultiplicatorLinkManager::getValue()
{
    // Links worth 2, 0.5 and 3 give 3; skipped links leave the product unchanged.
    float product = 1.0f;
    for (int i = 0; i < getNumItems(); ++i)
        if (auto* link = getItemAt (i))
            if (auto* m = link->getCountedMultiplicator())
                product *= m->getMultValue();
    return product;
}
