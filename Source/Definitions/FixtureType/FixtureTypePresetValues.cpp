#include "FixtureTypePresetValues.h"

using namespace juce;

FixtureTypePresetValues::FixtureTypePresetValues (var params)
    : BaseItem (params.getProperty ("name", "Preset Values").toString(), true),
      objectType (params.getProperty ("type", "FixtureTypePresetValues").toString()),
      objectData (params)
{
    dataType = "FixtureTypePresetValues";
    saveAndLoadRecursiveData = true;

    subFixtureId = new IntParameter (getUniqueNameForNewMember ("Subfixture ID"), "id of the subfixture for this preset", 0, 0, INT32_MAX);
    subFixtureId->canBeDisabled = true;
    subFixtureId->setEnabled (false, true);
    addControllable (subFixtureId);
}

FixtureTypePresetValues::~FixtureTypePresetValues()
{
    isBeingDestroyed = true;
}
