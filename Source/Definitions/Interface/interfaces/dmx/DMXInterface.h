#pragma once

#include "../../Interface.h"
#include "Common/DMX/device/DMXDevice.h"
#include "Common/DMX/device/DMXArtNetDevice.h"
#include "DMXMappingManager.h"

#include <map>
#include <memory>
#include <shared_mutex>

class FixturePatch;
class ChannelType;
class SubFixtureChannel;

/** One DMX universe: every byte the console sends to it (computed channels,
    the DMX tester, the patch freeing channels) is written into its device,
    chosen by "DMX Type", and passed on to the interfaces of its
    "Pass-through" list. Its device's input goes to its "Mappings".

    Threads: bytes arrive on the engine thread and the message thread; the
    device, the pass-through targets and the interfaces themselves change on
    the message thread. One process-wide output lock keeps the two apart:
    every send holds it shared, every such change holds it exclusively and
    does nothing else while it does (no waiting on devices, listeners or the
    tree). */
class DMXInterface : public Interface,
                     public DMXDevice::DMXDeviceListener,
                     public DMXArtNetDevice::TimecodeListener
{
public:
    DMXInterface();
    ~DMXInterface() override;

    static constexpr int numChannels = DMXDevice::numChannels;

    juce::EnumParameter* dmxType = nullptr;
    juce::BoolParameter* dmxConnected = nullptr;

    /** Holds the pass-through targets: TargetParameters designating a DMX
        interface. Owned by the interface, not by the container tree. */
    class PassthroughContainer : public juce::ControllableContainer
    {
    public:
        explicit PassthroughContainer (DMXInterface& owner);
        void onControllableAdded (juce::Controllable*) override;
        void onControllableRemoved (juce::Controllable*) override;
        void onControllableStateChanged (juce::Controllable*) override;

    private:
        DMXInterface& owner;
    };

    PassthroughContainer passthroughCC { *this };

    juce::BoolParameter* channelTestingMode = nullptr;
    juce::FloatParameter* channelTestingFlashValue = nullptr;
    juce::Trigger* inputToProgrammer = nullptr;

    DMXMappingManager mappingManager;

    /** A DMXInterfaceUI, which shows "Channel Testing Mode". */
    InterfaceUI* createInterfaceUI() override;

    /** Index = DMX channel 1 to 512 (entry 0 unused), 513 entries, all null at
        first. The fixture patch fills and empties them; message thread only. */
    juce::Array<FixturePatch*> channelToFixturePatch;
    juce::Array<ChannelType*> channelToChannelType;
    juce::Array<SubFixtureChannel*> channelToSubFixtureChannel;

    //==============================================================================
    /** Writes one byte (channel 1 to 512, low 8 bits of value kept) into the
        device and passes it on. callers are the interfaces it has already
        passed through; the walk is depth first and visits each interface at
        most once per byte, however the pass-through lists are linked. Any
        thread. */
    void sendDMXValue (int channel, int value);
    void sendDMXValue (int channel, int value, juce::Array<DMXInterface*> callers);

    /** For a caller holding a pointer that may be stale: sends only when
        target is a live interface, which is checked without dereferencing. */
    static bool sendDMXValueIfAlive (DMXInterface* target, int channel, int value);

    /** Installs a device (the interface owns it from now on) or removes the
        current one (null). The 512 output values carry over. Message thread. */
    void setCurrentDMXDevice (DMXDevice* device);
    DMXDevice* getCurrentDMXDevice() const noexcept  { return dmxDevice.get(); }

    /** The current device's output value of a channel, 0 without a device. */
    juce::uint8 getOutputValue (int channel);

    /** The interfaces this one passes to, as the last change left them. */
    juce::Array<DMXInterface*> getPassthroughTargets();

    /** Adds an "Output Universe" target (the user's add button); null target
        for an empty one. */
    juce::TargetParameter* addPassthroughTarget (DMXInterface* target = nullptr);

    /** Re-reads the pass-through list into the targets the senders use. */
    void updatePassthroughTargets();
    static void updateAllPassthroughTargets();

    /** Clears every channelToSubFixtureChannel entry of every DMX interface
        that points at channel. */
    static void forgetSubFixtureChannel (SubFixtureChannel* channel);

    /** Puts channel in channelToSubFixtureChannel at slot and lets the
        channel remember it. Message thread. */
    void holdSlot (int slot, SubFixtureChannel* channel);
    /** Clears the entries the channel remembers holding (a sub-fixture
        channel being destroyed): only those, not every table. */
    static void forgetHeldSlots (SubFixtureChannel* channel);

    /** Whether the pointer is a DMX interface alive now (never dereferenced). */
    static bool isAlive (const DMXInterface* target);

    /** The engine's output phase: like sendDMXValue, for a caller that holds
        the output lock shared for the whole phase. No lock, no allocation
        (unless pass-through lists are linked deeper than a few interfaces). */
    void sendDMXValueFromEngine (int channel, int value)
    {
        // Most interfaces: the byte goes to their device alone. Inlined, as
        // it runs for every byte a cycle changes.
        if (passthroughTargets.isEmpty() && outputEnabled.load (std::memory_order_relaxed)
            && ! logOutgoing.load (std::memory_order_relaxed))
            if (auto* device = dmxDevice.get())
            {
                device->storeFromEngine (channel, value);
                return;
            }
        sendDMXValueFromEngineWalking (channel, value);
    }

    /** The lock described above. */
    static std::shared_mutex& getOutputLock();

    //==============================================================================
    /** "Input to programmer": one new command of the main programmer per
        sub-fixture whose patched channels receive something other than this
        interface sends, holding the received values. Message thread (the
        trigger posts itself there from any other thread). */
    void copyInputToProgrammer();

    /** The received value of a channel, 0 without a device or outside 1 to 512. */
    juce::uint8 getInputValue (int channel) const;

    void onOwnParameterChanged (juce::Parameter* p) override;
    void onOwnTriggerFired (juce::Trigger* t) override;
    void onRenamedInternal() override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;
    void afterLoad() override;
    void prepareForRemoval() override;

    void dmxDeviceConnected() override;
    void dmxDeviceDisconnected() override;
    void dmxChannelInChanged (int channel, juce::uint8 value) override;

    void artnetTimecodeReceived (int frames) override;

    juce::String getTypeString() const override     { return "DMX"; }

private:
    /** sendDMXValueFromEngine through the pass-through lists (or to no device). */
    void sendDMXValueFromEngineWalking (int channel, int value);
    /** Under the output lock, shared. */
    void sendDMXValueLocked (int channel, int value, juce::Array<DMXInterface*>& visited);

    /** Builds the device of a "DMX Type" number and installs it; the settings
        it had when this interface last left that kind come back with it. */
    void rebuildDevice (int type);

    void configurePassthroughTarget (juce::TargetParameter* t);
    void resendUniverse();
    void applyDeviceEnabled();

    std::unique_ptr<DMXDevice> dmxDevice;

    /** Read by every send: mirrors of "enabled" and "Log Outgoing". */
    std::atomic<bool> outputEnabled { true };
    std::atomic<bool> logOutgoing { false };

    /** Written under the output lock held exclusively. */
    juce::Array<DMXInterface*> passthroughTargets;

    bool destroying = false;

    /** The saved data of the devices this interface had, by device type. */
    std::map<int, juce::var> previousDeviceData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXInterface)
};
