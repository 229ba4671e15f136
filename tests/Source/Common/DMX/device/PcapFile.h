#pragma once

#include <juce_core/juce_core.h>

namespace lumivar::test
{

/** A capture file of UDP datagrams between two loopback ports, laid out as
    libpcap writes it (raw IPv4 link type), so that packet dissectors can be
    run on packets that never went over a network. */
class PcapFile
{
public:
    PcapFile()
    {
        write32 (0xa1b2c3d4);   // magic: microsecond timestamps
        write16 (2);            // version 2.4
        write16 (4);
        write32 (0);            // UTC
        write32 (0);            // timestamp accuracy
        write32 (65535);        // snapshot length
        write32 (101);          // link type: raw IP
    }

    void addUdp (const void* payload, int size, juce::uint16 sourcePort, juce::uint16 destinationPort)
    {
        const int ipLength = 20 + 8 + size;

        write32 (1700000000u + (juce::uint32) count);
        write32 (0);
        write32 ((juce::uint32) ipLength);
        write32 ((juce::uint32) ipLength);

        juce::uint8 ip[20] = { 0x45, 0x00,
                               (juce::uint8) (ipLength >> 8), (juce::uint8) ipLength,
                               (juce::uint8) (count >> 8), (juce::uint8) count,
                               0x40, 0x00,      // don't fragment
                               64, 17,          // TTL, UDP
                               0, 0,            // checksum, below
                               127, 0, 0, 1,
                               127, 0, 0, 1 };
        juce::uint32 sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum += (juce::uint32) ((ip[i] << 8) | ip[i + 1]);
        while (sum > 0xFFFF)
            sum = (sum & 0xFFFF) + (sum >> 16);
        ip[10] = (juce::uint8) ((~sum >> 8) & 0xFF);
        ip[11] = (juce::uint8) (~sum & 0xFF);
        data.append (ip, sizeof (ip));

        const int udpLength = 8 + size;
        const juce::uint8 udp[8] = { (juce::uint8) (sourcePort >> 8), (juce::uint8) sourcePort,
                                     (juce::uint8) (destinationPort >> 8), (juce::uint8) destinationPort,
                                     (juce::uint8) (udpLength >> 8), (juce::uint8) udpLength,
                                     0, 0 };          // no checksum, allowed over IPv4
        data.append (udp, sizeof (udp));
        data.append (payload, (size_t) size);
        ++count;
    }

    bool writeTo (const juce::File& file) const { return file.replaceWithData (data.getData(), data.getSize()); }

private:
    void write16 (juce::uint16 value) { data.append (&value, 2); } // the file's own byte order
    void write32 (juce::uint32 value) { data.append (&value, 4); }

    juce::MemoryBlock data;
    int count = 0;
};

} // namespace lumivar::test
