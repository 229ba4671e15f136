#pragma once

namespace juce
{

/** One parsed log message: "Source::text", where the text may start with "!"
    (debug), "!!" (warning) or "!!!" (error). */
class LogElement
{
public:
    explicit LogElement (const String& message);

    /** The level word of each severity, from -1 (info) to 2 (error). */
    static const char* levelWord (int severity) noexcept;

    const String& getLevelWord() const noexcept     { return type; }
    String getJoinedLines() const                   { return lines.joinIntoString ("\n"); }

    int64 time = 0;     // ms since the epoch
    String content;     // the message after the first "::" (marks included)
    String source;      // the message before the first "::", or empty
    int severity = -1;  // -1 info, 0 debug, 1 warning, 2 error
    StringArray lines;  // the content's lines, the first without its marks

private:
    String type;

    JUCE_LEAK_DETECTOR (LogElement)
};

} // namespace juce
