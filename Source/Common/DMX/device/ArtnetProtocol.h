#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** Fixed layouts and constants of the Art-Net packets the console builds or
    reads. Offsets count from the first byte of the datagram; a field noted
    "low first" is little-endian, every other two-byte field is big-endian. */
namespace artnet
{
    using juce::uint8;
    using juce::uint16;

    constexpr int port = 6454;
    constexpr uint16 protocolVersion = 14;

    /** "Art-Net" and a zero byte open every packet. */
    constexpr uint8 id[8] = { 'A', 'r', 't', '-', 'N', 'e', 't', 0 };
    constexpr int idSize = 8;

    constexpr int opCodeOffset = 8;      // low first
    constexpr int versionOffset = 10;    // in every packet but ArtPollReply

    /** Anything shorter cannot even carry an OpCode. */
    constexpr int minimumPacketSize = 10;

    enum OpCode : uint16
    {
        opPoll      = 0x2000,
        opPollReply = 0x2100,
        opDmx       = 0x5000,
        opSync      = 0x5200,
        opTodData   = 0x8100,
        opRdm       = 0x8300,
        opTimeCode  = 0x9700
    };

    namespace dmx
    {
        constexpr int sequenceOffset = 12;
        constexpr int physicalOffset = 13;
        constexpr int subUniOffset = 14;
        constexpr int netOffset = 15;
        constexpr int lengthOffset = 16;
        constexpr int dataOffset = 18;
        constexpr int maxChannels = 512;
        constexpr int size = dataOffset + maxChannels; // 530: every packet carries all channels
        constexpr int minimumSize = dataOffset;

        /** The SubUni byte: subnet in the high nibble, universe in the low one. */
        constexpr uint8 encodeSubUni (int subnet, int universe) noexcept
        {
            return (uint8) (((subnet & 0x0F) << 4) | (universe & 0x0F));
        }

        /** The Net byte holds the 7-bit net; its top bit is not part of it. */
        constexpr uint8 encodeNet (int net) noexcept        { return (uint8) (net & 0x7F); }
        constexpr int decodeNet (uint8 netByte) noexcept    { return netByte & 0x7F; }
        constexpr int decodeSubnet (uint8 subUni) noexcept  { return subUni >> 4; }
        constexpr int decodeUniverse (uint8 subUni) noexcept { return subUni & 0x0F; }
    }

    namespace poll
    {
        constexpr int flagsOffset = 12;
        constexpr int diagnosticsPriorityOffset = 13;
        constexpr int targetRangeOffset = 14; // four bytes, all zero: every port-address
        constexpr int size = 18;
        constexpr int minimumSize = 14;
    }

    namespace pollReply
    {
        constexpr int ipOffset = 10;          // four bytes, first number first
        constexpr int portOffset = 14;        // low first
        constexpr int firmwareHighOffset = 16;
        constexpr int firmwareLowOffset = 17;
        constexpr int netSwitchOffset = 18;
        constexpr int subSwitchOffset = 19;
        constexpr int oemHighOffset = 20;
        constexpr int oemLowOffset = 21;
        constexpr int ubeaVersionOffset = 22;
        constexpr int status1Offset = 23;
        constexpr int estaOffset = 24;        // two bytes
        constexpr int shortNameOffset = 26;
        constexpr int shortNameSize = 18;
        constexpr int longNameOffset = 44;
        constexpr int longNameSize = 64;
        constexpr int nodeReportOffset = 108;
        constexpr int nodeReportSize = 64;
        constexpr int numPortsOffset = 172;   // two bytes
        constexpr int portTypesOffset = 174;
        constexpr int size = 287;
        constexpr int minimumSize = ipOffset + 4;

        constexpr uint8 firmwareHigh = 0;
        constexpr uint8 firmwareLow = 1;
        constexpr uint8 oemHigh = 0x12;
        constexpr uint8 oemLow = 0x12;
        constexpr uint8 status1 = 0xD0;

        constexpr const char* defaultShortName = "Lumivar";
        constexpr const char* defaultLongName = "Lumivar";
        constexpr const char* defaultNodeReport = "Everything is shinefect";
    }

    namespace sync
    {
        constexpr int aux1Offset = 12;
        constexpr int aux2Offset = 13;
        constexpr int size = 14;
    }

    namespace timeCode
    {
        constexpr int framesOffset = 14;
        constexpr int secondsOffset = 15;
        constexpr int minutesOffset = 16;
        constexpr int hoursOffset = 17;
        constexpr int typeOffset = 18;
        constexpr int minimumSize = 19;
        constexpr int framesPerSecond = 30; // whatever the Type byte says
    }
}
