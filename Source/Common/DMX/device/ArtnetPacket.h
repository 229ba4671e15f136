#pragma once

#include "ArtnetProtocol.h"

#include <algorithm>
#include <array>
#include <cstring>

/** A fixed-size Art-Net packet kept ready for sending: the ID and the OpCode
    are written once at construction, and the protocol version too for the
    packets that carry one. Subclasses fill in their own fields. */
template <int Size>
class ArtnetPacket
{
public:
    static constexpr int size = Size;

    const juce::uint8* getData() const noexcept  { return bytes.data(); }
    juce::uint8* getData() noexcept              { return bytes.data(); }
    static constexpr int getSize() noexcept      { return Size; }

    juce::uint8 operator[] (int offset) const noexcept { return bytes[(size_t) offset]; }

protected:
    static_assert (Size >= artnet::minimumPacketSize, "a packet holds at least ID and OpCode");

    ArtnetPacket (artnet::OpCode opCode, bool carriesVersion) noexcept
    {
        std::memcpy (bytes.data(), artnet::id, (size_t) artnet::idSize);
        bytes[artnet::opCodeOffset]     = (juce::uint8) (opCode & 0xFF);
        bytes[artnet::opCodeOffset + 1] = (juce::uint8) (opCode >> 8);

        if (carriesVersion)
            writeBigEndian16 (artnet::versionOffset, artnet::protocolVersion);
    }

    void writeBigEndian16 (int offset, juce::uint16 value) noexcept
    {
        bytes[(size_t) offset]     = (juce::uint8) (value >> 8);
        bytes[(size_t) offset + 1] = (juce::uint8) (value & 0xFF);
    }

    void writeLittleEndian16 (int offset, juce::uint16 value) noexcept
    {
        bytes[(size_t) offset]     = (juce::uint8) (value & 0xFF);
        bytes[(size_t) offset + 1] = (juce::uint8) (value >> 8);
    }

    std::array<juce::uint8, (size_t) Size> bytes {};
};
