#include "SelectionWorld.h"
#include <thread>

using namespace juce;
using namespace lumivar::test;

// Groups 1-4 in a ring (each selects the next and its own fixture): two
// threads compute it from opposite ends at once. Each computation holds the
// one selection lock for its whole walk, so neither waits for the other
// halfway down the chain, and each sees the whole ring. A user on another
// thread holds the lock from its computation to the end of its read: a
// nested computation on the other thread rewrites the group's results.
TEST (SelectionConcurrency, ACyclicChainComputedFromBothEnds)
{
    SelectionWorld w;
    for (int id = 1; id <= 4; ++id)
        w.fixture (id);
    for (int id = 1; id <= 4; ++id)
    {
        auto* g = w.group (id);
        SelectionWorld::line (g->selection, "g", id % 4 + 1);
        SelectionWorld::line (g->selection, "f", id);
    }

    auto* first = w.brain->getGroupById (1);
    auto* last = w.brain->getGroupById (4);
    std::atomic<int> wrong { 0 };

    auto compute = [&wrong] (Group* g)
    {
        for (int i = 0; i < 300; ++i)
        {
            const ScopedLock sl (CommandSelectionManager::getSelectionLock());
            g->selection.computeSelection();
            if (g->selection.computedSelectedFixtures.size() != 4)
                ++wrong;
        }
    };

    std::thread a (compute, first);
    std::thread b (compute, last);
    a.join();
    b.join();
    EXPECT_EQ (wrong.load(), 0);
}

TEST (SelectionConcurrency, SharedRandomDrawsFromTwoThreads)
{
    SelectionWorld w;
    for (int id = 1; id <= 6; ++id)
        w.fixture (id);
    CommandSelectionManager other;
    for (auto* m : { &w.selection, &other })
        SelectionWorld::line (*m, "f", 1, 6)->filter->setValueWithData ("shuffle");

    auto shuffle = [] (CommandSelectionManager* m, int* sizes)
    {
        for (int i = 0; i < 200; ++i)
        {
            const ScopedLock sl (CommandSelectionManager::getSelectionLock());
            m->computeSelection();
            *sizes += m->computedSelectedSubFixtures.size();
        }
    };
    auto draw = [&w] (int* sum)
    {
        for (int i = 0; i < 2000; ++i)
            *sum += w.brain->withRandom ([] (Random& r) { return r.nextInt (3); });
    };

    int sizesA = 0, sizesB = 0, sum = 0;
    std::thread a (shuffle, &w.selection, &sizesA);
    std::thread b (shuffle, &other, &sizesB);
    std::thread c (draw, &sum);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ (sizesA, 1200);
    EXPECT_EQ (sizesB, 1200);
}
