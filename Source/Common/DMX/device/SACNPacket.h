#pragma once

#include "E131Protocol.h"

/** The 638-byte sACN (E1.31) data packet of one universe, with the root,
    framing and DMP layers laid out once; a sender fills in its CID, name,
    priority and values before each send and advances the sequence after. */
class SACNPacket
{
public:
    /** Results of validateE131Packet. */
    enum ValidationResult
    {
        valid = 0,
        noPacket,
        invalidPreambleSize,
        invalidPostambleSize,
        invalidPacketIdentifier,
        invalidRootLayerVector,
        invalidFramingLayerVector,
        invalidDmpLayerVector,
        invalidDmpAddressDataType,
        invalidDmpFirstAddress,
        invalidDmpAddressIncrement
    };

    static constexpr int size = e131::size;

    /** A packet for universe 1. */
    SACNPacket();

    /** Lays the packet out afresh for a universe: all zero, then the constant
        fields, priority 100 and the universe; the sequence restarts at 0.
        Returns 0, or -1 for a universe outside 1 to 63999, which leaves the
        packet as it was. */
    int initE131Packet (int universe);

    int validateE131Packet() const { return validateE131Packet (bytes.data(), size); }
    /** Checks received or foreign bytes; fewer than a whole packet is noPacket. */
    static int validateE131Packet (const juce::uint8* packet, int packetSize);
    static juce::String getE131ErrorText (int code);

    void setCID (const e131::CID& cid) noexcept;
    e131::CID getCID() const noexcept;

    /** UTF-8, cut to 63 bytes at a character boundary, zero-filled. */
    void setSourceName (const juce::String& name);
    juce::String getSourceName() const;

    /** Kept within 0 to 200. */
    void setPriority (int priority) noexcept;
    int getPriority() const noexcept { return bytes[e131::priorityOffset]; }

    /** Channels count from 1; one outside 1 to 512 is ignored (false). */
    bool setChannel (int channel, int value) noexcept;
    juce::uint8 getChannel (int channel) const noexcept;
    /** Copies up to 512 values into channels 1 onwards. */
    void setChannels (const juce::uint8* values, int numValues) noexcept;
    /** The 512 bytes of channel data, for a sender that fills them in one go. */
    juce::uint8* getChannelData() noexcept   { return bytes.data() + e131::dataOffset; }

    juce::uint8 getSequence() const noexcept { return bytes[e131::sequenceOffset]; }
    /** One more after each send, whether or not it got out; 255 wraps to 0. */
    void advanceSequence() noexcept;

    int getUniverse() const noexcept;

    /** The multicast group of the packet's own universe. */
    juce::String getMulticastGroup() const { return getMulticastGroup (getUniverse()); }
    /** 239.255.H.L, H and L being the universe's high and low bytes. */
    static juce::String getMulticastGroup (int universe);

    static bool isValidUniverse (int universe) noexcept
    {
        return universe >= e131::minUniverse && universe <= e131::maxUniverse;
    }

    /** The universe a sender should use when asked for a new one: the request
        when it is a data universe, otherwise the last valid one. Universe 0
        would send data to the discovery group. */
    static int resolveUniverse (int requested, int lastValid) noexcept
    {
        return isValidUniverse (requested) ? requested : lastValid;
    }

    /** A fresh random (version 4) identifier for a new sender; keep it for
        the sender's life so receivers can tell its packets apart. */
    static e131::CID createCID();

    const juce::uint8* getData() const noexcept { return bytes.data(); }
    static constexpr int getSize() noexcept { return size; }
    juce::uint8 operator[] (int offset) const noexcept { return bytes[(size_t) offset]; }

private:
    void write16 (int offset, juce::uint16 value) noexcept;
    void write32 (int offset, juce::uint32 value) noexcept;

    std::array<juce::uint8, (size_t) e131::size> bytes {};

    JUCE_LEAK_DETECTOR (SACNPacket)
};
