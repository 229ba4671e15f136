/*
 * Builds a fixture's sub-fixtures and channels from its fixture type and hands the channels to the
 * Brain, which computes them. The centre is buildSubFixtures: it deletes the previous build and
 * makes a new one, from the constructor, after a load and when the type changes. While data is
 * loading, parameter changes neither rename nor rebuild; afterLoad does both once. The sub-fixture
 * list and the physical channel list own their objects, while the map and the links between
 * channels are plain pointers into them, so the order of building and deleting matters.
 */
#include "Fixture.h"
#include "FixtureMultiEditor.h"
#include "FixtureManager.h"
#include "Brain.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/ChannelValue/SubFixturePhysicalChannel.h"
#include "Definitions/Tracker/TrackerManager.h"

using namespace juce;

namespace
{
    // Null when the linked container is not a channel type; the build then makes no channel for
    // that entry.
    ChannelType* channelTypeOf (TargetParameter* t)
    {
        return dynamic_cast<ChannelType*> (t->getLinkedContainer());
    }

    // A disabled highlight value is passed on as -1, an enabled one as it is: 0.5 stays 0.5.
    float highlightOf (FloatParameter* p)
    {
        return p->enabled ? p->floatValue() : -1.0f;
    }

    bool snapOf (EnumParameter* p)
    {
        return p->getValueDataAsString() == "snap";
    }
}

// Each spec pairs a control's name with the function that makes it, so a fixture that never uses
// the control carries no parameter object for it.
const LazyControllableSlot::Spec Fixture::infosSpec { "Infos",
    [] () -> Controllable*
    {
        auto* p = new StringParameter ("Infos", "Note informations about your fixture here.", "");
        p->multiline = true;
        return p;
    }, false };
const LazyControllableSlot::Spec Fixture::customStrokeColorSpec { "Custom stroke Color",
    [] () -> Controllable* { return new BoolParameter ("Custom stroke Color", "", false); }, false };
const LazyControllableSlot::Spec Fixture::strokeColorSpec { "Stroke Color",
    [] () -> Controllable* { return new ColorParameter ("Stroke Color", "", Colour::fromFloatRGBA (1.0f, 165.0f / 255.0f, 0.0f, 1.0f)); }, false };
const LazyControllableSlot::Spec Fixture::customFillColorSpec { "Custom fill Color",
    [] () -> Controllable* { return new BoolParameter ("Custom fill Color", "", false); }, false };
const LazyControllableSlot::Spec Fixture::fillColorSpec { "Fill color",
    [] () -> Controllable* { return new ColorParameter ("Fill color", "", Colours::white); }, false };

const ConsoleItemKind Fixture::kind { "Fixture", "ID of this Fixture", "Name of this Fixture", "New Fixture",
                                      "id of another fixture to use instead of this one" };

Fixture::Fixture (var params)
    : ConsoleItem (params, kind, false),
      patchs ("Patch"),
      mappings ("Mappings")
{
    saveAndLoadRecursiveData = true;
    userCanRename = false;
    editorIsCollapsed = true;
    dataType = "Fixture";

    devTypeParam = new TargetParameter ("Fixture type", "Type of Fixture", "", FixtureTypeManager::getInstance());
    devTypeParam->targetType = TargetParameter::CONTAINER;
    devTypeParam->searchLevel = 0;
    // A broken link is the fixture's to mend: "Resolve" in "Warnings" selects it.
    devTypeParam->warningResolveInspectable = this;
    addControllable (devTypeParam);

    // Reserves the places now, in the order of this list, so that a control made much later still
    // sits between "Fixture type" and "Position".
    for (LazyControllableSlot* lazy : std::initializer_list<LazyControllableSlot*> { &infos, &useCustomLayoutStrokeColor, &layoutStrokeColor,
                                                                                     &useCustomLayoutFillColor, &layoutFillColor })
        lazy->placeAfterLastControllable();

    position = new Point3DParameter ("Position", "Position in meters.");
    addControllable (position);
    rotation = new Point3DParameter ("Rotation", "Rotation in degrees.");
    addControllable (rotation);

    patchs.selectItemOnAdd = false;
    mappings.selectItemOnAdd = false;
    addChildContainer (&patchs);
    addChildContainer (&mappings);

    // Named once its ID is registered: a registration that moves the ID
    // names it already, and the call below then finds nothing to change.
    if (auto* brain = Brain::getInstance())
        brain->registerFixture (this, id->intValue());
    updateName();

    buildSubFixtures();
    updateColorVisibility();
}

