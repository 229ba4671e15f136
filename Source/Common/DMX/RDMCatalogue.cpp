/*
 * Turns RDM parameter data into cell text and typed text back into parameter data, with no state
 * beyond a constant table of titles. Replies go through formatPIDValue, which picks a form by PID
 * and falls back to bytesToHex when the data is too short for that form. Typed values go through
 * encodeSetValue, which relies on isSettable to refuse a PID before any encoding starts. Numbers
 * of more than one byte are big-endian in both directions.
 */
#include "RDMCatalogue.h"
#include "device/PacketText.h"

using namespace juce;

namespace
{
    struct KnownPID
    {
        int pid;
        const char* title;
    };

    // Searched from the top by getPIDName; a PID without a row still gets a title, its hex number.
    constexpr KnownPID knownPIDs[] = {
        { rdm::supportedParameters,       "Supported PIDs" },
        { rdm::parameterDescription,      "PID description" },
        { rdm::deviceInfo,                "Device info" },
        { rdm::deviceModelDescription,    "Model" },
        { rdm::manufacturerLabel,         "Manufacturer" },
        { rdm::deviceLabel,               "Label" },
        { rdm::softwareVersionLabel,      "Firmware" },
        { rdm::dmxPersonality,            "Personality" },
        { rdm::dmxPersonalityDescription, "Personality list" },
        { rdm::dmxStartAddress,           "DMX address" },
        { rdm::sensorDefinition,          "Sensor definition" },
        { rdm::sensorValue,               "Sensor value" },
        { rdm::deviceHours,               "Device hours" },
        { rdm::lampHours,                 "Lamp hours" },
        { rdm::lampStrikes,               "Lamp strikes" },
        { rdm::devicePowerCycles,         "Power cycles" },
        { rdm::displayInvert,             "Display invert" },
        { rdm::displayLevel,              "Display level" },
        { rdm::panInvert,                 "Pan invert" },
        { rdm::tiltInvert,                "Tilt invert" },
        { rdm::identifyDevice,            "Identify" }
    };

    // Folds the bytes in from the most significant end, so 01 F4 gives 1 * 256 + 244 = 500. At
    // most four bytes fit the result, and the caller must have checked that they are there.
    uint32 readBigEndian (const uint8* data, int numBytes) noexcept
    {
        uint32 v = 0;
        for (int i = 0; i < numBytes; ++i)
            v = (v << 8) | data[i];
        return v;
    }

    bool isOneByteSetting (int pid) noexcept
    {
        return pid == rdm::displayInvert || pid == rdm::displayLevel || pid == rdm::panInvert
            || pid == rdm::tiltInvert || pid == rdm::identifyDevice;
    }

    // Reads as far as d[18], so the caller must hold at least 19 bytes.
    String formatDeviceInfo (const uint8* d)
    {
        return "Model " + String (readBigEndian (d + 2, 2))
             + " | " + String (readBigEndian (d + 10, 2)) + " ch"
             + " | Mode " + String (d[12]) + "/" + String (d[13])
             + " | Addr " + String (readBigEndian (d + 14, 2))
             + " | Sensors " + String (d[18]);
    }

    /** The label's first 32 characters, shortened until its UTF-8 form fits. */
    MemoryBlock encodeLabel (const String& text)
    {
        String label = text.substring (0, RDMCatalogue::maxLabelBytes);
        // The cut above counts characters, the limit counts bytes: 20 letters of two bytes each
        // make 40, and four are dropped to reach 32. Dropping whole characters never leaves half a
        // UTF-8 sequence at the end.
        while (label.getNumBytesAsUTF8() > (size_t) RDMCatalogue::maxLabelBytes)
            label = label.dropLastCharacters (1);
        return MemoryBlock (label.toRawUTF8(), label.getNumBytesAsUTF8());
    }
}

String RDMCatalogue::getPIDName (int pid)
{
    for (auto& k : knownPIDs)
        if (k.pid == pid)
            return k.title;

    // The mask keeps the number to four digits even for a negative pid, which would print as
    // eight.
    return "PID 0x" + String::toHexString (pid & 0xFFFF).paddedLeft ('0', 4).toUpperCase();
}

