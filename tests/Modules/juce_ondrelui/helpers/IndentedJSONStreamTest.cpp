#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

namespace
{
    String indentedByJUCE (const var& v)
    {
        MemoryOutputStream out;
        JSON::writeToStream (out, v, false, 15);
        return out.toUTF8();
    }

    /** The one-line text passed through, in runs of chunk bytes (0: all at once). */
    String indentedFromOneLine (const var& v, size_t chunk)
    {
        const String oneLine = JSON::toString (v, true, 15);
        const auto* bytes = oneLine.toRawUTF8();
        const size_t size = oneLine.getNumBytesAsUTF8();

        MemoryOutputStream out;
        {
            IndentedJSONStream indented (out);
            for (size_t from = 0; from < size;)
            {
                const size_t n = chunk == 0 ? size - from : jmin (chunk, size - from);
                indented.write (bytes + from, n);
                from += n;
            }
            indented.flush();
        }
        return out.toUTF8();
    }
}

// The indented layout made from the one-line text is byte for byte what
// JUCE's writer gives when it writes the data indented, whatever the runs the
// text arrives in.
TEST (IndentedJSONStream, GivesTheBytesOfTheIndentedWriter)
{
    struct Case { const char* name; const char* json; };
    const Case cases[] = {
        { "an empty object", "{}" },
        { "an empty list", "[]" },
        { "empty ones inside", R"({"a": {}, "b": [], "c": [{}, [], [[]], {"d": {}}]})" },
        { "values of every kind", R"({"i": 1, "f": 0.125, "n": -3e20, "t": true, "no": false, "z": null, "s": "text"})" },
        { "separators and brackets in strings", R"({"a, b": "x, y: {[z]}", "q": "\"quoted\", \\ back", "k{": ["]", "[", "}, {"]})" },
        { "escapes and characters beyond ASCII", "{\"t\": \"line\\nbreak\\ttab\", \"u\": \"\\u00e9\\ud83c\\udf89\"}" },
        { "nested lists of objects", R"([{"a": [1, 2, {"b": [3, [4, 5]]}]}, {"c": [[[{}]]]}])" },
        { "a list of numbers", "[1, 2, 3, 4.5]" },
        { "a plain value", "42" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const var v = JSON::parse (c.json);
        const String expected = indentedByJUCE (v);
        for (size_t chunk : { (size_t) 0, (size_t) 1, (size_t) 2, (size_t) 7 })
            EXPECT_EQ (indentedFromOneLine (v, chunk), expected) << "runs of " << (int) chunk;
    }
}

TEST (IndentedJSONStream, GivesTheBytesOfTheIndentedWriterForADeepTree)
{
    // Deep enough that levels far from the top are counted right.
    var root (new DynamicObject());
    var node = root;
    for (int i = 0; i < 120; ++i)
    {
        var child (new DynamicObject());
        node.getDynamicObject()->setProperty ("n" + String (i), Array<var> { i, child, Array<var>() });
        node = child;
    }
    EXPECT_EQ (indentedFromOneLine (root, 5), indentedByJUCE (root));
}
