/*
 * Builds the console's channel types, fixture types, fixtures and patches from the lines of the
 * import. Parameter and personality definitions are kept in the shared state under their file
 * numbers, where later patch lines look them up, and a header line sets the current object that
 * the lines after it extend. New fixtures are only collected while reading: addNewFixtures hands
 * them to the manager, so it has to come before removeUnusedFixtures and refreshFixtures, which
 * work on the manager's items.
 */
#include "AsciiPatchSteps.h"
#include "Brain.h"
#include "LVEngine.h"
#include "Definitions/ChannelFamily/ChannelFamily.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/FixtureType/FixtureTypeChannel.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Fixture/FixturePatch.h"
#include "Definitions/Fixture/FixturePatchCorrection.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/Command/CommandSelection.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Group/Group.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Effect/EffectRow.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Carousel/CarouselRow.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/Preset/PresetSubFixtureValues.h"
#include "Definitions/Assistant/Ascii/AsciiImportUndo.h"

using namespace juce;

namespace
{
    String asciiPatchFamilyName (int category)
    {
        // Categories count from 1, so 3 gives names[2], "Color". A number outside 1 to 7, such as
        // 0 or 9, falls back to "Control".
        static const char* names[] = { "Dimmer", "Position", "Color", "Gobo", "Beam", "Focus", "Control" };
        return category >= 1 && category <= 7 ? names[category - 1] : "Control";
    }
}

//==============================================================================
ChannelFamily* AsciiPatchSteps::familyNamed (const String& name)
{
    // The nice name has to match exactly, case included; otherwise a new family is added and
    // recorded for undo. The result is null when the manager refuses the new item, so callers
    // check it.
    auto* manager = ChannelFamilyManager::getInstance();
    for (auto* f : manager->getItemsArray())
        if (f->niceName == name)
            return f;

    auto* family = manager->addItem (nullptr, var(), false);
    if (family != nullptr)
    {
        family->setNiceName (name);
        state.undo.wasCreated<ChannelFamily> (*manager, family);
    }
    return family;
}

void AsciiPatchSteps::defineParameterType (const AsciiLine& line)
{
    const int parameter = (int) line.integerArg (1);
    const int category = (int) line.integerArg (2);
    String name = line.writtenWords[3];
    // Both spellings lead to one type, so a file that says "Intens" meets an existing "Intensity"
    // instead of adding a second type beside it.
    if (name == "Intens")
        name = "Intensity";

    auto* family = familyNamed (asciiPatchFamilyName (category));
    if (family == nullptr)
        return;

    ChannelType* type = nullptr;
    for (auto* t : family->channelTypes.getItemsArray())
        if (t->niceName == name)
            type = t;

    if (type == nullptr)
    {
        type = family->channelTypes.addItem (nullptr, var(), false);
        if (type == nullptr)
            return;
        // Undo removes a family made by this import together with its types, so only a type added
        // to an older family needs an undo entry of its own.
        if (! state.undo.madeByImport (family))
            state.undo.wasCreated<ChannelType> (family->channelTypes, type);
        type->setNiceName (name);
    }

    // A parameter declared twice keeps the later type and category.
    state.channelTypesByParameter[parameter] = type;
    state.categoriesByParameter[parameter] = category;
}

void AsciiPatchSteps::startPersonality (const AsciiLine& line)
{
    auto* manager = FixtureTypeManager::getInstance();
    auto* type = manager->addItem (nullptr, var(), false);
    // Stored even when null, so that the lines of a personality that could not be made do not
    // extend the one before it.
    state.currentFixtureType = type;
    if (type == nullptr)
        return;
    state.undo.wasCreated<FixtureType> (*manager, type);
    state.fixtureTypesByPersonality[(int) line.integerArg (1)] = type;
}

void AsciiPatchSteps::personalityLine (const AsciiLine& line)
{
    auto* type = state.currentFixtureType;
    if (type == nullptr)
        return;

    if (line.word (0) == "$$MODEL")
    {
        type->setNiceName (line.writtenWords[1]);
        return;
    }

    if (line.word (0) != "$$PERSCHAN")
        return;

    // The channel needs no undo entry: it goes with its fixture type, which startPersonality
    // recorded.
    auto* channel = type->chansManager.addItem (nullptr, var(), false);
    if (channel == nullptr)
        return;

    if (auto* ct = state.channelTypeFor ((int) line.integerArg (1)))
        channel->channelType->setTargetContainer (ct);

    const bool sixteenBits = line.word (2) == "2";
    if (sixteenBits)
        channel->resolution->setValueWithData ("16bits");
    if (line.words.size() > 6 && line.word (6).containsChar ('S'))
        channel->fadeOrSnap->setValueWithData ("snap");

    // The default is scaled to the range 0 to 1 by the channel's width: 128 in 8 bits becomes 128
    // / 255, about 0.502, while 32768 in 16 bits becomes 32768 / 65535, about 0.5.
    const double raw = line.word (5).getDoubleValue();
    channel->defaultValue->setValue ((float) (raw / (sixteenBits ? 65535.0 : 255.0)));
}

