// The Assistant's bulk tools; the sections, the dispatch and the worker are in Assistant.cpp.
#include "Assistant.h"
#include "Brain.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Fixture/FixturePatch.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/Group/Group.h"
#include "Definitions/Group/GroupManager.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cuelist/CuelistAction.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Command/CommandSelection.h"
#include "Definitions/Task/Task.h"
#include "Definitions/TimingPreset/TimingPreset.h"
#include "Definitions/TimingPreset/TimingPresetManager.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Effect/EffectAction.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Carousel/CarouselAction.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Actions/ActionFactory.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "Definitions/Interface/interfaces/midi/MIDIMapping.h"

#include <algorithm>
#include <climits>

using namespace juce;

namespace
{
    // Inclusive limit for the last address a fixture occupies: a footprint of 12 starting at 501
    // ends at 501 + 12 - 1 = 512 and fits, while one starting at 502 does not.
    constexpr int assistantToolsLastAddress = 512;

    void assistantInfo (const String& text)      { NLOG ("Assistant", text); }
    void assistantWarning (const String& text)   { NLOGWARNING ("Assistant", text); }
    void assistantError (const String& text)     { NLOGERROR ("Assistant", text); }

    /** Creation data that gives a new console object its "ID" at once: set
        afterwards, the registry would take it for an edit and move the
        references that named the interim ID. */
    var assistantDataWithId (int id)
    {
        // The var takes a counted reference to the object, so there is nothing to delete here or
        // in the callers.
        auto* o = new DynamicObject();
        o->setProperty ("ID", id);
        return var (o);
    }

    /** The registered IDs of the kind from first to last, in that direction:
        a typed range costs what exists in it, not its width. */
    Array<int> assistantRange (Brain* brain, const String& kind, int first, int last)
    {
        // Without a Brain the result is empty, which patchIdsAreFree reads as no ID being taken.
        if (brain == nullptr)
            return {};
        // The lookup gets its bounds in ascending order whichever way they were typed, and the
        // reversal below restores the typed direction: 10 to 7, with 7, 9 and 10 registered, gives
        // 10, 9, 7.
        auto ids = brain->getRegisteredIdsBetween (kind, jmin (first, last), jmax (first, last));
        if (first > last)
            std::reverse (ids.begin(), ids.end());
        return ids;
    }

    // Passes a null command through as a null selection, so callers need a single test on the
    // result.
    CommandSelection* assistantFirstSelection (Command* command)
    {
        return command != nullptr ? command->selection.getItemAt (0) : nullptr;
    }

    /** Empties a list that is no part of the undo history yet. */
    template <class M>
    void assistantEmpty (M& manager)
    {
        for (auto* item : manager.getItemsArray())
            manager.removeItem (item, false, true, false);
    }

    /** A task of the kind ("cuelist", "effect", "carousel") on target id,
        running the action of the kind given by its data. */
    void assistantAddTask (BaseManager<Task>& list, const String& kind, int id, const String& action)
    {
        auto* task = list.addItem (nullptr, var(), false);
        if (task == nullptr)
            return;
        task->targetType->setValueWithData (kind);
        task->targetId->setValue (id);
        // Each kind has its own action parameter, and a kind other than "cuelist" or "effect"
        // falls through to the carousel one.
        if (auto* choice = kind == "cuelist" ? task->cuelistAction : kind == "effect" ? task->effectAction : task->carouselAction)
            choice->setValueWithData (action);
    }

    void assistantSelect (Inspectable* i)
    {
        if (auto* sm = InspectableSelectionManager::mainSelectionManager)
            sm->selectInspectable (i, true, true);
    }
}

int Assistant::paletteCuelistId (int wanted, int received)
{
    // The typed ID can only move a cuelist upward: wanted 3 with received 8 gives 8, even when 3
    // is free.
    if (wanted <= received)
        return received;

    auto* brain = Brain::getInstanceWithoutCreating();
    // Counted in 64 bits and stopped at the largest int, so the increment cannot overflow and the
    // casts below keep the value. With 20 and 21 held, wanted 20 gives 22.
    juce::int64 id = wanted;
    while (brain != nullptr && id < std::numeric_limits<int>::max() && brain->getCuelistById ((int) id) != nullptr)
        ++id;
    return (int) id;
}

