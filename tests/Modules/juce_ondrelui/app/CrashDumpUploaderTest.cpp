#include <gtest/gtest.h>
#include <functional>
#include <thread>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/dashboard/DashboardManager.h>

#include "../../../helpers/ObjectModelFixtures.h"
#include "../engine/EngineFixture.h"
#include "helpers/CrashingChild.h"
#include "helpers/MessageLoop.h"
#include "helpers/SavedParameter.h"

using namespace juce;
using lumivar::test::LogCapture;
using lumivar::test::ScopedMainEngine;

TEST (CrashDumpUploader, ReportsNeverCarryTheDashboardPassword)
{
    ScopedMainEngine root;
    auto* ps = ProjectSettings::getInstance();
    ASSERT_NE (ps, nullptr);
    ps->password->setValue ("s3cret");
    ps->serverPort->setValue (1234);

    var project (new DynamicObject());
    project.getDynamicObject()->setProperty ("projectSettings", ps->getJSONData());
    ASSERT_TRUE (JSON::toString (project).contains ("s3cret"));

    const var cleaned = CrashDumpUploader::withoutSecrets (project);
    EXPECT_FALSE (JSON::toString (cleaned).contains ("s3cret")) << JSON::toString (cleaned);
    EXPECT_TRUE (JSON::toString (cleaned).contains ("1234"));
    EXPECT_TRUE (JSON::toString (project).contains ("s3cret"));   // the caller's data is left alone
    ProjectSettings::deleteInstance();
}

TEST (CrashDumpUploader, UploadNeedsConsentAndHttps)
{
    ScopedMainEngine root;
    LogCapture log;
    auto* gs = GlobalSettings::getInstance();
    auto* uploader = CrashDumpUploader::getInstance();
    ASSERT_NE (gs, nullptr);
    ASSERT_NE (uploader, nullptr);

    EXPECT_FALSE (gs->autoSendCrashLog->boolValue());   // off until the user opts in
    uploader->remoteURL = URL ("https://127.0.0.1:1/crash");
    EXPECT_FALSE (uploader->uploadCrash ({}, {}));
    EXPECT_TRUE (log.getLines().isEmpty()) << lumivar::test::joined (log.getLines());

    gs->autoSendCrashLog->setValue (true);
    uploader->remoteURL = URL ("http://127.0.0.1:1/crash");
    EXPECT_FALSE (uploader->uploadCrash ({}, {}));
    EXPECT_TRUE (log.anyLineContains ("only sent over https")) << lumivar::test::joined (log.getLines());

    uploader->remoteURL = URL();
    EXPECT_FALSE (uploader->uploadCrash ({}, {}));
    EXPECT_TRUE (log.anyLineContains ("Crash dump upload url has not been assigned"));

    EXPECT_TRUE (CrashDumpUploader::isAllowedReportAddress (URL ("https://example.org/x")));
    EXPECT_FALSE (CrashDumpUploader::isAllowedReportAddress (URL ("ftp://example.org/x")));
    CrashDumpUploader::deleteInstance();
    GlobalSettings::deleteInstance();
}

// The signal handler makes no folders: the crash files' whole folder exists
// when they are published, or they go to the application's data folder.
TEST (CrashDumpUploader, CrashFilesGetAFolderThatExists)
{
    TemporaryFile home;
    ASSERT_TRUE (home.getFile().createDirectory());
    const File data = home.getFile().getChildFile (".config");
    CrashDumpUploader crash;

    {
        // A new account: neither the documents folder nor its Lumivar folder exist yet.
        LogCapture log;
        const File wanted = home.getFile().getChildFile ("Documents/Lumivar/recovered_session.vesk");
        EXPECT_EQ (crash.getUsableRecoveryFile (wanted, "Lumivar", data), wanted);
        EXPECT_TRUE (wanted.getParentDirectory().isDirectory());
        EXPECT_TRUE (log.getLines().isEmpty()) << lumivar::test::joined (log.getLines());
    }

    {
        // A folder that cannot be made (a file is in the way): the data folder, logged once.
        LogCapture log;
        const File blocker = home.getFile().getChildFile ("blocked");
        ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
        const File wanted = blocker.getChildFile ("Lumivar/recovered_session.vesk");
        const File expected = data.getChildFile ("Lumivar/recovered_session.vesk");

        EXPECT_EQ (crash.getUsableRecoveryFile (wanted, "Lumivar", data), expected);
        EXPECT_EQ (crash.getUsableRecoveryFile (wanted, "Lumivar", data), expected);
        EXPECT_TRUE (expected.getParentDirectory().isDirectory());
        ASSERT_EQ (log.getLines().size(), 1) << lumivar::test::joined (log.getLines());
        EXPECT_TRUE (log.getLines()[0].contains (data.getChildFile ("Lumivar").getFullPathName()));
    }
}

