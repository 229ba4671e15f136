#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include <functional>
#include <thread>
#include "EngineFixture.h"
#include "helpers/MessageLoop.h"
#include "Modules/juce_ondrelui/manager/ManagerFixtures.h"
#include "helpers/SavedParameter.h"

using namespace juce;
using lumivar::test::EngineWorld;

namespace
{
/** A saved project of the world's engine, with a change pending. */
File savedChangedProject (EngineWorld& world)
{
    const File project = world.file ("show.vesk");
    world.engine.saveDocument (project);
    world.engine.changed();
    return project;
}

File autosaveFile (EngineWorld& world, int index)
{
    return world.file ("show_autosave").getChildFile ("show_autosave_" + String (index) + ".vesk");
}
} // namespace

TEST (Autosave, RotatesThroughTheCountOnTheTimer)
{
    EngineWorld world;
    world.engine.options.autosaveCount = 3;
    savedChangedProject (world);

    // A short period stands in for minutes; with "on change only" off every tick writes.
    world.engine.options.autosaveOnChangeOnly = false;
    world.engine.autosavePeriodOverrideMs = 20;
    world.engine.startTimer (Engine::autosaveTimerID, 20);

    auto backupLines = [&]
    {
        StringArray lines;
        for (auto& l : world.log.getLines())
            if (l.startsWith ("Engine::Saved backup to "))
                lines.add (l.fromFirstOccurrenceOf ("Saved backup to ", false, false));
        return lines;
    };
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return backupLines().size() >= 5; }, 5000));
    EXPECT_EQ (world.engine.getTimerInterval (Engine::autosaveTimerID), 20);
    world.engine.stopTimer (Engine::autosaveTimerID);

    // Numbers 0, 1, 2, 0, 1: the fourth autosave overwrites number 0.
    const auto order = backupLines();
    const int expected[] = { 0, 1, 2, 0, 1 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (order[i], autosaveFile (world, expected[i]).getFullPathName()) << i;

    EXPECT_FALSE (autosaveFile (world, 3).exists());

    // Autosaves are written on several lines, whatever "Compress file" says.
    EXPECT_TRUE (autosaveFile (world, 0).loadFileAsString().trim().containsChar ('\n'));
    // The document itself stays unsaved.
    EXPECT_TRUE (world.engine.hasChangedSinceSaved());
}