String RDMCatalogue::formatPIDValue (int pid, const uint8* data, int size)
{
    if (data == nullptr || size <= 0)
        return "(empty)";

    switch (pid)
    {
        case rdm::deviceModelDescription:
        case rdm::manufacturerLabel:
        case rdm::deviceLabel:
        case rdm::softwareVersionLabel:
            return PacketText::read (data, size).trimEnd();

        case rdm::deviceInfo:
            return size >= 19 ? formatDeviceInfo (data) : bytesToHex (data, size);

        case rdm::dmxPersonality:
            return size >= 2 ? String (data[0]) + " / " + String (data[1]) : bytesToHex (data, size);

        case rdm::dmxStartAddress:
            return size >= 2 ? String (readBigEndian (data, 2)) : bytesToHex (data, size);

        // The cast to int16 brings the sign back: FF F4 reads as 65524 and shows as -12.
        case rdm::sensorValue:
            return size >= 3 ? "#" + String (data[0]) + ": " + String ((int16) readBigEndian (data + 1, 2))
                             : bytesToHex (data, size);

        case rdm::deviceHours:
        case rdm::lampHours:
        case rdm::lampStrikes:
        case rdm::devicePowerCycles:
            return size >= 4 ? String (readBigEndian (data, 4)) : bytesToHex (data, size);

        default:
            break;
    }

    // Unlike the numeric forms above, which ignore extra bytes, these need exactly one.
    if (isOneByteSetting (pid))
        return size == 1 ? String (data[0]) : bytesToHex (data, size);

    return bytesToHex (data, size);
}

String RDMCatalogue::uidToString (const uint8* uid)
{
    if (uid == nullptr)
        return {};

    return String::toHexString (uid, 2, 0).toUpperCase() + ":" + String::toHexString (uid + 2, 4, 0).toUpperCase();
}

String RDMCatalogue::bytesToHex (const uint8* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};

    return String::toHexString (data, size, 1).toUpperCase();
}

// A PID added here without a branch of its own in encodeSetValue is sent as one byte from 0 to
// 255. Identify is not in the list; its data comes from encodeIdentify.
bool RDMCatalogue::isSettable (int pid)
{
    return pid == rdm::deviceLabel || pid == rdm::dmxPersonality || pid == rdm::dmxStartAddress
        || pid == rdm::displayInvert || pid == rdm::displayLevel || pid == rdm::panInvert || pid == rdm::tiltInvert;
}

std::optional<MemoryBlock> RDMCatalogue::encodeSetValue (int pid, const String& typed, const String& shownText, int personalityCount)
{
    const String text = typed.trim();
    if (text.isEmpty() || text == shownText || ! isSettable (pid))
        return std::nullopt;

    if (pid == rdm::deviceLabel)
        return encodeLabel (text);

    // Digits only: no sign, no blanks, no hex. Long runs of digits are out of
    // every range and must not wrap into one.
    if (! text.containsOnly ("0123456789") || text.length() > 9)
        return std::nullopt;

    // Nine digits at most, so the largest value, 999999999, fits an int.
    const int value = text.getIntValue();

    if (pid == rdm::dmxStartAddress)
    {
        if (value < 1 || value > 512)
            return std::nullopt;
        // High byte first: 300 becomes 01 2C.
        const uint8 bytes[2] = { (uint8) (value >> 8), (uint8) (value & 0xFF) };
        return MemoryBlock (bytes, 2);
    }

    // With a personalityCount of 0 the range is 1 to 0 and every personality is refused.
    const int maximum = pid == rdm::dmxPersonality ? personalityCount : 255;
    const int minimum = pid == rdm::dmxPersonality ? 1 : 0;
    if (value < minimum || value > maximum)
        return std::nullopt;

    const uint8 byte = (uint8) value;
    return MemoryBlock (&byte, 1);
}

MemoryBlock RDMCatalogue::encodeIdentify (bool start)
{
    const uint8 byte = start ? 1 : 0;
    return MemoryBlock (&byte, 1);
}
