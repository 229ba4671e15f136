/*
 * Builds, checks and edits an sACN data packet directly in its byte array, with no separate copy
 * of any field. initE131Packet writes the constant layers, the setters then overwrite single
 * fields at their fixed offsets, and the getters read the same bytes back. validateE131Packet
 * works on any buffer and compares it with the constants that initE131Packet writes. All
 * multi-byte access goes through the read and write helpers, which keep the big-endian order
 * whatever the host's is.
 */
#include "SACNPacket.h"
#include "PacketText.h"

#include <cstring>

using namespace e131;

namespace
{
    juce::uint16 read16 (const juce::uint8* bytes, int offset) noexcept
    {
        return (juce::uint16) ((bytes[offset] << 8) | bytes[offset + 1]);
    }

    juce::uint32 read32 (const juce::uint8* bytes, int offset) noexcept
    {
        // Each byte is widened before the shift: as a plain int, a byte of 0x80 or more moved up
        // by 24 would not fit.
        return ((juce::uint32) bytes[offset] << 24) | ((juce::uint32) bytes[offset + 1] << 16)
             | ((juce::uint32) bytes[offset + 2] << 8) | (juce::uint32) bytes[offset + 3];
    }
}

SACNPacket::SACNPacket()
{
    // minUniverse is in range, so this call cannot be refused and the result needs no check.
    initE131Packet (minUniverse);
}

int SACNPacket::initE131Packet (int universe)
{
    if (! isValidUniverse (universe))
        return -1;

    // This also clears the CID, source name and channel values, so a sender has to set them again
    // after changing the universe.
    bytes.fill (0);

    write16 (preambleSizeOffset, preambleSize);
    write16 (postambleSizeOffset, postambleSize);
    std::memcpy (bytes.data() + packetIdentifierOffset, packetIdentifier, sizeof (packetIdentifier));

    // The root layer starts at 16, so its length is 638 - 16 = 622 (0x26E) and the field reads
    // 0x726E. The framing layer gives 600 (0x7258) and the DMP layer 523 (0x720B).
    write16 (rootFlagsLengthOffset, flagsAndLength (rootFlagsLengthOffset));
    write32 (rootVectorOffset, rootVectorData);

    write16 (framingFlagsLengthOffset, flagsAndLength (framingFlagsLengthOffset));
    write32 (framingVectorOffset, framingVectorData);
    bytes[priorityOffset] = (juce::uint8) defaultPriority;
    write16 (universeOffset, (juce::uint16) universe);

    write16 (dmpFlagsLengthOffset, flagsAndLength (dmpFlagsLengthOffset));
    bytes[dmpVectorOffset] = dmpVectorSetProperty;
    bytes[addressDataTypeOffset] = addressDataType;
    write16 (firstPropertyAddressOffset, firstPropertyAddress);
    write16 (addressIncrementOffset, addressIncrement);
    write16 (propertyValueCountOffset, propertyValueCount);
    bytes[startCodeOffset] = dmxStartCode;
    return 0;
}

int SACNPacket::validateE131Packet (const juce::uint8* packet, int packetSize)
{
    // The size comes first, as the reads below rely on it to stay inside the buffer. A longer
    // buffer is accepted and its extra bytes are ignored.
    if (packet == nullptr || packetSize < size)
        return noPacket;

    // The first mismatch decides the result. Only the fields compared here count: lengths,
    // universe, priority and start code are not looked at.
    if (read16 (packet, preambleSizeOffset) != preambleSize)                 return invalidPreambleSize;
    if (read16 (packet, postambleSizeOffset) != postambleSize)               return invalidPostambleSize;
    if (std::memcmp (packet + packetIdentifierOffset, packetIdentifier, sizeof (packetIdentifier)) != 0)
        return invalidPacketIdentifier;
    if (read32 (packet, rootVectorOffset) != rootVectorData)                 return invalidRootLayerVector;
    if (read32 (packet, framingVectorOffset) != framingVectorData)           return invalidFramingLayerVector;
    if (packet[dmpVectorOffset] != dmpVectorSetProperty)                     return invalidDmpLayerVector;
    if (packet[addressDataTypeOffset] != addressDataType)                    return invalidDmpAddressDataType;
    if (read16 (packet, firstPropertyAddressOffset) != firstPropertyAddress) return invalidDmpFirstAddress;
    if (read16 (packet, addressIncrementOffset) != addressIncrement)         return invalidDmpAddressIncrement;

    return valid;
}

