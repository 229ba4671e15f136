/*
 * Stores channel values per target and turns them into lookup maps for the programmer and the
 * engine. computeValues reads the targets under the structure lock and fills up to three maps,
 * depending on the mode; getSubFixtureValues then layers those maps for one sub-fixture under
 * mapsLock alone, so it shows the state of the last computeValues. Edits to the preset reach its
 * users by two routes: the main programmer is queued when it uses this preset, and the Brain is
 * flagged when this is the default preset.
 */
#include "Preset.h"
#include "PresetManager.h"
#include "Brain.h"
#include "UserInputManager.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/DataTransferManager/DataTransferManager.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/ChannelValue/SubFixture.h"

using namespace juce;

const ConsoleItemKind Preset::kind { "Preset", "ID of this Preset", "Name of this preset", "New preset",
                                     "id of another preset to use instead of this one" };

Preset::Preset (var params)
    : ConsoleItem (params, kind, true)
{
    saveAndLoadRecursiveData = true;
    editorIsCollapsed = true;
    userCanRename = false;
    canBeDisabled = false;
    dataType = "Preset";
    updateName();

    testMe = addTrigger ("Test me", "call any fixture possible with this preset");
    reorderDataTrigger = addTrigger ("Reorder Data", "Re arrange preset data");
    removeProgContent = addTrigger ("Remove Prog Content", "remove all channels that are present in programmer in this preset");

    presetType = new EnumParameter ("Type", String ("Behaviour of the preset : \n\n")
                                                + "- SubFixture : preset applies only to recorded SubFixtures\n\n"
                                                + "- Fixture type : preset applies only to SubFixtures from the same Fixture type\n\n"
                                                + "- Same channels : preset applies to all SubFixtures with same channels\n\n");
    presetType->addOption ("SubFixture", (int) subFixtureMode)
              ->addOption ("Fixture Type", (int) fixtureTypeMode)
              ->addOption ("Same Channels type", (int) sameChannelsMode);
    addControllable (presetType);

    ignoreInPalettes = new BoolParameter ("Ignore in palettes", "if checked, this preset will not be included in palettes", false);
    addControllable (ignoreInPalettes);

    // Copied targets carry "PresetSubFixtureValues": the list takes them back.
    subFixtureValues.itemTypeName = "PresetSubFixtureValues";
    // Both reorderData and the list's own sorting go through this function.
    subFixtureValues.sortComparator.compareFunction = &Preset::compareTargets;
    subFixtureValues.selectItemOnAdd = false;
    addChildContainer (&subFixtureValues, false);

    // Registered once the parameters and the target list exist, because other code can reach the
    // preset through the Brain from here on.
    if (auto* brain = Brain::getInstance())
        brain->registerPreset (this, id->intValue());

    // A new preset starts with one target; it is part of the preset's own
    // addition, not an undo step of its own.
    if (params.isVoid())
        subFixtureValues.addItem (nullptr, var(), false, true);
}

Preset::~Preset()
{
    // The engine may be reading targets right now: nothing is torn down until it lets go of the
    // lock.
    holdStructureLock();
    // Set before the list is cleared, so the change callbacks that clearing may cause do not
    // refresh the programmer or flag the default preset.
    isBeingDestroyed = true;

    if (auto* brain = Brain::getInstanceWithoutCreating())
    {
        brain->unregisterPreset (this);
        // Written out here because raiseDefaultPresetIfUsed returns at once when isBeingDestroyed
        // is set.
        if (getID() > 0 && brain->getDefaultPresetId() == getID())
            brain->defaultPresetChanged = true;
    }

    subFixtureValues.clear();
}

//==============================================================================
int Preset::getMode()
{
    return (int) presetType->getValueData();
}

// Target 2/5 sorts before 10/1, and 2/1 before 2/5. The subtraction cannot overflow, since both
// IDs are limited to 0 and above.
int Preset::compareTargets (PresetSubFixtureValues* a, PresetSubFixtureValues* b)
{
    const int fa = a->fixtureId->intValue(), fb = b->fixtureId->intValue();
    if (fa == fb)
        return a->subFixtureId->intValue() - b->subFixtureId->intValue();
    return fa - fb;
}

// The copy holds bare pointers and keeps no target alive: a caller off the message thread needs
// the structure lock for as long as it uses them.
Array<PresetSubFixtureValues*> Preset::getTargets()
{
    Array<PresetSubFixtureValues*> result;
    const ScopedLock sl (subFixtureValues.items.getLock());
    for (auto* t : subFixtureValues.items)
        if (t != nullptr)
            result.add (t);
    return result;
}

