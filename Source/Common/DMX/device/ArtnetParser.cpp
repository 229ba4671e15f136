#include "ArtnetParser.h"
#include "PacketText.h"

#include <cstring>

namespace
{
    juce::uint16 readBigEndian16 (const juce::uint8* bytes, int offset) noexcept
    {
        return (juce::uint16) ((bytes[offset] << 8) | bytes[offset + 1]);
    }

    ArtnetMessage refused (ArtnetMessage message, ArtnetMessage::Fault fault)
    {
        message.type = ArtnetMessage::Type::invalid;
        message.fault = fault;
        return message;
    }

    ArtnetMessage readDmx (ArtnetMessage message, const juce::uint8* datagram, int size)
    {
        using namespace artnet::dmx;

        if (size < minimumSize)
            return refused (message, ArtnetMessage::Fault::tooShort);

        message.net = decodeNet (datagram[netOffset]);
        message.subnet = decodeSubnet (datagram[subUniOffset]);
        message.universe = decodeUniverse (datagram[subUniOffset]);
        message.length = juce::jmin ((int) readBigEndian16 (datagram, lengthOffset), maxChannels, size - dataOffset);
        message.data = datagram + dataOffset;
        return message;
    }

    ArtnetMessage readTimeCode (ArtnetMessage message, const juce::uint8* datagram, int size)
    {
        using namespace artnet::timeCode;

        if (size < minimumSize)
            return refused (message, ArtnetMessage::Fault::tooShort);

        message.frames = datagram[framesOffset];
        message.seconds = datagram[secondsOffset];
        message.minutes = datagram[minutesOffset];
        message.hours = datagram[hoursOffset];
        message.timeCodeType = datagram[typeOffset];
        return message;
    }

    ArtnetMessage readPollReply (ArtnetMessage message, const juce::uint8* datagram, int size)
    {
        using namespace artnet::pollReply;

        if (size < minimumSize)
            return refused (message, ArtnetMessage::Fault::tooShort);

        message.nodeAddress = juce::IPAddress (datagram[ipOffset], datagram[ipOffset + 1],
                                               datagram[ipOffset + 2], datagram[ipOffset + 3]);

        // Whatever of the name arrived.
        const int nameBytes = juce::jmin (shortNameSize, size - shortNameOffset);
        if (nameBytes > 0)
            message.nodeShortName = PacketText::read (datagram + shortNameOffset, nameBytes);

        return message;
    }
}

ArtnetMessage ArtnetParser::parse (const juce::uint8* datagram, int size)
{
    ArtnetMessage message;

    if (datagram == nullptr || size < artnet::minimumPacketSize)
        return refused (message, ArtnetMessage::Fault::tooShort);

    if (std::memcmp (datagram, artnet::id, (size_t) artnet::idSize) != 0)
        return refused (message, ArtnetMessage::Fault::notArtnet);

    message.opCode = (juce::uint16) (datagram[artnet::opCodeOffset] | (datagram[artnet::opCodeOffset + 1] << 8));
    message.fault = ArtnetMessage::Fault::none;

    if (message.opCode != artnet::opPollReply && size >= artnet::versionOffset + 2)
        message.protocolVersion = readBigEndian16 (datagram, artnet::versionOffset);

    switch (message.opCode)
    {
        case artnet::opDmx:
            message.type = ArtnetMessage::Type::dmx;
            return readDmx (message, datagram, size);

        case artnet::opTimeCode:
            message.type = ArtnetMessage::Type::timeCode;
            return readTimeCode (message, datagram, size);

        case artnet::opPoll:
            message.type = ArtnetMessage::Type::poll;
            return size < artnet::poll::minimumSize ? refused (message, ArtnetMessage::Fault::tooShort) : message;

        case artnet::opPollReply:
            message.type = ArtnetMessage::Type::pollReply;
            return readPollReply (message, datagram, size);

        case artnet::opTodData:
            message.type = ArtnetMessage::Type::todData;
            return message;

        case artnet::opRdm:
            message.type = ArtnetMessage::Type::rdm;
            return message;

        default:
            message.type = ArtnetMessage::Type::unhandled;
            return message;
    }
}
