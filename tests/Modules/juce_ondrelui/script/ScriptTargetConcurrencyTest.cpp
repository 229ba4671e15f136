#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ThreadsAtOnce.h"

#include <thread>

using namespace juce;

namespace
{
struct UpdateCounter : public ScriptTarget::ScriptTargetListener
{
    void scriptObjectUpdated (ScriptTarget*) override   { ++updates; }
    std::atomic<int> updates { 0 };
};
} // namespace

// A target's side (its script object and listeners) is made by the first
// thread that asks: threads racing for it share one script object, the one
// that finds its target, and every listener added meanwhile hears updates.
TEST (ScriptTarget, SideFirstAskedOnManyThreadsIsShared)
{
    constexpr int numThreads = 8;
    for (int round = 0; round < 20; ++round)
    {
        FloatParameter level ("Level", "", 0.5f, 0.0f, 1.0f);
        std::vector<UpdateCounter> counters (numThreads);
        std::vector<DynamicObject*> objects (numThreads, nullptr);

        lumivar::test::runOnThreadsAtOnce (numThreads, [&] (int t)
        {
            if (t % 2 == 0)
                level.addScriptTargetListener (&counters[(size_t) t]);
            objects[(size_t) t] = t % 4 < 2 ? level.scriptObject.getDynamicObject()
                                            : level.getScriptObject().getDynamicObject();
        });

        auto* made = level.scriptObject.getDynamicObject();
        ASSERT_NE (made, nullptr);
        for (auto* o : objects)
            ASSERT_EQ (o, made) << "round " << round;
        EXPECT_EQ (ScriptTarget::findTarget (var (made)), &level);

        level.updateScriptObject();
        for (int t = 0; t < numThreads; t += 2)
            EXPECT_GE (counters[(size_t) t].updates.load(), 1) << "round " << round << ", listener " << t;
        for (int t = 0; t < numThreads; t += 2)
            level.removeScriptTargetListener (&counters[(size_t) t]);
    }
}
