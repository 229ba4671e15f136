#include "DMXInterface.h"
#include "DMXInterfaceUI.h"
#include "../../InterfaceManager.h"
#include "Brain.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/ChannelValue/FixtureOutputPlan.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Fixture/FixturePatch.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/FixtureType/FixtureTypeChannel.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Encoders/Encoders.h"
#include "UserInputManager.h"
#include <unordered_set>

using namespace juce;

namespace
{
    /** Every DMX interface alive, changed and read under the output lock. */
    Array<DMXInterface*>& liveInterfaces()
    {
        // Never destroyed: interfaces may go during static destruction.
        static auto* list = new Array<DMXInterface*>();
        return *list;
    }

    /** The same as a set, for the alive checks of the send paths. */
    std::unordered_set<const DMXInterface*>& liveInterfaceSet()
    {
        static auto* set = new std::unordered_set<const DMXInterface*>();
        return *set;
    }

    using SharedLock = std::shared_lock<std::shared_mutex>;
    using ExclusiveLock = std::unique_lock<std::shared_mutex>;
}

std::shared_mutex& DMXInterface::getOutputLock()
{
    static auto* lock = new std::shared_mutex();
    return *lock;
}

//==============================================================================
DMXInterface::PassthroughContainer::PassthroughContainer (DMXInterface& o)
    : ControllableContainer ("Pass-through"), owner (o)
{
    userCanAddControllables = true;
    // Several targets may bear the same name; their short names stay apart.
    allowDuplicateNiceNames = true;
    customAddFunction = [this] (ControllableContainer*) { owner.addPassthroughTarget(); };
}

// Not while the owner is being destroyed: its list is gone by then.
void DMXInterface::PassthroughContainer::onControllableAdded (Controllable*)        { if (! owner.destroying) owner.updatePassthroughTargets(); }
void DMXInterface::PassthroughContainer::onControllableRemoved (Controllable*)      { if (! owner.destroying) owner.updatePassthroughTargets(); }
void DMXInterface::PassthroughContainer::onControllableStateChanged (Controllable*) { if (! owner.destroying) owner.updatePassthroughTargets(); }

//==============================================================================
DMXInterface::DMXInterface()
    : Interface ("DMX")
{
    channelToFixturePatch.insertMultiple (0, nullptr, numChannels + 1);
    channelToChannelType.insertMultiple (0, nullptr, numChannels + 1);
    channelToSubFixtureChannel.insertMultiple (0, nullptr, numChannels + 1);

    // Built whole before it is added, so adding it changes no value.
    dmxType = new EnumParameter ("DMX Type", "Choose the type of dmx interface you want to connect");
    dmxType->addOption ("Open DMX", DMXDevice::OPENDMX)
           ->addOption ("Enttec DMX Pro", DMXDevice::ENTTEC_DMXPRO)
           ->addOption ("Enttec DMX MkII", DMXDevice::ENTTEC_MK2)
           ->addOption ("Art-Net", DMXDevice::ARTNET)
           ->addOption ("Eurolite USB-DMX512 Pro", DMXDevice::EUROLITE)
           ->addOption ("sACN", DMXDevice::SACN)
           ->addOption ("DMXKing", DMXDevice::DMXKING);
    addControllable (dmxType);

    dmxConnected = addBoolParameter ("Connected", "DMX is connected ?", false);
    dmxConnected->setFeedbackOnly (true);
    dmxConnected->savable = false;

    channelTestingMode = addBoolParameter ("Channel Testing Mode", "Is testing with the Channel view ?", false);
    channelTestingMode->hideInEditor = true;
    // Owned by the open testers: a project saved during a test loads without one.
    channelTestingMode->savable = false;
    channelTestingFlashValue = static_cast<FloatParameter*> (addControllable (
        new FloatParameter ("Testing Value", "Flash value of channel testing", 1, 0, 1)));
    channelTestingFlashValue->hideInEditor = true;

    inputToProgrammer = addTrigger ("Input to programmer", "Create commands in programmer to copy input");

    addChildContainer (&passthroughCC, false);

    {
        const ExclusiveLock lock (getOutputLock());
        liveInterfaces().add (this);
        liveInterfaceSet().insert (this);
    }

    rebuildDevice (dmxType->getValueData());

    addChildContainer (&mappingManager, false);
}

