#pragma once

#include "ArtnetPacket.h"

/** The 530-byte ArtDmx packet of one output universe. Its data area is the
    copy of the output values that is sent, so channel writes go straight
    into it; prepare() stamps the per-send header fields. */
class ArtDmxPacket : public ArtnetPacket<artnet::dmx::size>
{
public:
    ArtDmxPacket() noexcept
        : ArtnetPacket (artnet::opDmx, true)
    {
        prepare (0, 0, 0, 0);
    }

    /** Writes the fields that change between sends. Every packet carries all
        512 channels, so the length is always 512. */
    void prepare (juce::uint8 sequence, int net, int subnet, int universe) noexcept
    {
        bytes[artnet::dmx::sequenceOffset] = sequence;
        bytes[artnet::dmx::physicalOffset] = 0;
        bytes[artnet::dmx::subUniOffset] = artnet::dmx::encodeSubUni (subnet, universe);
        bytes[artnet::dmx::netOffset] = artnet::dmx::encodeNet (net);
        writeBigEndian16 (artnet::dmx::lengthOffset, (juce::uint16) artnet::dmx::maxChannels);
    }

    /** Channels count from 1; one outside 1 to 512 is ignored (false). The
        low 8 bits of the value are kept. */
    bool setChannel (int channel, int value) noexcept
    {
        if (channel < 1 || channel > artnet::dmx::maxChannels)
            return false;

        bytes[(size_t) (artnet::dmx::dataOffset + channel - 1)] = (juce::uint8) (value & 0xFF);
        return true;
    }

    juce::uint8 getChannel (int channel) const noexcept
    {
        return channel < 1 || channel > artnet::dmx::maxChannels ? 0
                                                                  : bytes[(size_t) (artnet::dmx::dataOffset + channel - 1)];
    }

    juce::uint8 getSequence() const noexcept { return bytes[artnet::dmx::sequenceOffset]; }

    /** The 512 bytes of channel data, for a sender that fills them in one go. */
    juce::uint8* getChannelData() noexcept   { return bytes.data() + artnet::dmx::dataOffset; }

    void clearData() noexcept
    {
        std::fill (bytes.begin() + artnet::dmx::dataOffset, bytes.end(), (juce::uint8) 0);
    }
};
