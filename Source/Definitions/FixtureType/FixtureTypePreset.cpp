#include "FixtureTypePreset.h"

using namespace juce;

FixtureTypePreset::FixtureTypePreset (var params)
    : BaseItem (params.getProperty ("name", "Preset").toString(), true),
      objectType (params.getProperty ("type", "FixtureTypePreset").toString()),
      objectData (params)
{
    dataType = "FixtureTypePreset";
    saveAndLoadRecursiveData = true;

    addChildContainer (&values);
    values.selectItemOnAdd = false;
}

FixtureTypePreset::~FixtureTypePreset()
{
    isBeingDestroyed = true;
}
