/*
 * Claims and releases a range of DMX addresses in an interface's per-address tables. A change of
 * the switch, the address or the target interface leads to a check, which first gives back what
 * the patch holds, works out the footprint from the fixture type, and then takes the addresses or
 * passes the conflict on as an Overwrite/Cancel question. The release works from the addresses and
 * the interface recorded when they were taken, not from the edited settings, so it clears the old
 * place even after the target has changed.
 */
#include "FixturePatch.h"
#include "Fixture.h"
#include "Brain.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"

using namespace juce;

namespace
{
    // Writes use Array::set, which is the tables' rule: a negative index is
    // ignored, one past the end appends (a footprint beyond 512 grows them).
    template <typename T>
    T* getEntry (Array<T*>& table, int index)
    {
        // An address outside the table reads as free, so a range that runs past the end meets no
        // holder there.
        return isPositiveAndBelow (index, table.size()) ? table.getUnchecked (index) : nullptr;
    }

    /** The project's DMX interface when it has exactly one; the walk stops at
        the second, so a patch made in a show of many universes costs nothing here. */
    DMXInterface* getOnlyDMXInterface()
    {
        // Without a manager there is nothing to preselect, and the new patch starts with no
        // interface.
        auto* im = InterfaceManager::getInstance();
        if (im == nullptr)
            return nullptr;

        DMXInterface* found = nullptr;
        const ScopedLock sl (im->items.getLock());
        for (auto* i : im->items)
        {
            if (auto* di = dynamic_cast<DMXInterface*> (i))
            {
                if (found != nullptr)
                    return nullptr;
                found = di;
            }
        }
        return found;
    }
}

const ConsoleItemKind FixturePatch::kind { "BaseItem", nullptr, nullptr, "", nullptr, "Patch" };

FixturePatch::FixturePatch (var params)
    : ConsoleItem (params, kind, true)
{
    saveAndLoadRecursiveData = true;
    editorCanBeCollapsed = false;

    targetInterface = new TargetParameter ("Interface", "output interface", "", InterfaceManager::getInstance());
    InterfaceManager::setUpDMXInterfaceTarget (targetInterface);
    addControllable (targetInterface);

    // Records where the addresses are held, which can differ from "Interface" while an edit is
    // being handled. It is the patch's own bookkeeping, so it is neither shown nor saved.
    currentInterface = new TargetParameter ("CurrentInterface", "", "", InterfaceManager::getInstance());
    InterfaceManager::setUpDMXInterfaceTarget (currentInterface);
    currentInterface->hideInEditor = true;
    currentInterface->savable = false;
    addControllable (currentInterface);

    address = new IntParameter ("Address", "Address of this Fixture, 0 means unpatched", 0, 0, 512);
    addControllable (address);

    addChildContainer (&corrections);

    // "Address" starts at 0, which means unpatched, so preselecting the interface takes no address
    // by itself.
    if (auto* only = getOnlyDMXInterface())
        targetInterface->setTargetContainer (only);
}

FixturePatch::~FixturePatch()
{
    if (isOnMessageThreadOrLocked())
    {
        unpatch();
    }
    else
    {
        // The tables are the message thread's: wait for it rather than write
        // them under its feet (the object cannot outlive this call).
        const MessageManagerLock mml;
        unpatch();
    }

    // An output pass on the engine thread may still hold this patch: it is
    // gone once the cycle lets go of the structure lock.
    const BrainStructureLock waitForCycle;
}

// The patch sits in a list whose own parent is the fixture, so both links are tested; a patch in
// no list gives null.
Fixture* FixturePatch::getFixture()
{
    auto* list = parentContainer.get();
    return dynamic_cast<Fixture*> (list != nullptr ? list->parentContainer.get() : nullptr);
}

int FixturePatch::getFixtureId()
{
    if (auto* f = getFixture())
        return f->id->intValue();
    return 0;
}


