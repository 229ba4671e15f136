#include <csignal>
#include <gtest/gtest.h>

#include "LVEngine.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TestPaths.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    int savedItemCount (const File& project, const String& key)
    {
        return JSON::parse (project.loadFileAsString())[Identifier (key)]["items"].size();
    }
}

// "--paste" goes through the manager's own paste for every kind the project
// saves: one clipboard item each, pasted into a new project.
TEST (LumivarTestDriverApp, PastesIntoEveryKindOfManager)
{
    ScratchWithHome s ("lumivar-driver");
    const File base = s.file ("base.vesk");
    ASSERT_EQ (runTestDriver ({ "--new", "--save", base.getFullPathName() }, s.home()), 0);

    StringArray steps { "--new" };
    std::map<String, int> before;
    for (auto& key : LVEngine::getProjectManagerKeys())
    {
        var item (new DynamicObject());
        item.getDynamicObject()->setProperty ("niceName", "Pasted");
        if (key == "interfaces")
            item.getDynamicObject()->setProperty ("type", "DMX");
        var clip (new DynamicObject());
        clip.getDynamicObject()->setProperty ("items", Array<var> { item });
        const File clipFile = s.file (key + ".json");
        ASSERT_TRUE (clipFile.replaceWithText (JSON::toString (clip)));
        steps.addArray ({ "--paste", key, clipFile.getFullPathName() });
        before[key] = savedItemCount (base, key);
    }
    const File pasted = s.file ("pasted.vesk");
    steps.addArray ({ "--save", pasted.getFullPathName() });
    ASSERT_EQ (runTestDriver (steps, s.home()), 0);

    for (auto& [key, count] : before)
        EXPECT_EQ (savedItemCount (pasted, key), count + 1) << key;
}

// A termination request ends the driver's wait and the steps after it, and
// the driver shuts down as after its last step.
TEST (LumivarTestDriverApp, AQuitSignalEndsTheRunCleanly)
{
    for (int sig : { SIGTERM, SIGINT })
    {
        ScratchWithHome s ("lumivar-driver");
        const File never = s.file ("never.vesk");
        ProcessRunner driver;
        ASSERT_TRUE (driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--new", "--print", "/inputPanel/grandMaster",
                                     "--wait", "600000", "--save", never.getFullPathName() },
                                   { "HOME=" + s.home().getFullPathName() }));
        ASSERT_TRUE (driver.waitForOutput ("1.000", 60000)) << driver.getOutput();
        ASSERT_TRUE (driver.sendSignal (sig));
        EXPECT_EQ (driver.waitForExit (20000), 0) << sig << "\n" << driver.getOutput();
        EXPECT_FALSE (driver.exitedFromSignal()) << sig;
        EXPECT_TRUE (driver.getOutput().contains ("stopping on signal " + String (sig))) << driver.getOutput();
        EXPECT_FALSE (never.exists()) << "the steps after the wait are skipped";
    }
}
