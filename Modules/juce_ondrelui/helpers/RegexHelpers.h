#pragma once

namespace juce
{

/** ECMAScript regular expressions (case-sensitive, searched rather than
    matched against the whole text) returning texts as StringArrays. An invalid
    pattern is logged and gives no match. */
namespace RegexHelpers
{
    /** The leftmost match followed by the text of each capture group (empty for a
        group that took no part), so one element more than the pattern has
        groups; empty when nothing matches. */
    StringArray getFirstMatch (const String& pattern, const String& text);

    /** Every successive match, each as getFirstMatch gives it; the search goes on
        after the end of the previous match. An empty match ends the scan. */
    Array<StringArray> getAllMatches (const String& pattern, const String& text);
}

} // namespace juce