// The span is the highest address a channel reaches, not the number of channels. A channel at 1
// and a 16-bit channel at 2 give max(1, 2 + 1) = 3, and types receives three entries, the second
// channel's type twice.
int FixturePatch::computeFootprint (FixtureType* type, Array<ChannelType*>* types)
{
    if (type == nullptr)
        return 0;

    int span = 0;
    auto& channels = type->chansManager;

    for (int i = 0; FixtureTypeChannel* c = channels.getItemAt (i); ++i)
    {
        int n = c->dmxChannel->intValue();
        ChannelType* ct = nullptr;

        // Such a channel keeps its types in its logical channels, and the first one stands for the
        // address. An empty list leaves ct null, which is still added, so that the entries go on
        // counting addresses.
        if (c->multipleAttributes->boolValue())
        {
            const ScopedLock sl (c->logicalChannelsManager.items.getLock());
            if (auto* first = c->logicalChannelsManager.items.getFirst())
                ct = dynamic_cast<ChannelType*> (first->channelType->getLinkedContainer());
        }
        else
        {
            ct = dynamic_cast<ChannelType*> (c->channelType->getLinkedContainer());
        }

        if (types != nullptr)
            types->add (ct);

        if (c->is16Bits())
        {
            ++n;
            if (types != nullptr)
                types->add (ct);
        }

        // Taking the maximum makes the result independent of the order in which the channels are
        // listed.
        span = jmax (span, n);
    }

    return span;
}

//==============================================================================
void FixturePatch::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == enabled)
    {
        const bool on = enabled->boolValue();
        if (on == handledEnabledState)
            return;

        handledEnabledState = on;
        if (on)
            checkPatchAddress();
        else
            unpatch();
    }
    else if (p == address || p == targetInterface)
    {
        // An edit made while the patch is off takes no address; the new value counts when the
        // patch is next switched on.
        if (enabled->boolValue())
            checkPatchAddress();
    }
}

void FixturePatch::checkPatchAddress()
{
    // Remote control and scripts: the tables and the question belong to the
    // message thread, so the check runs there.
    callOnMessageThread (WeakReference<Inspectable> (this), [this] { checkPatchAddressOnMessageThread(); });
}

void FixturePatch::unpatch()
{
    callOnMessageThread (WeakReference<Inspectable> (this), [this] { unpatchOnMessageThread(); });
}

void FixturePatch::checkPatchAddressOnMessageThread()
{
    const int start = address->intValue();
    if (start == 0 || parentContainer == nullptr)
        return;

    // A patch is checked again at every step of its making and loading; the
    // log tells only where it comes to lie anew.
    const auto* placedOn = outputInterface.load();
    // Read before the release, which resets the interface, the start and the address list that the
    // log test at the end compares.
    const int placedAt = patchedStart, placedSpan = patchedAddresses.size();
    // Releasing first keeps the patch from standing in its own way: moving a footprint of 4 from
    // 10 to 12 frees 10 to 13 before 12 to 15 are taken. It also switches the patch off, so the
    // early returns and the refusal below leave it off.
    unpatchOnMessageThread();

    auto* fixture = getFixture();
    auto* type = fixture != nullptr ? fixture->getFixtureType() : nullptr;
    auto* di = dynamic_cast<DMXInterface*> (targetInterface->getLinkedContainer());
    if (type == nullptr || di == nullptr)
        return;

    Array<ChannelType*> types;
    const int span = computeFootprint (type, &types);

    if (span >= 1)
    {
        Array<FixturePatch*> holders;
        Array<int> holderIds;

        // The whole range is examined before a table is written, so a refusal leaves the other
        // patches' entries untouched. With start 10 and span 4 this reads 10 to 13; a patch
        // holding two of them is listed twice.
        for (int a = start; a < start + span; ++a)
        {
            auto* holder = getEntry (di->channelToFixturePatch, a);
            if (holder != nullptr && holder != this)
            {
                holders.add (holder);
                holderIds.add (holder->getFixtureId());
            }
        }

        if (! holders.isEmpty())
        {
            refuseOverlap (holders, holderIds);
            return;
        }

        // Set before the addresses are taken, because the release finds the tables to clear
        // through this parameter.
        currentInterface->setTargetContainer (di);

        for (int k = 0; k < span; ++k)
        {
            const int a = start + k;
            di->channelToFixturePatch.set (a, this);
            if (k < types.size())
                di->channelToChannelType.set (a, types.getUnchecked (k));
            // The release walks this list alone, so an address written to the table has to be
            // recorded here too.
            patchedAddresses.add (a);
        }
    }
    else
    {
        // A type without channels holds no address but still counts as patched: the interface is
        // recorded and the switch stays on.
        currentInterface->setTargetContainer (di);
    }

    Array<SubFixtureChannel*> placed;
    for (auto* sf : fixture->subFixtureList)
    {
        for (auto* ch : sf->channelsList)
        {
            if (ch->fixtureTypeChannel == nullptr)
                continue;

            ch->forceOutput = true;
            // DMX channels count from 1, hence the - 1: start 101 and channel 3 give slot 103. A
            // 16-bit channel holds 104 as well.
            const int i = start - 1 + ch->fixtureTypeChannel->dmxChannel->intValue();
            di->holdSlot (i, ch);
            if (ch->resolution == "16bits")
                di->holdSlot (i + 1, ch);
            placed.add (ch);
        }
    }

    setEnabledFromPatch (true);
    // Published only after the slots are held, since the output on the engine thread sends as soon
    // as it reads an interface here.
    outputInterface = di;
    patchedStart = start;
    FixtureOutputPlan::markStale (fixture);

    auto* brain = Brain::getInstance();
    // Asked for again now that the interface is visible to the output, so that the current values
    // go to the new addresses even if a pass ran in between.
    for (auto* ch : placed)
    {
        ch->forceOutput = true;
        if (brain != nullptr)
            brain->markChannelDirty (ch);
    }

    if (placedOn != di || placedAt != start || placedSpan != patchedAddresses.size())
        NLOG ("FixturePatch", "Patched at address " << start);
}

