#include "FixtureMapping.h"

using namespace juce;

const ConsoleItemKind FixtureMapping::kind { "BaseItem", nullptr, nullptr, "", nullptr, "Mapping" };

FixtureMapping::FixtureMapping (var params)
    : ConsoleItem (params, kind)
{
    saveAndLoadRecursiveData = true;
}

FixtureMapping::~FixtureMapping() = default;

void FixtureMapping::processChannelValue (int, ChannelType*, double)
{
}