// "On change only": however many quiet ticks came before, the tick after a
// change backs it up, whether the change was an undoable step or a plain set,
// and the numbers turn through the count.
TEST (Autosave, EveryTickAfterAChangeWritesABackupHoweverManyTicksWentBefore)
{
    EngineWorld world;
    lumivar::test::ThingManager list;
    world.engine.saveAndLoadRecursiveData = true;
    world.engine.addChildContainer (&list);
    auto* thing = list.addItem (nullptr, var(), false);

    world.engine.options.autosaveCount = 3;
    world.engine.options.autosaveOnChangeOnly = true;
    const File project = world.file ("show.vesk");
    ASSERT_TRUE (world.engine.saveDocument (project).wasOk());

    auto backups = [&] { return world.log.countContaining ("Saved backup to "); };
    auto savedValueOf = [] (const File& f)
    {
        const var project = JSON::parse (f.loadFileAsString());
        const var items = project.getProperty ("things", project["containers"]["things"])["items"];
        return (float) lumivar::test::savedParameterValue (items[0], "/value", 0.0f);   // absent: saved at its default
    };

    struct Step { const char* what; std::function<void()> change; float value; };
    const Step steps[] {
        { "undoable mark", [&] { world.engine.changed(); }, 0.0f },
        { "plain set", [&] { thing->value->setValue (7.0f); }, 7.0f },
        { "plain set on another thread", [&] { std::thread ([&] { thing->value->setValue (8.0f); }).join(); }, 8.0f },
        { "undoable mark after the count turned", [&] { thing->value->setValue (9.0f); world.engine.changed(); }, 9.0f },
    };

    // A project never backed up gets its first backup; then the quiet ticks.
    lumivar::test::autosaveTick (world);
    int expected = backups();
    for (int quiet = 0; quiet < 3; ++quiet)
        lumivar::test::autosaveTick (world);
    EXPECT_EQ (backups(), expected) << "nothing changed since the last backup";

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const int index = world.engine.autosaveIndex;
        step.change();
        lumivar::test::autosaveTick (world);
        ASSERT_EQ (backups(), ++expected) << world.log.getLines().joinIntoString ("\n");
        EXPECT_TRUE (world.log.getLines()[world.log.getLines().size() - 1].endsWith (autosaveFile (world, index).getFullPathName()));
        EXPECT_FLOAT_EQ (savedValueOf (autosaveFile (world, index)), step.value);
        EXPECT_EQ (world.engine.autosaveIndex, (index + 1) % 3);

        // Quiet ticks after it write nothing and keep the number.
        for (int quiet = 0; quiet < 2; ++quiet)
            lumivar::test::autosaveTick (world);
        EXPECT_EQ (backups(), expected);
        EXPECT_EQ (world.engine.autosaveIndex, (index + 1) % 3);
    }
    EXPECT_GE (expected, 4) << "the count turned";

    // A tick that finds the last backup still on its way says so, once, and
    // the tick after it finished backs up again.
    thing->value->setValue (10.0f);
    world.engine.timerCallback (Engine::autosaveTimerID);
    ASSERT_TRUE (world.engine.isBackupRunning());
    world.engine.timerCallback (Engine::autosaveTimerID);
    world.engine.timerCallback (Engine::autosaveTimerID);
    EXPECT_EQ (world.log.countContaining ("is skipped: the last one is still being"), 1);
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return ! world.engine.isBackupRunning(); }, 30000));
    EXPECT_EQ (backups(), ++expected);
    thing->value->setValue (11.0f);
    lumivar::test::autosaveTick (world);
    EXPECT_EQ (backups(), ++expected);

    list.clear();
    world.engine.removeChildContainer (&list);
}

TEST (Autosave, WritesOnlyWhatTheOptionsAllow)
{
    EngineWorld world;
    savedChangedProject (world);

    // "on change only": a change writes once, no change writes nothing and keeps the index.
    EXPECT_TRUE (world.engine.saveBackupFile (0).wasOk());
    EXPECT_TRUE (autosaveFile (world, 0).existsAsFile());
    EXPECT_EQ (world.engine.autosaveIndex, 1);
    EXPECT_TRUE (world.engine.saveBackupFile (1).wasOk());
    EXPECT_FALSE (autosaveFile (world, 1).exists());
    EXPECT_EQ (world.engine.autosaveIndex, 1);

    // Disabled: the tick writes nothing and the period stays.
    world.engine.changed();
    world.engine.options.autosaveEnabled = false;
    world.engine.startTimer (Engine::autosaveTimerID, 777);
    lumivar::test::autosaveTick (world);
    EXPECT_FALSE (autosaveFile (world, 1).exists());
    EXPECT_EQ (world.engine.getTimerInterval (Engine::autosaveTimerID), 777);

    // Ticks during a load are skipped.
    world.engine.options.autosaveEnabled = true;
    world.engine.isLoadingFile = true;
    lumivar::test::autosaveTick (world);
    world.engine.isLoadingFile = false;
    EXPECT_FALSE (autosaveFile (world, 1).exists());

    // "Log auto-save" off writes silently.
    world.engine.options.logAutosave = false;
    const int lines = world.log.getLines().size();
    lumivar::test::autosaveTick (world);
    EXPECT_TRUE (autosaveFile (world, 1).existsAsFile());
    EXPECT_EQ (world.log.getLines().size(), lines);
    EXPECT_EQ (world.engine.getTimerInterval (Engine::autosaveTimerID), 5 * 60000);
}

TEST (Autosave, UnsavedSessionsAreNeverAutosaved)
{
    EngineWorld world;
    world.engine.changed();
    EXPECT_TRUE (world.engine.saveBackupFile (0).wasOk());
    EXPECT_EQ (world.engine.autosaveIndex, 0);

    const File unsaved = world.engine.getAutosaveFolder (File());
    EXPECT_EQ (unsaved, File::getSpecialLocation (File::userDocumentsDirectory).getChildFile ("Lumivar/unsaved_session_autosave"));
    EXPECT_EQ (world.engine.getAutosaveFolder (world.file ("missing.vesk")), unsaved);
}