//==============================================================================
// Patch maker

bool Assistant::patchIdsAreFree (int firstId, int amount)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    StringArray taken;
    // The amount test matters because assistantRange accepts reversed bounds: first ID 10 with
    // amount 0 would ask for 10 down to 9 and report existing fixtures there as taken. The last ID
    // is computed in 64 bits and capped, so the sum cannot overflow before it is narrowed to int.
    if (amount > 0)
        for (int id : assistantRange (brain, "fixture", firstId, (int) jmin ((juce::int64) INT_MAX, (juce::int64) firstId + amount - 1)))
            taken.add (String (id));

    if (taken.size() == 1)
        assistantError ("there is already a fixture with ID " + taken[0]);
    else if (taken.size() > 1)
        assistantError ("The following IDs are already taken : " + taken.joinIntoString (", "));
    return taken.isEmpty();
}

// Builds one fixture that belongs to no manager yet: the caller owns it until it is handed to the
// FixtureManager, and must delete it if the run is abandoned. A null interface means no patch is
// added, and the address is then ignored.
Fixture* Assistant::makePatchedFixture (FixtureType* type, const String& name, int id, Interface* itf, int address)
{
    auto* f = new Fixture (assistantDataWithId (id));
    f->userName->setValue (name);
    f->devTypeParam->setTargetContainer (type);

    if (itf != nullptr)
    {
        if (auto* patch = f->patchs.addItem (nullptr, var(), false))
        {
            patch->targetInterface->setTargetContainer (itf);
            patch->address->setValue (address);
        }
    }
    return f;
}

