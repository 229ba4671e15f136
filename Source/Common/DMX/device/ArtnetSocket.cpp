#include "ArtnetSocket.h"
#include "ArtnetParser.h"
#include "DMXArtNetDevice.h"
#include "../RDMController.h"
#include <juce_ondrelui/helpers/NetworkText.h>
#include <juce_ondrelui/helpers/CloseOnExec.h>

#include <poll.h>
#include <sys/socket.h>

using namespace juce;

namespace
{
    // The device's lines carry its name, as users know them from its panel.
    const String deviceLogSource ("DMXArtNetDevice");

    bool isValidPort (int port) noexcept    { return port > 0 && port < 65536; }
}

LUMIVAR_IMPLEMENT_SINGLETON_HOLDER (ArtnetSocket)

ArtnetSocket* ArtnetSocket::getInstance()
{
    // Started once the object is whole and reachable.
    return ArtnetSocketHolder().get ([] (ArtnetSocket& s) { s.startThread (Thread::Priority::normal); });
}

void ArtnetSocket::deleteInstance()
{
    ArtnetSocketHolder().deleteInstance (OnceSingletonHolder<ArtnetSocket>::Deletion::underLock);
}

ArtnetSocket::ArtnetSocket()
    : Thread ("LVArtnetPort"),
      badPacketLog ([this] (const String& line) { badPacketLines.add (line); })
{
    // Unbound until a device receives: sending needs no listening port.
    socket = std::make_shared<DatagramSocket> (true);
    CloseOnExec::setOn (*socket);
}

ArtnetSocket::~ArtnetSocket()
{
    stopReceiveThread();

    const std::lock_guard<std::shared_mutex> sl (socketLock);
    socket.reset();
}

void ArtnetSocket::wakeReader (DatagramSocket* s)
{
    // shutdown wakes a read blocked on the socket, also on an unconnected UDP
    // socket, and makes later reads return at once. The descriptor is closed
    // only when the last reference goes, so a woken reader never meets a
    // reused descriptor.
    if (s != nullptr && s->getRawSocketHandle() >= 0)
        ::shutdown (s->getRawSocketHandle(), SHUT_RDWR);
}

void ArtnetSocket::stopReceiveThread()
{
    // Signal, wake the read or the wait, and wait for the loop to end rather
    // than have it killed.
    signalThreadShouldExit();
    {
        const std::shared_lock<std::shared_mutex> sl (socketLock);
        wakeReader (socket.get());
    }
    notify();
    waitForThreadToExit (-1);
    flushBadPacketLog();
}

bool ArtnetSocket::isFirstBadPacketOf (const String& kind)
{
    bool first = false;
    StringArray lines;
    {
        const ScopedLock sl (badPacketLogLock);
        // Each OpCode is a kind of its own, up to a bound, then one for all.
        const bool foldIn = kind.startsWith ("Art-Net OpCode") && ! badPacketLog.isKnownKind (kind)
                            && badPacketLog.getNumKinds() >= PacketLogLimiter::maxDistinctKinds;
        first = badPacketLog.report (foldIn ? String ("other unhandled Art-Net OpCode") : kind);
        lines.swapWith (badPacketLines);
    }

    for (auto& l : lines)
        NLOGWARNING ("Art-net", l);
    return first;
}

void ArtnetSocket::flushBadPacketLog()
{
    StringArray lines;
    {
        const ScopedLock sl (badPacketLogLock);
        badPacketLog.flush();
        lines.swapWith (badPacketLines);
    }

    for (auto& l : lines)
        NLOGWARNING ("Art-net", l);
}

//==============================================================================
int ArtnetSocket::send (const String& host, int port, const void* data, int numBytes)
{
    if (! isValidPort (port) || data == nullptr || numBytes <= 0)
        return -1;

    const std::lock_guard<std::shared_mutex> sl (socketLock);
    return socket != nullptr ? socket->write (host, port, data, numBytes) : -1;
}

int ArtnetSocket::send (const UDPDestination& destination, const void* data, int numBytes)
{
    if (! destination.isResolved())
        return send (destination.getHost(), destination.getPort(), data, numBytes);

    const std::shared_lock<std::shared_mutex> sl (socketLock);
    return socket != nullptr ? destination.sendFrom (socket->getRawSocketHandle(), data, numBytes) : -1;
}

