/*
 * Copies, records, moves, deletes and edits numbered show objects, addressed by a kind word and an
 * ID. The manager's parameters are read into a Transfer, and execute() picks the route from its
 * source kind: a programmer is recorded into the target, an object is copied within its kind or
 * assigned to a surface cell, and the remaining pairs go to SurfaceTransfer. Moving, deleting and
 * editing take kind and ID directly and find the typed object through withObject(). These
 * operations run on the message thread; a call from another thread posts itself there and returns
 * before the work is done.
 */
#include "DataTransferManager.h"
#include "SurfaceTransfer.h"
#include "Brain.h"
#include "LVEngine.h"
#include "UserInputManager.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Group/GroupManager.h"
#include "Definitions/Preset/PresetManager.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Mapper/MapperManager.h"
#include "Definitions/Encoders/Encoders.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelFamily/ChannelFamily.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "UI/GridViews.h"
#include "UI/GridView.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (DataTransferManager)

namespace
{
    const char* const source = "DataTransferManager";

    // Source and target share this list. The second string of each option is the word that
    // execute() and the record functions compare, so changing one here means changing it there
    // too.
    void addKindOptions (EnumParameter* p)
    {
        p->addOption ("Group", "group")->addOption ("Preset", "preset")->addOption ("Cuelist", "cuelist")
         ->addOption ("Effect", "effect")->addOption ("Carousel", "carousel")->addOption ("Mapper", "mapper")
         ->addOption ("Programmer", "programmer")->addOption ("Virtual Button", "virtualbutton")
         ->addOption ("Virtual Fader Column", "virtualfadercol")->addOption ("Virtual Fader Element", "virtualfaderelement");
    }

    bool isMessageThread()
    {
        // Without a MessageManager there is no queue to post to, so any thread counts as the right
        // one and the work runs at once.
        return MessageManager::getInstanceWithoutCreating() == nullptr || MessageManager::existsAndIsCurrentThread();
    }

    void logIncompatible (const String& s, const String& t)
    {
        NLOGWARNING (source, "source type (" << s << ") and target type (" << t << ") are not compatible");
    }

    /** The copy of source under a free ID, then target as its "ID": the
        source keeps its own. Nothing when an object of the kind holds target. */
    template <typename T, typename Manager, typename Find>
    void copyToFreeId (Manager* manager, T* from, int target, Find&& find)
    {
        if (manager == nullptr || from == nullptr || find (target) != nullptr)
            return;

        // Adding an object with the same ID can make the source give way, so its number is noted
        // first and written back below. With source 3 and target 8, the copy is built from data
        // that says 3, the source is set back to 3 if it was moved, and the copy then becomes 8.
        const int ownId = from->id->intValue();
        const var data = from->getJSONData();
        auto* copy = manager->addItem (new T (data), data);
        if (copy == nullptr)
            return;

        if (from->id->intValue() != ownId)
            from->id->setValue (ownId);
        copy->id->setValue (target);
        // Written again after the ID, so the copy ends up with the source's name whatever joining
        // the manager did to it.
        copy->userName->setValue (from->userName->stringValue());
        copy->select();
    }
}

DataTransferManager::DataTransferManager()
    : BaseItem ("Data Transfer Manager", false)
{
    sourceType = new EnumParameter ("Source Type", "Type of the data source");
    addKindOptions (sourceType);
    addControllable (sourceType);
    sourceId = new IntParameter ("Source Id", "ID of the source", 0, 0, std::numeric_limits<int>::max());
    addControllable (sourceId);

    targetType = new EnumParameter ("Target Type", "Type of the data target");
    addKindOptions (targetType);
    addControllable (targetType);
    targetId = new IntParameter ("Target Id", "ID of the target", 0, 0, std::numeric_limits<int>::max());
    addControllable (targetId);

    groupCopyMode = new EnumParameter ("Group merge mode", "Group record mode");
    groupCopyMode->addOption ("Merge", "merge")->addOption ("Replace", "replace")->addOption ("Set another", "setanother");
    addControllable (groupCopyMode);

    presetCopyMode = new EnumParameter ("Preset merge mode", "Preset record mode");
    presetCopyMode->addOption ("Record", "record")->addOption ("Merge", "merge")->addOption ("Replace", "replace")
                  ->addOption ("Remove", "remove")->addOption ("Set another", "setanother");
    addControllable (presetCopyMode);

    cuelistCopyMode = new EnumParameter ("Cuelist merge mode", "Cuelist record mode");
    cuelistCopyMode->addOption ("Update current cue", "merge")->addOption ("Replace current cue", "replace")
                   ->addOption ("Add new cue", "add")->addOption ("Set another", "setanother");
    addControllable (cuelistCopyMode);

    goBtn = addTrigger ("Transfer Data", "Run the data transfer");

    // No parameter has changed yet, so the mode fields are matched to the initial target type
    // here.
    updateDisplay();
}

