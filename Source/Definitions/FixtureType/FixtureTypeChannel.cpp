/*
 * Creates a channel's parameters and passes their changes on to the list's numbering, to the
 * engine hooks or to the editor's visibility. Resolution and channel type shape the channel's
 * number and name, so a change of either asks the parent list to number again. Virtual masters
 * resolve under a root handed in from the fixture type, which the channel holds weakly and gives
 * to the logical channels it makes.
 */
#include "FixtureTypeChannel.h"
#include "FixtureTypeChannelResolution.h"
#include "FixtureTypeChannelManager.h"
#include "FixtureTypeParameters.h"
#include "FixtureTypeEngineHooks.h"

using namespace juce;

const ConsoleItemKind FixtureTypeChannel::kind { "BaseItem", nullptr, nullptr, "", nullptr, "Channel" };

FixtureTypeChannel::FixtureTypeChannel (var params)
    : ConsoleItem (params, kind, false)
{
    saveAndLoadRecursiveData = true;

    FixtureTypeParameters::setupOutCurve (curve);
    logicalChannelsManager.selectItemOnAdd = false;
    logicalChannelsManager.createItemFunction = [this]
    {
        auto* l = new FixtureTypeLogicalChannel();
        // The weak reference is null before a root was set and after the root has been deleted;
        // the logical channel then starts without one and gets it from
        // FixtureType::linkVirtualMasters.
        if (auto* root = virtualMasterRoot.get())
            l->virtualMaster->setRootContainer (root, true, false);
        return l;
    };

    multipleAttributes = addBoolParameter ("Multiple attributes channel", "check this if you have multiple channel type in one physical channel", false);

    channelType = FixtureTypeParameters::makeChannelType (getUniqueNameForNewMember ("Channel type"));
    addControllable (channelType);

    resolution = new FixtureTypeChannelResolution (getUniqueNameForNewMember ("Resolution"), *this);
    addControllable (resolution);

    subFixtureId = new IntParameter (getUniqueNameForNewMember ("SubFixture ID"), "0 means not in a subfixture", 0, 0, INT32_MAX);
    addControllable (subFixtureId);

    const auto shared = FixtureTypeParameters::addChannelAttributes (*this, false,
                                                                     [this] (const String& n) { return getUniqueNameForNewMember (n); });
    defaultValue = shared.defaultValue;
    highlightValue = shared.highlightValue;
    killedBySWOP = shared.killedBySWOP;
    fadeOrSnap = shared.fadeOrSnap;

    invertOutput = addBoolParameter ("Invert output", "if checked, output will be inverted", false);

    // Written by the channel list's numbering only.
    // Bounded by the largest footprint: the patch walks every address up to
    // a fixture's last channel.
    dmxChannel = new IntParameter (getUniqueNameForNewMember ("DMX Channel"), "Number of the channel in the DMX chart", 1, 1, maxDMXChannel, false);
    addControllable (dmxChannel);

    virtualMaster = FixtureTypeParameters::makeVirtualMaster (getUniqueNameForNewMember ("Virtual Master"));
    addControllable (virtualMaster);

    physicalRange = FixtureTypeParameters::makePhysicalRange (getUniqueNameForNewMember ("Physical range"));
    addControllable (physicalRange);

    addChildContainer (&curve);
    addChildContainer (&logicalChannelsManager);

    // Has to stay at the end, because it reaches into the parameters and containers created above.
    updateVisibility();
}

FixtureTypeChannel::~FixtureTypeChannel()
{
    isBeingDestroyed = true;
    // Clearing the weak references is passed in as a function, so the hook settles when they turn
    // null in relation to its own work. It runs here, while the channel's members still exist.
    FixtureTypeEngineHooks::deleteChannelsBuiltFrom (this, [this] { masterReference.clear(); });
}

// Logical channels that exist already are not touched; FixtureType::linkVirtualMasters reaches
// those.
void FixtureTypeChannel::setVirtualMasterRoot (ControllableContainer* root)
{
    virtualMasterRoot = root;
    virtualMaster->setRootContainer (root, true, false);
}

String FixtureTypeChannel::getResolutionData()
{
    return resolution->getValueDataAsString();
}

void FixtureTypeChannel::updateVisibility()
{
    const bool multiple = multipleAttributes->boolValue();

    logicalChannelsManager.hideInEditor = ! multiple;

    // Resolution, sub-fixture ID and DMX channel are left out on purpose: they describe the
    // physical slot and apply in both modes.
    for (Controllable* c : { (Controllable*) channelType, (Controllable*) defaultValue, (Controllable*) highlightValue,
                             (Controllable*) killedBySWOP, (Controllable*) invertOutput, (Controllable*) fadeOrSnap,
                             (Controllable*) virtualMaster, (Controllable*) physicalRange })
        c->hideInEditor = multiple;

    curve.hideInEditor = multiple;

    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void FixtureTypeChannel::loadJSONData (var data, bool createIfMissing)
{
    // Must look at the raw data before the load, since afterwards the parameter holds only the
    // value cut to its range. A saved 3000 would read as 2048 and leave nothing to report.
    noteChannelBeyondLargestFootprint (data);
    ConsoleItem::loadJSONData (data, createIfMissing);
}

void FixtureTypeChannel::noteChannelBeyondLargestFootprint (const var& data)
{
    static const Identifier parametersKey ("parameters"), controlAddressKey ("controlAddress"), valueKey ("value");
    const String address = "/" + dmxChannel->shortName;

    // Data without a parameters array logs nothing, and a value that is not a number is passed
    // over. The check only reports; it leaves the data as it is.
    if (const auto* saved = data.getProperty (parametersKey, var()).getArray())
        for (const auto& element : *saved)
            if (element.getProperty (controlAddressKey, {}).toString() == address)
                if (const var v = element.getProperty (valueKey, var()); (v.isInt() || v.isInt64() || v.isDouble()) && (double) v > maxDMXChannel)
                    NLOGWARNING (niceName, "the saved \"" << dmxChannel->niceName << "\" " << v.toString() << " lies beyond the "
                                             << maxDMXChannel << " channels a fixture type can span, it is read as " << maxDMXChannel);
}

void FixtureTypeChannel::afterLoad()
{
    // The logical channels' list may have loaded a "hideInEditor" of its own.
    updateVisibility();
}

void FixtureTypeChannel::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == resolution || p == channelType)
    {
        // A channel that is in no list yet, such as a template copy being loaded, has no such
        // parent and asks for nothing. The list schedules a numbering when the channel is added.
        if (auto* m = dynamic_cast<FixtureTypeChannelManager*> (parentContainer.get()))
            m->scheduleNumbering();
    }
    else if (p == defaultValue || p == invertOutput)
    {
        FixtureTypeEngineHooks::channelDefaultsChanged (this);
    }
    else if (p == highlightValue)
    {
        // Setting a value is choosing to use it.
        if (! highlightValue->enabled && ! highlightValue->isCurrentlyLoadingData)
            highlightValue->setEnabled (true);
    }
    else if (p == multipleAttributes)
    {
        updateVisibility();
    }
    else if (p == physicalRange)
    {
        FixtureTypeEngineHooks::physicalRangeChanged();
    }
}

void FixtureTypeChannel::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable*)
{
    // Matches the curve itself and whatever is nested in it, such as its keys. Changes inside the
    // logical channels also arrive here and are left alone.
    if (cc == &curve || (cc != nullptr && curve.isAncestorOf (cc)))
        FixtureTypeEngineHooks::outCurveChanged (this);
}
