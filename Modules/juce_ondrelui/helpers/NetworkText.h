#pragma once

namespace juce
{

/** Text from bytes of the network: valid UTF-8 as such, anything else byte
    by byte (as Latin-1), so no byte is lost and no decoder reads past the
    end (JUCE's UTF-8 decoder trusts lead bytes and can overrun a cut one). */
String textFromNetworkBytes (const void* data, size_t size);

/** A character no log line or file listing shows as typed: C0 and C1
    controls, DEL, and the Unicode line and paragraph separators. */
bool isControlCharacter (juce_wchar c);

/** Text from the network made fit for one log line: line breaks, other
    control characters and backslashes escaped ("\\n", "\\x1b"), cut to about
    maxChars characters with "..." and the full length appended. */
String escapedForLogLine (const String& text, int maxChars = 200);

/** The same for raw bytes (a datagram): valid UTF-8 as text, anything else
    byte by byte; at most maxChars bytes of it are read. */
String escapedForLogLine (const void* data, size_t size, int maxChars = 200);

} // namespace juce
