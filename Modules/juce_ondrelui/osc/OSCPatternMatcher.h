#pragma once

namespace juce
{

/** OSC 1.0 address pattern matching: '?', '*', "[abc]", "[a-z]", "[!abc]"
    and "{foo,bar}", each within one "/"-separated part of the address. */
class OSCPatternMatcher
{
public:
    /** True when the pattern holds any of the characters "*?[]{}". */
    static bool isPattern (const String& pattern);

    /** True when the whole address matches the whole pattern. A malformed
        pattern (an unclosed '[' or '{') matches nothing. */
    static bool matches (const String& pattern, const String& address);

private:
    OSCPatternMatcher() = delete;
};

} // namespace juce