TEST (Autosave, FailedAutosaveKeepsIndexAndFlag)
{
    EngineWorld world;
    const File project = savedChangedProject (world);

    // A plain file where the autosave folder should be.
    world.writeFile ("show_autosave", "in the way");
    const auto r = world.engine.saveBackupFile (0);
    EXPECT_TRUE (r.failed());
    EXPECT_EQ (r.getErrorMessage(), "Error saving the document, maybe you don't have write access ?");
    EXPECT_TRUE (world.log.anyLineContains ("Engine::!!!Error saving the document"));
    EXPECT_EQ (world.engine.autosaveIndex, 0);
    EXPECT_TRUE (world.engine.changedSinceAutosave.load());
}

TEST (Autosave, CopiesAreNumberedAndLeaveTheDocumentAlone)
{
    EngineWorld world;
    EXPECT_TRUE (world.engine.saveCopy().wasOk());   // nothing to copy without a file
    EXPECT_FALSE (world.file ("show copy.vesk").exists());

    const File project = savedChangedProject (world);
    ASSERT_TRUE (world.engine.saveCopy().wasOk());
    ASSERT_TRUE (world.engine.saveCopy().wasOk());

    EXPECT_TRUE (world.file ("show copy.vesk").existsAsFile());
    EXPECT_TRUE (world.file ("show copy2.vesk").existsAsFile());
    EXPECT_TRUE (world.log.anyLineContains ("Engine::Saved copy to " + world.file ("show copy2.vesk").getFullPathName()));
    EXPECT_EQ (world.engine.getFile(), project);
    EXPECT_TRUE (world.engine.hasChangedSinceSaved());
    EXPECT_EQ (JSON::toString (JSON::parse (world.file ("show copy.vesk"))), JSON::toString (JSON::parse (project)));
}

TEST (Autosave, RestoreAndCleanUp)
{
    EngineWorld world;
    const File project = savedChangedProject (world);
    world.engine.saveBackupFile (0);
    const File autosave = autosaveFile (world, 0);
    autosave.setLastModificationTime (Time::getCurrentTime() + RelativeTime::minutes (5));

    // Headless never asks, even with a newer autosave.
    EXPECT_FALSE (world.engine.loadDocumentWithAutosaveCheck (project, [] {}));

    world.engine.restoreAutosave (project, world.file ("nothing.vesk"));
    EXPECT_TRUE (world.log.anyLineContains ("Engine::!!!Autosave file does not exist"));

    auto* level = static_cast<FloatParameter*> (world.engine.addControllable (new FloatParameter ("Level", "", 0.0, 0.0, 1.0)));
    level->setValue (0.5f);
    world.engine.changed();
    world.engine.saveBackupFile (1);
    world.engine.restoreAutosave (project, autosaveFile (world, 1));
    EXPECT_EQ (world.engine.getFile(), project);
    EXPECT_EQ (JSON::toString (JSON::parse (project)), JSON::toString (JSON::parse (autosaveFile (world, 1))));

    // Autosaves newer than the project go; older ones stay.
    project.setLastModificationTime (Time::getCurrentTime());
    autosaveFile (world, 1).setLastModificationTime (Time::getCurrentTime() - RelativeTime::minutes (5));
    world.engine.cleanUpAutosaves();
    EXPECT_FALSE (autosave.exists());
    EXPECT_TRUE (autosaveFile (world, 1).existsAsFile());
}

