#pragma once

#include "RDMProtocol.h"

#include <optional>

/** What the console knows of RDM parameters, as pure functions: the column
    title of a PID, the text a GET reply's parameter data shows in its cell,
    how UIDs and raw bytes are printed, and how a value typed for a settable
    PID becomes the parameter data of a SET. Shared by the RDM controller and
    its panel. */
struct RDMCatalogue
{
    /** "Manufacturer", "DMX address" ... for the known PIDs, else "PID 0x00A0". */
    static juce::String getPIDName (int pid);

    /** The cell text of a GET reply: "(empty)" without data; text, numbers,
        "#0: -12", a device-info summary, or hex where the data does not fit
        its PID's form. */
    static juce::String formatPIDValue (int pid, const juce::uint8* data, int size);

    /** "7FF0:12345678" */
    static juce::String uidToString (const juce::uint8* uid);

    /** "AA BB": two upper-case digits a byte, one space between. */
    static juce::String bytesToHex (const juce::uint8* data, int size);

    /** The PIDs whose cells take a SET from the panel's dialog. */
    static bool isSettable (int pid);

    /** The parameter data of a SET typed into a cell, or nothing when nothing
        is to be sent: an empty or unchanged text, a PID that is not settable,
        text that is not a plain decimal number, or a number outside the PID's
        range (the personality's upper bound is the count the device last
        reported). A label keeps at most 32 characters and 32 UTF-8 bytes. */
    static std::optional<juce::MemoryBlock> encodeSetValue (int pid, const juce::String& typed,
                                                            const juce::String& shownText, int personalityCount);

    /** IDENTIFY_DEVICE's one byte: 1 to start, 0 to stop. */
    static juce::MemoryBlock encodeIdentify (bool start);

    static constexpr int maxLabelBytes = 32;
};