int ArtnetSocket::send (DatagramBatch& batch)
{
    const std::shared_lock<std::shared_mutex> sl (socketLock);
    return batch.sendFrom (socket != nullptr ? socket->getRawSocketHandle() : -1);
}

int ArtnetSocket::getBoundPort() const
{
    const std::shared_lock<std::shared_mutex> sl (socketLock);
    return socket != nullptr ? socket->getBoundPort() : -1;
}

int ArtnetSocket::sendArtPoll (const String& host)
{
    return send (host, getArtnetPort(), artPollPacket.getData(), artPollPacket.getSize());
}

bool ArtnetSocket::isArtnetPortNeeded() const
{
    const ScopedLock sl (devicesLock);

    for (auto* device : devices)
        if (device->needsArtnetPort())
            return true;

    return false;
}

void ArtnetSocket::rebind()
{
    const bool needed = isArtnetPortNeeded();
    const int port = getArtnetPort();

    bool bound = false;
    {
        // The old socket is shut down and let go under the lock: no write can
        // be using it, and the reader, woken, drops its own reference.
        const std::lock_guard<std::shared_mutex> sl (socketLock);

        wakeReader (socket.get());

        socket = std::make_shared<DatagramSocket> (true);
        CloseOnExec::setOn (*socket);
        bound = needed && socket->bindToPort (port);
    }
    // The thread waits for a bound socket on its event.
    notify();

    if (needed)
    {
        if (bound)
            NLOG (deviceLogSource, "bind to port " << port);
        else
            NLOGERROR (deviceLogSource, "Error binding port " << port << ", is it already taken ?");
    }
    else
    {
        NLOG (deviceLogSource, "port " << port << " is now free");
    }
}

//==============================================================================
void ArtnetSocket::registerDevice (DMXArtNetDevice* device)
{
    const ScopedLock sl (devicesLock);
    devices.addIfNotAlreadyThere (device);
}

void ArtnetSocket::unregisterDevice (DMXArtNetDevice* device)
{
    const ScopedLock sl (devicesLock);
    devices.removeAllInstancesOf (device);
}

void ArtnetSocket::unregisterFromInstance (DMXArtNetDevice* device)
{
    ArtnetSocketHolder().withInstanceLocked ([device] (ArtnetSocket& s) { s.unregisterDevice (device); });
}

int ArtnetSocket::getNumRegisteredDevices() const
{
    const ScopedLock sl (devicesLock);
    return devices.size();
}

//==============================================================================
void ArtnetSocket::setArtnetPort (int port)
{
    if (isValidPort (port))
        artnetPort = port;
}

void ArtnetSocket::setPollReplyHost (const String& host)
{
    const ScopedLock sl (settingsLock);
    pollReplyHost = host;
}

String ArtnetSocket::getPollReplyHost() const
{
    const ScopedLock sl (settingsLock);
    return pollReplyHost;
}

//==============================================================================
void ArtnetSocket::run()
{
    while (! threadShouldExit())
    {
        std::shared_ptr<DatagramSocket> current;
        {
            const std::shared_lock<std::shared_mutex> sl (socketLock);
            current = socket;
        }

        // Nothing listens: sleep until a rebind or a stop.
        if (current == nullptr || current->getBoundPort() < 0)
        {
            wait (-1);
            continue;
        }

        // Blocks without socketLock: senders and rebind never wait for it.
        // A rebind or a stop shuts the socket down, which ends the wait.
        pollfd ready { current->getRawSocketHandle(), POLLIN, 0 };
        if (::poll (&ready, 1, -1) < 0 && errno == EINTR)
            continue;

        String senderIP;
        int senderPort = 0;
        const int bytesRead = (ready.revents & POLLIN) != 0
                                ? current->read (receiveBuffer.data(), receiveBufferSize, false, senderIP, senderPort)
                                : -1;

        if (bytesRead > 0)
        {
            handleDatagram (receiveBuffer.data(), bytesRead, senderIP);
            continue;
        }

        {
            const std::shared_lock<std::shared_mutex> sl (socketLock);
            if (socket != current)
                continue;   // replaced by a rebind: read the new one
        }

        // An empty datagram is simply consumed; anything else is an error of
        // the socket, tried again a little later.
        const bool shutDown = (ready.revents & (POLLHUP | POLLERR | POLLNVAL | POLLRDHUP)) != 0;
        if (bytesRead < 0 || shutDown)
            wait (100);
    }
}

