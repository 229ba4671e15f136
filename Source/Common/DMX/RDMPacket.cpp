#include "RDMPacket.h"
#include "device/ArtnetProtocol.h"

#include <cstring>

using namespace juce;
using namespace rdm::artnetRdm;
namespace msg = rdm::message;

namespace
{
    MemoryBlock makeArtnetHeader (uint16 opCode, int size)
    {
        MemoryBlock block ((size_t) size, true);
        auto* b = static_cast<uint8*> (block.getData());
        std::memcpy (b, artnet::id, (size_t) artnet::idSize);
        b[artnet::opCodeOffset] = (uint8) (opCode & 0xFF);
        b[artnet::opCodeOffset + 1] = (uint8) (opCode >> 8);
        b[artnet::versionOffset] = 0;
        b[artnet::versionOffset + 1] = (uint8) artnet::protocolVersion;
        return block;
    }

    int readBigEndian16 (const uint8* b) noexcept    { return (b[0] << 8) | b[1]; }

    bool hasArtnetId (const uint8* packet, int size) noexcept
    {
        return packet != nullptr && size >= artnet::minimumPacketSize
            && std::memcmp (packet, artnet::id, (size_t) artnet::idSize) == 0;
    }
}

int RDMPacket::readOpCode (const uint8* packet, int size) noexcept
{
    if (! hasArtnetId (packet, size))
        return -1;
    return packet[artnet::opCodeOffset] | (packet[artnet::opCodeOffset + 1] << 8);
}

MemoryBlock RDMPacket::makeTodControl (int net, int address)
{
    auto block = makeArtnetHeader (opTodControl, todControlSize);
    auto* b = static_cast<uint8*> (block.getData());
    b[netOffset] = (uint8) net;
    b[commandOffset] = atcFlush;
    b[addressOffset] = (uint8) address;
    return block;
}

MemoryBlock RDMPacket::makeTodRequest (int net, int address)
{
    auto block = makeArtnetHeader (opTodRequest, todRequestSize);
    auto* b = static_cast<uint8*> (block.getData());
    b[netOffset] = (uint8) net;
    b[commandOffset] = todFull;
    b[adCountOffset] = 1;
    b[firstAddressOffset] = (uint8) address;
    return block;
}

uint16 RDMPacket::checksum (const uint8* message, int numBytes) noexcept
{
    uint32 sum = rdm::startCode;
    for (int i = 0; i < numBytes; ++i)
        sum += message[i];
    return (uint16) (sum & 0xFFFF);
}

MemoryBlock RDMPacket::makeRequest (int net, int address, const UID& destination, const UID& source,
                                    uint8 transaction, bool isSet, int pid, const MemoryBlock& data)
{
    const int pdl = jmin ((int) data.getSize(), msg::maxDataLength);
    const int messageSize = msg::lengthWithoutData - 1 + pdl + msg::checksumSize;

    auto block = makeArtnetHeader (opRdm, rdmHeaderSize + messageSize);
    auto* b = static_cast<uint8*> (block.getData());
    b[rdmVersionOffset] = rdmVersion;
    b[netOffset] = (uint8) net;
    b[commandOffset] = arProcess;
    b[addressOffset] = (uint8) address;

    auto* m = b + rdmHeaderSize;
    m[msg::subStartCodeOffset] = rdm::subStartCode;
    m[msg::lengthOffset] = (uint8) (msg::lengthWithoutData + pdl);
    std::memcpy (m + msg::destinationOffset, destination.data(), rdm::uidSize);
    std::memcpy (m + msg::sourceOffset, source.data(), rdm::uidSize);
    m[msg::transactionOffset] = transaction;
    m[msg::portOrResponseOffset] = 0x01;
    m[msg::messageCountOffset] = 0;
    m[msg::subDeviceOffset] = 0;
    m[msg::subDeviceOffset + 1] = 0;
    m[msg::commandClassOffset] = isSet ? rdm::setCommand : rdm::getCommand;
    m[msg::pidOffset] = (uint8) ((pid >> 8) & 0xFF);
    m[msg::pidOffset + 1] = (uint8) (pid & 0xFF);
    m[msg::pdlOffset] = (uint8) pdl;
    if (pdl > 0)
        std::memcpy (m + msg::dataOffset, data.getData(), (size_t) pdl);

    const uint16 sum = checksum (m, msg::dataOffset + pdl);
    m[msg::dataOffset + pdl] = (uint8) (sum >> 8);
    m[msg::dataOffset + pdl + 1] = (uint8) (sum & 0xFF);
    return block;
}

RDMPacket::TodData RDMPacket::parseTodData (const uint8* packet, int size)
{
    TodData t;
    const auto refuse = [&t] (const char* fault, const String& detail) { t.fault = fault; t.detail = detail; return t; };

    if (readOpCode (packet, size) != opTodData)
        return refuse ("not an ArtTodData", {});
    if (size < todDataUidsOffset)
        return refuse ("too short", String (size) + " bytes, shorter than its header");

    const int count = packet[todDataUidCountOffset];
    if (size < todDataUidsOffset + rdm::uidSize * count)
        return refuse ("too short", String (size) + " bytes, too short for its " + String (count) + " UIDs");

    t.valid = true;
    t.isTodFull = packet[commandOffset] == todFull;
    t.net = packet[netOffset];
    t.address = packet[addressOffset];
    for (int i = 0; i < count; ++i)
    {
        UID uid;
        std::memcpy (uid.data(), packet + todDataUidsOffset + rdm::uidSize * i, rdm::uidSize);
        t.uids.push_back (uid);
    }
    return t;
}

RDMPacket::Reply RDMPacket::parseReply (const uint8* packet, int size)
{
    Reply r;
    const auto refuse = [&r] (const char* fault, const String& detail) { r.fault = fault; r.detail = detail; return r; };

    if (readOpCode (packet, size) != opRdm)
        return refuse ("not an ArtRdm", {});
    if (size < minimumRdmSize)
        return refuse ("too short", String (size) + " bytes, shorter than an RDM message");

    const auto* m = packet + rdmHeaderSize;
    const int available = size - rdmHeaderSize;
    const int length = m[msg::lengthOffset];
    const int pdl = m[msg::pdlOffset];

    if (m[msg::subStartCodeOffset] != rdm::subStartCode)
        return refuse ("bad sub-start code", "sub-start code 0x" + String::toHexString (m[msg::subStartCodeOffset]));
    if (length < msg::lengthWithoutData || length != msg::lengthWithoutData + pdl)
        return refuse ("bad length", "message length " + String (length) + " does not fit its " + String (pdl) + " data bytes");
    if (available < length + 1)
        return refuse ("too short", String (size) + " bytes, shorter than its message of length " + String (length));

    const uint16 expected = checksum (m, msg::dataOffset + pdl);
    const uint16 got = (uint16) readBigEndian16 (m + msg::dataOffset + pdl);
    if (expected != got)
        return refuse ("bad checksum", "checksum 0x" + String::toHexString (got) + ", expected 0x" + String::toHexString (expected));

    r.valid = true;
    r.net = packet[netOffset];
    r.address = packet[addressOffset];
    std::memcpy (r.destination.data(), m + msg::destinationOffset, rdm::uidSize);
    std::memcpy (r.source.data(), m + msg::sourceOffset, rdm::uidSize);
    r.transaction = m[msg::transactionOffset];
    r.responseType = m[msg::portOrResponseOffset];
    r.commandClass = m[msg::commandClassOffset];
    r.pid = readBigEndian16 (m + msg::pidOffset);
    r.data = m + msg::dataOffset;
    r.dataLength = pdl;
    return r;
}
