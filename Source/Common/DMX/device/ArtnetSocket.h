#pragma once

#include "ArtnetMessage.h"
#include "ArtPollPacket.h"
#include "ArtPollReplyPacket.h"
#include "PacketLogLimiter.h"
#include "DatagramBatch.h"

#include <shared_mutex>

class DMXArtNetDevice;

/** The program's one Art-Net UDP endpoint and its receive thread
    ("LVArtnetPort"). Every Art-Net send of the program goes through `socket`
    under `socketLock`; only ArtPollReply packets leave from short-lived
    sockets of their own.

    The socket is bound to the Art-Net port (6454) while some Art-Net device
    has "Input" enabled or "Force src port" on; otherwise it is left unbound
    and only sends (from the port the system gives its first send), which is
    never read. The receive thread blocks in a read while the socket is bound and
    on its event while it is not; a rebind or a stop wakes it by shutting the
    old socket down. Received ArtDmx goes to the Art-Net devices whose input address
    matches, ArtTimeCode to every Art-Net device's time-code listeners, both
    only for devices that are enabled and have "Input" on. ArtTodData and
    ArtRdm are handed to the RDM controller's queue. An ArtPoll is answered
    with ArtPollReply packets.

    The Art-Net devices register here while they exist. The receive thread
    visits them under the registry's lock, which a device takes to leave, so
    the walk never meets a device being destroyed. */
class ArtnetSocket : public juce::Thread
{
public:
    /** Made on first use, which starts the thread. Null while it is being
        made and after deleteInstance: it exists at most once per run. */
    static ArtnetSocket* getInstance();
    static ArtnetSocket* getInstanceWithoutCreating() noexcept;
    static void deleteInstance();

    ~ArtnetSocket() override;

    /** Ends the receive loop: signals it, wakes its read and waits for it.
        The engine calls it early in its shutdown. */
    void stopReceiveThread();

    //==============================================================================
    /** Replaced by rebind, which holds socketLock exclusively; the receive
        thread keeps its own reference while it reads, so it never reads
        under the lock. Sends to an address go straight to the socket's
        handle, which the system lets several threads write at once: they
        hold the lock shared (the engine's jobs send side by side). A send by
        name goes through the socket's own write, which keeps the last name
        it resolved: exclusively. */
    std::shared_ptr<juce::DatagramSocket> socket;
    mutable std::shared_mutex socketLock;

    /** Writes by name, holding socketLock exclusively. Returns what the
        socket's write returned, or -1 without a socket or for a port outside
        1 to 65535. */
    int send (const juce::String& host, int port, const void* data, int numBytes);
    /** The same to a destination resolved beforehand: straight to sendto on
        the socket's handle (socketLock shared), or by name when the host is
        not an address. */
    int send (const UDPDestination& destination, const void* data, int numBytes);
    /** Sends a batch of datagrams (socketLock shared) and clears it, leaving
        the locks its senders hold. Returns how many went. */
    int send (DatagramBatch& batch);

    /** The port the socket is bound to, or -1 when it is not bound. */
    int getBoundPort() const;

    /** Re-creates the socket and binds it to the Art-Net port when some
        registered device needs it; leaves it unbound otherwise. */
    void rebind();
    bool isArtnetPortNeeded() const;

    /** Sends the ArtPoll to a host on the Art-Net port. */
    int sendArtPoll (const juce::String& host);

    //==============================================================================
    void registerDevice (DMXArtNetDevice* device);
    /** After this returns the receive thread no longer visits the device. */
    void unregisterDevice (DMXArtNetDevice* device);
    /** Leaves the registry if the socket still exists; safe against a
        concurrent deleteInstance. */
    static void unregisterFromInstance (DMXArtNetDevice* device);
    int getNumRegisteredDevices() const;

    //==============================================================================
    /** Handles one received datagram (the receive thread's step after the
        read): checks and reads it, then delivers, answers or logs. */
    void handleDatagram (const juce::uint8* data, int size, const juce::String& senderIP);

    /** Answers an ArtPoll from senderIP: one ArtPollReply per local address
        on the sender's network (same first number), each from a socket bound
        to that address. */
    void sendArtPollReply (const juce::String& senderIP);

    /** The local addresses whose first number equals the sender's, in order. */
    static juce::Array<juce::IPAddress> getPollReplyAddresses (const juce::String& senderIP,
                                                               const juce::Array<juce::IPAddress>& localAddresses);

    /** "node replied ! 2.0.0.5 : Dimmer rack" */
    static juce::String getNodeRepliedText (const ArtnetMessage& reply);
    /** "ArtNet OpCode not handled : 24576( 0x6000)" */
    static juce::String getOpCodeNotHandledText (int opCode);

    //==============================================================================
    /** The port bound while a device needs it, and where ArtPoll and poll
        replies go; the Art-Net port unless moved (tests use free loopback
        ports, never the real one). */
    void setArtnetPort (int port);
    int getArtnetPort() const noexcept      { return artnetPort.load(); }

    /** Where ArtPollReply packets go: the limited broadcast address unless
        moved (tests use 127.0.0.1). */
    void setPollReplyHost (const juce::String& host);
    juce::String getPollReplyHost() const;

    void run() override;

    static constexpr int receiveBufferSize = 1500;

private:
    friend class juce::OnceSingletonHolder<ArtnetSocket>;
    ArtnetSocket();

    /** Makes reads of the socket return at once, now and later. */
    static void wakeReader (juce::DatagramSocket* s);

    void deliverDmx (const ArtnetMessage& message);
    void deliverTimeCode (const ArtnetMessage& message);

    juce::Array<DMXArtNetDevice*> devices;
    juce::CriticalSection devicesLock;

    ArtPollPacket artPollPacket;
    ArtPollReplyPacket artPollReplyPacket;
    juce::CriticalSection replyLock;

    std::array<juce::uint8, receiveBufferSize> receiveBuffer {};

    /** Counts bad datagrams under badPacketLogLock, a leaf: the count lines
        are logged after it is released. */
    bool isFirstBadPacketOf (const juce::String& kind);
    void flushBadPacketLog();
    PacketLogLimiter badPacketLog;
    juce::StringArray badPacketLines;
    juce::CriticalSection badPacketLogLock;

    std::atomic<int> artnetPort { artnet::port };
    juce::String pollReplyHost { "255.255.255.255" };
    mutable juce::CriticalSection settingsLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArtnetSocket)
};