//==============================================================================
Fixture* AsciiPatchSteps::fixtureFor (int id)
{
    // Looks in this run's map first, then among the console's fixtures, and makes a new one last.
    // The map gives every later line for the same channel the same object.
    if (auto it = state.fixturesById.find (id); it != state.fixturesById.end())
        return it->second;

    Fixture* fixture = nullptr;
    if (auto* brain = Brain::getInstanceWithoutCreating())
        fixture = brain->getFixtureById (id);

    if (fixture == nullptr)
    {
        // The fixture is not in the manager yet; newFixtures holds it until addNewFixtures.
        fixture = new Fixture (AsciiImportState::dataWithId (id));
        state.newFixtures.add (fixture);
    }
    else
    {
        // The snapshot has to be taken here, before the caller changes the type, name or patch of
        // a fixture that was there before the import.
        state.undo.aboutToChange (fixture);
    }

    state.fixturesById[id] = fixture;
    return fixture;
}

DMXInterface* AsciiPatchSteps::interfaceForAddress (int address)
{
    // Addresses run on across universes and count from 1, so the address equal to universeSize
    // still gives index 0 and the next one gives index 1. The address has to be above 0, which the
    // callers of patchAt check.
    const int universe = (address - 1) / universeSize;
    auto* manager = InterfaceManager::getInstance();
    // Fills up to the wanted index: an address in the third universe with one interface present
    // adds two.
    while (state.dmxInterfaces.size() <= universe)
    {
        auto* itf = manager->addItem (new DMXInterface(), var(), false);
        if (itf == nullptr)
            return nullptr;
        // The manager's item type is only Interface, so redo is given a function that builds the
        // right kind.
        state.undo.wasCreated<Interface> (*manager, itf, [] { return new DMXInterface(); });
        state.dmxInterfaces = manager->getDMXInterfaces();
    }
    return state.dmxInterfaces[universe];
}

// Works on the fixture's first patch only. With keepExisting a patch already there wins, and the
// early return also avoids adding interfaces for an address that will not be used.
void AsciiPatchSteps::patchAt (Fixture* fixture, int address, bool keepExisting)
{
    auto* patch = fixture->patchs.getItemAt (0);
    if (patch != nullptr && keepExisting)
        return;

    auto* itf = interfaceForAddress (address);
    if (itf == nullptr)
        return;

    if (patch == nullptr)
        patch = fixture->patchs.addItem (nullptr, var(), false);
    if (patch == nullptr)
        return;

    if (patch->targetInterface->getLinkedContainer() != itf)
        patch->targetInterface->setTargetContainer (itf);
    if (patch->address->intValue() != addressInUniverse (address))
        patch->address->setValue (addressInUniverse (address));
}

void AsciiPatchSteps::eosPatch (const AsciiLine& line)
{
    // Cleared before the checks, so that the detail lines after a skipped header do not land on
    // the previous fixture.
    state.currentPatchFixture = nullptr;
    if (! state.patchs || line.words.size() < 4)
        return;

    const int channel = (int) line.integerArg (1);
    if (channel <= 0)
        return;

    auto* fixture = fixtureFor (channel);
    state.currentPatchFixture = fixture;

    // A personality number the file did not define leaves the fixture's type as it is.
    if (auto it = state.fixtureTypesByPersonality.find ((int) line.integerArg (2)); it != state.fixtureTypesByPersonality.end())
        if (fixture->getFixtureType() != it->second)
            fixture->devTypeParam->setTargetContainer (it->second);

    // Address 0 still makes the fixture but leaves its patch untouched.
    const int address = (int) line.integerArg (3);
    if (address > 0)
        patchAt (fixture, address, false);
}

void AsciiPatchSteps::addInversion (Fixture* fixture, TargetParameter* channelSetting)
{
    auto* patch = fixture->patchs.getItemAt (0);
    auto* correction = patch != nullptr ? patch->corrections.addItem (nullptr, var(), false) : nullptr;
    if (correction == nullptr)
        return;
    if (channelSetting != nullptr)
        if (auto* ct = channelSetting->getLinkedContainer())
            correction->channelType->setTargetContainer (ct);
    correction->invertChannel->setValue (true);
}

// Options count only once the fixture has a patch, because the inversion is stored as a correction
// of that patch.
void AsciiPatchSteps::eosPatchLine (const AsciiLine& line)
{
    auto* fixture = state.currentPatchFixture;
    if (fixture == nullptr)
        return;

    if (line.word (0) == "TEXT")
    {
        // The 5 skips the four letters of "TEXT" and the blank: "TEXT Front wash" gives "Front
        // wash".
        fixture->userName->setValue (AsciiImportState::textFrom (line, 5));
    }
    else if (line.word (0) == "$$OPTIONS" && line.words.size() >= 2 && fixture->patchs.getItemAt (0) != nullptr)
    {
        auto* engine = dynamic_cast<LVEngine*> (Engine::mainEngine);
        if (line.word (1).containsChar ('P'))
            addInversion (fixture, engine != nullptr ? engine->trackerPanChannel : nullptr);
        // Tested apart from the pan letter, so an option word holding both P and T adds two
        // corrections.
        if (line.word (1).containsChar ('T'))
            addInversion (fixture, engine != nullptr ? engine->trackerTiltChannel : nullptr);
    }
}

