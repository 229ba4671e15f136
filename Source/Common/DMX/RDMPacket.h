#pragma once

#include "RDMProtocol.h"

#include <array>
#include <vector>

/** Builds the Art-Net packets the RDM controller sends (ArtTodControl,
    ArtTodRequest, ArtRdm around an E1.20 request) and reads the ones it
    receives (ArtTodData, ArtRdm replies). Reading never looks past the
    datagram's size; what does not hold together is refused with the reason. */
struct RDMPacket
{
    using UID = std::array<juce::uint8, rdm::uidSize>;

    /** AtcFlush for one port: the node discovers its port afresh. */
    static juce::MemoryBlock makeTodControl (int net, int address);
    /** TodFull for one port address. */
    static juce::MemoryBlock makeTodRequest (int net, int address);

    /** An ArtRdm holding a GET or SET to the root device, from port 1. */
    static juce::MemoryBlock makeRequest (int net, int address, const UID& destination, const UID& source,
                                          juce::uint8 transaction, bool isSet, int pid, const juce::MemoryBlock& data);

    /** 0xCC plus every byte from the sub-start code to the last data byte. */
    static juce::uint16 checksum (const juce::uint8* message, int numBytesBeforeChecksum) noexcept;

    struct TodData
    {
        bool valid = false;
        /** Why it was refused when it is malformed: a short kind and the details. */
        juce::String fault, detail;
        bool isTodFull = false;      // any other command response is not a table
        int net = 0, address = 0;
        std::vector<UID> uids;
    };

    static TodData parseTodData (const juce::uint8* packet, int size);

    struct Reply
    {
        bool valid = false;
        juce::String fault, detail;
        int net = 0, address = 0;
        UID destination {}, source {};
        juce::uint8 transaction = 0;
        juce::uint8 responseType = 0;
        juce::uint8 commandClass = 0;
        int pid = 0;
        /** Points into the packet it was read from. */
        const juce::uint8* data = nullptr;
        int dataLength = 0;
    };

    static Reply parseReply (const juce::uint8* packet, int size);

    static int readOpCode (const juce::uint8* packet, int size) noexcept;
};
