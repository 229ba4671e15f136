/*
 * Reads a show file into lines and splits a line into words and numbers. readLines loads the bytes
 * under a size and a line-length bound, settles the encoding, then cuts the lines and notes those
 * with a NUL. An AsciiLine built from such a line holds its words, which the static readers turn
 * into integers, levels and times. Malformed words give 0 or a clamped value rather than an error,
 * so callers do their own range checks.
 */
#include "AsciiLine.h"
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/helpers/NetworkText.h>
#include <juce_ondrelui/helpers/RegularFileReader.h>

using namespace juce;

// Separators become blanks and empty tokens are dropped, so a run of them counts as one and word
// indices stay put: "chan 1@50" and "chan 1 @ 50" both give CHAN, 1, 50. words and writtenWords
// share their indices. A skipped line leaves both empty.
AsciiLine::AsciiLine (const String& rawLine)
    : raw (rawLine)
{
    // One pass each, in time linear in the line: a "CHAN" line may set tens
    // of thousands of channels.
    const String working = rawLine.replaceCharacters (",/;<=>@", "       ").trim();
    if (working.isEmpty() || working.startsWithChar ('!'))
        return;

    StringArray tokens;
    tokens.addTokens (working, " ", "");
    for (auto& w : tokens)
    {
        if (w.isEmpty())
            continue;
        writtenWords.add (w);
        words.add (w.toUpperCase());
    }
}

// Stops at the first character that is not a digit: "12.7" reads as 12, "-3" as -3 and "A5" as 0.
int64 AsciiLine::readInteger (const String& word)
{
    auto p = word.getCharPointer();
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = p.getAndAdvance() == '-';

    int64 value = 0;
    for (; p.isDigit(); ++p)
    {
        // Saturates: a bound check then refuses it instead of reading a wrapped number.
        value = jmin ((int64) std::numeric_limits<int64>::max() / 20, value * 10 + (*p - '0'));
    }
    return negative ? -value : value;
}

// Expects upper case, as in words. "H80" is 128 / 255, about 0.502, and "50" is 0.5; "150" is
// clamped to 1. The exact length tells 8-bit from 16-bit hexadecimal, and percentages keep whole
// digits only.
float AsciiLine::parseLevel (const String& upperWord)
{
    double level = 0.0;
    if (upperWord == "FL")
        level = 1.0;
    else if (upperWord.startsWithChar ('H') && upperWord.length() == 3 && upperWord.substring (1).containsOnly ("0123456789ABCDEF"))
        level = upperWord.substring (1).getHexValue32() / 255.0;
    else if (upperWord.startsWithChar ('H') && upperWord.length() == 5 && upperWord.substring (1).containsOnly ("0123456789ABCDEF"))
        level = upperWord.substring (1).getHexValue32() / 65535.0;
    else
        level = (double) readInteger (upperWord) / 100.0;

    return (float) jlimit (0.0, 1.0, level);
}

// Only the first colon divides minutes from seconds. A part without a leading number counts as 0,
// so ":30" is 30 s, and a word with a minus sign is 0.
double AsciiLine::parseTime (const String& word)
{
    // Leading decimal number of each part: "1:30" is 90 s, "0:05.5" is 5.5 s.
    auto leadingDecimal = [] (const String& s)
    {
        const String digits = s.initialSectionContainingOnly ("0123456789.");
        return digits.isEmpty() ? 0.0 : digits.getDoubleValue();
    };

    const int colon = word.indexOfChar (':');
    const double seconds = colon < 0 ? leadingDecimal (word)
                                     : leadingDecimal (word.substring (0, colon)) * 60.0 + leadingDecimal (word.substring (colon + 1));
    return jmax (0.0, seconds);
}

namespace
{
    /** Valid UTF-8 throughout; JUCE's check stops at a NUL, so each run between NULs is checked. */
    bool asciiLineIsUtf8 (const char* data, size_t size)
    {
        for (size_t start = 0; start < size;)
        {
            const auto* nul = static_cast<const char*> (std::memchr (data + start, 0, size - start));
            const size_t end = nul != nullptr ? (size_t) (nul - data) : size;
            if (! CharPointer_UTF8::isValidString (data + start, (int) (end - start)))
                return false;
            start = end + 1;
        }
        return true;
    }

    /** Latin-1 as UTF-8: every byte is the code point of the same number. */
    MemoryBlock asciiLineLatin1ToUtf8 (const char* data, size_t size)
    {
        MemoryOutputStream out (size + size / 8);
        for (size_t i = 0; i < size; ++i)
        {
            const auto b = (unsigned char) data[i];
            if (b < 0x80)
            {
                out.writeByte ((char) b);
            }
            else
            {
                // The upper two bits go into the first byte and the lower six into the second:
                // 0xE9 becomes 0xC3 0xA9.
                out.writeByte ((char) (0xc0 | (b >> 6)));
                out.writeByte ((char) (0x80 | (b & 0x3f)));
            }
        }
        return out.getMemoryBlock();
    }

