/*
 * Sets up a list that neither sorts nor selects what is added to it.
 */
#include "FixtureMappingManager.h"

using namespace juce;

FixtureMappingManager::FixtureMappingManager (const String& name)
    : BaseManager<FixtureMapping> (name)
{
    selectItemOnAdd = false;
    sortOnAdd = false;
}

FixtureMappingManager::~FixtureMappingManager() = default;