Fixture::~Fixture()
{
    // Does not create the Brain just to leave it, which matters when fixtures are deleted during
    // shutdown. The fixture leaves the registry before its channels are deleted.
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->unregisterFixture (this);

    deleteSubFixtures();
}

void Fixture::select (bool addToSelection, bool notify)
{
    ConsoleItem::select (addToSelection, notify);
    if (addToSelection)
        FixtureMultiEditor::showAboveSelection();
}

//==============================================================================
FixtureType* Fixture::getFixtureType()
{
    return devTypeParam != nullptr ? dynamic_cast<FixtureType*> (devTypeParam->getLinkedContainer()) : nullptr;
}

SubFixture* Fixture::getSubFixture (int subFixtureId)
{
    return subFixtures.contains (subFixtureId) ? subFixtures[subFixtureId] : nullptr;
}

// The order is that of the hash map, neither by ID nor by creation; subFixtureList keeps the order
// of creation.
Array<SubFixture*> Fixture::getAllSubFixtures()
{
    Array<SubFixture*> result;
    for (HashMap<int, SubFixture*>::Iterator it (subFixtures); it.next();)
        if (auto* sf = it.getValue())
            result.add (sf);
    return result;
}

void Fixture::removeSubFixtureFromMap (SubFixture* sf)
{
    if (sf == nullptr)
        return;

    // Keys are collected first because removing entries while the iterator walks the map would
    // break the walk. The search goes by object, not by subId, so it doesn't depend on that field
    // still matching the key.
    Array<int> keys;
    for (HashMap<int, SubFixture*>::Iterator it (subFixtures); it.next();)
        if (it.getValue() == sf)
            keys.add (it.getKey());

    for (auto k : keys)
        subFixtures.remove (k);
}

void Fixture::forwardToMappings (int subFixtureId, ChannelType* type, double value)
{
    // Under the list's lock: a mapping removed meanwhile is either whole or
    // no longer listed. Pool workers of one cycle may hold it at once only
    // one after the other; the sends inside are short.
    const ScopedLock sl (mappings.items.getLock());
    for (auto* m : mappings.items)
        m->processChannelValue (subFixtureId, type, value);
}

void Fixture::markAllChannelsDirty (bool force)
{
    auto* brain = Brain::getInstance();
    for (HashMap<int, SubFixture*>::Iterator it (subFixtures); it.next();)
    {
        if (auto* sf = it.getValue())
        {
            for (auto* ch : sf->channelsList)
            {
                // Set before the channel is marked, so whatever picks up the dirty channel already
                // sees the flag.
                if (force)
                    ch->forceOutput = true;
                if (brain != nullptr)
                    brain->markChannelDirty (ch);
            }
        }
    }
}

//==============================================================================
void Fixture::updateName()
{
    // In the constructor the fixture has no parent yet, so the reordering is skipped there.
    if (auto* manager = dynamic_cast<FixtureManager*> (parentContainer.get()))
        manager->reorderItem (this);

    updateSubFixtureNames();
    setNiceName (id->stringValue() + " - " + userName->stringValue());
}

void Fixture::updateSubFixtureNames()
{
    // A lone sub-fixture takes the fixture's ID alone. Fixture 12 with one sub-fixture names it
    // "12"; with sub-fixtures 1 and 2 they become "12.1" and "12.2". The names depend on both the
    // ID and the number of sub-fixtures, so this has to run again when either changes.
    const bool single = subFixtures.size() == 1;
    for (HashMap<int, SubFixture*>::Iterator it (subFixtures); it.next();)
        if (auto* sf = it.getValue())
            sf->name = single ? id->stringValue() : id->stringValue() + "." + String (sf->subId);
}