// A save is a kept copy, as a backup is: no tick after it backs up what the
// file holds, "on change only" or not, until the next change; a backup whose
// text was made before the save goes when it lands, and a quit right after
// the save waits for it and lets it go.
TEST (Autosave, ASaveIsAKeptCopy)
{
    EngineWorld world;
    auto* level = static_cast<FloatParameter*> (world.engine.addControllable (new FloatParameter ("Level", "", 0.0, 0.0, 10.0)));
    const File project = world.file ("show.vesk");
    const File folder = world.file ("show_autosave");
    auto backupLines = [&] { return world.log.countContaining ("Saved backup to "); };
    auto quietLines = [&] { return world.log.countContaining ("Nothing to back up: " + project.getFullPathName()); };
    auto backups = [&] { return folder.findChildFiles (File::findFiles, false, "*.vesk").size(); };

    for (const bool onChangeOnly : { true, false })
    {
        SCOPED_TRACE (onChangeOnly ? "on change only" : "every tick");
        world.engine.options.autosaveOnChangeOnly = onChangeOnly;
        folder.deleteRecursively();
        const int linesBefore = backupLines(), quietBefore = quietLines();

        level->setValue (level->floatValue() + 1.0f);
        world.engine.changed();
        ASSERT_TRUE (world.engine.saveDocument (project).wasOk());
        for (int tick = 0; tick < 2; ++tick)
            lumivar::test::autosaveTick (world);
        EXPECT_EQ (backupLines(), linesBefore) << "saved: nothing to back up";
        EXPECT_EQ (quietLines(), quietBefore + 1) << "said once";
        world.engine.saveBackupFile (world.engine.autosaveIndex);
        EXPECT_EQ (backupLines(), linesBefore) << "nor at once";
        EXPECT_EQ (backups(), 0);

        // The next change is backed up.
        level->setValue (level->floatValue() + 1.0f);
        lumivar::test::autosaveTick (world);
        EXPECT_EQ (backupLines(), linesBefore + 1);
        EXPECT_EQ (backups(), 1);
    }

    // A backup made of a change, the save coming while it is with the
    // writer: it lands after the file, holding no more, and goes. The writer
    // is held until the save has been made, so the save finds it there.
    for (const bool quitAtOnce : { false, true })
    {
        SCOPED_TRACE (quitAtOnce ? "a quit right after the save" : "the backup lands later");
        world.engine.options.autosaveOnChangeOnly = true;
        folder.deleteRecursively();
        const int linesBefore = backupLines();
        level->setValue (level->floatValue() + 1.0f);
        world.engine.textWriter.pause();
        world.engine.timerCallback (Engine::autosaveTimerID);
        ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return world.engine.textWriter.isBusy(); }, 30000))
            << "the backup's text never reached the writer\n" << lumivar::test::joined (world.log.getLines());
        ASSERT_TRUE (world.engine.isBackupRunning());
        ASSERT_TRUE (world.engine.saveDocument (project).wasOk());
        EXPECT_EQ (backups(), 0) << "held by the writer";
        world.engine.textWriter.resume();
        // Written after the save; its outcome is still to be told.
        ASSERT_TRUE (world.engine.textWriter.waitUntilIdle (30000));
        ASSERT_EQ (backups(), 1) << "the backup landed";

        if (quitAtOnce)
        {
            bool proceeded = false;
            world.engine.saveIfNeededThen ([&] (bool mayProceed) { proceeded = mayProceed; });
            EXPECT_TRUE (proceeded);
            EXPECT_EQ (backups(), 0) << "gone before the quit goes on";
        }
        ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return ! world.engine.isBackupRunning(); }, 30000));
        lumivar::test::drainMessages();
        EXPECT_EQ (backups(), 0);
        EXPECT_EQ (backupLines(), linesBefore) << "nothing was kept to tell of";
        EXPECT_FALSE (world.log.anyLineContains ("!!!")) << lumivar::test::joined (world.log.getLines());
    }
}

// A tick whose backup never finishes fails the test that ticked: what
// follows a tick reads the backup it wrote.
TEST (Autosave, ATickWhoseBackupNeverFinishesFailsTheTest)
{
    EngineWorld world;
    auto* level = static_cast<FloatParameter*> (world.engine.addControllable (new FloatParameter ("Level", "", 0.0, 0.0, 10.0)));
    ASSERT_TRUE (world.engine.saveDocument (world.file ("show.vesk")).wasOk());
    level->setValue (1.0f);

    world.engine.textWriter.pause();
    EXPECT_NONFATAL_FAILURE (lumivar::test::autosaveTick (world, 200), "backup did not finish");
    world.engine.textWriter.resume();
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return ! world.engine.isBackupRunning(); }, 30000));
}