    /** Follows the line breaks of the bytes as they are read, counted as
        readLines splits them, and stops at the first line longer than the bound. */
    struct AsciiLineLengthWatch
    {
        // These outlive a call of look because a piece may end inside a line or between "\r" and
        // "\n". Starting afresh with each piece would let long lines pass and count a split "\r\n"
        // twice.
        int64 lineNumber = 1, length = 0;
        bool afterCarriageReturn = false;

        bool look (const char* piece, size_t size)
        {
            for (size_t i = 0; i < size; ++i)
            {
                const char c = piece[i];
                if (c == '\n' && afterCarriageReturn)
                {
                    afterCarriageReturn = false;        // the second half of "\r\n"
                    continue;
                }
                afterCarriageReturn = c == '\r';
                if (c == '\n' || c == '\r')
                {
                    ++lineNumber;
                    length = 0;
                }
                else if (++length > AsciiLine::maxLineBytes)
                {
                    return false;
                }
            }
            return true;
        }
    };

    /** The whole file in bounded pieces; false with the reason when it cannot be read or passes a bound. */
    bool asciiLineReadBytes (const File& file, MemoryBlock& bytes, String& error)
    {
        AsciiLineLengthWatch watch;
        const auto outcome = RegularFileReader::read (file, AsciiLine::maxFileBytes, bytes,
                                                      [&watch] (const char* piece, size_t size) { return watch.look (piece, size); });
        switch (outcome)
        {
            case RegularFileReader::Outcome::read:
                return true;
            case RegularFileReader::Outcome::tooLarge:
                error = file.getFullPathName() + " is larger than " + String (AsciiLine::maxFileBytes) + " bytes";
                return false;
            // look returned false, so the watch still stands on the line that was too long and can
            // name it.
            case RegularFileReader::Outcome::refused:
                error = "line " + String (watch.lineNumber) + " of " + file.getFullPathName() + " is longer than "
                        + String (AsciiLine::maxLineBytes) + " bytes";
                return false;
            case RegularFileReader::Outcome::missing:
            case RegularFileReader::Outcome::notRegular:
            case RegularFileReader::Outcome::unreadable:
                break;
        }
        error = "could not read " + file.getFullPathName();
        return false;
    }
}

// On failure both lists are left empty and error is set. An empty file gives one empty line, and a
// file ending in a line break gives an empty last line.
bool AsciiLine::readLines (const File& file, StringArray& lines, Array<int>& linesWithNul, String& error)
{
    lines.clear();
    linesWithNul.clear();

    MemoryBlock bytes;
    if (! asciiLineReadBytes (file, bytes, error))
        return false;

    const auto* data = static_cast<const char*> (bytes.getData());
    size_t size = bytes.getSize();
    if (asciiLineIsUtf8 (data, size))
    {
        if (size >= 3 && std::memcmp (data, "\xef\xbb\xbf", 3) == 0)
        {
            data += 3;
            size -= 3;
        }
    }
    else
    {
        // The conversion reads the old bytes, so data and size must be taken again from the new
        // block; the old pointer is no longer valid after the assignment.
        bytes = asciiLineLatin1ToUtf8 (data, size);
        data = static_cast<const char*> (bytes.getData());
        size = bytes.getSize();
    }

    // Read byte by byte, not as one String: a String ends at its first NUL.
    HeapBlock<char> withBlanks;
    size_t withBlanksSize = 0;
    for (size_t start = 0; start <= size;)
    {
        size_t end = start;
        bool hasNul = false;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            hasNul = data[end++] == 0 || hasNul;

        const char* text = data + start;
        if (hasNul)
        {
            // The buffer is shared by all lines with a NUL and only ever grows. The file's own
            // bytes stay unchanged.
            if (withBlanksSize < end - start)
                withBlanks.realloc (withBlanksSize = end - start);
            for (size_t i = start; i < end; ++i)
                withBlanks[i - start] = data[i] == 0 ? ' ' : data[i];
            text = withBlanks.get();
            // Taken before the line is added, so this is its zero-based index.
            linesWithNul.add (lines.size());
        }
        lines.add (String::fromUTF8 (text, (int) (end - start)));

        if (end >= size)
            break;
        // "\r\n" is stepped over as one break, in line with AsciiLineLengthWatch, so both count
        // lines alike.
        start = end + (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n' ? 2 : 1);
    }
    return true;
}

String AsciiLine::forLog (const String& rawLine)
{
    return escapedForLogLine (rawLine);
}

String AsciiLine::outOfRangeMessage (int lineNumber, const String& rawLine)
{
    return "ASCII: value out of range in line " + String (lineNumber) + " : " + forLog (rawLine);
}

String AsciiLine::nulMessage (int lineNumber, const String& rawLine)
{
    return "ASCII: NUL character in line " + String (lineNumber) + ", line skipped : " + forLog (rawLine);
}
