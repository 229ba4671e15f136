/*
 * Exercises a parameter whose value is held as text whatever is written to it. The tests cover the
 * conversion of numbers, flags, arrays and empty values, the comparison that decides whether
 * listeners are told, the display attributes, and saving and loading. Conversion and comparison
 * are separate steps, which is why a number can count as a change although the stored text ends up
 * the same.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

#include <cmath>

using namespace juce;

namespace
{
// Keeps each notified value in order, so a test can check both how many changes were reported and
// what they carried.
struct ValueCounter : public ParameterListener
{
    void onParameterValueChangedWithValue (Parameter*, var v) override   { values.add (v); }
    Array<var> values;
};
} // namespace

TEST (StringParameter, NewParameter)
{
    StringParameter p ("Name", "The name", "abc");

    EXPECT_EQ (p.getValue().toString(), "abc");
    EXPECT_EQ (p.getTypeString(), "String");
    EXPECT_EQ (p.type, Controllable::STRING);
    EXPECT_EQ (p.valueHint, "string");
    EXPECT_FALSE (p.rangeSupported);
    EXPECT_FALSE (p.hasRange());
    EXPECT_TRUE (p.getOSCQueryRange().isVoid());
    EXPECT_EQ (p.widgetKind, (int) StringParameter::TEXT);
    EXPECT_FALSE (p.valueOverridden);
}

TEST (StringParameter, EveryValueIsStoredAsText)
{
    struct Case { var in; const char* stored; };
    // A lone integer keeps its digits, while a double or a flag is written with three decimals, so
    // 0.25 gives "0.250" and true gives "1.000". Inside an array each element gets three decimals,
    // integers and numeric texts too, joined by spaces: { 1, 2.5, "3" } gives "1.000 2.500 3.000".
    // An empty array gives an empty text, but a void value gives "0.000". Texts are stored
    // untouched, outer spaces included.
    const Case cases[] = {
        { 42,                                "42" },
        { -7,                                "-7" },
        { (int64) 5000000000LL,              "5000000000" },     // all digits, not wrapped to 32 bits
        { 0.25,                              "0.250" },
        { 0.5,                               "0.500" },
        { true,                              "1.000" },
        { false,                             "0.000" },
        { var(),                             "0.000" },
        { var (new DynamicObject()),         "0.000" },
        { Array<var> { 1, 2 },               "1.000 2.000" },
        { Array<var> { 1, 2.5, "3" },        "1.000 2.500 3.000" },
        { Array<var>(),                      "" },
        { "abc",                             "abc" },
        { "  spaced  ",                      "  spaced  " },
        { String(),                          "" },
    };

    for (auto& c : cases)
    {
        // Starting from "start", which no row expects, shows that each result came from the set,
        // the empty texts included.
        StringParameter p ("Name", "", "start");
        p.setValue (c.in);
        EXPECT_TRUE (p.getValue().isString()) << c.stored;
        EXPECT_EQ (p.getValue().toString(), c.stored) << "from " << JSON::toString (c.in, true);
    }

    // Not-a-number and infinities become some text, never a crash or a non-text.
    for (double odd : { std::nan (""), HUGE_VAL, -HUGE_VAL })
    {
        // Only a non-empty text is required, as the exact spelling of these values is left open.
        StringParameter p ("Name", "", "start");
        p.setValue (odd);
        EXPECT_TRUE (p.getValue().isString());
        EXPECT_TRUE (p.getValue().toString().isNotEmpty());
    }
}

TEST (StringParameter, ChangesCompareTexts)
{
    StringParameter p ("Name", "", "abc");
    ValueCounter counter;
    p.addParameterListener (&counter);

    // Setting the value it was built with is no change, so the listener hears nothing.
    p.setValue ("abc");
    EXPECT_TRUE (counter.values.isEmpty());

    // The comparison is case sensitive: "ABC" replaces "abc" and is reported once, and the repeat
    // is silent.
    p.setValue ("ABC");
    p.setValue ("ABC");
    EXPECT_EQ (counter.values, Array<var> ({ "ABC" }));

    // The double's own text is not the stored "0.500": each set is a change.
    p.setValue (0.5);
    p.setValue (0.5);
    EXPECT_EQ (counter.values, Array<var> ({ "ABC", "0.500", "0.500" }));

    // An integer whose text is the stored one is no change.
    p.setValue ("12");
    p.setValue (12);
    // The four are "ABC", "0.500" twice and "12"; the integer 12 adds none.
    EXPECT_EQ (counter.values.size(), 4);

    // Texts are not blended: the result is the current text, even at weight 1.0.
    EXPECT_EQ (p.interpolateTo ("other", 0.5).toString(), "12");
    EXPECT_EQ (p.interpolateTo (var(), 1.0).toString(), "12");

    // counter is declared after p and so destroyed before it; without this line p would be left
    // holding a dangling listener.
    p.removeParameterListener (&counter);
}

TEST (StringParameter, Attributes)
{
    StringParameter p ("Name", "", "");

    EXPECT_EQ (p.getAttribute ("prefix").toString(), "");
    EXPECT_FALSE ((bool) p.getAttribute ("multiline"));

    const auto names = p.getValidAttributes();
    // Guards the indexing from the end below.
    ASSERT_GE (names.size(), 4);
    // The text parameter's own attributes come last, in this order, after general ones such as
    // alwaysNotify.
    EXPECT_EQ (names[names.size() - 3], "multiline");
    EXPECT_EQ (names[names.size() - 2], "prefix");
    EXPECT_EQ (names[names.size() - 1], "suffix");
    EXPECT_TRUE (names.contains ("alwaysNotify"));

    // Values are converted to the attribute's type: 1 becomes true, and the 5 given as suffix
    // becomes "5".
    p.setAttribute ("multiline", 1);
    p.setAttribute ("prefix", "$");
    p.setAttribute ("suffix", 5);
    p.setAttribute ("alwaysNotify", true);
    EXPECT_TRUE (p.multiline);
    EXPECT_EQ (p.prefix, "$");
    EXPECT_EQ (p.suffix, "5");
    EXPECT_TRUE (p.alwaysNotify);
    EXPECT_TRUE ((bool) p.getAttribute ("multiline"));
    EXPECT_EQ (p.getAttribute ("suffix").toString(), "5");

    // A definition sets them like any attribute.
    StringParameter defined ("Name", "", "");
    defined.applyDefinition (JSON::parse (R"({"prefix": "> ", "multiline": true, "default": 3})"));
    EXPECT_EQ (defined.prefix, "> ");
    EXPECT_TRUE (defined.multiline);
    // The definition's default goes through the same conversion to text as any value, and it marks
    // the value as overridden, which a new parameter is not.
    EXPECT_EQ (defined.getValue().toString(), "3");
    EXPECT_TRUE (defined.valueOverridden);
}

TEST (StringParameter, SavedFormRoundTrip)
{
    StringParameter p ("Host", "", "localhost");
    // The full form is needed here, since the test also reads the type from the saved data.
    p.saveValueOnly = false;
    p.setValue ("10.0.0.2");

    const var saved = p.getJSONData();
    EXPECT_EQ (saved["value"].toString(), "10.0.0.2");
    EXPECT_EQ (saved["type"].toString(), "String");

    StringParameter loaded ("Host", "", "localhost");
    loaded.loadJSONData (saved);
    EXPECT_EQ (loaded.getValue().toString(), "10.0.0.2");
    // Saving the loaded parameter again must give the same JSON text, which covers every saved
    // property and not just the value.
    EXPECT_EQ (JSON::toString (loaded.getJSONData(), true), JSON::toString (saved, true));

    // A number in a file still loads as text.
    StringParameter fromNumber ("Host", "", "");
    fromNumber.loadJSONData (JSON::parse (R"({"value": 12})"));
    EXPECT_TRUE (fromNumber.getValue().isString());
    EXPECT_EQ (fromNumber.getValue().toString(), "12");
}
