#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The constants of RDM (ANSI E1.20) as the console speaks it inside Art-Net:
    the parameter IDs it knows, the message layout without its start code, and
    the Art-Net packets that carry device tables and RDM messages. Multi-byte
    numbers inside an RDM message are big-endian. */
namespace rdm
{
    using juce::uint8;
    using juce::uint16;

    enum PID : int
    {
        queuedMessage              = 0x0020,
        supportedParameters        = 0x0050,
        parameterDescription       = 0x0051,
        deviceInfo                 = 0x0060,
        deviceModelDescription     = 0x0080,
        manufacturerLabel          = 0x0081,
        deviceLabel                = 0x0082,
        softwareVersionLabel       = 0x00C0,
        dmxPersonality             = 0x00E0,
        dmxPersonalityDescription  = 0x00E1,
        dmxStartAddress            = 0x00F0,
        sensorDefinition           = 0x0200,
        sensorValue                = 0x0201,
        deviceHours                = 0x0400,
        lampHours                  = 0x0401,
        lampStrikes                = 0x0402,
        devicePowerCycles          = 0x0405,
        displayInvert              = 0x0500,
        displayLevel               = 0x0501,
        panInvert                  = 0x0600,
        tiltInvert                 = 0x0601,
        identifyDevice             = 0x1000
    };

    enum CommandClass : uint8
    {
        getCommand          = 0x20,
        getCommandResponse  = 0x21,
        setCommand          = 0x30,
        setCommandResponse  = 0x31
    };

    enum ResponseType : uint8
    {
        ack         = 0,
        ackTimer    = 1,
        nackReason  = 2
    };

    constexpr int uidSize = 6;
    constexpr uint8 startCode = 0xCC;       // never transmitted over Art-Net, but counted
    constexpr uint8 subStartCode = 0x01;
    constexpr uint8 statusGetLastMessage = 0x01;

    /** The controller's manufacturer ID, inside the prototype range. */
    constexpr uint8 sourceManufacturer[2] = { 0x7F, 0xF0 };

    /** Offsets inside the RDM message, which starts after its start code. */
    namespace message
    {
        constexpr int subStartCodeOffset = 0;
        constexpr int lengthOffset = 1;         // 24 + PDL: counts the absent start code
        constexpr int destinationOffset = 2;
        constexpr int sourceOffset = 8;
        constexpr int transactionOffset = 14;
        constexpr int portOrResponseOffset = 15;
        constexpr int messageCountOffset = 16;
        constexpr int subDeviceOffset = 17;
        constexpr int commandClassOffset = 19;
        constexpr int pidOffset = 20;
        constexpr int pdlOffset = 22;
        constexpr int dataOffset = 23;
        constexpr int lengthWithoutData = 24;
        constexpr int checksumSize = 2;
        constexpr int maxDataLength = 231;      // E1.20: the length byte tops at 255
    }

    /** The Art-Net side: ArtTodRequest, ArtTodControl, ArtTodData and ArtRdm. */
    namespace artnetRdm
    {
        constexpr uint16 opTodRequest = 0x8000;
        constexpr uint16 opTodData    = 0x8100;
        constexpr uint16 opTodControl = 0x8200;
        constexpr uint16 opRdm        = 0x8300;

        constexpr int netOffset = 21;
        constexpr int commandOffset = 22;
        constexpr int addressOffset = 23;

        constexpr int todControlSize = 24;
        constexpr uint8 atcFlush = 0x01;

        constexpr int todRequestSize = 56;
        constexpr uint8 todFull = 0x00;
        constexpr int adCountOffset = 23;
        constexpr int firstAddressOffset = 24;

        constexpr int todDataUidCountOffset = 27;
        constexpr int todDataUidsOffset = 28;

        constexpr int rdmVersionOffset = 12;
        constexpr uint8 rdmVersion = 0x01;
        constexpr uint8 arProcess = 0x00;
        constexpr int rdmHeaderSize = 24;
        /** The smallest ArtRdm that can hold a whole message without data. */
        constexpr int minimumRdmSize = rdmHeaderSize + message::lengthWithoutData + 1;

        /** The intake refuses anything shorter: header, OpCode, version. */
        constexpr int minimumIntakeSize = 12;
    }

    /** The Address byte of a port: Subnet in the high nibble, Universe in the low. */
    constexpr int portAddress (int subnet, int universe) noexcept    { return ((subnet & 0x0F) << 4) | (universe & 0x0F); }
}
