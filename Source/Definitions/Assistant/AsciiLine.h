#pragma once

#include <juce_core/juce_core.h>

/** One line of a USITT ASCII show file, split into words as the import reads
    it: the eight separators blank , / ; < = > @ (tabs are not), "!" starting
    a comment line. Keywords are compared with the upper-cased words; a word
    past the end reads as empty, and an empty word as the number 0. Also
    reads the format's level and time words and the file's text. */
class AsciiLine
{
public:
    explicit AsciiLine (const juce::String& rawLine);

    juce::String raw;
    /** Upper-cased, and as written. */
    juce::StringArray words, writtenWords;

    /** Empty, or a "!" comment. */
    bool isSkipped() const noexcept          { return words.isEmpty(); }
    juce::String word (int index) const      { return words[index]; }

    /** The word's leading optional sign and digits (0 when there are none),
        as a 64-bit value so a bound can be checked before it is used. */
    juce::int64 integerArg (int index) const { return readInteger (word (index)); }

    //==============================================================================
    /** A channel-list level on the 0..1 scale: "FL" is full, "Hxx" and
        "Hxxxx" are 8- and 16-bit hexadecimal, anything else is a percentage
        (other "H" forms read as their leading digits). Clamped to 0..1. */
    static float parseLevel (const juce::String& upperWord);

    /** A time word, [minutes:]seconds[.fraction], in seconds; never negative. */
    static double parseTime (const juce::String& word);

    static juce::int64 readInteger (const juce::String& word);

    /** The largest file and the longest line (in bytes, without its line
        break) the import reads. A real show is far below both: a "CHAN" line
        of every channel the import takes is about 1 MB. */
    static constexpr juce::int64 maxFileBytes = 128 * 1024 * 1024;
    static constexpr int maxLineBytes = 4 * 1024 * 1024;

    /** The file's lines, split at "\r\n", "\n" and "\r", read as UTF-8 (a
        byte order mark dropped), or as Latin-1 when its bytes are not valid
        UTF-8. A NUL byte ends neither the line nor the file: it reads as a
        blank and its line's index goes to linesWithNul. False, with the
        reason in error, when the file cannot be read or passes a bound; it
        is read in pieces, so a bound stops it before the rest is read. */
    static bool readLines (const juce::File& file, juce::StringArray& lines, juce::Array<int>& linesWithNul, juce::String& error);

    /** The line as a log shows it: control characters escaped, cut short. */
    static juce::String forLog (const juce::String& rawLine);

    /** The error for a line whose number or size is beyond what the import takes. */
    static juce::String outOfRangeMessage (int lineNumber, const juce::String& rawLine);
    /** The error for a line that holds a NUL byte (shown as a blank). */
    static juce::String nulMessage (int lineNumber, const juce::String& rawLine);
};
