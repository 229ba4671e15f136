/*
 * Converts text to and from fixed-size name fields. Writing clears the whole field before copying
 * what fits, and reading takes the bytes before the first zero and picks the decoding by whether
 * they are valid UTF-8.
 */
#include "PacketText.h"

#include <cstring>
#include <string>

void PacketText::writeZeroFilled (juce::uint8* field, int fieldSize, const juce::String& text)
{
    if (field == nullptr || fieldSize <= 0)
        return;

    std::memset (field, 0, (size_t) fieldSize);

    const char* utf8 = text.toRawUTF8();
    auto length = (int) std::strlen (utf8);

    if (length > fieldSize - 1)
    {
        // In a 64-byte field, if byte 63 continues a character begun at byte 62, length drops from
        // 63 to 62 and that character is left out whole.
        length = fieldSize - 1;

        // Back off to the start of the character the cut falls in.
        while (length > 0 && (((juce::uint8) utf8[length]) & 0xC0) == 0x80)
            --length;
    }

    std::memcpy (field, utf8, (size_t) length);
}

juce::String PacketText::read (const juce::uint8* field, int maxBytes)
{
    if (field == nullptr || maxBytes <= 0)
        return {};

    int length = 0;
    while (length < maxBytes && field[length] != 0)
        ++length;

    // A terminated copy keeps the UTF-8 check from looking past the field.
    const std::string copy (reinterpret_cast<const char*> (field), (size_t) length);

    if (juce::CharPointer_UTF8::isValidString (copy.c_str(), length))
        return juce::String::fromUTF8 (copy.c_str(), length);

    // Each byte becomes the code point of the same value, at most two bytes in UTF-8, hence the
    // doubled preallocation.
    juce::String latin1;
    latin1.preallocateBytes ((size_t) length * 2);

    for (int i = 0; i < length; ++i)
        latin1 += juce::String::charToString ((juce::juce_wchar) field[i]);

    return latin1;
}
