#include "ArtPollReplyPacket.h"
#include "PacketText.h"

using namespace artnet::pollReply;

ArtPollReplyPacket::ArtPollReplyPacket()
    : ArtnetPacket (artnet::opPollReply, false)
{
    writeFixedFields();
}

void ArtPollReplyPacket::writeFixedFields()
{
    writeLittleEndian16 (portOffset, (juce::uint16) artnet::port);
    bytes[firmwareHighOffset] = firmwareHigh;
    bytes[firmwareLowOffset] = firmwareLow;
    bytes[netSwitchOffset] = 0;
    bytes[subSwitchOffset] = 0;
    bytes[oemHighOffset] = oemHigh;
    bytes[oemLowOffset] = oemLow;
    bytes[ubeaVersionOffset] = 0;
    bytes[status1Offset] = status1;
    bytes[estaOffset] = 0;
    bytes[estaOffset + 1] = 0;

    setShortName (defaultShortName);
    setLongName (defaultLongName);
    setNodeReport (defaultNodeReport);

    bytes[numPortsOffset] = 0;
    bytes[numPortsOffset + 1] = 0;
    std::fill (bytes.begin() + portTypesOffset, bytes.end(), (juce::uint8) 0);
}

bool ArtPollReplyPacket::setIPAddress (const juce::IPAddress& address)
{
    if (address.isIPv6)
        return false;

    for (int i = 0; i < 4; ++i)
        bytes[(size_t) (ipOffset + i)] = address.address[i];

    return true;
}

juce::IPAddress ArtPollReplyPacket::getIPAddress() const
{
    return { bytes[ipOffset], bytes[ipOffset + 1], bytes[ipOffset + 2], bytes[ipOffset + 3] };
}

void ArtPollReplyPacket::writeText (int offset, int fieldSize, const juce::String& text)
{
    PacketText::writeZeroFilled (bytes.data() + offset, fieldSize, text);
}
