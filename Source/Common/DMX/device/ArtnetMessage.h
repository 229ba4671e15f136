#pragma once

#include "ArtnetProtocol.h"

/** What one received Art-Net datagram says, as read by ArtnetParser.
    The ArtDmx data points into the datagram it was read from and is valid as
    long as that buffer is. */
struct ArtnetMessage
{
    enum class Type
    {
        invalid,    // see fault
        poll,
        pollReply,
        dmx,
        timeCode,
        todData,    // left to the RDM intake
        rdm,        // left to the RDM intake
        unhandled   // a valid header with an OpCode the console does not read
    };

    enum class Fault
    {
        none,
        tooShort,   // shorter than the header, or than the fields of its OpCode
        notArtnet   // the first 8 bytes are not "Art-Net" and a zero
    };

    Type type = Type::invalid;
    Fault fault = Fault::tooShort;

    /** Known once the datagram has its 10 header bytes, whatever its type. */
    juce::uint16 opCode = 0;
    /** Only for the packets that carry it; it is not checked. */
    juce::uint16 protocolVersion = 0;

    // ArtDmx
    int net = 0, subnet = 0, universe = 0;
    /** The channel values: the Length field, capped at 512 and at what arrived. */
    const juce::uint8* data = nullptr;
    int length = 0;

    // ArtTimeCode
    int frames = 0, seconds = 0, minutes = 0, hours = 0, timeCodeType = 0;

    /** The time as a count of frames at 30 frames per second, whatever the
        Type byte says. */
    int getTimeCodeFrames() const noexcept
    {
        return ((hours * 60 + minutes) * 60 + seconds) * artnet::timeCode::framesPerSecond + frames;
    }

    // ArtPollReply
    juce::IPAddress nodeAddress;
    juce::String nodeShortName;

    bool isValid() const noexcept { return type != Type::invalid; }
};