// Works in three stages, each under its own message-thread lock: read and check the settings,
// build the fixtures one at a time, then hand the whole batch to the manager. Until that last
// stage no fixture has entered the manager, so an interrupted run leaves none behind.
void Assistant::addFixtures()
{
    FixtureType* type = nullptr;
    Interface* itf = nullptr;
    int amount = 0, firstId = 0, address = 0, interval = 0, footprint = 0;
    String name;
    {
        const MessageManagerLock mml (this);
        // Given the worker thread, the lock gives up when that thread is asked to exit, so a false
        // result means the run must end without touching the object tree. The same test follows
        // the other locks in these tools.
        if (! mml.lockWasGained())
            return;

        // The cast gives null both for an empty target and for a container that is not a fixture
        // type, so one test covers the two cases.
        type = dynamic_cast<FixtureType*> (patchFixtureType->getLinkedContainer());
        if (type == nullptr)
        {
            assistantError ("You must provide me a valid fixture type");
            return;
        }

        amount = patchAmount->intValue();
        firstId = patchFirstId->intValue();
        name = patchName->stringValue().isNotEmpty() ? patchName->stringValue() : type->niceName;
        itf = dynamic_cast<Interface*> (patchInterface->getLinkedContainer());
        address = patchStartAddress->intValue();
        interval = patchAddressInterval->intValue();
        // Computed once, since the whole batch shares one type.
        footprint = FixturePatch::computeFootprint (type);

        // The check is made in 64 bits because the loop below computes firstId + k - 1 as an int,
        // which would overflow past the largest ID. First ID 2147483647 passes with amount 1 and
        // is refused with amount 2.
        if ((juce::int64) firstId + amount - 1 > std::numeric_limits<int>::max())
        {
            assistantError ("The last fixture ID would be above " + String (std::numeric_limits<int>::max()));
            return;
        }
        // All IDs are checked before the first fixture is built, so a clash in the middle of the
        // range stops the whole run instead of leaving half of it.
        if (! patchIdsAreFree (firstId, amount))
            return;
    }

    // Both an interface and a positive address are needed. With either one left out the fixtures
    // are still made, just without a patch, and the address limits below do not apply.
    const bool patching = itf != nullptr && address > 0;
    // Refused here with its own message; otherwise the loop would stop at its first test and
    // report a full universe.
    if (patching && address > assistantToolsLastAddress)
    {
        assistantError ("Start address " + String (address) + " is above " + String (assistantToolsLastAddress) + ": no fixture added");
        return;
    }

    assistantInfo ("Patching your fixtures, please wait");

    // A fixture is made only when its whole footprint fits in the universe.
    const juce::int64 step = jmax ((juce::int64) std::abs ((juce::int64) interval), (juce::int64) footprint);
    juce::int64 current = address;
    // These raw pointers are owned by this function until addItems takes them, so each early
    // return from here on has to delete them.
    Array<Fixture*> made;
    // Counts from 1 because k also numbers the names: with first ID 101 and the name "Spot", k = 2
    // gives "Spot 2" with ID 102. A single fixture keeps the plain name.
    for (int k = 1; k <= amount; ++k)
    {
        // Starting at 490 with a footprint of 12, the first fixture ends at 501; the next would
        // run from 502 to 513, so the loop stops with one made. The lower bound ends runs that
        // count downward. A footprint of 0 is tested as if it took one address.
        if (patching && (current < 1 || current + jmax (footprint, 1) - 1 > assistantToolsLastAddress))
            break;

        // Locking once per fixture lets the message thread handle its own work between two of them
        // during a large batch.
        const MessageManagerLock mml (this);
        if (! mml.lockWasGained())
        {
            for (auto* f : made)
                delete f;
            return;
        }

        made.add (makePatchedFixture (type, amount == 1 ? name : name + " " + String (k), firstId + k - 1,
                                      patching ? itf : nullptr, (int) current));
        // The step is the larger of the interval's size and the footprint, so neighbouring
        // fixtures do not overlap: with a footprint of 12, interval 5 moves by 12 and interval 20
        // moves by 20. The sign only picks the direction, and 0 counts upward. The position is
        // kept in 64 bits so that a huge interval cannot overflow it before the test above ends
        // the loop.
        current += interval >= 0 ? step : -step;
    }

    // Only the address test can end the loop early without returning, so a shortfall here means
    // the next footprint did not fit.
    if (made.size() < amount)
        assistantWarning ("Patched " + String (made.size()) + " of " + String (amount) + " fixtures: universe full");

    const MessageManagerLock mml (this);
    if (! mml.lockWasGained())
    {
        for (auto* f : made)
            delete f;
        return;
    }

    // From here the fixtures belong to the manager and must not be deleted by this function.
    FixtureManager::getInstance()->addItems (made, var(), true);
    const bool withGroup = ! made.isEmpty() && patchCreateGroup->boolValue();

    if (withGroup)
    {
        if (auto* g = GroupManager::getInstance()->addItem (nullptr, var(), true))
        {
            g->userName->setValue (name);
            if (auto* sel = g->selection.getItemAt (0))
            {
                // The group stores an ID range, not a list, which works because the IDs are
                // consecutive. It spans the fixtures really made: first ID 101 with 8 requested
                // and 5 made gives 101 thru 105. A single fixture needs only the first value.
                sel->valueFrom->setValue (firstId);
                if (made.size() > 1)
                {
                    sel->thru->setValue (true);
                    sel->valueTo->setValue (firstId + made.size() - 1);
                }
            }
        }
    }
    // The end of the wait announced above: what came of it.
    assistantInfo (String (made.size()) + (made.size() == 1 ? " fixture" : " fixtures") + " added"
                   + (withGroup ? ", with group " + name : String()));
}

//==============================================================================
// Group palette maker

Cuelist* Assistant::addPaletteCuelist (int wantedId, const String& name)
{
    auto* cl = CuelistManager::getInstance()->addItem (nullptr, var(), true);
    if (cl == nullptr)
        return nullptr;

    // The manager has already given the cuelist an ID, and the typed one is used only as a
    // starting point above it. The ID is written only when it differs, as writing it counts as an
    // edit.
    const int received = cl->getID();
    const int id = paletteCuelistId (wantedId, received);
    if (id != received)
        cl->id->setValue (id);

    cl->userName->setValue (name);
    // A new cuelist can come with a cue of its own; it is removed so that the palette holds only
    // the cues its caller builds.
    assistantEmpty (cl->cues);
    // Left unselected while it is still empty; both palette makers select it once its cues are in.
    cl->deselect();
    return cl;
}