// Right after a load the crash snapshot is the file loaded, copied only on a
// crash. Changed in place or saved over by a rename since, or once the
// project is edited, the next refresh (the timer's step) makes the snapshot
// from the project; a save makes the file saved the snapshot. (A file
// deleted since gives no copy either: CrashSignalHandlerTest.)
TEST (CrashDumpUploader, AfterALoadOrASaveTheFileIsTheSnapshotUntilItOrTheProjectChanges)
{
    lumivar::test::EngineWorld world;
    auto* note = static_cast<StringParameter*> (world.engine.addControllable (new StringParameter ("Note", "", "")));
    auto* crash = CrashDumpUploader::getInstance();   // not started: no handler here, no timer

    const String loaded = R"({"metaData":{"version":"1.0.0","versionNumber":65536},)"
                          R"( "parameters":[{"controlAddress":"/note","value":"as loaded"}]})";
    const File document = world.file ("show.vesk");
    const File recovered = world.file ("show_recovered.vesk");
    const File other = world.file ("other.vesk");
    auto treeSnapshot = [&] { return CrashDumpUploader::createRecoverySnapshot (world.engine); };

    struct Case { const char* name; std::function<String()> afterLoad; const char* holds; };
    const Case cases[] = {
        { "right after the load", [&] { return loaded; }, "as loaded" },
        { "the file saved over by a rename", [&]
            {
                other.replaceWithText (R"({"metaData":{"version":"1.0.0","versionNumber":65536}})");
                other.moveFileTo (document);
                crash->refreshRecoveryState();
                return treeSnapshot();
            }, "as loaded" },
        { "the file changed in place", [&]
            {
                FileOutputStream out (document);
                out.setPosition (0);
                out.truncate();
                out << R"({"metaData":{"version":"1.0.0","versionNumber":65536}})";
                out.flush();
                crash->refreshRecoveryState();
                return treeSnapshot();
            }, "as loaded" },
        { "an edit", [&]
            {
                note->setValue ("edited");
                world.engine.changed();
                crash->refreshRecoveryState();
                return treeSnapshot();
            }, "edited" },
        { "an edit saved", [&]
            {
                note->setValue ("saved");
                world.engine.changed();
                // Saved indented: not the snapshot the project makes, on one line.
                world.engine.options.compressFile = false;
                world.log.clear();
                EXPECT_TRUE (world.engine.saveDocument (document).wasOk());
                world.engine.options.compressFile = true;
                crash->refreshRecoveryState();
                // The save replaced the file it publishes: that is no change on disk.
                EXPECT_FALSE (world.log.anyLineContains ("changed on disk")) << lumivar::test::joined (world.log.getLines());
                EXPECT_NE (document.loadFileAsString(), treeSnapshot());
                return document.loadFileAsString();
            }, "saved" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        recovered.deleteFile();
        ASSERT_TRUE (document.replaceWithText (loaded));
        // Another modification time than a change's, which may fall in the same tick.
        ASSERT_TRUE (document.setLastModificationTime (Time::getCurrentTime() - RelativeTime::hours (1)));
        ASSERT_TRUE (world.engine.loadDocumentNoCheck (document).wasOk());
        ASSERT_EQ (note->stringValue(), "as loaded");

        const String expected = c.afterLoad();
        const auto end = lumivar::test::runInChild ([] {
            CrashSignalHandler::install();
            lumivar::test::writeToProtectedPage();
        });
        ASSERT_TRUE (end.finished && end.signalled);
        EXPECT_EQ (recovered.loadFileAsString(), expected);
        EXPECT_TRUE (expected.contains (c.holds)) << expected;
    }

    CrashSignalHandler::clearRecoverySnapshot();
    CrashSignalHandler::setCrashFiles ({}, {});
    CrashDumpUploader::deleteInstance();
}

// After an edit the snapshot is the project's text made again from what
// changed: the items that did not change keep the texts they had, shared with
// the snapshot (no copy), and the edited one, and only it, is made anew. Run in
// steps, as the timer does, the snapshot comes once its text is whole.
TEST (CrashDumpUploader, AfterAnEditTheSnapshotIsMadeAgainFromWhatChanged)
{
    lumivar::test::EngineWorld world;
    auto* dashboards = DashboardManager::getInstance();
    for (int i = 0; i < 3; ++i)
        dashboards->addItem (nullptr, var(), false)->itemManager.addItem (new DashboardCommentItem(), var(), false);
    // A document of its own: the crash files go beside it.
    const File document = world.writeFile ("show.vesk", "{}");
    world.engine.setFile (document);
    auto* crash = CrashDumpUploader::getInstance();   // not started: no handler here, no timer

    crash->refreshRecoveryState (true);
    auto keptText = [] (BaseItem* item) { return item->savedText.get (item->getSavedFormStamp()).get(); };
    std::vector<const SavedText*> before;
    for (auto* d : dashboards->items)
        before.push_back (keptText (d));
    ASSERT_TRUE (std::none_of (before.begin(), before.end(), [] (auto* t) { return t == nullptr; }));

    auto* edited = dashboards->items[1];
    edited->itemManager.items[0]->setNiceName ("edited");
    EXPECT_EQ (keptText (edited), nullptr);

    world.engine.changed();
    crash->refreshRecoveryStateInSteps();
    EXPECT_TRUE (crash->isMakingSnapshot());
    lumivar::test::pumpUntil ([crash] { return ! crash->isMakingSnapshot(); }, 10000);
    ASSERT_FALSE (crash->isMakingSnapshot());

    EXPECT_EQ (keptText (dashboards->items[0]), before[0]);
    EXPECT_EQ (keptText (dashboards->items[2]), before[2]);
    EXPECT_NE (keptText (edited), nullptr);
    EXPECT_NE (keptText (edited), before[1]);

    const File recovered = world.file ("show_recovered.vesk");
    const auto end = lumivar::test::runInChild ([] {
        CrashSignalHandler::install();
        lumivar::test::writeToProtectedPage();
    });
    ASSERT_TRUE (end.finished && end.signalled);
    EXPECT_EQ (recovered.loadFileAsString(), CrashDumpUploader::createRecoverySnapshot (world.engine));
    EXPECT_TRUE (recovered.loadFileAsString().contains ("\"edited\""));

    CrashSignalHandler::clearRecoverySnapshot();
    CrashSignalHandler::setCrashFiles ({}, {});
    CrashDumpUploader::deleteInstance();
    dashboards->clear();
}

// The document's mark follows undoable steps only: a plain set (OSC, the
// remote control, another thread), an undo and a redo change what a save
// writes just as well. Each reaches the snapshot, the next backup and a
// headless quit; and once all three hold it, nothing is made again.
TEST (CrashDumpUploader, EveryChangeASaveWritesReachesTheSnapshotTheBackupAndTheQuitWhateverMadeIt)
{
    lumivar::test::EngineWorld world;
    auto* level = static_cast<FloatParameter*> (world.engine.addControllable (new FloatParameter ("Level", "", 0.0f, 0.0f, 100.0f)));
    world.engine.options.autosaveOnChangeOnly = true;
    world.engine.options.autosaveCount = 10;
    const File document = world.file ("show.vesk");
    const File recovered = world.file ("show_recovered.vesk");
    ASSERT_TRUE (world.engine.saveDocument (document).wasOk());
    auto* crash = CrashDumpUploader::getInstance();   // not started: no handler here, no timer
    crash->refreshRecoveryState (true, {}, document);

    const auto previousCheck = Engine::mainWindowCheck;
    Engine::mainWindowCheck = [] { return false; };
    auto* undo = UndoMaster::getInstance();
    undo->clearUndoHistory();

    // Absent: saved at its default.
    auto savedLevel = [] (const String& text) { return (float) lumivar::test::savedParameterValue (JSON::parse (text), "/level", 0.0f); };

    struct Case { const char* name; std::function<void()> change; float level; };
    const Case cases[] {
        { "a plain set", [&] { level->setValue (5.0f); }, 5.0f },
        { "a plain set on another thread", [&] { std::thread ([&] { level->setValue (6.0f); }).join(); }, 6.0f },
        { "an undoable set", [&] { level->setValueUndoable (level->floatValue(), 7.0f); }, 7.0f },
        { "its undo", [&] { undo->undo(); }, 6.0f },
        { "its redo", [&] { undo->redo(); }, 7.0f },
    };

    int backups = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.change();
        ASSERT_FLOAT_EQ (level->floatValue(), c.level);

        // The snapshot's timer sees it, and the crash writes it.
        crash->refreshRecoveryStateInSteps();
        EXPECT_TRUE (crash->isMakingSnapshot());
        ASSERT_TRUE (lumivar::test::pumpUntil ([crash] { return ! crash->isMakingSnapshot(); }, 10000));
        recovered.deleteFile();
        const auto end = lumivar::test::runInChild ([] {
            CrashSignalHandler::install();
            lumivar::test::writeToProtectedPage();
        });
        ASSERT_TRUE (end.finished && end.signalled);
        EXPECT_FLOAT_EQ (savedLevel (recovered.loadFileAsString()), c.level);

        // The next tick backs it up.
        lumivar::test::autosaveTick (world);
        ASSERT_EQ (world.log.countContaining ("Saved backup to "), ++backups) << lumivar::test::joined (world.log.getLines());
        const File backup = world.file ("show_autosave").getChildFile ("show_autosave_" + String (backups - 1) + ".vesk");
        EXPECT_FLOAT_EQ (savedLevel (backup.loadFileAsString()), c.level);

        // All of it kept: the next tick and the next check make nothing.
        lumivar::test::autosaveTick (world);
        EXPECT_EQ (world.log.countContaining ("Saved backup to "), backups);
        crash->refreshRecoveryStateInSteps();
        EXPECT_FALSE (crash->isMakingSnapshot());
    }

    // A headless quit saves the set the document's mark never saw, and only then.
    world.events.clear();
    world.engine.saveIfNeededThen ([] (bool mayProceed) { EXPECT_TRUE (mayProceed); });
    EXPECT_TRUE (world.events.contains ("saved"));
    EXPECT_FLOAT_EQ (savedLevel (document.loadFileAsString()), 7.0f);
    level->setValue (8.0f);
    world.events.clear();
    world.engine.saveIfNeededThen ([] (bool mayProceed) { EXPECT_TRUE (mayProceed); });
    EXPECT_TRUE (world.events.contains ("saved"));
    EXPECT_FLOAT_EQ (savedLevel (document.loadFileAsString()), 8.0f);
    world.events.clear();
    world.engine.saveIfNeededThen ([] (bool mayProceed) { EXPECT_TRUE (mayProceed); });
    EXPECT_FALSE (world.events.contains ("saved")) << "nothing changed since the save";

    Engine::mainWindowCheck = previousCheck;
    undo->clearUndoHistory();
    CrashSignalHandler::clearRecoverySnapshot();
    CrashSignalHandler::setCrashFiles ({}, {});
    CrashDumpUploader::deleteInstance();
}

