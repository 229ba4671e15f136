#include <gtest/gtest.h>
#include "Definitions/ChannelValue/ChannelValueSlots.h"

#include <cstdint>
#include <functional>
#include <vector>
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

// The values set aside trade back slot by slot or all at once, each slot
// keeping its channel and the phase's lookup; a freed slot takes its spare
// value with it, and a slot made later (new or reused) sets nothing aside.
// Only what can write a held value counts as a change of them.
TEST (ChannelValueSlots, SpareValuesTradeBackAndGoWithTheirSlot)
{
    ChannelValueSlots t;
    auto* a = slotsTestChannel (0);
    auto* b = slotsTestChannel (1);
    t[a] = slotsTestValue (0.1f);
    t[b] = slotsTestValue (0.2f);
    const int slotA = t.slotOf (a), slotB = t.slotOf (b);
    t.makeSpare();
    EXPECT_EQ (t.spareAt (slotA), nullptr);

    const auto a2 = slotsTestValue (0.5f), b2 = slotsTestValue (0.6f);
    const auto a1 = t.heldAt (slotA), b1 = t.heldAt (slotB);
    const long countA1 = a1.use_count();
    auto changes = t.getHeldChanges();
    t.swapWithSpareAt (slotA);
    EXPECT_EQ (t.heldAt (slotA), nullptr);
    EXPECT_EQ (t.spareAt (slotA), a1);
    EXPECT_EQ (a1.use_count(), countA1) << "a trade counts no reference";
    t.holdAt (slotA, a2);
    t.swapWithSpareAt (slotB);
    t.holdAt (slotB, b2);
    EXPECT_EQ (t.getHeldChanges(), changes) << "the slot-by-slot writes leave the count to their caller";

    // All at once: the first values come back, channels and lookups as they were.
    t.tradeWithSpare();
    EXPECT_EQ (t.heldAt (slotA), a1);
    EXPECT_EQ (t.heldAt (slotB), b1);
    EXPECT_EQ (t.spareAt (slotA), a2);
    EXPECT_EQ (t.spareAt (slotB), b2);
    EXPECT_EQ (t.channelAt (slotA), a);
    ASSERT_NE (t.valueAt (b, slotB), nullptr);
    EXPECT_EQ (*t.valueAt (b, slotB), b1);
    t.tradeWithSpare();
    EXPECT_EQ (t.heldAt (slotA), a2);
    EXPECT_EQ (t.spareAt (slotA), a1);

    // Reads count nothing; what hands out a value to write, or frees, does.
    const auto& ct = t;
    for (const auto& e : ct)
        EXPECT_NE (e.second, nullptr);
    EXPECT_NE (ct.find (a), ct.end());
    EXPECT_EQ (t.getHeldChanges(), changes);
    const std::vector<std::function<void()>> writers {
        [&] { t.find (a); },
        [&] { t.begin(); },
        [&] { t[b]; },
        [&] { t.beginStaging(); t.stage (a, slotsTestValue (0.7f)); t.commitStaged ([] (SubFixtureChannel*, int, bool) {}); },
    };
    for (size_t i = 0; i < writers.size(); ++i)
    {
        writers[i]();
        EXPECT_GT (t.getHeldChanges(), changes) << "writer " << i;
        changes = t.getHeldChanges();
    }

    t.erase (a);
    EXPECT_GT (t.getHeldChanges(), changes);
    EXPECT_EQ (t.spareAt (slotA), nullptr) << "a freed slot drops its spare value";
    auto* c = slotsTestChannel (2);
    t[c] = slotsTestValue (0.8f);
    EXPECT_EQ (t.slotOf (c), slotA) << "the freed slot is reused";
    auto* d = slotsTestChannel (3);
    t[d] = slotsTestValue (0.9f);
    const int slotD = t.slotOf (d);
    EXPECT_EQ (t.spareAt (slotD), nullptr);
    t.tradeWithSpare();
    EXPECT_EQ (t.channelAt (slotA), c);
    EXPECT_EQ (t.channelAt (slotD), d);
    EXPECT_EQ (t.heldAt (slotD), nullptr);
    EXPECT_EQ (t.valueAt (d, slotD) != nullptr ? *t.valueAt (d, slotD) : nullptr, nullptr);

    t.clear();
    t[a] = slotsTestValue (0.1f);
    t.makeSpare();
    EXPECT_EQ (t.spareAt (t.slotOf (a)), nullptr) << "clear drops the spare values";
}