void ArtnetSocket::handleDatagram (const uint8* data, int size, const String& senderIP)
{
    // The parser reads no byte past size: a datagram too short for its
    // OpCode's fields is refused instead of being read with what an earlier,
    // longer datagram left in the buffer.
    const auto message = ArtnetParser::parse (data, size);

    if (! message.isValid())
    {
        if (isFirstBadPacketOf ("invalid Art-Net"))
            NLOGWARNING ("Art-net", "Received packet is not valid ArtNet");
        return;
    }

    switch (message.type)
    {
        case ArtnetMessage::Type::dmx:       deliverDmx (message); break;
        case ArtnetMessage::Type::timeCode:  deliverTimeCode (message); break;
        case ArtnetMessage::Type::poll:      sendArtPollReply (senderIP); break;
        case ArtnetMessage::Type::pollReply: NLOG (deviceLogSource, getNodeRepliedText (message)); break;

        case ArtnetMessage::Type::todData:
        case ArtnetMessage::Type::rdm:
            RDMController::artnetPacketReceived (data, size, senderIP);
            break;

        case ArtnetMessage::Type::unhandled:
        case ArtnetMessage::Type::invalid:
        default:
        {
            if (isFirstBadPacketOf ("Art-Net OpCode 0x" + String::toHexString (message.opCode)))
                NLOG (deviceLogSource, getOpCodeNotHandledText (message.opCode));
            break;
        }
    }
}

void ArtnetSocket::deliverDmx (const ArtnetMessage& message)
{
    const ScopedLock sl (devicesLock);

    for (auto* device : devices)
        if (device->isReceiving() && device->matchesInputAddress (message.net, message.subnet, message.universe))
            device->setDMXValuesIn (message.length, message.data);
}

void ArtnetSocket::deliverTimeCode (const ArtnetMessage& message)
{
    const int frames = message.getTimeCodeFrames();
    const ScopedLock sl (devicesLock);

    for (auto* device : devices)
        if (device->isReceiving())
            device->timecodeReceived (frames);
}

//==============================================================================
Array<IPAddress> ArtnetSocket::getPollReplyAddresses (const String& senderIP, const Array<IPAddress>& localAddresses)
{
    const String senderNetwork = senderIP.upToFirstOccurrenceOf (".", false, false);
    Array<IPAddress> result;

    if (senderNetwork.isEmpty())
        return result;

    for (auto& address : localAddresses)
        if (! address.isIPv6 && address.toString().upToFirstOccurrenceOf (".", false, false) == senderNetwork)
            result.add (address);

    return result;
}

void ArtnetSocket::sendArtPollReply (const String& senderIP)
{
    const auto addresses = getPollReplyAddresses (senderIP, IPAddress::getAllAddresses (false));
    const String host = getPollReplyHost();
    const int port = getArtnetPort();

    const ScopedLock sl (replyLock);
    artPollReplyPacket.writeFixedFields();

    for (auto& address : addresses)
    {
        artPollReplyPacket.setIPAddress (address);

        DatagramSocket replySocket (true);
        CloseOnExec::setOn (replySocket);
        replySocket.setEnablePortReuse (true);
        replySocket.bindToPort (0, address.toString()); // on failure the system picks the source
        replySocket.write (host, port, artPollReplyPacket.getData(), artPollReplyPacket.getSize());
        replySocket.shutdown();
    }
}

String ArtnetSocket::getNodeRepliedText (const ArtnetMessage& reply)
{
    // The name is the peer's own text: escaped, so it cannot forge log lines.
    return "node replied ! " + reply.nodeAddress.toString() + " : " + escapedForLogLine (reply.nodeShortName, 64);
}

String ArtnetSocket::getOpCodeNotHandledText (int opCode)
{
    return "ArtNet OpCode not handled : " + String (opCode) + "( 0x" + String::toHexString (opCode) + ")";
}