void Fixture::updateColorVisibility()
{
    // The flags are set before the event is posted, so the rebuilt editor finds them up to date.
    hideColorsNotInUse();
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void Fixture::hideColorsNotInUse()
{
    // Asks only for colours that exist, since hiding one is no reason to make it. A colour made
    // afterwards gets its flag through onControllableAdded.
    if (auto* stroke = layoutStrokeColor.getIfMade())
        stroke->hideInEditor = ! usesCustomStrokeColor();
    if (auto* fill = layoutFillColor.getIfMade())
        fill->hideInEditor = ! usesCustomFillColor();
}

void Fixture::onControllableAdded (Controllable* c)
{
    if (c == layoutStrokeColor || c == layoutFillColor)
        hideColorsNotInUse();
}

bool Fixture::usesCustomFillColor() const      { return useCustomLayoutFillColor.isOnIfMade(); }
bool Fixture::usesCustomStrokeColor() const    { return useCustomLayoutStrokeColor.isOnIfMade(); }

// Falls back in order: the fixture's own colour while its switch is on, then the type's, then
// white when there is no type. getStrokeColor follows the same order.
Colour Fixture::getFillColor()
{
    if (usesCustomFillColor())
        return layoutFillColor->getColor();
    if (auto* type = getFixtureType())
        return type->layoutFillColor->getColor();
    return Colours::white;
}

Colour Fixture::getStrokeColor()
{
    if (usesCustomStrokeColor())
        return layoutStrokeColor->getColor();
    if (auto* type = getFixtureType())
        return type->layoutStrokeColor->getColor();
    return Colours::white;
}

//==============================================================================
void Fixture::afterLoad()
{
    // The sub-fixtures built next are named at the end of the build, from the ID that is loaded by
    // now.
    updateName();
    buildSubFixtures();
}

void Fixture::onOwnParameterChangedInternal (Parameter* p)
{
    // A loading fixture is named once, from afterLoad, with its ID and name both in.
    if ((p == userName || p == id) && ! isCurrentlyLoadingData)
        updateName();

    if (p == devTypeParam)
    {
        // A loading fixture builds once, from afterLoad, with all its data in.
        if (! isCurrentlyLoadingData)
            buildSubFixtures();

        // Only the untouched default name is replaced: choosing a type called "Spot" turns "New
        // Fixture" into "Spot", while a name the user typed stays.
        if (userName->stringValue() == "New Fixture")
            if (auto* type = getFixtureType())
                userName->setValue (type->niceName);

        // What a patch covers depends on the type, so its address is checked again.
        for (auto* patch : patchs.getItemsArray())
            patch->checkPatchAddress();
    }
    else if (p == id)
    {
        // Registration may move the ID; that is a further change of id, and the name follows it
        // through updateName.
        if (auto* brain = Brain::getInstance())
            brain->registerFixture (this, id->intValue());
    }

    if (p == useCustomLayoutStrokeColor || p == useCustomLayoutFillColor)
        updateColorVisibility();

    // Trackers aim from the fixture's place and orientation.
    if (p == position || p == rotation)
        TrackerManager::updateRunningTrackers();

    // Set for a change of any own parameter, whether or not it affects the layout.
    if (auto* brain = Brain::getInstance())
        brain->layoutFixturesChanged = true;
}

void Fixture::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable*)
{
    // Only changes below the patches count here; an edit inside the mappings marks nothing dirty.
    // Passing false leaves the forceOutput flags as they are.
    if (cc == &patchs)
        markAllChannelsDirty (false);
}

//==============================================================================
void Fixture::deleteSubFixtures()
{
    // Last first; each sub-fixture unhooks itself and its channels from the
    // engine and from this fixture's map.
    while (! subFixtureList.isEmpty())
        delete subFixtureList.removeAndReturn (subFixtureList.size() - 1);

    // The loop above took each pointer out of the list before deleting it, so a sub-fixture's
    // destructor calling back into this fixture never meets itself in the list. What remains is to
    // free the storage and make sure the map holds no stale pointers.
    subFixtureList.clear();
    subFixtureList.minimiseStorageOverheads();
    subFixtures.clear();

    // Physical channels go after the sub-fixtures because the logical channels point to them
    // through physicalChannel.
    while (! physicalChannels.isEmpty())
        delete physicalChannels.removeAndReturn (physicalChannels.size() - 1);

    physicalChannels.minimiseStorageOverheads();
}

SubFixture* Fixture::getOrCreateSubFixture (int subFixtureId)
{
    if (auto* existing = getSubFixture (subFixtureId))
        return existing;

    auto* sf = new SubFixture();
    sf->subId = subFixtureId;
    sf->parentFixture = this;
    // The list owns the object and the map only points to it, so both must be filled together: one
    // missing from the list would leak, one missing from the map would be created again for the
    // next channel with that ID.
    subFixtureList.add (sf);
    subFixtures.set (subFixtureId, sf);
    return sf;
}

// Only logs; the caller decides what becomes of the duplicate. The second message identifies the
// fixture in both cases.
void Fixture::logDuplicate (FixtureType* type, int subFixtureId, ChannelType* ct, bool withPlace)
{
    if (withPlace)
        NLOGERROR ("Fixture", "You have multiple channels with the same type in the same subfixture ! ("
                              << subFixtureId << " - " << ct->niceName << " )");
    else
        NLOGERROR ("Fixture", "You have multiple channels with the same type in the same subfixture !");

    NLOGERROR ("Fixture", "Fixture Id : " << id->stringValue() << ", Fixture name : " << userName->stringValue()
                          << " , Fixture type : " << type->niceName);
}