void FixturePatch::refuseOverlap (const Array<FixturePatch*>& holders, const Array<int>& holderIds)
{
    // Holder IDs 3 and 7 make the message end in "already taken by fixt 3, 7."
    String ids;
    for (int i = 0; i < holderIds.size(); ++i)
        ids << (i == 0 ? " by fixt " : ", ") << holderIds.getUnchecked (i);

    const int start = address->intValue();
    const String message = "You can't patch at adress " + String (start) + ", already taken" + ids + ".";

    // The answer arrives after this call has returned, when the holders or this patch may have
    // been deleted, so they travel as weak references.
    Array<WeakReference<Inspectable>> holderRefs;
    for (auto* h : holders)
        holderRefs.add (h);

    if (Engine::hasMainWindow())
    {
        // The patch helper refuses from its own thread, under the message
        // thread's lock: the question opens when the message thread is free.
        WeakReference<Inspectable> self (this);
        openWindowOnMessageThread ([self, holderRefs, message]
        {
            AlertWindow::showOkCancelBox (MessageBoxIconType::WarningIcon, "Be careful !", message, "Overwrite", "Cancel", nullptr,
                                          ModalCallbackFunction::create ([self, holderRefs] (int result)
            {
                // 1 is the "Overwrite" button. With any other result nothing is left to do, as the
                // check had already released this patch before it was refused.
                if (result != 1)
                    return;
                if (auto* p = dynamic_cast<FixturePatch*> (self.get()))
                    p->overwriteHolders (holderRefs);
            }));
        });
    }
    else
    {
        // Nobody can answer in a headless run: as "Cancel", the patch stays off.
        NLOGWARNING ("FixturePatch", "Be careful ! : " << message);
    }

    NLOGERROR ("FixturePatch", "You cannot patch on address " << start << "... you're writing on other fixtures.");
}

void FixturePatch::overwriteHolders (const Array<WeakReference<Inspectable>>& holders)
{
    // The holders go first, because this patch's check would otherwise meet them again.
    for (auto& ref : holders)
        if (auto* h = dynamic_cast<FixturePatch*> (ref.get()))
            h->enabled->setValue (false);

    // The refused check left the switch off, so this is a real change and runs the full check. If
    // yet another patch has taken one of the addresses meanwhile, the question is asked anew.
    enabled->setValue (true);
}

void FixturePatch::unpatchOnMessageThread()
{
    // Withdrawn before the slots are cleared, so an output pass that reads it from now on finds no
    // interface to send to.
    outputInterface = nullptr;
    patchedStart = 0;
    FixtureOutputPlan::markStale (getFixture());

    // If the interface no longer exists there are no tables to clear, and only the patch's own
    // record is reset below.
    if (auto* di = dynamic_cast<DMXInterface*> (currentInterface->getLinkedContainer()))
    {
        for (auto a : patchedAddresses)
        {
            // Only entries that still name this patch are cleared, so a slot that has passed to
            // another patch keeps its holder and its value.
            if (getEntry (di->channelToFixturePatch, a) != this)
                continue;

            di->channelToFixturePatch.set (a, nullptr);
            di->channelToChannelType.set (a, nullptr);
            di->channelToSubFixtureChannel.set (a, nullptr);
            di->sendDMXValue (a, 0, {});
        }
    }

    patchedAddresses.clearQuick();
    patchedAddresses.minimiseStorageOverheads();

    setEnabledFromPatch (false);
}

void FixturePatch::setEnabledFromPatch (bool value)
{
    // Has to come before setValue: the change notice compares the switch with this field, and in
    // the other order a successful check would start a second one.
    handledEnabledState = value;
    if (enabled->boolValue() != value)
        enabled->setValue (value);
}
