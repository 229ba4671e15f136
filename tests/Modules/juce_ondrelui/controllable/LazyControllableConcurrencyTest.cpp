#include <gtest/gtest.h>
#include "LazyControllableFixture.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/ThreadsAtOnce.h"


using namespace juce;
using namespace lumivar::test;

// Threads that need a member at once, through it or by address, all get the
// one the container holds: a copy made by a lost race must never be used.
TEST (LazyControllableConcurrency, ThreadsMakingAMemberAtOnceShareOne)
{
    ScopedMainEngine env;
    constexpr int numThreads = 8;
    for (int round = 0; round < 20; ++round)
    {
        LazyOwner owner;
        std::vector<Controllable*> got (numThreads, nullptr);
        runOnThreadsAtOnce (numThreads, [&] (int t)
        {
            got[(size_t) t] = (t % 2 == 0) ? (Controllable*) owner.last.get() : owner.getControllableForAddress ("/last");
        });

        ASSERT_NE (got[0], nullptr);
        for (auto* c : got)
            EXPECT_EQ (c, got[0]);
        EXPECT_EQ (owner.names(), "A | B | Last");
    }
}