// The parameter names a virtual channel of the type, not a built channel. The built one is looked
// up by that definition's sub-fixture ID and channel type, which works only because
// buildSubFixtures makes the virtual channels first. When a step finds nothing, the channel simply
// stays without a master.
void Fixture::linkVirtualMaster (SubFixtureChannel* ch, TargetParameter* masterParam)
{
    auto* master = dynamic_cast<FixtureTypeVirtualChannel*> (masterParam->getLinkedContainer());
    if (master == nullptr)
        return;

    auto* sf = getSubFixture (master->subFixtureId->intValue());
    if (sf == nullptr)
        return;

    auto found = sf->channelsMap.find (channelTypeOf (master->channelType));
    if (found == sf->channelsMap.end() || found->second == nullptr)
        return;

    // Linked both ways: the master lists its children, and each child knows its master.
    found->second->addVirtualChild (ch);
    ch->virtualMaster = found->second;
}

// Call this only once the channel's fields are filled in: it reads channelType, and from here on
// the Brain knows the channel. The two flags are set even when there is no Brain.
void Fixture::addToEngine (SubFixtureChannel* ch, bool isVirtual, bool killedBySwop)
{
    auto* brain = Brain::getInstance();

    if (ch->channelType != nullptr && ch->channelType->reactsToGrandMaster())
    {
        ch->reactsToGrandMaster = true;
        if (brain != nullptr)
            brain->addGrandMasterChannel (ch);
    }

    if (killedBySwop)
    {
        ch->killedBySwop = true;
        if (brain != nullptr)
            brain->addSwopKilledChannel (ch);
    }

    if (brain != nullptr)
    {
        if (isVirtual)
            brain->addVirtualTypeChannel (ch);
        else
            brain->addLogicalTypeChannel (ch);
        // Marked last, when the channel is already in the Brain's lists it belongs to.
        brain->markChannelDirty (ch);
    }
}