bool Assistant::keepPaletteCue (Cue* cue, bool keepUnused, bool hasGroup)
{
    // Without a group the cue has had its commands removed and acts through its task, so an empty
    // result would say nothing about its use and would drop the whole palette.
    if (keepUnused || ! hasGroup)
        return true;
    // The channel values are read from the result of this computation, so it has to run first. The
    // cue must therefore already have its group and preset set.
    cue->computeValues();
    return ! cue->getChannelValues().empty();
}

// Builds one cue per preset of the range. A group gives each cue a command applying the preset to
// it, a "use another" preset gives each cue a task, and both can be present together. The cues are
// collected outside the cuelist, filtered by keepPaletteCue, then added in one call.
void Assistant::createGroupPalette()
{
    const int groupId = paletteGroupId->intValue();
    const int first = paletteFirstPresetId->intValue();
    const int last = paletteLastPresetId->intValue();
    const int timingId = paletteTimingPresetId->intValue();
    const int useAnotherId = paletteUseAnotherId->intValue();

    if (groupId == 0 && useAnotherId == 0)  { assistantError ("you must type a valid group id or a use another preset"); return; }
    if (first == 0)                         { assistantError ("you must type a valid first preset id"); return; }
    if (last == 0)                          { assistantError ("you must type a valid lat preset id"); return; }
    if (first == last)                      { assistantError ("you must specify different preset ids"); return; }

    assistantInfo ("Start creating palette, please wait...");
    const MessageManagerLock mml (this);
    if (! mml.lockWasGained())
        return;

    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr)
        return;

    const auto range = assistantRange (brain, "preset", first, last);
    // Tested before the cuelist is created, so a range without presets leaves no empty palette
    // behind.
    if (range.isEmpty())
    {
        assistantInfo ("there is no preset in the given range");
        return;
    }

    // An ID that matches no group gives null and is then handled like no group at all: the cues
    // lose their commands and the unused filter is off.
    auto* group = brain->getGroupById (groupId);
    auto* useAnother = brain->getPresetById (useAnotherId);
    // Later assignments win: the typed name comes first, then the group's name, then the other
    // preset's name, and the bare group number is the last resort.
    String name = "Palette Group " + String (groupId);
    if (useAnother != nullptr)
        name = "Palette " + useAnother->userName->stringValue();
    if (group != nullptr)
        name = "Palette " + group->userName->stringValue();
    if (paletteName->stringValue().isNotEmpty())
        name = paletteName->stringValue();

    auto* cl = addPaletteCuelist (paletteId->intValue(), name);
    if (cl == nullptr)
        return;

    // The cuelist may refer here to a timing preset that does not exist yet; a missing one with a
    // positive ID is created after the cues are added.
    if (timingId != 0)
    {
        cl->timing.timingType->setValueWithKey ("Preset");
        cl->timing.presetId->setValue (timingId);
    }

    Array<Cue*> cues;
    bool gap = false;
    const juce::int64 step = last < first ? -1 : 1;
    // The ID the next preset must have to stay on the same line. With presets 1, 2, 5 and 6 in a
    // range from 1 to 6, 3 is expected after 2 but 5 arrives, so cue 5 starts a new line and cue 6
    // follows it. A range typed backwards counts down. It is 64-bit so that stepping past the
    // largest ID cannot overflow.
    juce::int64 expected = first;
    for (int u : range)
    {
        // A number of the range with no preset, or one left out, breaks the line.
        gap = gap || u != expected;
        expected = u + step;
        auto* preset = brain->getPresetById (u);
        if (preset == nullptr || preset->ignoreInPalettes->boolValue())
        {
            // Remembered until the next preset that does get a cue, since this one makes none that
            // could carry the break.
            gap = true;
            continue;
        }

        auto* cue = new Cue();
        cue->setEditorCollapsed (true);
        cue->setNiceName (preset->userName->stringValue());
        cue->loadWindowBreakLine->setValue (gap);
        gap = false;
        // The cue takes the preset's own ID, so cue numbers in the palette match preset numbers,
        // holes included.
        cue->cueId->setValue (u);

        if (group != nullptr)
        {
            // Reuses the first command, selection and value that a new cue provides, rather than
            // adding others beside them.
            auto* command = cue->commands.getItemAt (0);
            if (auto* sel = assistantFirstSelection (command))
            {
                sel->targetType->setValueWithKey ("Group");
                sel->valueFrom->setValue (groupId);
            }
            if (auto* value = command != nullptr ? command->values.getItemAt (0) : nullptr)
            {
                value->presetOrValue->setValueWithKey ("Preset");
                value->presetIdFrom->setValue (u);
            }
        }
        else
        {
            // With no group to apply the preset to, the command is removed and the cue acts only
            // through the task below.
            assistantEmpty (cue->commands);
        }

        if (useAnother != nullptr)
        {
            if (auto* task = cue->tasks->addItem (nullptr, var(), false))
            {
                task->targetType->setValueWithKey ("Generic actions");
                auto* factory = ActionFactory::getInstance();
                // The definition is found by its menu path and the parameters by their displayed
                // names, so renaming any of them in the action breaks this link without an error:
                // a parameter that is not found is skipped.
                if (auto* action = factory->createWithData (factory->getDefinitionForMenuPath ("Input Panel/Use another"), var()))
                {
                    if (auto* kind = dynamic_cast<EnumParameter*> (action->param ("Target type")))
                        kind->setValueWithKey ("Preset");
                    if (auto* target = action->param ("Target ID"))
                        target->setValue (useAnotherId);
                    // "Target ID" is the same for the whole palette, while this one changes with
                    // the cue: going through presets 11 and 12 with "use another" set to 5 gives
                    // the pairs 5 and 11, then 5 and 12.
                    if (auto* other = action->param ("Other ID"))
                        other->setValue (preset->getID());
                    task->actionManager.addItem (action, var(), false);
                }
            }
        }

        if (keepPaletteCue (cue, paletteKeepUnused->boolValue(), group != nullptr))
        {
            cues.add (cue);
            assistantInfo ("Cue " + preset->userName->stringValue() + " Created");
        }
        else
        {
            // A rejected cue has been given to no list, so it has to be freed here.
            delete cue;
        }
    }

    cl->cues.addItems (cues, var(), true);

    // Created with its ID in the creation data, so the reference already stored in the cuelist
    // meets it directly instead of being moved by a later ID change.
    if (timingId > 0 && brain->getTimingPresetById (timingId) == nullptr)
        TimingPresetManager::getInstance()->addItem (new TimingPreset (assistantDataWithId (timingId)), var(), true);

    assistantSelect (cl);
    assistantInfo ("Palette created :)");
}