DMXInterface::~DMXInterface()
{
    destroying = true;

    // First, holding nothing: the device may be calling us on its receiving
    // thread, and what our input drives may wait for the engine's lock.
    if (dmxDevice != nullptr)
    {
        dmxDevice->removeDMXDeviceListener (this);
        if (auto* artnet = dynamic_cast<DMXArtNetDevice*> (dmxDevice.get()))
            artnet->removeTimecodeListener (this);
    }

    std::unique_ptr<DMXDevice> device;
    {
        // The engine's output reaches interfaces through the patches it
        // walks; like everything it walks, an interface goes between two
        // cycles. After this no send reaches it, through a pass-through list
        // or through sendDMXValueIfAlive.
        const BrainStructureLock structure;
        const ExclusiveLock lock (getOutputLock());
        liveInterfaces().removeAllInstancesOf (this);
        liveInterfaceSet().erase (this);
        FixtureOutputPlan::markAllStale();

        for (auto* other : liveInterfaces())
            other->passthroughTargets.removeAllInstancesOf (this);

        passthroughTargets.clear();
        device = std::move (dmxDevice);
    }

    if (device != nullptr)
    {
        removeChildContainer (device.get());
        device->stopSendThread();
        device.reset();
    }

    removeChildContainer (&mappingManager);
    removeChildContainer (&passthroughCC);
}

//==============================================================================
void DMXInterface::sendDMXValue (int channel, int value)
{
    sendDMXValue (channel, value, {});
}

void DMXInterface::sendDMXValue (int channel, int value, Array<DMXInterface*> callers)
{
    if (channel < 1 || channel > numChannels)
        return;

    const SharedLock lock (getOutputLock());
    sendDMXValueLocked (channel, value, callers);
}

bool DMXInterface::sendDMXValueIfAlive (DMXInterface* target, int channel, int value)
{
    if (channel < 1 || channel > numChannels)
        return false;

    const SharedLock lock (getOutputLock());

    if (liveInterfaceSet().count (target) == 0)
        return false;

    Array<DMXInterface*> visited;
    target->sendDMXValueLocked (channel, value, visited);
    return true;
}

bool DMXInterface::isAlive (const DMXInterface* target)
{
    const SharedLock lock (getOutputLock());
    return liveInterfaceSet().count (target) > 0;
}

void DMXInterface::sendDMXValueFromEngineWalking (int channel, int value)
{
    if (channel < 1 || channel > numChannels)
        return;

    // Reused by the thread: a walk allocates only the first time it goes deep.
    thread_local Array<DMXInterface*> visited;
    visited.clearQuick();
    sendDMXValueLocked (channel, value, visited);
}

void DMXInterface::sendDMXValueLocked (int channel, int value, Array<DMXInterface*>& visited)
{
    // One list for the whole walk: an interface reached twice (a loop, or
    // two paths to it) handles the byte only the first time. Lists per path
    // would make a densely linked set of interfaces cost factorially.
    if (visited.contains (this))
        return;

    if (! outputEnabled.load (std::memory_order_relaxed) || dmxDevice == nullptr)
        return;

    visited.add (this);

    if (logOutgoing.load (std::memory_order_relaxed))
        NLOG (getLogName(), "Send DMX : " << channel << " > " << value);

    dmxDevice->setChannelValue (channel, value);

    for (auto* target : passthroughTargets)
        target->sendDMXValueLocked (channel, value, visited);
}

uint8 DMXInterface::getOutputValue (int channel)
{
    const SharedLock lock (getOutputLock());
    return dmxDevice != nullptr ? dmxDevice->getOutputValue (channel) : (uint8) 0;
}

void DMXInterface::resendUniverse()
{
    if (dmxDevice == nullptr)
        return;

    for (int c = 1; c <= numChannels; ++c)
        sendDMXValue (c, getOutputValue (c));
}

