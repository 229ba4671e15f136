#include <gtest/gtest.h>
#include <functional>
#include <thread>
#include "EngineFixture.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using lumivar::test::EngineWorld;

namespace
{
    FloatParameter* addLevel (Engine& engine, const String& name)
    {
        return static_cast<FloatParameter*> (engine.addControllable (new FloatParameter (name, "", 0.0f, 0.0f, 100.0f)));
    }

    /** Counts the "changed" notices the window's title follows. */
    struct ChangeNotices : public EngineListener
    {
        explicit ChangeNotices (Engine& e) : engine (e)    { engine.addEngineListener (this); }
        ~ChangeNotices() override                          { engine.removeEngineListener (this); }
        void fileChanged() override                        { ++count; }

        Engine& engine;
        int count = 0;
    };
}

// The document's mark (the title's " *" and the window's question) follows
// every change a save would write, however it was made, once the watch has
// looked; a save takes it down again.
TEST (EngineChangedMark, FollowsEveryChangeASaveWouldWrite)
{
    EngineWorld world;
    auto* level = addLevel (world.engine, "Level");
    ChangeNotices notices (world.engine);
    const File project = world.file ("show.vesk");

    struct Case
    {
        const char* what;
        std::function<void (float)> change;
    };
    const Case cases[] = {
        { "a plain set", [&] (float v) { level->setValue (v); } },
        { "a silent set", [&] (float v) { level->setValue (v, true); } },
        { "a set from another thread", [&] (float v) { std::thread ([&] { level->setValue (v); }).join(); } },
    };

    float next = 1.0f;
    for (auto& c : cases)
    {
        ASSERT_TRUE (world.engine.saveDocument (project).wasOk()) << c.what;
        ASSERT_FALSE (world.engine.hasChangedSinceSaved()) << c.what;
        const int noticesBefore = notices.count;

        c.change (next++);
        EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return world.engine.hasChangedSinceSaved(); }, 10000)) << c.what;
        EXPECT_GT (notices.count, noticesBefore) << c.what;
    }

    // A change landing after the save, before the watch looked, is not lost with the save's mark.
    level->setValue (next++);
    ASSERT_TRUE (world.engine.saveDocument (project).wasOk());
    std::thread ([&] { level->setValue (next++); }).join();
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return world.engine.hasChangedSinceSaved(); }, 10000));
}

TEST (EngineChangedMark, ValuesASaveDoesNotWriteMarkNothing)
{
    EngineWorld world;
    auto* live = addLevel (world.engine, "Live");
    live->savable = false;
    auto* shown = addLevel (world.engine, "Shown");
    shown->feedbackOnly = true;
    ASSERT_TRUE (world.engine.saveDocument (world.file ("show.vesk")).wasOk());

    live->setValue (0.5f);
    shown->setValue (0.5f);
    std::thread ([&] { live->setValue (0.7f); }).join();
    world.engine.markChangedWhenFormMoved();   // what the watch's tick does
    EXPECT_FALSE (world.engine.hasChangedSinceSaved());
}