DataTransferManager::~DataTransferManager() = default;

// Shows the one merge mode that fits the target type. Targets other than group, preset and cuelist
// show none.
void DataTransferManager::updateDisplay()
{
    const String t = targetType->getValueDataAsString();
    groupCopyMode->hideInEditor = t != "group";
    presetCopyMode->hideInEditor = t != "preset";
    cuelistCopyMode->hideInEditor = t != "cuelist";
    // The lines above only set flags; this event asks the editor to lay itself out again with
    // them.
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

// Runs for each parameter, IDs included. Repeating it is harmless, as the flags are worked out
// afresh from the target type.
void DataTransferManager::onOwnParameterChangedInternal (Parameter*)
{
    updateDisplay();
}

void DataTransferManager::onOwnTriggerFired (Trigger* t)
{
    if (t == goBtn)
        execute();
}

// Takes all settings as plain strings and numbers. A Transfer therefore refers to no parameter and
// can be carried to another thread.
DataTransferManager::Transfer DataTransferManager::getTransfer() const
{
    Transfer t;
    t.sourceType = sourceType->getValueDataAsString();
    t.targetType = targetType->getValueDataAsString();
    t.sourceId = sourceId->intValue();
    t.targetId = targetId->intValue();
    t.groupMode = groupCopyMode->getValueDataAsString();
    t.presetMode = presetCopyMode->getValueDataAsString();
    t.cuelistMode = cuelistCopyMode->getValueDataAsString();
    return t;
}

void DataTransferManager::execute()
{
    execute (getTransfer());
}

// Dispatches on the source kind in three stages: programmer, the six object kinds, then whatever
// is left. Each of the first two returns after its match, so a transfer takes exactly one route.
void DataTransferManager::execute (const Transfer& t)
{
    if (! isMessageThread())
    {
        // The transfer as it stands now: a later call may change the parameters first.
        MessageManager::callAsync ([t]
        {
            // The manager may be gone by the time the message is delivered, so it is looked up
            // again and not captured.
            if (auto* m = getInstanceWithoutCreating())
                m->execute (t);
        });
        return;
    }

    auto* brain = Brain::getInstance();
    if (brain == nullptr)
        return;

    const String& s = t.sourceType;
    const String& k = t.targetType;

    // The prefixes in the table below end with a space, giving for example "Cuelist 5 doesn't
    // exist !".
    auto missing = [&] (const String& prefix)
    {
        NLOGERROR (source, prefix << t.sourceId << " doesn't exist !");
    };

    // The programmer is looked up before the target kind is examined, so an invalid ID is reported
    // even when the pair would not fit either. recordToSurface() gets no pointer because it comes
    // back through execute(), which finds the programmer again.
    if (s == "programmer")
    {
        auto* p = brain->getProgrammerById (t.sourceId);
        if (p == nullptr)
        {
            NLOG (source, "Invalid Programmer ID");
            return;
        }
        if (k == "cuelist")             recordToCuelist (p, t);
        else if (k == "preset")         recordToPreset (p, t);
        else if (k == "group")          recordToGroup (p, t);
        else if (k == "virtualbutton" || k == "virtualfaderelement") recordToSurface (t);
        else                            logIncompatible (s, k);
        return;
    }

    struct Kind { const char* word; const char* prefix; bool found; };
    // All six lookups run with the same source ID, but only the row whose word equals the source
    // kind is used. An object of another kind with that ID has no effect.
    const Kind kinds[] = {
        { "cuelist",  "Cuelist ",  brain->getCuelistById (t.sourceId) != nullptr },
        { "effect",   "Effect ",   brain->getEffectById (t.sourceId) != nullptr },
        { "carousel", "Carousel ", brain->getCarouselById (t.sourceId) != nullptr },
        { "mapper",   "Mapper ",   brain->getMapperById (t.sourceId) != nullptr },
        { "preset",   "Preset ",   brain->getPresetById (t.sourceId) != nullptr },
        { "group",    "Group ",    brain->getGroupById (t.sourceId) != nullptr },
    };

    for (auto& kind : kinds)
    {
        if (s != kind.word)
            continue;
        if (! kind.found)
        {
            missing (kind.prefix);
            return;
        }
        // The same kind on both sides means a copy. Otherwise only cuelists, effects, carousels
        // and mappers may be assigned to a surface: "effect" to "virtualbutton" reaches assign(),
        // while "group" to "virtualbutton" is logged as incompatible.
        if (k == s)
            copyObject (t);
        else if (s != "preset" && s != "group" && SurfaceTransfer::isSurface (k))
        {
            if (! SurfaceTransfer::assign (s, t.sourceId, k, t.targetId))
                logIncompatible (s, k);
        }
        else
            logIncompatible (s, k);
        return;
    }

    // Reached only by source kinds outside the table, which from the menu are the virtual button,
    // fader column and fader element.
    if (SurfaceTransfer::isCopyPair (s, k))
        SurfaceTransfer::copy (s, t.sourceId, k, t.targetId);
    else
        logIncompatible (s, k);
}

void DataTransferManager::recordToSurface (const Transfer& t)
{
    // A negative result means the cell cannot be recorded into and is logged, 0 ends without a
    // message, and a positive one is the ID of the cuelist to record into.
    const int cuelistId = SurfaceTransfer::cuelistToRecordInto (t.targetType, t.targetId);
    if (cuelistId < 0)
        logIncompatible (t.sourceType, t.targetType);
    if (cuelistId <= 0)
        return;

    // The cell stands for its cuelist: recorded there, the manager keeping that target.
    targetType->setValueWithData ("cuelist");
    // These writes change the visible parameters, so the editor switches to the cuelist mode. The
    // recording itself uses a copy of the transfer, which keeps the source and modes of the
    // original call. Its target kind is now "cuelist", so execute() cannot come back here.
    targetId->setValue (cuelistId);
    auto recorded = t;
    recorded.targetType = "cuelist";
    recorded.targetId = cuelistId;
    execute (recorded);
}

//==============================================================================
namespace
{
    /** Runs f for the object of the kind with the ID (null when none), typed,
        with its manager; false for a kind that is not one of these. */
    template <typename F>
    bool withObject (const String& kind, int id, F&& f)
    {
        // Every branch compiles f for its own type, so f must be a generic lambda that is valid
        // for all seven kinds. An ID without an object still returns true; it is up to f to test
        // for null.
        auto* brain = Brain::getInstance();
        if (kind == "fixture")          f (brain->getFixtureById (id), FixtureManager::getInstance());
        else if (kind == "group")       f (brain->getGroupById (id), GroupManager::getInstance());
        else if (kind == "preset")      f (brain->getPresetById (id), PresetManager::getInstance());
        else if (kind == "cuelist")     f (brain->getCuelistById (id), CuelistManager::getInstance());
        else if (kind == "effect")      f (brain->getEffectById (id), EffectManager::getInstance());
        else if (kind == "carousel")    f (brain->getCarouselById (id), CarouselManager::getInstance());
        else if (kind == "mapper")      f (brain->getMapperById (id), MapperManager::getInstance());
        else                            return false;
        return true;
    }

    /** Posts f to the message thread from any other thread; true when posted. */
    template <typename F>
    bool postedToMessageThread (F&& f)
    {
        // False tells the caller to carry on itself; after true it must return, or the work would
        // be done twice.
        if (isMessageThread())
            return false;
        // f is copied into the message, so callers capture by value. The check for the manager
        // just before the call lets f use getInstanceWithoutCreating() without testing it again.
        MessageManager::callAsync ([f]
        {
            if (DataTransferManager::getInstanceWithoutCreating() != nullptr)
                f();
        });
        return true;
    }
}

// Gives an object a new ID within its kind. Group 3 moved to a free 5 simply becomes 5; if 5 is
// taken, the two swap numbers. Different kinds, and kinds withObject() does not know, are left to
// SurfaceTransfer.
void DataTransferManager::moveObject (const String& sourceKind, int s, const String& targetKind, int t)
{
    if (postedToMessageThread ([=] { getInstanceWithoutCreating()->moveObject (sourceKind, s, targetKind, t); }))
        return;

    if (sourceKind == targetKind && withObject (sourceKind, s, [&] (auto* from, auto*)
        {
            // A missing source or an unchanged ID ends the move quietly. withObject() still
            // returns true, so the surface route below is not tried.
            if (from == nullptr || s == t)
                return;
            using T = std::remove_pointer_t<decltype (from)>;
            T* holder = nullptr;
            // The inner lambda is compiled for all seven types as well. The constexpr test keeps
            // the assignment to the matching one, since a pointer to another type would not
            // compile.
            withObject (targetKind, t, [&] (auto* found, auto*)
            {
                if constexpr (std::is_same_v<decltype (found), T*>)
                    holder = found;
            });
            // Onto a taken ID the two exchange theirs in one step.
            if (holder != nullptr)
                Brain::getInstance()->exchangeIds (from, holder);
            else
                from->id->setValue (t);
        }))
        return;

    // Not only surface kinds arrive here: two different object kinds do too, and an error is
    // logged when move() refuses the pair.
    if (! SurfaceTransfer::move (sourceKind, s, targetKind, t))
        NLOGERROR (source, "copy not allowed");
}

void DataTransferManager::deleteObject (const String& kind, int id)
{
    if (postedToMessageThread ([=] { getInstanceWithoutCreating()->deleteObject (kind, id); }))
        return;

    // Surface cells have no manager of the withObject() kind, so they are handled first.
    if (SurfaceTransfer::isSurface (kind))
        return SurfaceTransfer::remove (kind, id);

    // Stays false for an unknown kind or a missing object, in which case no grid is refreshed.
    bool removed = false;
    withObject (kind, id, [&removed] (auto* o, auto* manager)
    {
        if (o != nullptr && manager != nullptr)
        {
            manager->removeItem (o);
            removed = true;
        }
    });

    if (removed)
        if (auto* grid = GridViews::findByKind (kind))
            grid->updateCells();
}

// Selects the object for editing, creating it first if its ID is free. Fixtures are the exception:
// they are only looked up.
void DataTransferManager::editObject (const String& kind, int id)
{
    if (postedToMessageThread ([=] { getInstanceWithoutCreating()->editObject (kind, id); }))
        return;

    // Returns in both cases, so a missing fixture is reported and not added by the general path
    // below, and the Inspector window is not brought up.
    if (kind == "fixture")
    {
        if (auto* f = Brain::getInstance()->getFixtureById (id))
            f->select();
        else
            NLOGERROR (source, "Fixture " << id << " does not exists");
        return;
    }

    if (SurfaceTransfer::isSurface (kind))
        SurfaceTransfer::edit (kind, id);
    // For a surface kind the test stops at its first half and withObject() is not called.
    const bool known = SurfaceTransfer::isSurface (kind) || withObject (kind, id, [id] (auto* o, auto* manager)
    {
        if (o == nullptr && manager != nullptr)
        {
            o = manager->addItem();
            if (o == nullptr)
                return;
            // addItem() chooses the new object's ID itself, so the requested one is set
            // afterwards.
            o->id->setValue (id);
        }
        if (o != nullptr)
            o->select();
    });

    if (known)
        Brain::getInstance()->showWindow ("Inspector");
}

//==============================================================================
void DataTransferManager::copyObject (const Transfer& t)
{
    // Called by execute() when source and target kinds are equal and the source exists. The lookup
    // passed along is that of the same kind, so the target ID is checked against its own kind:
    // group 4 does not stop a copy to preset 4.
    auto* brain = Brain::getInstance();
    const int i = t.sourceId, target = t.targetId;
    const String& k = t.sourceType;

    if (k == "cuelist")
        copyToFreeId (CuelistManager::getInstance(), brain->getCuelistById (i), target, [brain] (int id) { return brain->getCuelistById (id); });
    else if (k == "effect")
        copyToFreeId (EffectManager::getInstance(), brain->getEffectById (i), target, [brain] (int id) { return brain->getEffectById (id); });
    else if (k == "carousel")
        copyToFreeId (CarouselManager::getInstance(), brain->getCarouselById (i), target, [brain] (int id) { return brain->getCarouselById (id); });
    else if (k == "mapper")
        copyToFreeId (MapperManager::getInstance(), brain->getMapperById (i), target, [brain] (int id) { return brain->getMapperById (id); });
    else if (k == "preset")
        copyToFreeId (PresetManager::getInstance(), brain->getPresetById (i), target, [brain] (int id) { return brain->getPresetById (id); });
    else if (k == "group")
        copyToFreeId (GroupManager::getInstance(), brain->getGroupById (i), target, [brain] (int id) { return brain->getGroupById (id); });
}

//==============================================================================
namespace
{
    /** JSON of the programmer's commands, taken under its lock. */
    Array<var> commandData (Programmer* p)
    {
        // The commands are turned into independent data while the lock is held, and it is released
        // on return. The caller can then add items to a cue without holding the programmer's lock.
        Array<var> data;
        const ScopedLock sl (p->lock);
        for (auto* c : p->commands.getItemsArray())
            data.add (c->getJSONData());
        return data;
    }
}

// Records the programmer's commands into a cue, creating the cuelist if the ID is free. Outside
// "add", the cue is the current one, else the first in the list, else a new one, so a cuelist
// without cues still gets somewhere to record.
void DataTransferManager::recordToCuelist (Programmer* p, const Transfer& t)
{
    auto* brain = Brain::getInstance();
    const String& m = t.cuelistMode;

    auto* cuelist = brain->getCuelistById (t.targetId);
    if (cuelist == nullptr)
    {
        cuelist = CuelistManager::getInstance()->addItem (new Cuelist());
        if (cuelist == nullptr)
            return;
        // A new cuelist takes the requested ID and a matching name, and is emptied of any cue it
        // starts with so that only the recorded one remains.
        cuelist->id->setValue (t.targetId);
        cuelist->userName->setValue ("Cuelist " + String (t.targetId));
        cuelist->cues.clear();
    }

    Cue* cue = nullptr;
    if (m == "add")
    {
        // A new cue takes the next whole number above the others as it joins.
        cue = cuelist->cues.addItem();
        // Any command a new cue starts with is dropped, leaving just the programmer's.
        if (cue != nullptr)
            cue->commands.clear();
    }
    else
    {
        cue = cuelist->getCurrentCue();
        if (cue == nullptr)
            cue = cuelist->cues.getItemAt (0);
        if (cue == nullptr)
            if ((cue = cuelist->cues.addItem()) != nullptr)
                cue->commands.clear();
    }
    if (cue == nullptr)
        return;

    // Clearing comes before the commands are added. In the other modes they go after those already
    // in the cue, in the programmer's order.
    if (m == "replace")
        cue->commands.clear();

    for (auto& data : commandData (p))
        cue->commands.addItem (new Command (data), data);

    cuelist->select();

    // The recorded cue is started at once unless the programmer is in "blind", where recording
    // must not change what is playing.
    if (p->editionMode->getValueDataAsString() != "blind")
        cuelist->go (cue, 0, 0);

    if (auto* engine = dynamic_cast<LVEngine*> (Engine::mainEngine))
        engine->selectCue (cue, 0);

    if (m == "add")             NLOG (source, "New cue created");
    else if (m == "replace")    NLOG (source, "Cue content replaced by programmer");
    else                        NLOG (source, "Programmer content added to cue");
}

// Records which fixtures the programmer selects, not their values: the selection lines of all
// commands are joined in command order. Two commands with 2 and 3 lines add 5 lines to the group,
// repeated ones included.
void DataTransferManager::recordToGroup (Programmer* p, const Transfer& t)
{
    auto* brain = Brain::getInstance();
    auto* group = brain->getGroupById (t.targetId);
    if (group == nullptr)
    {
        group = GroupManager::getInstance()->addItem (new Group());
        if (group == nullptr)
            return;
        group->id->setValue (t.targetId);
        group->selection.clear();
    }

    if (t.groupMode == "replace")
        group->selection.clear();

    // Collected in a block of its own so that both locks are released before the group is changed.
    // The programmer's lock is taken first and each selection's lock inside it.
    Array<var> lines;
    {
        const ScopedLock sl (p->lock);
        for (auto* c : p->commands.getItemsArray())
        {
            const ScopedLock il (c->selection.items.getLock());
            for (auto* s : c->selection.items)
                if (s != nullptr)
                    lines.add (s->getJSONData());
        }
    }

    for (auto& data : lines)
        group->selection.addItem (new CommandSelection (data), data);

    group->select();
}

// Works in two passes: the programmer's values are computed and gathered under locks, then written
// to the preset, or removed from it, after the locks are released.
void DataTransferManager::recordToPreset (Programmer* p, const Transfer& t)
{
    auto* brain = Brain::getInstance();
    const String& m = t.presetMode;

    auto* preset = brain->getPresetById (t.targetId);
    if (preset == nullptr)
    {
        preset = PresetManager::getInstance()->addItem (new Preset());
        if (preset == nullptr)
            return;
        preset->id->setValue (t.targetId);
        preset->setNiceName ("Preset " + String (t.targetId));
        preset->updateName();
        preset->subFixtureValues.clear();
    }

    if (m == "replace")
        preset->subFixtureValues.clear();

    // The encoders' family filter applies only if this programmer is the one the user input
    // currently works with. An empty filter lets every channel family through.
    Array<ChannelFamily*> filter;
    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        if (input->getProgrammer (false) == p)
            if (auto* encoders = Encoders::getInstanceWithoutCreating())
                for (auto& f : encoders->familyFilters)
                    if (auto* family = dynamic_cast<ChannelFamily*> (f.get()))
                        filter.add (family);

    // One value to write, kept without pointers to fixtures or channels because it outlives the
    // locks. The channel type is a weak reference, which turns null if the type is deleted before
    // the second pass.
    struct Recorded
    {
        int fixtureId, subId;
        WeakReference<ControllableContainer> type;
        float value;
    };
    std::vector<Recorded> recorded;

    {
        // The commands' own values: the highlight overlay is no recorded content.
        const BrainStructureLock structure;
        // Taken inside the structure lock, in that order. The block holds both while it follows
        // pointers from channels to fixtures and types.
        const ScopedLock sl (p->lock);
        CommandCaller caller;
        caller.programmerTiming = &p->timing;

        // Maps a channel to its place in recorded, so that each channel appears once and the later
        // command wins. If one command ends at 0.2 and a later one at 0.8 for the same channel, a
        // single entry with 0.8 remains in the first one's place.
        std::unordered_map<SubFixtureChannel*, size_t> slot;
        for (auto* c : p->commands.getItemsArray())
        {
            // Must come before getChannelValues(), which is read for the result of this
            // computation.
            c->computeValues (caller);
            for (auto& [channel, value] : c->getChannelValues())
            {
                if (channel == nullptr || channel->parentFixture == nullptr || value == nullptr)
                    continue;
                // An end value of exactly -1 marks a channel without a value here, so it is left
                // out and not recorded as a level.
                const float e = value->getEndValue();
                auto* type = channel->channelType;
                if (e == -1.0f || type == nullptr)
                    continue;
                if (! filter.isEmpty() && ! filter.contains (type->family))
                    continue;

                Recorded r { channel->parentFixture->id->intValue(), channel->subId, type, e };
                if (auto it = slot.find (channel); it != slot.end())
                    recorded[it->second] = r;
                else
                {
                    slot[channel] = recorded.size();
                    recorded.push_back (r);
                }
            }
        }
    }

    const bool remove = m == "remove";
    for (auto& r : recorded)
    {
        auto* type = r.type.get();
        if (type == nullptr)
            continue;

        // Fixture and sub-fixture numbers together identify an entry; both must match.
        PresetSubFixtureValues* entry = nullptr;
        for (auto* e : preset->subFixtureValues.getItemsArray())
            if (e->fixtureId->intValue() == r.fixtureId && e->subFixtureId->intValue() == r.subId)
                entry = e;

        // "merge" and "remove" touch only sub-fixtures the preset already holds. If it has fixture
        // 1 and the programmer has 1 and 2, "merge" updates 1 and ignores 2, while the other
        // recording modes add an entry for 2.
        if (entry == nullptr)
        {
            if (m == "merge" || remove)
                continue;
            entry = preset->subFixtureValues.addItem();
            if (entry == nullptr)
                continue;
            entry->fixtureId->setValue (r.fixtureId);
            entry->subFixtureId->setValue (r.subId);
            entry->values.clear();
        }

        // Within an entry, a value is identified by the channel type it links to.
        PresetValue* v = nullptr;
        for (auto* pv : entry->values.getItemsArray())
            if (pv->channelType->getLinkedContainer() == type)
                v = pv;

        // Only the matching value is taken out; the sub-fixture's entry and its other values stay.
        if (remove)
        {
            if (v != nullptr)
                entry->values.removeItem (v);
            continue;
        }

        // An entry that exists can still gain a channel type it lacked, in "merge" too, since that
        // mode only refuses new entries.
        if (v == nullptr)
        {
            v = entry->values.addItem();
            if (v == nullptr)
                continue;
            v->channelType->setTargetContainer (type);
        }
        v->value->setValue (r.value);
    }

    // Sorted once after all entries are written, not after each one.
    preset->reorderData();
    preset->select();
    NLOG (source, "Preset recorded");
}
