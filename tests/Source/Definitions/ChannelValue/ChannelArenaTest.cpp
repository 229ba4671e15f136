#include <gtest/gtest.h>

#include "Definitions/ChannelValue/ChannelArena.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/ChannelValue/SubFixturePhysicalChannel.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>

namespace
{
    struct alignas (64) Slot { char bytes[200]; };

    bool alignedOn (const void* p, std::size_t a)   { return reinterpret_cast<std::uintptr_t> (p) % a == 0; }
}

TEST (ChannelArenaTest, PacksSlotsReusesFreedOnesAndSendsOtherSizesToTheHeap)
{
    if (! ChannelArena::enabled)
        GTEST_SKIP() << "no channel arena in a sanitizer build: every object comes from the ordinary heap";

    ChannelArena arena (sizeof (Slot), alignof (Slot));

    // More than one block's worth, each slot aligned, writable in full and
    // distinct from every other.
    const int count = (int) (ChannelArena::blockBytes / sizeof (Slot)) + 10;
    std::vector<void*> slots;
    std::set<void*> distinct;
    for (int i = 0; i < count; ++i)
    {
        auto* p = arena.allocate (sizeof (Slot));
        ASSERT_TRUE (alignedOn (p, alignof (Slot)));
        ASSERT_TRUE (arena.owns (p));
        std::memset (p, i & 0xff, sizeof (Slot));
        slots.push_back (p);
        distinct.insert (p);
    }
    EXPECT_EQ ((int) distinct.size(), count);
    // Side by side within a block: the cycle streams through them.
    EXPECT_EQ (static_cast<char*> (slots[1]) - static_cast<char*> (slots[0]), (std::ptrdiff_t) sizeof (Slot));
    for (int i = 0; i < count; ++i)
        ASSERT_EQ (static_cast<unsigned char*> (slots[(size_t) i])[sizeof (Slot) - 1], (unsigned char) (i & 0xff));

    // A freed slot is the next one handed out.
    arena.release (slots[5], sizeof (Slot));
    EXPECT_EQ (arena.allocate (sizeof (Slot)), slots[5]);

    // Another size is not the arena's, and goes back where it came from.
    auto* other = arena.allocate (sizeof (Slot) * 3);
    EXPECT_FALSE (arena.owns (other));
    EXPECT_TRUE (alignedOn (other, alignof (Slot)));
    arena.release (other, sizeof (Slot) * 3);

    for (auto* p : slots)
        arena.release (p, sizeof (Slot));
    arena.release (nullptr, sizeof (Slot));
}

TEST (ChannelArenaTest, ChannelsAndPhysicalChannelsLiveInTheirArenas)
{
    // Built and deleted through their own operators: aligned, and the slot
    // of a deleted one is reused by the next.
    auto* a = new SubFixtureChannel();
    EXPECT_TRUE (alignedOn (a, alignof (SubFixtureChannel)));
    delete a;
    auto* b = new SubFixtureChannel();
    if (ChannelArena::enabled)
    {
        EXPECT_EQ (b, a);
    }
    delete b;

    auto p = std::make_unique<SubFixturePhysicalChannel>();
    EXPECT_TRUE (alignedOn (p.get(), alignof (SubFixturePhysicalChannel)));
    auto* raw = p.get();
    p.reset();
    auto q = std::make_unique<SubFixturePhysicalChannel>();
    if (ChannelArena::enabled)
    {
        EXPECT_EQ (q.get(), raw);
    }
}
