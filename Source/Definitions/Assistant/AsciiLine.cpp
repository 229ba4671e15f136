#include "AsciiLine.h"

using namespace juce;

AsciiLine::AsciiLine (const String& rawLine)
    : raw (rawLine)
{
    String working = rawLine;
    for (auto separator : { ",", "/", ";", "<", "=", ">", "@" })
        working = working.replace (separator, " ");
    working = working.trim();

    if (working.isEmpty() || working.startsWithChar ('!'))
        return;

    writtenWords.addTokens (working, " ", "");
    writtenWords.removeEmptyStrings();
    for (auto& w : writtenWords)
        words.add (w.toUpperCase());
}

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

bool AsciiLine::readText (const File& file, String& text)
{
    MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return false;

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    if (CharPointer_UTF8::isValidString (data, (int) size))
    {
        text = String::fromUTF8 (data, (int) size);
        return true;
    }

    // Latin-1: every byte is the code point of the same number.
    juce::Array<juce_wchar> codePoints;
    codePoints.ensureStorageAllocated ((int) size + 1);
    for (size_t i = 0; i < size; ++i)
        codePoints.add ((juce_wchar) (unsigned char) data[i]);
    codePoints.add (0);
    text = String (CharPointer_UTF32 (reinterpret_cast<CharPointer_UTF32::CharType*> (codePoints.getRawDataPointer())));
    return true;
}

String AsciiLine::outOfRangeMessage (int lineNumber, const String& rawLine)
{
    return "ASCII: value out of range in line " + String (lineNumber) + " : " + rawLine;
}
