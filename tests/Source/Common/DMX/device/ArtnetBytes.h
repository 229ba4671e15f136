#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <vector>

namespace lumivar::test
{

using Bytes = std::vector<juce::uint8>;

/** "Art-Net", a zero, the OpCode low byte first, then the given bytes,
    zero-filled (or cut) to size. */
inline Bytes artnetDatagram (juce::uint16 opCode, std::initializer_list<juce::uint8> rest, size_t size)
{
    Bytes bytes { 'A', 'r', 't', '-', 'N', 'e', 't', 0, (juce::uint8) (opCode & 0xFF), (juce::uint8) (opCode >> 8) };
    for (auto b : rest)
        bytes.push_back (b);
    bytes.resize (size, 0);
    return bytes;
}

/** An ArtDmx as another controller sends it: version 14, sequence 1, the
    SubUni byte, the Net byte and the Length field, then the data from byte 18
    as far as size allows. */
inline Bytes artDmx (juce::uint8 netByte, juce::uint8 subUni, int lengthField,
                     std::initializer_list<juce::uint8> data = {}, size_t size = 530)
{
    Bytes bytes = artnetDatagram (0x5000, { 0x00, 0x0E, 1, 0, subUni, netByte, (juce::uint8) (lengthField >> 8), (juce::uint8) lengthField }, size);
    size_t i = 18;
    for (auto b : data)
        if (i < bytes.size())
            bytes[i++] = b;
    return bytes;
}

inline bool isArtDmx (const Bytes& d)   { return d.size() == 530 && d[8] == 0x00 && d[9] == 0x50; }
inline bool isArtSync (const Bytes& d)  { return d.size() == 14 && d[8] == 0x00 && d[9] == 0x52; }

/** What a node received, by kind: the full ArtDmx frames in arrival order,
    the number of ArtSyncs, and the sizes of all other datagrams. */
struct ArtnetTraffic
{
    std::vector<const Bytes*> artDmx;
    int artSync = 0;
    std::vector<size_t> others;
};

inline ArtnetTraffic sortArtnetTraffic (const std::vector<Bytes>& datagrams)
{
    ArtnetTraffic t;
    for (auto& d : datagrams)
    {
        if (isArtDmx (d))
            t.artDmx.push_back (&d);
        else if (isArtSync (d))
            ++t.artSync;
        else
            t.others.push_back (d.size());
    }
    return t;
}

} // namespace lumivar::test
