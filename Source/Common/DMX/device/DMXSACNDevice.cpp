#include "DMXSACNDevice.h"
#include <juce_ondrelui/helpers/CloseOnExec.h>

#include <cerrno>

#if JUCE_WINDOWS
 #include <winsock2.h>
 #include <ws2tcpip.h>
#else
 #include <arpa/inet.h>
 #include <netinet/in.h>
 #include <sys/socket.h>
#endif

using namespace juce;

namespace
{
    const String sacnLogSource ("DMXSACNDevice");

    bool isDottedIPv4 (const String& text)
    {
        const auto parts = StringArray::fromTokens (text, ".", "");

        if (parts.size() != 4)
            return false;

        for (auto& part : parts)
            if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789") || part.getIntValue() > 255)
                return false;

        return true;
    }

    /** Multicast leaves through the bound interface, and no further than the
        local network. */
    void setMulticastOptions (DatagramSocket& socket, const String& address)
    {
        const auto handle = socket.getRawSocketHandle();

        if (address.isNotEmpty())
        {
            in_addr interfaceAddress {};
            interfaceAddress.s_addr = ::inet_addr (address.toRawUTF8());
            ::setsockopt (handle, IPPROTO_IP, IP_MULTICAST_IF, (const char*) &interfaceAddress, sizeof (interfaceAddress));
        }

        const unsigned char ttl = 1;
        ::setsockopt (handle, IPPROTO_IP, IP_MULTICAST_TTL, (const char*) &ttl, sizeof (ttl));
    }
}

DMXSACNDevice::DMXSACNDevice()
    : DMXDevice ("sACN", SACN, false),
      cid (SACNPacket::createCID())
{
    networkInterface = static_cast<NetworkInterfaceParameter*> (addControllable (new NetworkInterfaceParameter()));
    universe = addParameter<IntParameter> (*this, "Universe", "universe", 1, 0, e131::maxUniverse);
    nodeName = addParameter<StringParameter> (*this, "Node Name", "Name to advertise", "Lumivar");
    multicast = addBoolParameter ("Multicast", "check to send this as multicast", true);
    remoteHost = addParameter<StringParameter> (*this, "Remote Host", "IP to which send the sACN to", "127.0.0.1");
    remotePort = addParameter<IntParameter> (*this, "Remote Port", "Port to send data", e131::port, 0, 65535);
    priority = addParameter<IntParameter> (*this, "Priority", "Priority of the packets to send", e131::defaultPriority, 0, e131::maxPriority);

    e131Packet.initE131Packet (universe->intValue());
    updatePacketFields();
    updateDestination();
    setupSocket();

    initialized = true;
}

DMXSACNDevice::~DMXSACNDevice()
{
    stopSendThread();

    const ScopedLock sl (sendLock);
    if (socket != nullptr)
        socket->shutdown();
    socket.reset();
}

void DMXSACNDevice::onOwnParameterChanged (Parameter* p)
{
    if (p == universe)
        universeChanged();
    else if (p == networkInterface)
        setupSocket();
    else if (! initialized)
        return;
    else if (p == multicast || p == remoteHost || p == remotePort)
        updateDestination();
    else if (p == priority || p == nodeName)
        updatePacketFields();
}

void DMXSACNDevice::universeChanged()
{
    const int requested = universe->intValue();

    if (! SACNPacket::isValidUniverse (requested))
    {
        // Universe 0 would send data to the discovery group.
        NLOGWARNING (sacnLogSource, "Universe 0 is reserved for discovery, please use another one");
        return;
    }

    const ScopedLock sl (sendLock);
    e131Packet.initE131Packet (requested); // the sequence starts again at 0
    updatePacketFields();
    updateDestination();
}

void DMXSACNDevice::updatePacketFields()
{
    const ScopedLock sl (sendLock);
    e131Packet.setPriority (priority->intValue());
    e131Packet.setCID (cid);
    e131Packet.setSourceName (nodeName->stringValue());
}

void DMXSACNDevice::updateDestination()
{
    const ScopedLock sl (sendLock);

    // The group of the packet's universe: the last valid one, never the
    // discovery group of universe 0.
    const bool toGroup = multicast->boolValue();
    const String host = toGroup ? e131Packet.getMulticastGroup() : remoteHost->stringValue();

    destination.set (host, remotePort->intValue());
    // The remote host is an address: a name is not resolved on the send path.
    destinationSendable = destination.isResolved() && (toGroup || isDottedIPv4 (host));
}

void DMXSACNDevice::setupSocket()
{
    const String address = networkInterface->getValueDataAsString();

    auto newSocket = std::make_unique<DatagramSocket> (false);
    CloseOnExec::setOn (*newSocket);
    newSocket->setEnablePortReuse (true);
    const bool bound = newSocket->bindToPort (0, address);

    if (bound)
        setMulticastOptions (*newSocket, address);

    const int port = newSocket->getBoundPort();

    {
        const ScopedLock sl (sendLock);
        if (socket != nullptr)
            socket->shutdown();
        socket = std::move (newSocket);
    }

    if (bound)
        NLOG (sacnLogSource, "sACN sender bound to " << address << ":" << port);
    else
        NLOGERROR (sacnLogSource, "Unable to bind sACN socket to " << address);
}

String DMXSACNDevice::getDestinationHost()
{
    if (multicast->boolValue())
    {
        const ScopedLock sl (sendLock);
        return e131Packet.getMulticastGroup();
    }

    return remoteHost->stringValue();
}

int DMXSACNDevice::getBoundPort() const
{
    const ScopedLock sl (sendLock);
    return socket != nullptr ? socket->getBoundPort() : -1;
}

SACNPacket DMXSACNDevice::getPacket() const
{
    const ScopedLock sl (sendLock);
    return e131Packet;
}

void DMXSACNDevice::sendBufferInternal()
{
    if (! initialized)
        return;

    const ScopedLock sl (sendLock);

    copyOutputFrameInto (e131Packet.getChannelData());

    const int check = e131Packet.validateE131Packet();
    if (check != SACNPacket::valid)
        NLOGWARNING (sacnLogSource, "Packet validation error : " << SACNPacket::getE131ErrorText (check));

    errno = 0;
    const int written = destinationSendable && socket != nullptr
                          ? destination.sendFrom (socket->getRawSocketHandle(), e131Packet.getData(), e131Packet.getSize())
                          : -1;
    sendFailures.sendDone (written >= 1, written < 0 ? errno : 0);

    e131Packet.advanceSequence();
}

int64 DMXSACNDevice::getNumFailedSends() const
{
    const ScopedLock sl (sendLock);
    return sendFailures.getNumFailed();
}