//==============================================================================
// Solo-pool palette maker

void Assistant::createSoloPoolPalette()
{
    // No lock is taken in this tool, as it runs on the message thread.
    const int pool = soloPoolId->intValue();
    if (pool == 0)
    {
        assistantError ("you must type a valid group id");
        return;
    }

    assistantInfo ("Start creating palette, please wait...");
    const String name = soloPaletteName->stringValue().isNotEmpty() ? soloPaletteName->stringValue()
                                                                    : "Palette SoloPool " + String (pool);
    // Created before the members are gathered, so it is itself among the cuelists walked below and
    // has to be skipped there.
    auto* cl = addPaletteCuelist (soloPaletteId->intValue(), name);
    auto* brain = Brain::getInstanceWithoutCreating();
    if (cl == nullptr || brain == nullptr)
        return;

    Array<Cue*> cues;
    // Shared by the three sections, so the cue numbers run on: 2 cuelists, 3 effects and 1
    // carousel give cues 1 to 6, with line breaks at 3 and 6.
    int n = 1;
    auto addMember = [&] (const String& memberName, int memberId, const String& kind, bool firstOfSection)
    {
        auto* cue = new Cue();
        assistantEmpty (cue->commands);
        cue->setEditorCollapsed (true);
        cue->setNiceName (memberName);
        // Cuelists come first and need no break before them; the first effect and the first
        // carousel each start a new line.
        cue->loadWindowBreakLine->setValue (kind != "cuelist" && firstOfSection);
        cue->cueId->setValue (n++);
        // The cue starts its member through its tasks and stops it through its off tasks. Cuelists
        // use "go" and "off" where effects and carousels use "start" and "stop".
        assistantAddTask (*cue->tasks, kind, memberId, kind == "cuelist" ? "go" : "start");
        assistantAddTask (*cue->tasksOff, kind, memberId, kind == "cuelist" ? "off" : "stop");
        cues.add (cue);
    };

    for (auto* c : brain->getAllCuelists())
        if (c != cl && c->soloPool->intValue() == pool)
            addMember (c->userName->stringValue(), c->getID(), "cuelist", false);

    // The exchange below is evaluated only for an effect that belongs to the pool, so the flag
    // stays set past the others and marks the first real member.
    bool first = true;
    for (auto* e : brain->getAllEffects())
        if (e->soloPool->intValue() == pool)
            addMember (e->userName->stringValue(), e->getID(), "effect", std::exchange (first, false));

    // Set again so that the carousels get a line break of their own.
    first = true;
    for (auto* c : CarouselManager::getInstance()->getItemsArray())
        if (c->soloPool->intValue() == pool)
            addMember (c->userName->stringValue(), c->getID(), "carousel", std::exchange (first, false));

    cl->cues.addItems (cues, var(), true);
    assistantSelect (cl);
    assistantInfo ("Palette created :)");
}

