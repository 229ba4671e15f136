#pragma once

#include "DMXDevice.h"
#include "SACNPacket.h"
#include "UDPDestination.h"
#include "SendFailureLog.h"

/** The sACN (E1.31) kind of DMX device, output only: sends the universe as
    E1.31 data packets to the multicast group of "Universe" ("Multicast" on)
    or to "Remote Host" ("Multicast" off), on "Remote Port", from its own UDP
    socket bound to the chosen "Network Interface". */
class DMXSACNDevice : public DMXDevice
{
public:
    DMXSACNDevice();
    ~DMXSACNDevice() override;

    juce::NetworkInterfaceParameter* networkInterface = nullptr;
    juce::IntParameter* universe = nullptr;
    juce::StringParameter* nodeName = nullptr;
    juce::BoolParameter* multicast = nullptr;
    juce::StringParameter* remoteHost = nullptr;
    juce::IntParameter* remotePort = nullptr;
    juce::IntParameter* priority = nullptr;

    /** Made once per device: its packets can be told apart from another
        device's for its whole life. */
    const e131::CID cid;

    void sendBufferInternal() override;
    bool usesSharedSender() const noexcept override     { return true; }
    void onOwnParameterChanged (juce::Parameter* p) override;

    /** Replaces the socket with one bound to the chosen interface. */
    void setupSocket();
    /** Lays the packet out for "Universe"; 0 is refused with a warning and the
        packet keeps its universe. */
    void universeChanged();

    /** Where the next packet goes: the multicast group of the packet's own
        universe, or "Remote Host". */
    juce::String getDestinationHost();
    int getBoundPort() const;

    /** A copy of the packet as it stands; for inspection. */
    SACNPacket getPacket() const;

    /** Packets that could not be sent since the device was made. A run of
        failed sends logs its first failure and, once sends work again, its
        count: never a line per packet. */
    juce::int64 getNumFailedSends() const;

private:
    /** Takes "Multicast", "Remote Host" and "Remote Port" (and the packet's
        universe, for its group) into destination, under the send lock. */
    void updateDestination();
    /** Writes the CID, "Node Name" and "Priority" into the packet, under the
        send lock: once per change, not once per send. */
    void updatePacketFields();

    bool initialized = false;

    // Guarded by sendLock, like the packet and the socket. A remote host
    // that is no address is never sent to (sendable false).
    UDPDestination destination;
    bool destinationSendable = false;

    SACNPacket e131Packet;
    std::unique_ptr<juce::DatagramSocket> socket;
    SendFailureLog sendFailures { "DMXSACNDevice", "Error sending sACN data" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXSACNDevice)
};
