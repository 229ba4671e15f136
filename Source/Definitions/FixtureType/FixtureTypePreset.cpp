#include "FixtureTypePreset.h"

using namespace juce;

const ConsoleItemKind FixtureTypePreset::kind { "BaseItem", nullptr, nullptr, "", nullptr, "Preset" };

FixtureTypePreset::FixtureTypePreset (var params)
    : ConsoleItem (params, kind, true)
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
