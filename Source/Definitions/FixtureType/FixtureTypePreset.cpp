/*
 * Moves values between a fixture type's preset and the console presets that share its name, in
 * both directions through the type's reference fixture. The two triggers hand their work to the
 * message thread, where import rebuilds the local list from computed console values and export
 * writes that list into one console preset. Both find the type by walking up the containers and
 * stop when it has no registered fixture.
 */
#include "FixtureTypePreset.h"
#include "FixtureType.h"
#include "FixtureTypePresetGrid.h"
#include "Brain.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Preset/PresetManager.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelFamily/ChannelType.h"

using namespace juce;

const ConsoleItemKind FixtureTypePreset::kind { "BaseItem", nullptr, nullptr, "", nullptr, "Preset" };

FixtureTypePreset::FixtureTypePreset (var params)
    : ConsoleItem (params, kind, true)
{
    dataType = "FixtureTypePreset";
    saveAndLoadRecursiveData = true;

    importFromGridTrigger = addTrigger ("Import from grid", "");
    exportToGridTrigger = addTrigger ("Export to grid", "");

    addChildContainer (&values);
    values.selectItemOnAdd = false;
}

FixtureTypePreset::~FixtureTypePreset()
{
    // Set in the body because the members, values among them, are destroyed only after it, when
    // the flag is already up.
    isBeingDestroyed = true;
}

FixtureType* FixtureTypePreset::getFixtureType()
{
    // Each hop is checked, so a preset that sits in no list yet gives null instead of following a
    // missing parent.
    auto* manager = parentContainer.get();
    auto* presetsContainer = manager != nullptr ? manager->parentContainer.get() : nullptr;
    return presetsContainer != nullptr ? dynamic_cast<FixtureType*> (presetsContainer->parentContainer.get()) : nullptr;
}

void FixtureTypePreset::onTriggerFired (Trigger* t)
{
    // Passing this as the owner is what lets the lambdas capture it: a posted action does not run
    // once the preset is gone.
    if (t == importFromGridTrigger)
        FixtureTypePresetGrid::runOnMessageThread (this, [this] { importFromGrid(); });
    else if (t == exportToGridTrigger)
        FixtureTypePresetGrid::runOnMessageThread (this, [this] { exportToGrid (true); });
}

//==============================================================================
void FixtureTypePreset::importFromGrid()
{
    values.clear();

    auto* reference = FixtureTypePresetGrid::getReferenceFixture (getFixtureType());
    if (reference == nullptr)
        return;

    const auto subFixtures = FixtureTypePresetGrid::getSubFixturesInOrder (reference);

    // Each console preset of the name adds its own items, in ID order. If presets 3 and 7 both
    // give values to sub-fixture 1, the list ends with two items for it.
    for (auto* preset : FixtureTypePresetGrid::getConsolePresetsNamed (niceName))
    {
        preset->computeValues();

        for (auto* sf : subFixtures)
        {
            const auto presetValues = preset->getSubFixtureValues (sf);

            // In the sub-fixture's channel order, so an import always gives the same list.
            FixtureTypePresetValues* item = nullptr;
            for (auto* channel : sf->channelsList)
            {
                auto found = presetValues->find (channel->channelType);
                if (channel->channelType == nullptr || found == presetValues->end())
                    continue;

                // The item is made at the first match, so a sub-fixture for which the preset has
                // no usable value leaves no empty item behind.
                if (item == nullptr)
                {
                    item = values.addItem();
                    if (item == nullptr)
                        return;
                    item->subFixtureId->setValue (sf->subId);
                    // FixtureTypePresetValues creates its ID parameter disabled, so it has to be
                    // switched on here.
                    item->subFixtureId->setEnabled (true);
                }

                if (auto* v = item->values.addItem())
                {
                    v->channelType->setTargetContainer (channel->channelType);
                    v->value->setValue (found->second);
                }
            }
        }
    }
}

void FixtureTypePreset::exportToGrid (bool createIfMissing)
{
    auto* type = getFixtureType();
    auto* reference = FixtureTypePresetGrid::getReferenceFixture (type);
    auto* brain = Brain::getInstanceWithoutCreating();
    if (reference == nullptr || brain == nullptr)
        return;

    // The presets come in ascending ID order and getFirst gives null on an empty array: of presets
    // 3 and 7 with this name, 3 is written and 7 is left alone.
    Preset* preset = FixtureTypePresetGrid::getConsolePresetsNamed (niceName).getFirst();
    if (preset == nullptr)
    {
        auto* manager = PresetManager::getInstance();
        if (! createIfMissing || manager == nullptr)
            return;

        preset = manager->addItem();
        if (preset == nullptr)
            return;
        preset->userName->setValue (niceName);
        preset->subFixtureValues.clear();
    }

    // The mode is only raised. A preset already at fixtureTypeMode or above keeps the mode it has.
    if (preset->getMode() < Preset::fixtureTypeMode)
        preset->presetType->setValueWithData ((int) Preset::fixtureTypeMode);

    // Only the values for fixtures of this type are replaced.
    Array<PresetSubFixtureValues*> replaced;
    // Targets are collected first and removed afterwards, so the list is not changed while it is
    // being walked.
    for (auto* target : preset->getTargets())
        if (auto* f = brain->getFixtureById (target->fixtureId->intValue()); f != nullptr && f->getFixtureType() == type)
            replaced.add (target);
    if (! replaced.isEmpty())
        preset->subFixtureValues.removeItems (replaced, true);

    for (auto* item : values.getItemsArray())
    {
        // Made with its IDs and without the default value, so that it is
        // inserted at its place among the targets.
        auto* target = new PresetSubFixtureValues (var (new DynamicObject()));
        target->fixtureId->setValue (reference->getID());
        target->subFixtureId->setValue (item->subFixtureId->intValue());
        if (preset->subFixtureValues.addItem (target) == nullptr)
            continue;

        // Values travel as JSON, so the console preset gets items of its own and shares none with
        // this preset.
        for (auto* v : item->values.getItemsArray())
            target->values.addItemFromJSON (v->getJSONData(), false);
    }
}