//==============================================================================
// Masters maker

void Assistant::createMasters()
{
    assistantInfo ("Start creating Masters, please wait...");
    const int first = mastersFirstGroupId->intValue();
    const int last = mastersLastGroupId->intValue();

    if (first == 0)     { assistantError ("you must type a valid first group id"); return; }
    if (last == 0)      { assistantError ("you must type a valid last group id"); return; }
    if (first == last)  { assistantError ("first and last group ID must be differents"); return; }

    // Only IDs are kept from this first lock, not group pointers, because groups can be deleted
    // while the lock is released between masters.
    Array<int> range;
    {
        const MessageManagerLock mml (this);
        if (! mml.lockWasGained())
            return;
        range = assistantRange (Brain::getInstanceWithoutCreating(), "group", first, last);
        if (range.isEmpty())
        {
            assistantInfo ("there is no group in the given range");
            return;
        }
    }

    // The lock is taken per master and the pause made without it, so the
    // interface keeps drawing and quitting is never held up by a run.
    for (int id : range)
    {
        {
            const MessageManagerLock mml (this);
            if (! mml.lockWasGained())
                return;

            auto* brain = Brain::getInstanceWithoutCreating();
            // Looked up again on each round; a group deleted since the range was read is skipped
            // and the run goes on.
            auto* group = brain != nullptr ? brain->getGroupById (id) : nullptr;
            if (group == nullptr)
                continue;

            auto* cl = CuelistManager::getInstance()->addItem (nullptr, var(), true);
            if (cl == nullptr)
                continue;

            const String groupName = group->userName->stringValue();
            cl->userName->setValue ("Master " + groupName);
            cl->autoStart->setValue (true);
            cl->autoStop->setValue (true);
            cl->htpLevel->setValue (0.0f);
            cl->deselect();

            // Unlike the palette makers, this keeps the cue that comes with the new cuelist and
            // fills it in.
            if (auto* cue = cl->cues.getItemAt (0))
            {
                cue->setNiceName ("Master");
                if (auto* command = cue->commands.getItemAt (0))
                {
                    if (auto* sel = assistantFirstSelection (command))
                    {
                        sel->targetType->setValueWithKey ("Group");
                        sel->valueFrom->setValue (id);
                    }
                    // Passing through JSON gives each master its own copy of the values, so
                    // editing the section later leaves existing masters as they are.
                    command->values.loadJSONData (masterValues.getJSONData());
                }
            }
            assistantInfo ("Master" + groupName + " Created");
        }

        // False means the worker is asked to exit: the run stops here, and the masters already
        // made stay.
        if (! pauseWorker (100))
            return;
    }

    assistantInfo ("Masters created :)");
}

