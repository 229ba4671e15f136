#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

TEST (SafeJSON, RefusesWhatWouldOverflowTheParserAndReadsTheRest)
{
    const String deep = String::repeatedString ("[", 100000);
    const String atLimit = String::repeatedString ("[", SafeJSON::maxDepth) + String::repeatedString ("]", SafeJSON::maxDepth);
    const String overLimit = "[" + atLimit + "]";

    struct Case { const char* name; String text; String error; };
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
            EXPECT_TRUE (r.wasOk()) << c.name << ": " << r.getErrorMessage();
            EXPECT_FALSE (parsed.isVoid()) << c.name;
        }
        else
        {
            EXPECT_EQ (r.getErrorMessage(), c.error) << c.name;
            EXPECT_TRUE (parsed.isVoid()) << c.name;
        }
    }

    // Parsed values are JUCE's own.
    EXPECT_EQ ((int64) SafeJSON::parse ("[9223372036854775807]")[0], std::numeric_limits<int64>::max());
    EXPECT_TRUE (SafeJSON::parse ("{ broken").isVoid());
}
