/*
 * Checks SafeJSON and StrictJSONReader against tables of texts, with JUCE's own JSON parser as the
 * reference. The first two tests pin the limits, which are how deep a text may nest and how long
 * an integer may be, and the depth count that has to agree with them. The later tests compare
 * whole trees: each text goes through the strict reader, through SafeJSON::parse and through a
 * reference parse, and varTreeDifference returns an empty string when two trees match. The last
 * test repeats this with bytes read from a stream, where the reference is the same bytes turned
 * into a String first.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/helpers/StrictJSONReader.h>

#include "helpers/TestPaths.h"
#include "helpers/VarTreeDifference.h"

using lumivar::test::varTreeDifference;

using namespace juce;

// Each refused row also pins the position in the message, which is where the scan gave up. In
// "objects count too" every opening level is five characters long, so the 401st brace stands at 5
// * 400 + 1 = column 2001.
TEST (SafeJSON, RefusesWhatWouldOverflowTheParserAndReadsTheRest)
{
    // None of these brackets is ever closed, so the expected error at column 401 shows that the
    // depth is judged while scanning forward, long before the end of the text.
    const String deep = String::repeatedString ("[", 100000);
    // Exactly maxDepth levels must pass and one more must fail, so the pair overLimit and atLimit
    // catches a limit that is off by one in either direction. The messages in the table spell out
    // 400, so they have to change together with SafeJSON::maxDepth.
    const String atLimit = String::repeatedString ("[", SafeJSON::maxDepth) + String::repeatedString ("]", SafeJSON::maxDepth);
    const String overLimit = "[" + atLimit + "]";

    // An empty error means that the text must be accepted; otherwise the whole message has to
    // match, position included.
    struct Case { const char* name; String text; String error; };
    // The number limit goes by the magnitude of the integer part: 9223372036854775807 passes with
    // either sign, while -9223372036854775808 is refused although an int64 could hold it. The
    // reported column is that of the first digit, not of the sign, hence column 3 in
    // "[-9223372036854775808]". Digits after the point are not limited this way, and neither
    // brackets nor digits count inside quotes, single or double, even after an escaped quote.
    const Case cases[] = {
        { "100,000 nested arrays", deep, "Line 1, column 401 : Nested deeper than 400 levels" },
        { "one level too deep", overLimit, "Line 1, column 401 : Nested deeper than 400 levels" },
        { "objects count too", "{\"a\":" + String::repeatedString ("{\"b\":", 400) + "1" + String::repeatedString ("}", 401), "Line 1, column 2001 : Nested deeper than 400 levels" },
        { "depth at the limit", atLimit, {} },
        { "brackets in strings are text", "{\"a\":\"" + deep + "\", \"b\":'[[[\\'[['}", {} },
        { "an escaped quote stays in the string", R"({"a":"x\"[[[[", "b":[1]})", {} },
        { "20 digits", "{\n\"v\":\n  12345678901234567890}", "Line 3, column 3 : Number too large" },
        { "19 digits above 64 bits", "[9223372036854775808]", "Line 1, column 2 : Number too large" },
        { "the lowest 64-bit value", "[-9223372036854775808]", "Line 1, column 3 : Number too large" },
        { "a long integer part before a fraction", "[123456789012345678901234.5]", "Line 1, column 2 : Number too large" },
        { "the largest 64-bit value", "[9223372036854775807, -9223372036854775807]", {} },
        { "long fractions and exponents", "[0.12345678901234567890123, 1.5e300, 2E-300]", {} },
        { "digits in strings and names", R"({"k12345678901234567890":"12345678901234567890"})", {} },
    };

    for (auto& c : cases)
    {
        var parsed;
        const auto r = SafeJSON::parse (c.text, parsed);
        if (c.error.isEmpty())
        {
            // The message is streamed so that a failing row shows why its text was refused.
            EXPECT_TRUE (r.wasOk()) << c.name << ": " << r.getErrorMessage();
            EXPECT_FALSE (parsed.isVoid()) << c.name;
        }
        else
        {
            EXPECT_EQ (r.getErrorMessage(), c.error) << c.name;
            // A refused text must leave the result void, so a caller never sees half a tree.
            EXPECT_TRUE (parsed.isVoid()) << c.name;
        }
    }

    // Parsed values are JUCE's own.
    EXPECT_EQ ((int64) SafeJSON::parse ("[9223372036854775807]")[0], std::numeric_limits<int64>::max());
    // The overload that returns the value has no Result to report, so a void var is its only sign
    // of failure.
    EXPECT_TRUE (SafeJSON::parse ("{ broken").isVoid());
}

// The depth of a value is what the scan counts on its text, however the
// value branches; the walk stops early when asked.
TEST (SafeJSON, TheDepthOfAValueIsTheScansCountOfItsText)
{
    // The innermost "{}" is a level too, so only maxDepth - 1 objects are wrapped around it to
    // reach maxDepth exactly.
    const String deepObjects = String::repeatedString ("{\"a\":", SafeJSON::maxDepth - 1) + "{}" + String::repeatedString ("}", SafeJSON::maxDepth - 1);
    struct Case { const char* text; int depth; };
    // Depth is that of the deepest branch, wherever it stands: in the fourth row the "c" arrays
    // give 1 + 3 = 4 and outdo "b" with 2. Brackets inside a string add nothing, so the third row
    // stays at 2.
    const Case cases[] = {
        { "[]", 1 }, { "{}", 1 }, { "[1, \"[[\", {}]", 2 },
        { R"({"a": {"b": []}, "c": [[[]]], "d": 1})", 4 },
        { R"([[[[1]]], {"x": [2]}])", 4 },
    };
    for (auto& c : cases)
    {
        const var v = JSON::parse (c.text);
        EXPECT_EQ (SafeJSON::depthOf (v), c.depth) << c.text;
        // Ties depthOf to the scan: a text of depth 4 behind 396 opening brackets reaches 400 and
        // passes, and one more bracket makes it fail. The added brackets stay unclosed, which
        // check accepts because it does not judge whether the text is complete.
        EXPECT_TRUE (SafeJSON::check (String::repeatedString ("[", SafeJSON::maxDepth - c.depth) + c.text).wasOk()) << c.text;
        EXPECT_FALSE (SafeJSON::check (String::repeatedString ("[", SafeJSON::maxDepth - c.depth + 1) + c.text).wasOk()) << c.text;
    }

    // A value that is neither array nor object has depth 0, while an empty array already counts as
    // 1.
    EXPECT_EQ (SafeJSON::depthOf (var (5)), 0);
    const var deep = JSON::parse (deepObjects);
    EXPECT_EQ (SafeJSON::depthOf (deep), SafeJSON::maxDepth);
    // With a limit given, the walk ends at the first level beyond it and returns limit + 1, so 11
    // means "deeper than 10" and not the real depth of 400.
    EXPECT_EQ (SafeJSON::depthOf (deep, 10), 11);
}

// Strict JSON is read by the fast reader, anything JUCE reads otherwise or
// refuses the slow way; either way the tree (types, order, texts, bits of
// every double) and the error are JUCE's parser's own.
TEST (SafeJSON, ReadsEveryTextAsJUCEsParserDoes)
{
    const String deepest = String::repeatedString ("[", SafeJSON::maxDepth) + String::repeatedString ("]", SafeJSON::maxDepth);
    const String deepObjects = String::repeatedString ("{\"a\":", SafeJSON::maxDepth - 1) + "{}" + String::repeatedString ("}", SafeJSON::maxDepth - 1);

    // The flag fast says whether StrictJSONReader must take the text itself. False does not mean
    // that the text is invalid: single quotes or trailing commas are refused by the strict reader
    // and still parsed by SafeJSON::parse.
    struct Case { const char* what; String text; bool fast; };
    // Rows with raw non-ASCII bytes are wrapped in CharPointer_UTF8, because a String made from a
    // plain char pointer does not decode them as UTF-8.
    const Case cases[] = {
        { "numbers", "[0, -0, 1, -1, 2147483647, -2147483647, 2147483648, -2147483648, 9223372036854775807, -9223372036854775807,"
                     " 0.1, -0.5, 1e3, 1E-3, 2.5e+10, 0.12345678901234567890123, 1.7976931348623157e308, 5e-324, -0.0, 123456789.123456789]", true },
        { "escapes", String (CharPointer_UTF8 (R"({"a":"tab\tline\nret\rquote\"back\\slash\/ \b\f", "u":"\u00e9\u20ac\u0041", "raw":"é€✓"})")), true },
        { "empty ones", R"({"a":[], "o":{}, "s":"", "n":null, "t":true, "f":false, "nested":[[],{},[{}]]})", true },
        { "a repeated name keeps its first place, the last value", R"({"a":1, "b":2, "a":3})", true },
        { "nesting at the limit", deepest, true },
        { "objects at the limit", deepObjects, true },
        { "whitespace around", " \n\t{\"a\" : [ 1 , 2 ] }\r\n ", true },
        { "single quotes", "{\"a\":'x'}", false },
        { "trailing commas", "{\"a\":[1,2,],}", false },
        { "an escape JUCE keeps", R"({"a":"bell\a other\q"})", false },
        // JUCE keeps each escaped surrogate as a character of its own (three
        // bytes each) and raw UTF-8 as it is: compared byte for byte.
        { "an escaped surrogate pair, as JUCE writes U+1F389", R"({"a":"party \ud83c\udf89!", "\uD83D\uDE00 name":["\ud83d\ude00"]})", true },
        { "a raw four-byte character", String (CharPointer_UTF8 ("{\"a\":\"\xf0\x9f\x8e\x89\", \"\xf4\x8f\xbf\xbf\":1}")), true },
        { "both forms and a lone low surrogate in one text", String (CharPointer_UTF8 ("{\"a\":\"\xf0\x9f\x8e\x89 \\ud83c\\udf89 \\udc00\"}")), true },
        { "a low surrogate before a high one", R"({"a":"\udf89\ud83c"})", false },
        { "an escaped lone high surrogate", R"({"a":"\ud83c"})", false },
        { "a high surrogate before a character", R"({"a":"\ud83cx"})", false },
        { "a high surrogate before another escape", R"({"a":"\ud83c\u0041"})", false },
        { "a raw surrogate as JUCE holds one", String (CharPointer_UTF8 ("{\"a\":\"\xed\xa0\xbc\xed\xbe\x89\"}")), false },
        { "an escaped NUL", R"({"a":"x\u0000y"})", false },
        { "a raw control character", "{\"a\":\"x\ty\"}", false },
       #if ! JUCE_LOG_ASSERTIONS
        // JUCE's parser, the reference here, asserts on an empty name where its assertions are on.
        { "an empty name", R"({"":1})", false },
       #endif
        { "leading zeros and a spaced sign", "[01, - 2]", false },
        { "text after the root", "{\"a\":1} trailing", false },
        { "a number too large", "[12345678901234567890]", false },
        { "one level too deep", "[" + deepest + "]", false },
        { "a scalar root", "42", false },
        { "empty text", "", false },
        { "broken", "{\"a\":[1, 2}", false },
        { "huge exponents, an integer part beyond 64 bits", "[1e400, -1e400, 1e-400, 0." + String::repeatedString ("3", 400) + ", 4" + String::repeatedString ("0", 19) + ".5]", false },
        { "long fractions and tiny exponents", "[0." + String::repeatedString ("3", 400) + ", 1e-300, 123e-2]", true },
        { "cut inside a string", "{\"a\":\"abc", false },
        { "cut inside a number", "{\"a\":[1.", false },
        { "cut after a name", "{\"a\"", false },
        { "cut inside an escape", "{\"a\":\"\\u00", false },
        { "a stray UTF-8 byte", String (CharPointer_UTF8 ("{\"a\":\"x\xff y\"}")), false },
        { "a cut UTF-8 sequence", String (CharPointer_UTF8 ("{\"a\":\"\xc3(\"}")), false },
        { "an escaped lone low surrogate", R"({"a":"\udc00"})", true },
        { "a name the reader uses for room", R"({"compacted":1, "o":{"a":1, "compacted":2}})", true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        var strict;
        // The flag is checked in both directions, so a strict reader that starts to accept a
        // lenient text fails here even if its tree happens to be right.
        EXPECT_EQ (StrictJSONReader::read (c.text, strict, SafeJSON::maxDepth), c.fast);
        if (! c.fast)
        {
            EXPECT_TRUE (strict.isVoid());
        }

        var juces, ours;
        // JUCE's parser runs only on texts that pass the check, since it has no depth limit of its
        // own. For the others the error of the check is the expected one and juces stays void.
        const auto juceResult = SafeJSON::check (c.text).failed() ? SafeJSON::check (c.text) : JSON::parse (c.text, juces);
        const auto ourResult = SafeJSON::parse (c.text, ours);
        EXPECT_EQ (ourResult.getErrorMessage(), juceResult.getErrorMessage());
        EXPECT_EQ (varTreeDifference (ours, juces), String());
        if (c.fast)
        {
            // Compared separately from ours, so a difference can be traced to the strict reader
            // itself.
            EXPECT_EQ (varTreeDifference (strict, juces), String());
        }
    }
}

// The shipped example show, a project as the console saves it, is read by
// the fast reader into JUCE's parser's tree.
TEST (SafeJSON, ReadsTheExampleShowAsJUCEsParserDoes)
{
    // An unreadable file gives an empty string, which the next assertion reports before any
    // parsing is tried.
    const String text = File (lumivar::test::sourceDir()).getChildFile ("docs/examples/first-show.vesk").loadFileAsString();
    ASSERT_TRUE (text.isNotEmpty());
    var strict, juces;
    ASSERT_TRUE (StrictJSONReader::read (text, strict, SafeJSON::maxDepth));
    ASSERT_TRUE (JSON::parse (text, juces).wasOk());
    EXPECT_EQ (varTreeDifference (strict, juces), String());
}

// A project file is read from its stream a block at a time: the tree and the
// error are those its whole text gives as a String (byte-order marks, a NUL,
// bytes that are no UTF-8, JUCE's leniencies, characters across blocks,
// four-byte ones too).
TEST (SafeJSON, ReadsAStreamAsItsTextReads)
{
    // The growing numbers change the length of the elements, so the two-byte and three-byte
    // characters fall at shifting offsets over some 400,000 bytes.
    std::string acrossBlocks = "[";
    for (int i = 0; i < 30000; ++i)
        acrossBlocks += (i > 0 ? ", \"" : "\"") + std::string ("\xc3\xa9\xe2\x82\xac") + std::to_string (i) + "\"";
    acrossBlocks += "]";

    struct Case { const char* what; std::string bytes; bool fast; };
    // Rows that contain a NUL pass their length, because a std::string made from a plain literal
    // would end at the first one. The UTF-16 literal is split before its "1" so that the NUL and
    // the digit are not read as one octal escape. In the row with 65531 spaces the first four-byte
    // character starts at offset 65533 and so straddles offset 65536.
    const Case cases[] = {
        { "strict JSON longer than a block", acrossBlocks, true },
        { "whitespace around", " \r\n{\"a\":[1, 2.5, \"x\"]}\n ", true },
        { "a UTF-8 byte-order mark", "\xef\xbb\xbf{\"a\":1}", false },
        { "a UTF-16 byte-order mark", std::string ("\xff\xfe{\0\"\0a\0\"\0:\0" "1\0}\0", 16), false },
        { "a NUL after the root", std::string ("{\"a\":1}\0 more", 13), false },
        { "a NUL in a string", std::string ("{\"a\":\"x\0y\"}", 11), false },
        { "bytes that are no UTF-8", "{\"a\":\"caf\xe9\"}", false },
        { "a raw surrogate pair", "{\"a\":\"\xed\xa0\xbc\xed\xbe\x89\"}", false },
        { "a character beyond U+10FFFF", "{\"a\":\"\xf4\x90\x80\x80\"}", false },
        { "an overlong four-byte sequence", "{\"a\":\"\xf0\x8f\xbf\xbf\"}", false },
        { "four-byte characters across blocks", std::string (65531, ' ') + "[\"\xf0\x9f\x8e\x89\xf0\x9f\x8e\x89\", \"\\ud83c\\udf89\"]", true },
        { "a cut four-byte character", "[\"\xf0\x9f\x8e\"]", false },
        { "single quotes", "{\"a\":'x'}", false },
        { "broken", "{\"a\":[1,", false },
        { "nothing", "", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        var fromText, fromStream, strict;
        // createStringFromData picks the encoding from a byte-order mark, so the reference for the
        // UTF-16 row is the decoded text.
        const auto expected = SafeJSON::parse (String::createStringFromData (c.bytes.data(), (int) c.bytes.size()), fromText);

        // The stream reads c.bytes in place without a copy, so the bytes must outlive it.
        MemoryInputStream in (c.bytes.data(), c.bytes.size(), false);
        const auto result = SafeJSON::parse (in, fromStream);
        EXPECT_EQ (result.getErrorMessage(), expected.getErrorMessage());
        EXPECT_EQ (varTreeDifference (fromStream, fromText), String());

        // The first stream has been consumed by the parse, so the strict reader gets a fresh one
        // over the same bytes.
        MemoryInputStream again (c.bytes.data(), c.bytes.size(), false);
        EXPECT_EQ (StrictJSONReader::read (again, strict, SafeJSON::maxDepth), c.fast);
    }
}
