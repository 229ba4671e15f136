#include <gtest/gtest.h>
#include "LazyControllableFixture.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/ThreadsAtOnce.h"
#include "helpers/MessageLoop.h"
#include <atomic>
#include <thread>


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

namespace
{
    /** An item (its view members made when first needed) and a curve made when
        first needed, whose builds set values, ranges and keys of their own. */
    struct LazyShow : ControllableContainer
    {
        static ControllableContainer* makeCurve()
        {
            auto* a = new Automation ("Curve");
            a->addKey (0, 0, false);
            a->addKey (1, 1, false);
            return a;
        }
        static inline const LazyContainerSlot::Spec curveSpec { "Curve", makeCurve };

        LazyShow() : ControllableContainer ("Show")
        {
            saveAndLoadRecursiveData = true;
            addChildContainer (&item);
            curve.placeAfterLastChild();
        }

        BaseItem item { "Item" };
        LazyChildContainer<Automation> curve { *this, curveSpec };
    };
}

// An expression fills its script objects on its own thread, holding the
// message thread still: the members it makes come with their defaults, which
// a save wrote already. Nothing of the show is marked changed, then or when
// the message thread looks later; a set made on another thread still is.
TEST (LazyControllableConcurrency, MembersMadeForAnExpressionMarkNothing)
{
    ScopedMainEngine env;
    auto* show = new LazyShow();
    env.engine.addChildContainer (show, true);
    const auto textBefore = JSON::toString (env.engine.getJSONData());
    const auto stampBefore = env.engine.getProjectFormStamp();
    ASSERT_EQ (show->curve.getIfMade(), nullptr);

    // The lock waits for the message thread, which runs its loop meanwhile.
    std::atomic<bool> filled { false }, gained { false };
    std::thread filler ([&]
    {
        const ScriptStructureLock treeLock;
        gained = treeLock.lockWasGained();
        if (gained)
            env.engine.getScriptObject();
        filled = true;
    });
    pumpUntil ([&] { return filled.load(); }, 60000);
    filler.join();
    ASSERT_TRUE (gained);
    drainMessages();

    ASSERT_NE (show->curve.getIfMade(), nullptr) << "the script object made the members";
    EXPECT_EQ (show->curve->items.size(), 2);
    EXPECT_EQ (env.engine.getProjectFormStamp(), stampBefore);
    EXPECT_EQ (JSON::toString (env.engine.getJSONData()), textBefore);

    auto* size = dynamic_cast<Parameter*> (show->item.getControllableForAddress ("/viewUISize"));
    ASSERT_NE (size, nullptr);
    std::thread ([size] { size->setValue (Array<var> { 50.0f, 60.0f }); }).join();
    drainMessages();
    EXPECT_NE (env.engine.getProjectFormStamp(), stampBefore);
}
