#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

#include <array>

/** Fixed layout and constants of the sACN (E1.31) data packet. Every
    multi-byte field is big-endian. The console always sends all 512 slots,
    so the layer lengths never change. */
namespace e131
{
    using juce::uint8;
    using juce::uint16;

    /** The component identifier: 16 bytes, one per sending device. */
    using CID = std::array<uint8, 16>;

    constexpr int port = 5568;

    constexpr int preambleSizeOffset = 0;
    constexpr int postambleSizeOffset = 2;
    constexpr int packetIdentifierOffset = 4;
    constexpr int rootFlagsLengthOffset = 16;
    constexpr int rootVectorOffset = 18;
    constexpr int cidOffset = 22;
    constexpr int framingFlagsLengthOffset = 38;
    constexpr int framingVectorOffset = 40;
    constexpr int sourceNameOffset = 44;
    constexpr int priorityOffset = 108;
    constexpr int syncAddressOffset = 109;
    constexpr int sequenceOffset = 111;
    constexpr int optionsOffset = 112;
    constexpr int universeOffset = 113;
    constexpr int dmpFlagsLengthOffset = 115;
    constexpr int dmpVectorOffset = 117;
    constexpr int addressDataTypeOffset = 118;
    constexpr int firstPropertyAddressOffset = 119;
    constexpr int addressIncrementOffset = 121;
    constexpr int propertyValueCountOffset = 123;
    constexpr int startCodeOffset = 125;
    constexpr int dataOffset = 126;

    constexpr int sourceNameSize = 64;
    constexpr int maxChannels = 512;
    constexpr int size = dataOffset + maxChannels; // 638

    constexpr uint16 preambleSize = 0x0010;
    constexpr uint16 postambleSize = 0x0000;
    constexpr uint8 packetIdentifier[12] = { 'A', 'S', 'C', '-', 'E', '1', '.', '1', '7', 0, 0, 0 };

    /** A PDU's first two bytes: flags 0x7 in the top nibble, then its length
        counted from those bytes to the end of the packet. */
    constexpr uint16 flagsAndLength (int pduOffset) noexcept { return (uint16) (0x7000 | (size - pduOffset)); }

    constexpr juce::uint32 rootVectorData = 0x00000004;
    constexpr juce::uint32 framingVectorData = 0x00000002;
    constexpr uint8 dmpVectorSetProperty = 0x02;
    constexpr uint8 addressDataType = 0xA1;
    constexpr uint16 firstPropertyAddress = 0x0000;
    constexpr uint16 addressIncrement = 0x0001;
    constexpr uint16 propertyValueCount = maxChannels + 1; // start code and slots
    constexpr uint8 dmxStartCode = 0x00;

    constexpr int defaultPriority = 100;
    constexpr int maxPriority = 200;

    /** 0 is kept for universe discovery; 64000 and above are reserved. */
    constexpr int minUniverse = 1;
    constexpr int maxUniverse = 63999;
}
