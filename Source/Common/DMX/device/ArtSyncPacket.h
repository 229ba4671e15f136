#pragma once

#include "ArtnetPacket.h"

/** The 14-byte ArtSync that tells nodes to show the frames sent so far;
    both Aux bytes stay zero. */
class ArtSyncPacket : public ArtnetPacket<artnet::sync::size>
{
public:
    ArtSyncPacket() noexcept
        : ArtnetPacket (artnet::opSync, true)
    {}
};