juce::String SACNPacket::getE131ErrorText (int code)
{
    switch (code)
    {
        case valid:                      return "Success";
        case invalidPreambleSize:        return "Invalid Preamble Size";
        case invalidPostambleSize:       return "Invalid Post-amble Size";
        case invalidPacketIdentifier:    return "Invalid ACN Packet Identifier";
        case invalidRootLayerVector:     return "Invalid Root Layer Vector";
        case invalidFramingLayerVector:  return "Invalid Framing Layer Vector";
        case invalidDmpLayerVector:      return "Invalid Device Management Protocol (DMP) Layer Vector";
        case invalidDmpAddressDataType:  return "Invalid DMP Address & Data Type";
        case invalidDmpFirstAddress:     return "Invalid DMP First Address";
        case invalidDmpAddressIncrement: return "Invalid DMP Address Increment";
        // noPacket shares the text of codes that are not in the enum.
        case noPacket:
        default:                         return "Unknown error";
    }
}

void SACNPacket::setCID (const CID& cid) noexcept
{
    std::memcpy (bytes.data() + cidOffset, cid.data(), cid.size());
}

CID SACNPacket::getCID() const noexcept
{
    CID cid;
    std::memcpy (cid.data(), bytes.data() + cidOffset, cid.size());
    return cid;
}

void SACNPacket::setSourceName (const juce::String& name)
{
    // The field covers bytes 44 to 107; the priority follows at 108, so the size limit keeps a
    // long name out of it.
    PacketText::writeZeroFilled (bytes.data() + sourceNameOffset, sourceNameSize, name);
}

juce::String SACNPacket::getSourceName() const
{
    return PacketText::read (bytes.data() + sourceNameOffset, sourceNameSize);
}

void SACNPacket::setPriority (int priority) noexcept
{
    // Limited before the cast: -1 becomes 0 and 250 becomes 200, where the cast alone would turn
    // -1 into 255.
    bytes[priorityOffset] = (juce::uint8) juce::jlimit (0, maxPriority, priority);
}

bool SACNPacket::setChannel (int channel, int value) noexcept
{
    if (channel < 1 || channel > maxChannels)
        return false;

    // Channel 1 is byte 126 and channel 512 is byte 637, the last one. Only the low byte of the
    // value is kept, so 256 is stored as 0.
    bytes[(size_t) (dataOffset + channel - 1)] = (juce::uint8) (value & 0xFF);
    return true;
}

juce::uint8 SACNPacket::getChannel (int channel) const noexcept
{
    // A channel out of range reads as 0, which cannot be told from a channel that is at 0.
    return channel < 1 || channel > maxChannels ? 0 : bytes[(size_t) (dataOffset + channel - 1)];
}

void SACNPacket::setChannels (const juce::uint8* values, int numValues) noexcept
{
    // Fewer than 512 values leave the later channels as they were: 10 values change channels 1 to
    // 10 only.
    if (values != nullptr && numValues > 0)
        std::memcpy (bytes.data() + dataOffset, values, (size_t) juce::jmin (numValues, maxChannels));
}

void SACNPacket::advanceSequence() noexcept
{
    ++bytes[sequenceOffset]; // an unsigned byte wraps from 255 to 0
}

int SACNPacket::getUniverse() const noexcept
{
    return read16 (bytes.data(), universeOffset);
}

juce::String SACNPacket::getMulticastGroup (int universe)
{
    return juce::IPAddress (239, 255, (juce::uint8) ((universe >> 8) & 0xFF), (juce::uint8) (universe & 0xFF)).toString();
}

CID SACNPacket::createCID()
{
    // A default-constructed Uuid is random, and its 16 raw bytes fill the CID exactly.
    const juce::Uuid uuid;
    CID cid;
    std::memcpy (cid.data(), uuid.getRawData(), cid.size());
    return cid;
}

void SACNPacket::write16 (int offset, juce::uint16 value) noexcept
{
    bytes[(size_t) offset]     = (juce::uint8) (value >> 8);
    bytes[(size_t) offset + 1] = (juce::uint8) (value & 0xFF);
}

void SACNPacket::write32 (int offset, juce::uint32 value) noexcept
{
    // The shifts are 24, 16, 8 and 0, so the highest byte lands first: 0x00000004 is stored as 0,
    // 0, 0, 4.
    for (int i = 0; i < 4; ++i)
        bytes[(size_t) (offset + i)] = (juce::uint8) (value >> (24 - 8 * i));
}
