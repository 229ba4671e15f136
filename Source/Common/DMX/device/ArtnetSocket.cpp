#include "ArtnetSocket.h"
#include "ArtnetParser.h"
#include "DMXArtNetDevice.h"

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
    : Thread ("LVArtnetPort")
{
    socket = std::make_unique<DatagramSocket> (true);
    socket->bindToPort (0);
}

ArtnetSocket::~ArtnetSocket()
{
    {
        const ScopedLock sl (socketLock);
        if (socket != nullptr)
            socket->shutdown();
    }

    stopReceiveThread();

    const ScopedLock sl (socketLock);
    socket.reset();
}

void ArtnetSocket::stopReceiveThread()
{
    // The loop never blocks in a read: it sees the signal within one 10 ms
    // turn. Wait for it rather than have it killed.
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
}

//==============================================================================
int ArtnetSocket::send (const String& host, int port, const void* data, int numBytes)
{
    if (! isValidPort (port) || data == nullptr || numBytes <= 0)
        return -1;

    const ScopedLock sl (socketLock);
    return socket != nullptr ? socket->write (host, port, data, numBytes) : -1;
}

int ArtnetSocket::getBoundPort() const
{
    const ScopedLock sl (socketLock);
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
        // The old socket is shut down and freed under the lock, so no read or
        // write can be using it.
        const ScopedLock sl (socketLock);

        if (socket != nullptr)
            socket->shutdown();

        socket = std::make_unique<DatagramSocket> (true);
        bound = socket->bindToPort (needed ? port : 0);
    }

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
        int bytesRead = 0;
        String senderIP;
        int senderPort = 0;

        {
            // Reads never block, so writers wait at most one recvfrom here.
            const ScopedLock sl (socketLock);

            if (socket != nullptr && socket->getBoundPort() >= 0)
                bytesRead = socket->read (receiveBuffer.data(), receiveBufferSize, false, senderIP, senderPort);
        }

        if (bytesRead <= 0)
        {
            wait (10);
            continue;
        }

        handleDatagram (receiveBuffer.data(), bytesRead, senderIP);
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
            break; // the RDM controller's

        case ArtnetMessage::Type::unhandled:
        case ArtnetMessage::Type::invalid:
        default:
            NLOG (deviceLogSource, getOpCodeNotHandledText (message.opCode));
            break;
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
        replySocket.setEnablePortReuse (true);
        replySocket.bindToPort (0, address.toString()); // on failure the system picks the source
        replySocket.write (host, port, artPollReplyPacket.getData(), artPollReplyPacket.getSize());
        replySocket.shutdown();
    }
}

String ArtnetSocket::getNodeRepliedText (const ArtnetMessage& reply)
{
    return "node replied ! " + reply.nodeAddress.toString() + " : " + reply.nodeShortName;
}

String ArtnetSocket::getOpCodeNotHandledText (int opCode)
{
    return "ArtNet OpCode not handled : " + String (opCode) + "( 0x" + String::toHexString (opCode) + ")";
}