//==============================================================================
void DMXInterface::rebuildDevice (int deviceType)
{
    if (dmxDevice != nullptr)
        previousDeviceData[dmxDevice->type] = dmxDevice->getJSONData();

    // Not enabled yet: it sends nothing until its settings are in place.
    auto* device = DMXDevice::create (deviceType, false);

    // A kind this interface had before comes back as the user left it (an
    // undone change of "DMX Type"). While loading, the saved settings follow.
    if (device != nullptr && ! isCurrentlyLoadingData)
    {
        auto remembered = previousDeviceData.find (device->type);
        if (remembered != previousDeviceData.end())
            device->loadJSONData (remembered->second);
    }

    setCurrentDMXDevice (device);
}

void DMXInterface::setCurrentDMXDevice (DMXDevice* device)
{
    if (device == dmxDevice.get())
        return;

    std::unique_ptr<DMXDevice> old;

    if (dmxDevice != nullptr)
    {
        previousDeviceData[dmxDevice->type] = dmxDevice->getJSONData();

        // Listeners leave outside the output lock: the device may be calling
        // one of them on its receiving thread, which may be sending.
        dmxDevice->removeDMXDeviceListener (this);
        if (auto* artnet = dynamic_cast<DMXArtNetDevice*> (dmxDevice.get()))
            artnet->removeTimecodeListener (this);
    }

    {
        // No send runs while the lock is held exclusively, so the values
        // copied are the last ones sent and none is lost across the swap.
        // Only a store: no device I/O under this lock.
        const ExclusiveLock lock (getOutputLock());

        if (device != nullptr)
        {
            device->enabled = false;
            if (dmxDevice != nullptr)
                device->storeOutputFrame (dmxDevice->getOutputFrame());
        }

        old = std::move (dmxDevice);
        dmxDevice.reset (device);
    }

    if (old != nullptr)
    {
        removeChildContainer (old.get());
        old->stopSendThread();
        old.reset();
    }

    dmxConnected->hideInEditor = device == nullptr || device->type == DMXDevice::ARTNET;
    dmxConnected->setValue (false);

    if (device == nullptr)
        return;

    applyDeviceEnabled();
    device->addDMXDeviceListener (this);
    if (auto* artnet = dynamic_cast<DMXArtNetDevice*> (device))
        artnet->addTimecodeListener (this);

    addChildContainer (device, false, -1, true);
}

void DMXInterface::applyDeviceEnabled()
{
    // Held off while loading: the device's saved settings (its destination)
    // are loaded after "DMX Type" made it.
    if (dmxDevice != nullptr)
        dmxDevice->enabled = enabled->boolValue() && ! isCurrentlyLoadingData;
}

//==============================================================================
TargetParameter* DMXInterface::addPassthroughTarget (DMXInterface* target)
{
    auto* t = new TargetParameter ("Output", "Target module to send the raw data to", String());
    t->setNiceName ("Output Universe");
    // Nice names may repeat; the saved form finds each target by short name.
    t->setCustomShortName (passthroughCC.makeUniqueChildName (t->shortName, false));
    configurePassthroughTarget (t);
    passthroughCC.addControllable (t);

    if (target != nullptr)
        t->setTargetContainer (target);

    return t;
}

void DMXInterface::configurePassthroughTarget (TargetParameter* t)
{
    t->targetType = TargetParameter::CONTAINER;
    t->searchLevel = 0;
    t->removable = true;
    t->canBeDisabled = true;
    t->saveValueOnly = false;
    t->containerFilter = [] (ControllableContainer* cc) { return dynamic_cast<DMXInterface*> (cc) != nullptr; };

    t->customContainerChooser = [] (ControllableContainer*, std::function<void (ControllableContainer*)> done)
    {
        InterfaceManager::showInterfaceChooser<DMXInterface> (std::move (done));
    };

    if (auto* manager = InterfaceManager::getInstance())
        t->setRootContainer (manager, false, true);
}

void DMXInterface::updatePassthroughTargets()
{
    // Resolved here on the message thread, from the tree; the senders only
    // ever see the finished list.
    Array<DMXInterface*> targets;
    auto* manager = InterfaceManager::getInstanceWithoutCreating();

    for (auto& ref : passthroughCC.getAllControllables())
    {
        auto* t = dynamic_cast<TargetParameter*> (ref.get());
        if (t == nullptr || ! t->enabled)
            continue;

        auto* found = dynamic_cast<DMXInterface*> (t->getLinkedContainer());

        // A target whose interface appeared after it (loaded later, brought
        // back by an undo) is found by its address.
        if (found == nullptr && manager != nullptr)
        {
            const String address = t->stringValue().isNotEmpty() ? t->stringValue() : t->ghostValue;
            if (address.isNotEmpty())
                found = dynamic_cast<DMXInterface*> (manager->getContainerForAddress (address, true, false, true));
        }

        if (found != nullptr && found != this)
            targets.addIfNotAlreadyThere (found);
    }

    const ExclusiveLock lock (getOutputLock());
    passthroughTargets.clear();

    for (auto* target : targets)
        if (liveInterfaces().contains (target))
            passthroughTargets.add (target);
}

