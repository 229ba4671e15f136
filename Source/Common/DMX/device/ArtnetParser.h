#pragma once

#include "ArtnetMessage.h"

/** Reads received Art-Net datagrams. It never reads past the given size:
    a datagram too short for its OpCode's fields is refused, and an ArtDmx
    delivers no more channels than arrived. */
struct ArtnetParser
{
    static ArtnetMessage parse (const juce::uint8* datagram, int size);
};