// An edit, the backup at the next tick (the snapshot's own tick falling
// while it is written), and an edit right after its "Saved backup": the
// next snapshot and the next backup hold the second edit.
TEST (CrashDumpUploader, AnEditRightAfterABackupReachesTheNextSnapshotAndBackup)
{
    lumivar::test::EngineWorld world;
    auto* layer = static_cast<IntParameter*> (world.engine.addControllable (new IntParameter ("Layer", "", 1, 1, 1000)));
    world.engine.options.autosaveOnChangeOnly = true;
    world.engine.options.autosaveCount = 10;
    const File document = world.file ("show.vesk");
    const File recovered = world.file ("show_recovered.vesk");
    ASSERT_TRUE (world.engine.saveDocument (document).wasOk());
    auto* crash = CrashDumpUploader::getInstance();   // not started: no handler here, no timer
    crash->refreshRecoveryState (true, {}, document);
    auto snapshotTick = [crash]
    {
        crash->refreshRecoveryStateInSteps();
        return lumivar::test::pumpUntil ([crash] { return ! crash->isMakingSnapshot(); }, 10000);
    };
    auto savedLayer = [] (const File& f) { return (int) lumivar::test::savedParameterValue (JSON::parse (f.loadFileAsString()), "/layer", 1); };
    const File backupDir = world.file ("show_autosave");

    layer->setValueUndoable (1, 37);
    ASSERT_TRUE (snapshotTick());

    world.engine.timerCallback (Engine::autosaveTimerID);
    crash->refreshRecoveryStateInSteps();
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return ! world.engine.isBackupRunning() && ! crash->isMakingSnapshot(); }, 30000));
    ASSERT_EQ (world.log.countContaining ("Saved backup to "), 1) << lumivar::test::joined (world.log.getLines());
    EXPECT_EQ (savedLayer (backupDir.getChildFile ("show_autosave_0.vesk")), 37);

    layer->setValueUndoable (37, 38);
    ASSERT_TRUE (snapshotTick());
    const auto end = lumivar::test::runInChild ([] {
        CrashSignalHandler::install();
        lumivar::test::writeToProtectedPage();
    });
    ASSERT_TRUE (end.finished && end.signalled);
    EXPECT_EQ (savedLayer (recovered), 38);

    lumivar::test::autosaveTick (world);
    ASSERT_EQ (world.log.countContaining ("Saved backup to "), 2) << lumivar::test::joined (world.log.getLines());
    EXPECT_EQ (savedLayer (backupDir.getChildFile ("show_autosave_1.vesk")), 38);

    UndoMaster::getInstance()->clearUndoHistory();
    CrashSignalHandler::clearRecoverySnapshot();
    CrashSignalHandler::setCrashFiles ({}, {});
    CrashDumpUploader::deleteInstance();
}