void DMXInterface::updateAllPassthroughTargets()
{
    Array<DMXInterface*> all;
    {
        const SharedLock lock (getOutputLock());
        all = liveInterfaces();
    }

    // Message thread: none of these can be deleted meanwhile.
    for (auto* di : all)
        di->updatePassthroughTargets();
}

Array<DMXInterface*> DMXInterface::getPassthroughTargets()
{
    const SharedLock lock (getOutputLock());
    return passthroughTargets;
}

void DMXInterface::holdSlot (int slot, SubFixtureChannel* channel)
{
    if (slot < 0 || slot >= channelToSubFixtureChannel.size())
        return;

    channelToSubFixtureChannel.set (slot, channel);
    if (channel != nullptr)
        channel->heldSlots.add ({ this, slot });
}

void DMXInterface::forgetHeldSlots (SubFixtureChannel* channel)
{
    if (channel == nullptr || channel->heldSlots.isEmpty())
        return;

    const SharedLock lock (getOutputLock());

    // An entry another channel took over since, or an interface gone since,
    // is left alone.
    for (auto& held : channel->heldSlots)
        if (liveInterfaceSet().count (held.interface) > 0
            && held.interface->channelToSubFixtureChannel[held.slot] == channel)
            held.interface->channelToSubFixtureChannel.set (held.slot, nullptr);

    channel->heldSlots.clear();
}

void DMXInterface::forgetSubFixtureChannel (SubFixtureChannel* channel)
{
    if (channel == nullptr)
        return;

    const SharedLock lock (getOutputLock());

    for (auto* di : liveInterfaces())
        for (int i = 0; i < di->channelToSubFixtureChannel.size(); ++i)
            if (di->channelToSubFixtureChannel.getUnchecked (i) == channel)
                di->channelToSubFixtureChannel.set (i, nullptr);
}

//==============================================================================
void DMXInterface::onOwnParameterChanged (Parameter* p)
{
    Interface::onOwnParameterChanged (p);

    if (p == enabled)
    {
        outputEnabled = enabled->boolValue();
        applyDeviceEnabled();
    }
    else if (p == logOutgoingData)
    {
        logOutgoing = logOutgoingData->boolValue();
    }
    else if (p == dmxType)
    {
        rebuildDevice ((int) dmxType->getValueData());
    }
}

void DMXInterface::onOwnTriggerFired (Trigger* t)
{
    Interface::onOwnTriggerFired (t);

    if (t != inputToProgrammer)
        return;

    // A mapping or a remote trigger fires on its own thread; the programmer
    // and the panels are edited on the message thread only.
    if (MessageManager::getInstanceWithoutCreating() != nullptr && ! MessageManager::existsAndIsCurrentThread())
    {
        WeakReference<ControllableContainer> self (this);
        MessageManager::callAsync ([self]
        {
            if (auto* di = dynamic_cast<DMXInterface*> (self.get()))
                di->copyInputToProgrammer();
        });
        return;
    }

    copyInputToProgrammer();
}

void DMXInterface::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable*)
{
    if (cc != &passthroughCC || isCurrentlyLoadingData)
        return;

    updatePassthroughTargets();

    // A target set to an interface gets the whole universe at once; not when
    // a project being loaded links its targets (the engine sends soon anyway).
    auto* manager = InterfaceManager::getInstanceWithoutCreating();
    const bool projectLoading = (manager != nullptr && manager->isCurrentlyLoadingData)
                                || (juce::Engine::mainEngine != nullptr && juce::Engine::mainEngine->isLoadingFile);
    if (! projectLoading)
        resendUniverse();
}

