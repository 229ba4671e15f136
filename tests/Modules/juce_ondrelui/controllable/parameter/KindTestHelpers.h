#pragma once

#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

namespace lumivar::test
{

/** Counts a parameter's synchronous value calls and keeps its queued events. */
struct ParameterRecorder : public juce::ParameterListener,
                           public juce::Parameter::AsyncListener
{
    explicit ParameterRecorder (juce::Parameter& p) : param (p)
    {
        p.addParameterListener (this);
        p.addAsyncParameterListener (this);
    }

    ~ParameterRecorder() override
    {
        param.removeParameterListener (this);
        param.removeAsyncParameterListener (this);
    }

    void onParameterValueChangedWithValue (juce::Parameter*, juce::var v) override   { values.add (v); }
    void newMessage (const juce::Parameter::ParameterEvent& e) override                { events.add ((int) e.type); }

    juce::Parameter& param;
    juce::Array<juce::var> values;
    juce::Array<int> events;
};

/** The saved JSON text of a parameter, written on one line. */
inline juce::String savedText (juce::Parameter& p)
{
    return juce::JSON::toString (p.getJSONData(), true);
}

/** Saves source, loads the text into fresh and expects fresh to save the same text. */
inline void expectRoundTrip (juce::Parameter& source, juce::Parameter& fresh)
{
    const juce::String first = savedText (source);
    fresh.loadJSONData (juce::JSON::parse (first));
    EXPECT_EQ (savedText (fresh), first);
    EXPECT_EQ (juce::JSON::toString (fresh.getValue(), true), juce::JSON::toString (source.getValue(), true));
}

/** Expects v to be an array of exactly these numbers. */
inline void expectComponents (const juce::var& v, std::initializer_list<double> expected)
{
    ASSERT_TRUE (v.isArray()) << v.toString();
    ASSERT_EQ (v.size(), (int) expected.size()) << juce::JSON::toString (v, true);
    int k = 0;
    for (double e : expected)
    {
        EXPECT_TRUE (v[k].isDouble() || v[k].isInt()) << "component " << k;
        EXPECT_DOUBLE_EQ ((double) v[k], e) << "component " << k << " of " << juce::JSON::toString (v, true);
        ++k;
    }
}

inline juce::var list (std::initializer_list<juce::var> items)   { return juce::Array<juce::var> (items); }

} // namespace lumivar::test
