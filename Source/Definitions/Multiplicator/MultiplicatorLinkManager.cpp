#include "MultiplicatorLinkManager.h"

using namespace juce;

MultiplicatorLinkManager::MultiplicatorLinkManager (const String& name)
    : BaseManager<BaseItem> (name)
{
    itemTypeName = "MultiplicatorLink";
    selectItemOnAdd = false;
}

MultiplicatorLinkManager::~MultiplicatorLinkManager() = default;

float MultiplicatorLinkManager::getValue()
{
    // Links carry no multiplicator yet: every list multiplies by 1.
    return 1.0f;
}