void DMXInterface::afterLoad()
{
    Interface::afterLoad();

    for (auto& ref : passthroughCC.getAllControllables())
        if (auto* t = dynamic_cast<TargetParameter*> (ref.get()))
            configurePassthroughTarget (t);

    updatePassthroughTargets();
    applyDeviceEnabled();
}

void DMXInterface::onRenamedInternal()
{
    if (auto* manager = InterfaceManager::getInstanceWithoutCreating())
        manager->asyncNotifier.addMessage (new InterfaceManager::ManagerEvent (InterfaceManager::ManagerEvent::refreshView));
}

void DMXInterface::prepareForRemoval()
{
    Interface::prepareForRemoval();
    setCurrentDMXDevice (nullptr);
}

//==============================================================================
void DMXInterface::dmxDeviceConnected()       { dmxConnected->setValue (true); }
void DMXInterface::dmxDeviceDisconnected()    { dmxConnected->setValue (false); }

void DMXInterface::dmxChannelInChanged (int channel, uint8 value)
{
    if (! outputEnabled)
        return;

    if (logIncomingData->boolValue())
        NLOG (getLogName(), "DMX Channel received: " << channel << ", value : " << (int) value);

    // Under the list's lock: a mapping the message thread removes is deleted
    // only after it has left the list.
    const ScopedLock sl (mappingManager.items.getLock());
    for (auto* m : mappingManager.items)
        m->handleChannel (channel, value, getLogName());
}

uint8 DMXInterface::getInputValue (int channel) const
{
    if (dmxDevice == nullptr || channel < 1 || channel > numChannels)
        return 0;
    return dmxDevice->inputValues[(size_t) channel - 1].load (std::memory_order_relaxed);
}

void DMXInterface::copyInputToProgrammer()
{
    if (dmxDevice == nullptr)
        return;

    auto* input = UserInputManager::getInstance();
    auto* programmer = input->getProgrammer (true);
    if (programmer == nullptr)
        return;

    std::map<SubFixture*, Command*> commandOf;
    Array<SubFixtureChannel*> handled;

    for (int c = 1; c <= numChannels; ++c)
    {
        if (getInputValue (c) == dmxDevice->getOutputValue (c))
            continue;

        auto* ch = channelToSubFixtureChannel[c];
        if (ch == nullptr || handled.contains (ch))
            continue;

        auto* sf = ch->parentSubFixture;
        auto* f = sf != nullptr ? sf->parentFixture : nullptr;
        if (f == nullptr)
            continue;

        auto& command = commandOf[sf];
        if (command == nullptr)
        {
            command = programmer->commands.addItem (nullptr, var(), true, true);
            if (command->selection.items.isEmpty())
                command->selection.addItem (nullptr, var(), false);

            auto* line = command->selection.items.getFirst();
            line->valueFrom->setValue (f->id->intValue());
            if (f->subFixtureList.size() > 1)
            {
                line->subSel->setValue (true);
                line->subFrom->setValue (sf->subId);
            }
            command->values.clear();
        }

        auto* cv = command->values.addItem (nullptr, var(), true, true);
        cv->channelType->setTargetContainer (ch->channelType);

        float value = (float) getInputValue (c) / 255.0f;
        auto* patch = channelToFixturePatch[c];
        if (ch->resolution == "16bits" && patch != nullptr && ch->fixtureTypeChannel != nullptr)
        {
            // Both bytes of the channel, wherever the differing one was; a
            // coarse byte on the last channel has no fine byte: it reads 0.
            const int coarse = patch->address->intValue() + ch->fixtureTypeChannel->dmxChannel->intValue() - 1;
            value = (float) (getInputValue (coarse) * 256 + getInputValue (coarse + 1)) / 65535.0f;
        }
        cv->valueFrom->setValue (value);

        handled.add (ch);
    }

    // Next then previous: the same command stays current and is refreshed.
    programmer->selectNextCommand();
    programmer->selectPrevCommand();

    if (auto* encoders = Encoders::getInstanceWithoutCreating())
        encoders->updateChannels();

    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->layoutProgrammerChanged = true;
}

void DMXInterface::artnetTimecodeReceived (int frames)
{
    setCurrentTimecode (frames);
}

InterfaceUI* DMXInterface::createInterfaceUI()
{
    return new DMXInterfaceUI (this);
}
