#pragma once

namespace juce
{

/** JSON reading for data from outside the program (files, network bodies).
    JUCE's parser recurses once per nesting level and overflows a signed
    integer on long integer literals, so the text is scanned first: deeper
    nesting than maxDepth or an integer part too large for 64 bits is refused
    with the line and column where it starts, before the parser sees it. */
struct SafeJSON
{
    static constexpr int maxDepth = 400;

    /** The scan alone: ok, or "Line L, column C : why". */
    static Result check (const String& text, int depthLimit = maxDepth);

    /** Strict JSON through a fast reader (StrictJSONReader), anything else
        through the scan and JUCE's parser: the tree and the errors are
        JUCE's parser's either way; result is void on any failure. */
    static Result parse (const String& text, var& result, int depthLimit = maxDepth);

    /** The same for the rest of a stream that can go back to where it
        stood (a file): strict JSON is read from it a block at a time, so
        its text is never held whole. */
    static Result parse (InputStream& input, var& result, int depthLimit = maxDepth);

    /** Void for refused or invalid text. */
    static var parse (const String& text);

    /** How deep the value nests as JSON text ({} and [] count one level, a
        number or a text none), as the scan counts it: what the program writes
        must not pass maxDepth, or it cannot read it back. The walk stops
        below stopAbove levels: a deeper value gives stopAbove + 1. */
    static int depthOf (const var& value, int stopAbove = maxDepth);
};

} // namespace juce
