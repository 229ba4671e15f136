/*
 * Checks how a ChannelValue turns a position between 0 and 1 into a level. A table of values, step
 * weights, position and current level goes through a helper that builds the object, then through
 * getValueAt. A second test reads the start and end values as the list is replaced and emptied.
 */
#include <gtest/gtest.h>
#include "Definitions/ChannelValue/ChannelValue.h"

namespace
{
    struct ValueAtCase
    {
        std::vector<float> values;
        std::vector<float> steps;
        double position;
        double current;
        float expected;
    };

    std::unique_ptr<ChannelValue> make (const ValueAtCase& c)
    {
        auto v = std::make_unique<ChannelValue>();
        // Emptied first, so the row's values are the only ones held and an empty row really tests
        // an empty list.
        v->values.clearQuick();
        for (auto x : c.values)
            v->values.add (x);
        for (auto s : c.steps)
        {
            v->stepSizes.add (s);
            // The total is kept by hand beside the steps. Weights 1 and 3 total 4, so position
            // 0.25 ends the first step, and 0.5 is a third of the way through the second: 1 - 1/3.
            v->totalStepSize += s;
        }
        return v;
    }
}

TEST (ChannelValueTest, ValueAtPositionTable)
{
    const std::vector<ValueAtCase> cases {
        // -1 stands for the channel's current value.
        { { -1, 0.6f }, {}, 0.5, 0.2, 0.4f },
        { { -1, 0.6f }, {}, 0.0, 0.2, 0.2f },
        { { -1, 0.6f }, {}, 1.0, 0.2, 0.6f },
        // A release ends on the channel's own value.
        { { 0.8f, -1 }, {}, 1.0, 0.3, 0.3f },
        // A path: steps weigh 1 and 3.
        { { -1, 1, 0 }, { 1, 3 }, 0.25, 0.0, 1.0f },
        { { -1, 1, 0 }, { 1, 3 }, 0.5, 0.0, 1.0f - 1.0f / 3.0f },
        { { -1, 1, 0 }, { 1, 3 }, 1.0, 0.0, 0.0f },
        // No values at all: the current value at the ends and between.
        { {}, {}, 0.0, 0.7, 0.7f },
        { {}, {}, 1.0, 0.7, 0.7f },
        { {}, {}, 0.5, 0.7, 0.7f },
        // Zero-length steps have reached their end instead of dividing by zero.
        { { 0.2f, 0.9f, 0.4f }, { 0, 0 }, 0.5, 0.0, 0.9f },
        { { 0.2f, 0.9f, 0.4f }, { 0, 1 }, 0.5, 0.0, 0.65f },
        { { 0.2f, 0.9f, 0.4f }, {}, 0.5, 0.0, 0.9f },
        { { 0.5f }, {}, 0.5, 0.0, 0.5f },
    };

    for (size_t i = 0; i < cases.size(); ++i)
    {
        auto v = make (cases[i]);
        const float got = v->getValueAt (cases[i].position, cases[i].current);
        // 0 / 0 would show here as NaN.
        EXPECT_FALSE (std::isnan (got)) << "case " << i;
        EXPECT_NEAR (cases[i].expected, got, 1e-5f) << "case " << i;
    }
}

TEST (ChannelValueTest, StartAndEndOfEmptyAndDefaultValues)
{
    ChannelValue v;
    EXPECT_EQ (-1.0f, v.getStartValue());
    EXPECT_EQ (-1.0f, v.getEndValue());
    v.values = { 0.1f, 0.5f, 0.3f };
    EXPECT_EQ (0.1f, v.getStartValue());
    EXPECT_EQ (0.3f, v.getEndValue());
    v.values.clear();
    EXPECT_EQ (-1.0f, v.getStartValue());
    EXPECT_EQ (-1.0f, v.getEndValue());
}
