/*
 * Checks that an engine connects the logger and the warning reporter for its lifetime and that
 * loading a file uses them. The logger test creates a plain Engine in an inner block so that it
 * can look at the state before, during and after. The warning test follows one container's warning
 * from being set to being counted in the summary after a load.
 */
#include <gtest/gtest.h>
#include "EngineFixture.h"
#include "helpers/MessageLoop.h"

using namespace juce;

TEST (EngineWiring, LoggerIsInstalledAndRemovedWithTheEngine)
{
    ASSERT_EQ (Logger::getCurrentLogger(), nullptr);
    {
        Engine engine ("Lumivar", ".vesk");
        ASSERT_NE (CustomLogger::getInstanceWithoutCreating(), nullptr);
        EXPECT_EQ (Logger::getCurrentLogger(), CustomLogger::getInstanceWithoutCreating());

        NLOGWARNING ("Engine", "through the program's log");
        const auto history = CustomLogger::getInstanceWithoutCreating()->getHistory();
        ASSERT_FALSE (history.isEmpty());
        EXPECT_EQ (history.getReference (history.size() - 1).source, "Engine");
        EXPECT_EQ (history.getReference (history.size() - 1).getLevelWord(), String ("warning"));
    }
    EXPECT_EQ (Logger::getCurrentLogger(), nullptr);
    EXPECT_EQ (CustomLogger::getInstance(), nullptr);   // never made again
}

TEST (EngineWiring, WarningsReachTheReporterAndTheLoadSummary)
{
    lumivar::test::EngineWorld world;
    auto* reporter = WarningReporter::getInstanceWithoutCreating();
    ASSERT_NE (reporter, nullptr);

    ControllableContainer fixture ("Fixture 1");
    world.engine.addChildContainer (&fixture);
    // The second argument identifies the warning: empty text under the same "dmx" takes it away
    // and unregisters the container.
    fixture.setWarningText ("No universe", "dmx");
    EXPECT_TRUE (reporter->isRegistered (&fixture));
    fixture.setWarningText ({}, "dmx");
    EXPECT_FALSE (reporter->isRegistered (&fixture));

    fixture.setWarningText ("No universe");
    const File f = world.writeFile ("show.vesk", R"({"metaData":{"version":"1.0.0"}})");
    world.engine.loadDocumentNoCheck (f);
    // The load cleared the reporter; the fixture is not part of the file.
    EXPECT_FALSE (world.log.anyLineContains ("WarningReporter::!!You have"));

    fixture.setWarningText ("Still no universe");
    // Runs the end-of-load step directly, without a load that would clear the reporter first, so
    // the warning set just above is counted.
    world.engine.notifyProjectLoadFinished();
    EXPECT_TRUE (world.log.anyLineContains ("WarningReporter::!!You have 1 warnings after loading the file,"));

    world.engine.removeChildContainer (&fixture);
}
