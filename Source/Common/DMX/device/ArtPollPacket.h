#pragma once

#include "ArtnetPacket.h"

/** The 18-byte ArtPoll that asks every node to answer: no flags, lowest
    diagnostics priority, and the whole port-address range as target. */
class ArtPollPacket : public ArtnetPacket<artnet::poll::size>
{
public:
    ArtPollPacket() noexcept
        : ArtnetPacket (artnet::opPoll, true)
    {}
};
