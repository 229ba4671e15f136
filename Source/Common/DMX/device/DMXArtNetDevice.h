#pragma once

#include "DMXDevice.h"
#include "ArtDmxPacket.h"
#include "ArtSyncPacket.h"
#include "UDPDestination.h"

/** The Art-Net kind of DMX device: sends the universe as ArtDmx to
    "Remote Host" and "Remote Port" on one Net/Subnet/Universe, receives
    ArtDmx for one input address through the shared ArtnetSocket, can have an
    ArtSync follow each engine cycle ("Send ArtSync"), and can look for nodes
    with an ArtPoll ("Find nodes"). */
class DMXArtNetDevice : public DMXDevice
{
public:
    DMXArtNetDevice();
    ~DMXArtNetDevice() override;

    // Input
    juce::IntParameter* inputNet = nullptr;
    juce::IntParameter* inputSubnet = nullptr;
    juce::IntParameter* inputUniverse = nullptr;

    // Output
    juce::StringParameter* remoteHost = nullptr;
    juce::IntParameter* remotePort = nullptr;
    juce::IntParameter* outputNet = nullptr;
    juce::IntParameter* outputSubnet = nullptr;
    juce::IntParameter* outputUniverse = nullptr;
    juce::BoolParameter* forceSrcPort = nullptr;
    juce::BoolParameter* sendArtSync = nullptr;

    juce::StringParameter* discoverIP = nullptr;
    juce::Trigger* findNodesTrigger = nullptr;

    /** Filled from outputValues at each send, under the device's send lock;
        read it only from within a send or a test that holds no send. */
    ArtDmxPacket artDmxPacket;
    /** Fixed at construction; the ArtSync step sends it. */
    const ArtSyncPacket artSyncPacket;
    juce::uint8 sequence = 0;

    void sendBufferInternal() override;
    bool usesSharedSender() const noexcept override     { return true; }
    void onDescendantControllableChanged (juce::ControllableContainer* container, juce::Controllable* changed) override;
    void onOwnTriggerFired (juce::Trigger* t) override;

    /** Sends the ArtPoll to "Discover IP", port 6454, when "Input" is enabled;
        refuses with a logged error otherwise. */
    void findNodes();

    //==============================================================================
    // What the Art-Net socket asks of its devices; any thread.

    /** Input reaches this device: its interface is enabled and "Input" is on. */
    bool isReceiving();
    bool matchesInputAddress (int net, int subnet, int universe);
    /** "Input" enabled or "Force src port" on: the socket must own 6454. */
    bool needsArtnetPort();

    /** The owning interface keeps the last time code and passes it on. */
    class TimecodeListener
    {
    public:
        virtual ~TimecodeListener() = default;
        /** On the Art-Net socket's thread; frames at 30 per second. */
        virtual void artnetTimecodeReceived (int frames) = 0;
    };

    void addTimecodeListener (TimecodeListener* listener);
    void removeTimecodeListener (TimecodeListener* listener);
    void timecodeReceived (int frames);

    //==============================================================================
    // ArtSync: the engine follows each cycle with one ArtSync per distinct
    // target among the devices that want one.

    /** The devices with "Send ArtSync" on, in the order they asked; changed and
        walked under getArtSyncLock(). */
    static juce::Array<DMXArtNetDevice*> getArtSyncDevices();
    static juce::CriticalSection& getArtSyncLock();

    /** "Remote Host" + ":" + "Remote Port", the key an ArtSync is sent once per. */
    juce::String getArtSyncTarget();
    /** The device is enabled and has "Send ArtSync" on. */
    bool wantsArtSync();

    /** Sends one ArtSync for each distinct target among the devices that want
        one, to the first such device's host and port; returns how many were
        sent. */
    static int sendArtSyncs (const juce::Array<DMXArtNetDevice*>& devices);

    /** The engine's per-cycle step: sendArtSyncs over the ArtSync list, under
        its lock, so no device being destroyed is visited. */
    static int sendArtSyncsForCycle();

private:
    void updateArtSyncMembership();
    /** Takes the output parameters into the fields below, under the send lock. */
    void updateOutputAddress();

    // What each send uses, kept from the output parameters when they change
    // so that a send reads no parameter; guarded by sendLock.
    UDPDestination destination;
    int destinationNet = 0, destinationSubnet = 0, destinationUniverse = 0;

    bool initialized = false;

    juce::ListenerList<TimecodeListener, juce::Array<TimecodeListener*, juce::CriticalSection>> timecodeListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXArtNetDevice)
};
