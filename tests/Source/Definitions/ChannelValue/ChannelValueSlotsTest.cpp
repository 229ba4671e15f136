#include <gtest/gtest.h>
#include "Definitions/ChannelValue/ChannelValueSlots.h"

#include <cstdint>
#include <set>
#include <stdexcept>

namespace
{
    // Only the addresses are used: the table never reaches into a channel.
    SubFixtureChannel* slotsTestChannel (int i)   { return reinterpret_cast<SubFixtureChannel*> ((std::uintptr_t) (i + 1) * 64); }

    ChannelValuePtr slotsTestValue (float end)
    {
        auto v = std::make_shared<ChannelValue>();
        v->values = { -1.0f, end };
        return v;
    }
}

// A slot keeps its channel until erased; a freed slot goes to the next new
// channel, and the channel that had it falls back to its own entry or none.
TEST (ChannelValueSlots, SlotsAreStableAndAReusedSlotNeverGivesAnotherChannelsValue)
{
    ChannelValueSlots t;
    auto* a = slotsTestChannel (0);
    auto* b = slotsTestChannel (1);
    auto* c = slotsTestChannel (2);
    t[a] = slotsTestValue (0.1f);
    t[b] = slotsTestValue (0.2f);
    const int slotA = t.slotOf (a), slotB = t.slotOf (b);
    EXPECT_NE (slotA, slotB);
    t[a] = slotsTestValue (0.3f);   // a new value, the same slot
    EXPECT_EQ (t.slotOf (a), slotA);
    ASSERT_NE (t.valueAt (a, slotA), nullptr);
    EXPECT_FLOAT_EQ ((*t.valueAt (a, slotA))->getEndValue(), 0.3f);

    t.erase (a);
    EXPECT_EQ (t.valueAt (a, slotA), nullptr);
    EXPECT_EQ (t.count (a), 0u);
    t[c] = slotsTestValue (0.5f);
    EXPECT_EQ (t.slotOf (c), slotA);   // reused
    EXPECT_EQ (t.valueAt (a, slotA), nullptr) << "a stale slot must not give c's value to a";

    // A channel asking with a stale or missing slot still finds its own value.
    EXPECT_FLOAT_EQ ((*t.valueAt (b, -1))->getEndValue(), 0.2f);
    EXPECT_FLOAT_EQ ((*t.valueAt (b, slotA))->getEndValue(), 0.2f);
    EXPECT_FLOAT_EQ ((*t.valueAt (b, 99))->getEndValue(), 0.2f);
    EXPECT_FLOAT_EQ (t.at (c)->getEndValue(), 0.5f);
    EXPECT_THROW (t.at (a), std::out_of_range);

    t.clear();
    EXPECT_TRUE (t.empty());
    EXPECT_EQ (t.valueAt (b, slotB), nullptr);
    EXPECT_TRUE (t.begin() == t.end());
}

// Iteration, find and erase by iterator read like the map the table replaced:
// freed slots are skipped, every held entry is seen once.
TEST (ChannelValueSlots, IterationSkipsFreedSlots)
{
    ChannelValueSlots t;
    for (int i = 0; i < 6; ++i)
        t[slotsTestChannel (i)] = slotsTestValue ((float) i / 10.0f);
    t.erase (slotsTestChannel (0));
    t.erase (t.find (slotsTestChannel (3)));
    t.erase (slotsTestChannel (5));
    EXPECT_TRUE (t.find (slotsTestChannel (3)) == t.end());
    ASSERT_TRUE (t.find (slotsTestChannel (4)) != t.end());
    EXPECT_EQ (t.find (slotsTestChannel (4))->first, slotsTestChannel (4));

    std::set<SubFixtureChannel*> seen;
    for (auto& [channel, value] : t)
    {
        EXPECT_TRUE (seen.insert (channel).second);
        EXPECT_NE (value, nullptr);
    }
    EXPECT_EQ (seen, (std::set<SubFixtureChannel*> { slotsTestChannel (1), slotsTestChannel (2), slotsTestChannel (4) }));
    EXPECT_EQ (t.size(), 3u);

    // Assigning through the iteration replaces the held value.
    for (auto& entry : t)
        entry.second = slotsTestValue (0.9f);
    EXPECT_FLOAT_EQ (t.at (slotsTestChannel (2))->getEndValue(), 0.9f);
}
