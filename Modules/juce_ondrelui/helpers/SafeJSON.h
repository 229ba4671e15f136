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

    /** How a value nests as JSON text ({} and [] count one level, a number
        or a text none), as the scan counts it, and whether it holds itself:
        data made in memory (by a script) can hold an object or a list inside
        itself, which no text can say and no walk of it ends. */
    struct Shape
    {
        int depth = 0;
        bool holdsItself = false;
        /** Its objects and lists, each counted once, and as its text would
            hold them (a part held twice written twice); both stop counting
            where the walk stops. */
        int64 parts = 0, written = 0;

        /** Whether written out it would hold far more than it holds: a few
            levels that each hold the one below twice stand for more objects
            than any project has, which no load or save would ever finish. */
        bool repeatsItsPartsTooOften() const noexcept
        {
            return written > 16 * parts + 100000;
        }
    };

    /** The value's shape, without recursion; an object or a list that more
        than one place holds is walked once, so data that shares its parts
        costs what its distinct parts cost. The walk stops below stopAbove
        levels: a deeper value gives stopAbove + 1. */
    static Shape shapeOf (const var& value, int stopAbove = maxDepth);

    /** The depth of shapeOf, what the program writes must not pass maxDepth,
        or it cannot read it back; a value that holds itself has no depth and
        gives stopAbove + 1. */
    static int depthOf (const var& value, int stopAbove = maxDepth);

    /** Ok when JSON text of the value can be written and read back: it holds
        no part of itself and nests no deeper than maxDepth. JUCE's writer
        recurses once per level and never ends on a value that holds itself,
        so data a script made is checked with this before it is written. */
    static Result checkWritable (const var& value);

    /** Why data whose parts repeat too often (Shape) is refused. */
    static constexpr const char* repeatsItsParts = "its data holds its own parts over and over, far more objects than it has once written out";
};

} // namespace juce
