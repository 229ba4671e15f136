#pragma once

namespace juce
{

/** Follows JSON text a byte at a time and tells whether each byte is part of
    a string (its quotes included), so that what lies outside strings can be
    read as the text's structure. */
struct JSONStringScan
{
    /** Takes the next byte: true when it belongs to a string. */
    bool takesIntoString (char c) noexcept
    {
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            return true;
        }

        inString = c == '"';
        return inString;
    }

    bool inString = false, escaped = false;
};

} // namespace juce
