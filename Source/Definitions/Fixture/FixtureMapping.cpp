#include "FixtureMapping.h"

using namespace juce;

FixtureMapping::FixtureMapping (var params)
    : BaseItem (params.getProperty ("name", "Mapping").toString()),
      objectType (params.getProperty ("type", "BaseItem").toString()),
      objectData (params)
{
    saveAndLoadRecursiveData = true;
}

FixtureMapping::~FixtureMapping() = default;

void FixtureMapping::processChannelValue (int, ChannelType*, double)
{
}