void Fixture::buildSubFixtures()
{
    if (devTypeParam == nullptr)
        return;

    // No message-thread code may meet a half-built fixture, and the engine
    // cycle never walks its lists while they change.
    const MessageManagerLock mml;
    const BrainStructureLock structure;

    // Runs before the type is looked up, so a fixture whose type was cleared ends up with no
    // sub-fixtures instead of keeping the old ones.
    deleteSubFixtures();

    auto* type = getFixtureType();
    if (type == nullptr)
        return;

    // Virtual channels first, so every channel finds its virtual master.
    for (int i = 0; FixtureTypeVirtualChannel* v = type->virtualChansManager.getItemAt (i); ++i)
    {
        // The sub-fixture is made before the channel type is checked, so an entry without a type
        // still creates it, and it counts when the sub-fixtures are named.
        auto* sf = getOrCreateSubFixture (v->subFixtureId->intValue());
        auto* ct = channelTypeOf (v->channelType);
        if (ct == nullptr)
            continue;

        if (sf->channelsMap.find (ct) != sf->channelsMap.end())
            logDuplicate (type, sf->subId, ct, false);

        auto* ch = new SubFixtureChannel();
        sf->channelsList.add (ch);
        sf->channelsMap[ct] = ch;

        ch->defaultValue = v->defaultValue->floatValue();
        ch->hasDefaultValue = true;
        ch->highlightValue = highlightOf (v->highlightValue);
        ch->isHTP = ct->isHTP();
        ch->channelType = ct;
        ch->snap = snapOf (v->fadeOrSnap);
        ch->fixtureTypeVirtualChannel = v;
        ch->parentFixture = this;
        ch->parentSubFixture = sf;
        ch->subId = sf->subId;

        // Comes after all the fields are set, as addToEngine reads the channel type and publishes
        // the channel.
        addToEngine (ch, true, v->killedBySWOP->boolValue());
    }

    // Each entry takes one of three ways. A fine channel only extends the coarse one built before
    // it. A channel with multiple attributes gets one physical channel shared by several logical
    // ones. Any other gets one physical and one logical channel.
    for (int i = 0; FixtureTypeChannel* c = type->chansManager.getItemAt (i); ++i)
    {
        auto* sf = getOrCreateSubFixture (c->subFixtureId->intValue());
        const String resolution = c->getResolutionData();
        auto* ct = channelTypeOf (c->channelType);

        if (resolution == "fine" && ct != nullptr)
        {
            // A fine channel makes no objects of its own; it is stored as a distance from its
            // coarse channel. Coarse on DMX channel 3 and fine on 5 give a fineOffset of 2. The
            // coarse channel must come earlier in the type's list, or the lookup fails and the
            // fine channel is dropped with an error.
            auto found = sf->channelsMap.find (ct);
            if (found == sf->channelsMap.end() || found->second == nullptr)
            {
                NLOGERROR ("Fixture", "fine parameter must be after coarse parameter -_- ("
                                      << sf->subId << " - " << ct->niceName << " )");
            }
            else if (auto* coarse = found->second; coarse->physicalChannel != nullptr && coarse->fixtureTypeChannel != nullptr)
            {
                // A virtual coarse channel has no DMX slot: the fine channel is ignored then.
                coarse->physicalChannel->fineOffset = c->dmxChannel->intValue() - coarse->fixtureTypeChannel->dmxChannel->intValue();
            }
            continue;
        }

        auto* phys = new SubFixturePhysicalChannel();
        phys->fixtureTypeChannel = c;
        phys->parentFixture = this;
        // This list owns the physical channel; logical channels only point to it.
        physicalChannels.add (phys);

        if (c->multipleAttributes->boolValue())
        {
            auto& logicals = c->logicalChannelsManager;
            for (auto* l : logicals.getItemsArray())
            {
                auto* lct = channelTypeOf (l->channelType);
                if (lct == nullptr)
                    continue;

                // The first logical channel of a type within the sub-fixture wins; later ones are
                // logged and skipped.
                if (sf->channelsMap.find (lct) != sf->channelsMap.end())
                {
                    logDuplicate (type, sf->subId, lct, true);
                    continue;
                }

                auto* ch = new SubFixtureChannel();
                ch->resolution = resolution;
                // A 16-bit channel has its fine part in the very next slot, so the offset is 1 and
                // no separate fine entry is needed.
                if (resolution == "16bits")
                    phys->fineOffset = 1;

                // Several logical channels share this physical channel, so each is given its own
                // part of the DMX range, as start and end fractions.
                const auto range = l->getRangeFractions (resolution);
                ch->setDmxRange (range.x, range.y);
                ch->logicalPriority = l->priority->intValue();
                ch->physicalChannel = phys;
                // Points into the fixture type instead of copying the curve, as do the fixtureType
                // pointers below. These channels must therefore be rebuilt or deleted before the
                // type's own channels go.
                ch->outCurve = &l->curve;

                sf->channelsList.add (ch);
                sf->channelsMap[lct] = ch;

                // A logical channel may have no default: hasDefaultValue is set only when the
                // parameter is enabled, whereas virtual and single channels always get one.
                if (l->defaultValue->enabled)
                {
                    ch->defaultValue = l->defaultValue->floatValue();
                    ch->hasDefaultValue = true;
                }

                ch->highlightValue = highlightOf (l->highlightValue);
                ch->isHTP = lct->isHTP();
                ch->channelType = lct;
                ch->snap = snapOf (l->fadeOrSnap);
                ch->fixtureTypeChannel = c;
                ch->fixtureTypeLogicalChannel = l;
                ch->parentFixture = this;
                ch->parentSubFixture = sf;
                ch->subId = sf->subId;

                // The master is linked before the channel reaches the engine, so the Brain never
                // receives it half connected.
                linkVirtualMaster (ch, l->virtualMaster);
                addToEngine (ch, false, l->killedBySWOP->boolValue());
            }
            continue;
        }

        // Without a channel type the slot keeps the physical channel made above, but gets no
        // logical one.
        if (ct == nullptr)
            continue;

        if (sf->channelsMap.find (ct) != sf->channelsMap.end())
        {
            // The channel built first keeps its place in the map; this entry contributes only its
            // physical channel.
            logDuplicate (type, sf->subId, ct, true);
            continue;
        }

        auto* ch = new SubFixtureChannel();
        ch->physicalChannel = phys;
        sf->channelsList.add (ch);
        sf->channelsMap[ct] = ch;

        ch->defaultValue = c->defaultValue->floatValue();
        ch->hasDefaultValue = true;
        ch->highlightValue = highlightOf (c->highlightValue);
        ch->isHTP = ct->isHTP();
        ch->resolution = resolution;
        if (resolution == "16bits")
            phys->fineOffset = 1;
        ch->outCurve = &c->curve;
        ch->channelType = ct;
        ch->snap = snapOf (c->fadeOrSnap);
        ch->fixtureTypeChannel = c;
        ch->parentFixture = this;
        ch->parentSubFixture = sf;
        ch->subId = sf->subId;
        ch->invertOutput = c->invertOutput->boolValue();

        linkVirtualMaster (ch, c->virtualMaster);
        addToEngine (ch, false, c->killedBySWOP->boolValue());
    }

    // Has to wait for both loops, since whether a sub-fixture is the only one is known only now.
    updateSubFixtureNames();
}
