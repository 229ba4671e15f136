/*
 * Sets up a patch list that neither selects nor sorts its additions.
 */
#include "FixturePatchManager.h"

using namespace juce;

FixturePatchManager::FixturePatchManager (const String& name)
    : BaseManager<FixturePatch> (name)
{
    selectItemOnAdd = false;
    sortOnAdd = false;
}

FixturePatchManager::~FixturePatchManager() = default;