void Preset::computeValues()
{
    // Targets and values stay alive while this runs: their destruction takes
    // the structure lock first (re-entrant for the engine, which holds it).
    const BrainStructureLock structure;
    const ScopedLock sl (mapsLock);

    // Rebuilt from nothing, so values of removed targets or of a wider former mode do not linger.
    subFixtureMaps.clear();
    fixtureTypeMaps.clear();
    everySubFixtureMap.clear();

    auto* brain = Brain::getInstanceWithoutCreating();
    const int mode = getMode();

    for (auto* target : getTargets())
    {
        const int fixtureId = target->fixtureId->intValue();
        const int subId = target->subFixtureId->intValue();

        // Both stay null for fixture ID 0 or an unknown fixture; such a target can then feed only
        // everySubFixtureMap.
        FixtureType* type = nullptr;
        SubFixture* sf = nullptr;
        if (fixtureId > 0 && brain != nullptr)
        {
            if (auto* fixture = brain->getFixtureById (fixtureId))
            {
                type = fixture->getFixtureType();
                sf = fixture->getSubFixture (subId);
            }
        }

        for (auto* v : target->getValues())
        {
            auto* channelType = v->getChannelType();
            if (channelType == nullptr)
                continue;

            const float value = v->value->floatValue();

            if (sf != nullptr)
            {
                auto& m = subFixtureMaps[sf];
                if (m == nullptr)
                    m = std::make_shared<ValueMap>();
                (*m)[channelType] = value;
            }

            // True for modes 3 and 4. A later target overwrites an earlier one of the same type:
            // 0.3 followed by 0.7 for one channel type leaves 0.7 here, while everySubFixtureMap
            // below keeps 0.3.
            if (mode > 2 && type != nullptr)
            {
                auto& m = fixtureTypeMaps[type];
                if (m == nullptr)
                    m = std::make_shared<ValueMap>();
                (*m)[channelType] = value;
            }

            // The first value of a channel type stays.
            if (mode > 3)
                everySubFixtureMap.emplace (channelType, value);
        }
    }
}

std::shared_ptr<Preset::ValueMap> Preset::getSubFixtureValues (SubFixture* sf)
{
    // Filled from the widest reach to the narrowest, each layer overwriting the one before. With
    // 0.2 for every sub-fixture, 0.5 for the fixture type and 0.9 for sf itself, the result is
    // 0.9. A null sf gets the first layer only.
    auto result = std::make_shared<ValueMap>();
    FixtureType* type = sf != nullptr && sf->parentFixture != nullptr ? sf->parentFixture->getFixtureType() : nullptr;

    const ScopedLock sl (mapsLock);
    for (auto& [channelType, value] : everySubFixtureMap)
        (*result)[channelType] = value;

    if (type != nullptr)
        if (auto found = fixtureTypeMaps.find (type); found != fixtureTypeMaps.end())
            for (auto& [channelType, value] : *found->second)
                (*result)[channelType] = value;

    if (sf != nullptr)
        if (auto found = subFixtureMaps.find (sf); found != subFixtureMaps.end())
            for (auto& [channelType, value] : *found->second)
                (*result)[channelType] = value;

    return result;
}

//==============================================================================
void Preset::updateName()
{
    // The parent is not set yet when the constructor calls this: the cast then gives null and only
    // the name is made.
    if (auto* manager = dynamic_cast<PresetManager*> (parentContainer.get()))
        manager->reorderItem (this);

    setNiceName (id->stringValue() + " - " + userName->stringValue());
}

// Values are ranked by the channel families' flat list, so that list must be current before this
// runs, as handleTrigger sees to.
void Preset::reorderData()
{
    subFixtureValues.reorderItems();
    for (auto* target : getTargets())
        target->values.reorderItems();
}

void Preset::handleTrigger (Trigger* t)
{
    if (t == reorderDataTrigger)
    {
        if (auto* families = ChannelFamilyManager::getInstance())
            families->updateChannelTypesList();
        reorderData();
    }
    else if (t == removeProgContent)
    {
        // Runs the shared transfer manager with programmer 1 as source and this preset as target.
        // The settings must all be in place before execute, which takes them from the manager.
        if (auto* dtm = DataTransferManager::getInstance())
        {
            dtm->sourceType->setValueWithData ("programmer");
            dtm->sourceId->setValue (1);
            dtm->targetType->setValueWithData ("preset");
            dtm->targetId->setValue (getID());
            dtm->presetCopyMode->setValueWithData ("remove");
            dtm->execute();
        }
    }
    else if (t == testMe)
    {
        if (auto* input = UserInputManager::getInstance())
            input->testPreset (this);
    }
}

void Preset::raiseDefaultPresetIfUsed()
{
    if (isBeingDestroyed)
        return;

    if (auto* brain = Brain::getInstanceWithoutCreating())
        if (getID() > 0 && brain->getDefaultPresetId() == getID())
            brain->defaultPresetChanged = true;
}

// A new ID is registered before updateName sorts the manager's list. A new type changes which
// sub-fixtures the same targets reach, so a programmer using the preset has to compute again.
void Preset::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == id)
        if (auto* brain = Brain::getInstance())
            brain->registerPreset (this, id->intValue());

    if (p == userName || p == id)
        updateName();

    if (p == presetType)
        Programmer::refreshMainIfUsesPreset (getID());
}

// Catches edits inside targets and values, which do not arrive as the preset's own parameters.
void Preset::onDescendantControllableChangedInternal (ControllableContainer*, Controllable*)
{
    if (! isBeingDestroyed)
        Programmer::refreshMainIfUsesPreset (getID());
    raiseDefaultPresetIfUsed();
}

// Adding or removing a target changes no parameter, so the default preset has to be flagged from
// here as well.
void Preset::childStructureChanged (ControllableContainer* c)
{
    ConsoleItem::childStructureChanged (c);
    raiseDefaultPresetIfUsed();
}
