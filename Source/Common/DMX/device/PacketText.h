#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** Text in the fixed-size, zero-terminated name fields of DMX-over-IP
    packets. */
struct PacketText
{
    /** Writes the text as UTF-8 into a field of fieldSize bytes, keeping at
        least one zero at the end and never cutting a character in two; the
        rest of the field becomes zero. */
    static void writeZeroFilled (juce::uint8* field, int fieldSize, const juce::String& text);

    /** Reads up to maxBytes, stopping at the first zero. Text that is not
        valid UTF-8 is read one byte per character. */
    static juce::String read (const juce::uint8* field, int maxBytes);
};
