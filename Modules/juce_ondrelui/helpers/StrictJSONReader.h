#pragma once

namespace juce
{

/** A fast reader of strict JSON (RapidJSON's) that builds the same var tree
    JUCE's parser builds from the same text: the same number types (an int
    below 2^31 in magnitude, else an int64, a double where a fraction or an
    exponent is written, read by JUCE's own double reader), the same strings,
    the first position of a repeated name with the last value.

    Strings hold the bytes JUCE's String holds: raw UTF-8 as it is, and each
    \uXXXX escape as one UTF-16 unit, so an escaped surrogate pair (how JUCE
    writes a character beyond U+FFFF) stays two units of three bytes each,
    and a lone low surrogate one.

    It declines, rather than guesses, whatever JUCE reads otherwise or
    refuses: JUCE's leniencies (single quotes, trailing commas, other escapes
    such as \a, and whitespace), an escaped high surrogate with no low one
    after it, nesting deeper than depthLimit, an integer part beyond 64 bits,
    empty names, NUL characters, text after the root and anything broken
    (invalid UTF-8 included). The caller then reads the text the slow way,
    which gives its result or its error. */
struct StrictJSONReader
{
    /** True with result set when the text was read; false leaves result void. */
    static bool read (const String& text, var& result, int depthLimit);

    /** The same for the rest of a stream, read a block at a time as its
        bytes would be read as a String (UTF-8, up to a NUL): a text that
        starts with a byte-order mark, or holds a NUL, is declined. */
    static bool read (InputStream& input, var& result, int depthLimit);
};

} // namespace juce