//==============================================================================
// Fixture type swapper

void Assistant::swapFixtureTypes()
{
    assistantInfo ("Swapping fixture types");
    const MessageManagerLock mml (this);
    if (! mml.lockWasGained())
        return;

    // The old type is compared as stored text, not as a resolved object, so a fixture matches when
    // its own target parameter holds the same text.
    const String oldText = swapFrom->stringValue();
    auto* newType = dynamic_cast<FixtureType*> (swapTo->getLinkedContainer());
    if (newType == nullptr)
    {
        assistantWarning ("You must specify a new fixture type");
        return;
    }

    int count = 0;
    auto* fm = FixtureManager::getInstance();
    // The loop ends at the first null item. Swapping changes a parameter and not the list, so the
    // index stays valid throughout.
    for (int i = 0; auto* f = fm->getItemAt (i); ++i)
    {
        if (f->devTypeParam->stringValue() == oldText)
        {
            f->devTypeParam->setTargetContainer (newType, false, false);
            ++count;
        }
    }
    assistantInfo (String (count) + " fixtures changed.");
}

//==============================================================================
// MIDI auto-mapping

void Assistant::createMidiMappings()
{
    const MessageManagerLock mml (this);
    if (! mml.lockWasGained())
        return;

    auto* itf = dynamic_cast<MIDIInterface*> (midiInterface->getLinkedContainer());
    // The exact type string is required as well as the class, so an interface derived from
    // MIDIInterface under another type name is not used. In that case, or with no interface
    // chosen, a new one is created.
    if (itf == nullptr || itf->getTypeString() != "MIDI")
    {
        itf = dynamic_cast<MIDIInterface*> (InterfaceManager::getInstance()->addItem (new MIDIInterface(), var(), true));
        if (itf == nullptr)
            return;
        itf->setNiceName ("Auto mapped midi");
    }

    const String kind = midiKind->getValueKey();
    // Any other kind makes no mappings, and the run just ends by selecting the interface.
    if (kind == "Cuelist" || kind == "Effect" || kind == "Carousel")
    {
        const int id = midiTargetId->intValue();
        if (id == 0)
            return;

        // The displayed name under which each kind of action holds its target ID, used below to
        // find that parameter.
        const String idName = kind == "Cuelist" ? "Cuelist ID" : kind == "Effect" ? EffectAction::idName : CarouselAction::idName;
        for (auto* def : ActionFactory::getInstance()->definitions)
        {
            // The path must equal the kind exactly, so each action listed directly under that menu
            // gets one mapping, and those under deeper paths are passed over.
            if (def->menuPath != kind)
                continue;

            auto* mapping = itf->mappingManager.addItem (nullptr, var(), true);
            if (mapping == nullptr)
                continue;

            // Every mapping of a set starts on the same default note: enabled,
            // one press would fire them all.
            mapping->enabled->setValue (false);
            mapping->setNiceName (kind + " " + String (id) + " " + def->type);

            auto* data = new DynamicObject();
            data->setProperty ("type", def->type);
            // Stays 0 for a definition that is not a SimpleDefinition, or that carries no
            // "actionType" of its own.
            int actionType = 0;
            if (auto* simple = dynamic_cast<ActionFactory::SimpleDefinition*> (def))
                actionType = (int) simple->params.getProperty ("actionType", 0);
            data->setProperty ("actionType", actionType);

            // The action is built directly from its type and actionType data. The casts are needed
            // because the three branches of the conditional must share one pointer type.
            Action* action = kind == "Cuelist" ? static_cast<Action*> (new CuelistAction (var (data)))
                           : kind == "Effect"  ? static_cast<Action*> (new EffectAction (var (data)))
                                               : static_cast<Action*> (new CarouselAction (var (data)));
            if (auto* target = action->param (idName))
                target->setValue (id);
            action->setNiceName (def->type);
            mapping->actionManager.addItem (action, var(), true);
            mapping->setEditorCollapsed (true);
        }
    }

    assistantSelect (itf);
}