void AsciiPatchSteps::usittPatch (const AsciiLine& line)
{
    // Reads groups of three words from index 2 on: channel, address and a third word that is not
    // used. With 8 words the groups at 2 and 5 are read; with 7 the second is incomplete and is
    // dropped.
    for (int i = 2; i + 2 < line.words.size(); i += 3)
    {
        const int channel = (int) line.integerArg (i);
        const int address = (int) line.integerArg (i + 1);
        if (channel <= 0)
            continue;

        auto* fixture = fixtureFor (channel);
        // Only a fixture without a type gets the general channel type, so a type chosen earlier
        // survives.
        if (state.channelFixtureType != nullptr && fixture->getFixtureType() == nullptr)
            fixture->devTypeParam->setTargetContainer (state.channelFixtureType);
        // When a channel is listed with several addresses, the first one stays.
        if (address > 0)
            patchAt (fixture, address, true);
    }
}

//==============================================================================
void AsciiPatchSteps::addNewFixtures()
{
    if (state.newFixtures.isEmpty())
        return;

    auto* manager = FixtureManager::getInstance();
    manager->addItems (state.newFixtures, var(), false);
    // Recorded only now that the manager holds the fixtures. The list is not emptied, as
    // removeUnusedFixtures uses it to tell new fixtures from older ones.
    for (auto* f : state.newFixtures)
        state.undo.wasCreated<Fixture> (*manager, f);
}

Array<int> AsciiPatchSteps::usedFixtureIds()
{
    Array<int> used;
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr)
        return used;

    auto useSelection = [this, &used] (CommandSelectionManager& selection)
    {
        for (auto* sel : selection.getItemsArray())
        {
            // A selection of another target type adds nothing here; fixtures reached through a
            // group are found by the group's own selection below.
            if (! sel->enabled->boolValue() || sel->targetType->getValueData().toString() != "fixture")
                continue;
            // Without thru the range is the single number. A reversed range works too: 8 thru 5
            // covers 5 to 8. Walking the map rather than the range keeps a very wide range cheap
            // and notes only IDs this import has handled.
            const int from = sel->valueFrom->intValue();
            const int to = sel->thru->boolValue() ? sel->valueTo->intValue() : from;
            for (auto& entry : state.fixturesById)
                if (entry.first >= jmin (from, to) && entry.first <= jmax (from, to))
                    used.addIfNotAlreadyThere (entry.first);
        }
    };

    // The selections of cues, groups, effects and carousels.
    for (auto* cuelist : brain->getAllCuelists())
        for (auto* cue : cuelist->cues.getItemsArray())
            for (auto* command : cue->commands.getItemsArray())
                useSelection (command->selection);
    for (auto* group : brain->getAllGroups())
        useSelection (group->selection);
    for (auto* effect : brain->getAllEffects())
        for (auto* row : effect->rows.getItemsArray())
            useSelection (row->selection);
    for (auto* carousel : CarouselManager::getInstance()->getItemsArray())
        for (auto* row : carousel->rows.getItemsArray())
            useSelection (row->selection);

    for (auto* preset : brain->getAllPresets())
        for (auto* values : preset->subFixtureValues.getItemsArray())
            used.addIfNotAlreadyThere (values->fixtureId->intValue());

    // A fixture that another one refers to counts as used, even when no cue, group or preset names
    // it.
    for (auto* f : brain->getAllFixtures())
        if (f->useAnother != nullptr && f->useAnother->intValue() > 0)
            used.addIfNotAlreadyThere (f->useAnother->intValue());
    return used;
}

void AsciiPatchSteps::removeUnusedFixtures()
{
    if (! state.cleanUnusedFixtures || ! state.patchs)
        return;

    // Has to run after the cues, groups, effects and presets are made, or fixtures that only they
    // use would be taken for unused.
    const auto used = usedFixtureIds();
    int removed = 0;
    for (auto& entry : state.fixturesById)
    {
        // A fixture that was on the console before the import stays, even when nothing uses it.
        if (used.contains (entry.first) || ! state.newFixtures.contains (entry.second))
            continue;
        // Inside the import's own undo step: the step's undo finds it gone.
        FixtureManager::getInstance()->removeItem (entry.second, false);
        ++removed;
    }
    AsciiImportState::info ("ASCII: removed " + String (removed) + " unused imported fixtures");
}

void AsciiPatchSteps::refreshFixtures()
{
    // Channels are numbered before the loop below rebuilds the sub-fixtures. Both loops cover
    // everything in the managers, not just what was imported.
    for (auto* type : FixtureTypeManager::getInstance()->getItemsArray())
        type->chansManager.numberChannels();

    for (auto* f : FixtureManager::getInstance()->getItemsArray())
    {
        f->buildSubFixtures();
        for (auto* patch : f->patchs.getItemsArray())
            patch->checkPatchAddress();
        // Comes last, so that the marking applies to the fixture as rebuilt.
        f->markAllChannelsDirty (false);
    }
}
