/*
 * Builds one sub-fixture's entry in a fixture type preset: an optional sub-fixture ID and a list
 * of channel values.
 */
#include "FixtureTypePresetValues.h"

using namespace juce;

const ConsoleItemKind FixtureTypePresetValues::kind { "BaseItem", nullptr, nullptr, "", nullptr, "Preset Values" };

FixtureTypePresetValues::FixtureTypePresetValues (var params)
    : ConsoleItem (params, kind, true)
{
    dataType = "FixtureTypePresetValues";
    saveAndLoadRecursiveData = true;

    subFixtureId = new IntParameter (getUniqueNameForNewMember ("Subfixture ID"), "id of the subfixture for this preset", 0, 0, INT32_MAX);
    subFixtureId->canBeDisabled = true;
    // Starts switched off at 0; importFromGrid sets the ID and enables it together.
    subFixtureId->setEnabled (false, true);
    addControllable (subFixtureId);

    // Copied values carry "PresetValue": the list takes them back.
    values.itemTypeName = "PresetValue";
    values.selectItemOnAdd = false;
    addChildContainer (&values, false);
}

FixtureTypePresetValues::~FixtureTypePresetValues()
{
    isBeingDestroyed = true;
    // Emptied here, while the whole object still exists, rather than during member destruction.
    values.clear();
}
