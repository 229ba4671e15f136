/*
 * Drives document loading through loadDocumentNoCheck and handleCommandLine and checks what can be
 * observed afterwards: log lines, current file, title, changed flag and events. Project files are
 * small JSON texts written into the scratch folder of an EngineWorld. Plain listener events
 * collect in world.events, whereas the async events and the delayed reopen are checked only after
 * the message loop has been pumped. Two tests set isLoadingFile by hand to stand in for a load in
 * progress, and set it back before their checks.
 */
#include <gtest/gtest.h>
#include "EngineFixture.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using lumivar::test::EngineWorld;

namespace
{
const char* const validProject = R"({"metaData":{"version":"1.0.0","versionNumber":65536}})";
}

TEST (EngineLoad, EveryFailureLogsItsText)
{
    // A null content means the file is never written, so the load meets a missing path. The
    // "notjson" row appears twice because that one load logs two separate messages and a row
    // checks one text.
    const struct { const char* name; const char* content; const char* expected; } cases[] = {
        { "missing",   nullptr,                                  "Engine::!!!Could not open file for reading: " },
        { "notjson",   "{ this is not json",                     "Engine::!!!Error reading file :\n" },
        { "notjson",   "{ this is not json",                     "Engine::!!File format error : The file you want to open is not a valid tarvelin. Error :\n" },
        { "array",     "[1, 2, 3]",                              "Engine::!!File format error : The file you want to open is not a valid tarvelin." },
        { "nometa",    R"({"parameters":[]})",                   "Engine::!!!File format error : no metaData found" },
        { "oldfile",   R"({"metaData":{"version":"0.9.9"}})",
          "Engine::!!You're old, dude ! : File version (0.9.9) is not supported anymore.\n(Minimum supported version : 1.0.0)" },
        { "noversion", R"({"metaData":{}})",
          "Engine::!!You're old, dude ! : File version (?) is not supported anymore.\n(Minimum supported version : 1.0.0)" },
    };

    for (auto& c : cases)
    {
        // A fresh world for each row keeps the log of one failure from satisfying the next row's
        // check.
        EngineWorld world;
        const File f = c.content != nullptr ? world.writeFile (String (c.name) + ".vesk", c.content)
                                            : world.file ("missing.vesk");

        // The result is ok even for these failures: a caller learns of them from the log and the
        // untitled session, not from the returned Result.
        EXPECT_TRUE (world.engine.loadDocumentNoCheck (f).wasOk());

        // Only the missing-file message ends with the path, which is known at run time, so it is
        // appended here instead of standing in the table.
        const String expected = c.content != nullptr ? String (c.expected) : String (c.expected) + f.getFullPathName();
        EXPECT_TRUE (world.log.anyLineContains (expected)) << c.name << ": " << lumivar::test::joined (world.log.getLines());

        // Every failure leaves an untitled session behind, no longer loading.
        EXPECT_EQ (world.engine.getFile(), File()) << c.name;
        EXPECT_FALSE (world.engine.isLoadingFile.load()) << c.name;
        EXPECT_EQ (world.engine.getDocumentTitle(), "New unsaved session") << c.name;
    }
}

TEST (EngineLoad, AcceptedVersionsLoadWithoutQuestion)
{
    for (auto* version : { "1.0.0", "1.0.1b99", "1.0.1", "7.3.2" })
    {
        EngineWorld world;
        // With no listed versions there is nothing to convert, so this loop tests the version
        // check alone: the minimum 1.0.0 itself passes, and so does 7.3.2, which is newer than the
        // program.
        world.engine.dataChangeVersions.clear();
        const File f = world.writeFile ("show.vesk", String (R"({"metaData":{"version":")") + version + R"("}})");

        world.engine.loadDocumentNoCheck (f);

        EXPECT_EQ (world.engine.getFile(), f) << version;
        EXPECT_FALSE (world.log.anyLineContains ("File compatibility check")) << version;
        // The error texts in the failure table carry "!!!", so its absence here means that no such
        // error was logged.
        EXPECT_FALSE (world.log.anyLineContains ("!!!")) << version << ": " << lumivar::test::joined (world.log.getLines());
        EXPECT_FALSE (world.engine.hasChangedSinceSaved()) << version;
        EXPECT_EQ (world.engine.getDocumentTitle(), "show.vesk");
    }
}

TEST (EngineLoad, DataConversionNeedsAListedVersionBetweenFileAndProgram)
{
    EngineWorld world;
    auto v = [] (const char* t) { return VersionRecord::fromString (t); };

    EXPECT_FALSE (world.engine.needsDataConversion (v ("1.0.0")));   // empty list

    world.engine.dataChangeVersions = { "1.0.1b10", "2.0.0" };
    EXPECT_TRUE (world.engine.needsDataConversion (v ("1.0.0")));    // 1.0.1b10 lies after it, before 1.0.1b99
    // The file's own version does not count as lying after it, and 2.0.0 lies beyond the program's
    // 1.0.1b99, so neither entry calls for a conversion.
    EXPECT_FALSE (world.engine.needsDataConversion (v ("1.0.1b10")));
    EXPECT_FALSE (world.engine.needsDataConversion (v ("1.0.1b50")));
    EXPECT_FALSE (world.engine.needsDataConversion (v ("2.0.0")));   // newer than the program

    // Without a conversion address the older file still loads directly.
    const File f = world.writeFile ("old.vesk", R"({"metaData":{"version":"1.0.0"}})");
    world.engine.loadDocumentNoCheck (f);
    EXPECT_EQ (world.engine.getFile(), f);
    EXPECT_FALSE (world.log.anyLineContains ("File compatibility check"));
}

TEST (EngineLoad, OneCompletionPerLoadAndEventsInOrder)
{
    EngineWorld world;
    const File f = world.writeFile ("show.vesk", validProject);

    // Keeps the types as plain ints in order of arrival, so that position checks can be made on
    // the list.
    struct AsyncRecorder : public Engine::AsyncListener
    {
        void newMessage (const Engine::EngineEvent& e) override   { types.add ((int) e.type); }
        Array<int> types;
    } async;
    world.engine.addAsyncEngineListener (&async);

    world.events.clear();
    world.engine.loadDocumentNoCheck (f);
    // The async events are handed over by the message loop; without pumping, the recorder could
    // still be empty when it is read.
    lumivar::test::pumpMessagesFor (50);

    int sessionLines = 0;
    for (auto& l : world.log.getLines())
        sessionLines += l.startsWith ("Engine::Session loaded in ") && l.endsWith ("s") ? 1 : 0;
    EXPECT_EQ (sessionLines, 1) << lumivar::test::joined (world.log.getLines());

    // The document is cleared twice within one load, both times after "start". A listener must
    // therefore cope with being told "cleared" again when nothing is left.
    EXPECT_EQ (lumivar::test::joined (world.events), "start | cleared | cleared | end | loaded");

    using E = Engine::EngineEvent;
    EXPECT_EQ (async.types.getFirst(), (int) E::START_LOAD_FILE);
    EXPECT_EQ (async.types.getLast(), (int) E::FILE_LOADED);
    // indexOf finds the first match, so this also shows that no earlier END_LOAD_FILE was sent:
    // the single one sits directly before FILE_LOADED.
    EXPECT_EQ (async.types.indexOf ((int) E::END_LOAD_FILE), async.types.size() - 2);

    // The recorder is a local declared after the world and is destroyed before it, so it has to be
    // unregistered while both still exist.
    world.engine.removeAsyncEngineListener (&async);
}

TEST (EngineLoad, SecondLoadDuringALoadIsRefused)
{
    EngineWorld world;
    const File f = world.writeFile ("show.vesk", validProject);

    world.engine.isLoadingFile = true;
    world.events.clear();
    const auto r = world.engine.loadDocumentNoCheck (f);
    world.engine.isLoadingFile = false;

    // The refusal comes before any work: no "start" or "cleared" event is sent and the current
    // file stays as it was.
    EXPECT_TRUE (r.failed());
    EXPECT_EQ (r.getErrorMessage(), "engine already loading");
    EXPECT_TRUE (world.events.isEmpty());
    EXPECT_EQ (world.engine.getFile(), File());
}

TEST (EngineLoad, UndoIsNotRecordedDuringALoad)
{
    EngineWorld world;
    auto* p = static_cast<FloatParameter*> (world.engine.addControllable (new FloatParameter ("Level", "", 0.0, 0.0, 1.0)));

    world.engine.isLoadingFile = true;
    p->setValueUndoable (p->getValue(), 0.5f);
    world.engine.isLoadingFile = false;
    // The undo history is shared through a singleton, so this check also needs it to be empty when
    // the test starts.
    EXPECT_FALSE (UndoMaster::getInstance()->canUndo());

    // Lowers the flag so that the last check can be met only by the second edit.
    world.engine.setChangedFlag (false);
    p->setValueUndoable (p->getValue(), 0.7f);
    EXPECT_TRUE (UndoMaster::getInstance()->canUndo());
    EXPECT_TRUE (world.engine.hasChangedSinceSaved());
}

TEST (EngineLoad, CommandLineFiles)
{
    EngineWorld world;
    const File f = world.writeFile ("show.vesk", validProject);

    EXPECT_FALSE (world.engine.handleCommandLine ("-f relative/show.vesk"));
    EXPECT_TRUE (world.log.anyLineContains ("Engine::File : relative/show.vesk not found."));

    EXPECT_FALSE (world.engine.handleCommandLine ("-f"));
    EXPECT_TRUE (world.log.anyLineContains ("Engine::no file provided for command : f"));

    // A path that cannot be opened says so, as a relative one does.
    for (auto& path : { world.file ("absent.vesk").getFullPathName(), world.folder.getFullPathName() })
    {
        EXPECT_FALSE (world.engine.handleCommandLine ("-f " + path));
        EXPECT_TRUE (world.log.anyLineContains ("Engine::File : " + path + " not found.")) << path;
    }

    // A bare quoted path, without the "-f" switch, is taken as a file to open.
    EXPECT_TRUE (world.engine.handleCommandLine ("\"" + f.getFullPathName() + "\""));
    EXPECT_EQ (world.engine.getFile(), f);

    // "c" reopens the rescued file 100 ms later as an unsaved session.
    world.engine.createNewSession();
    // createNewSession ends with its own "loaded" event; unless it is dropped here, the wait below
    // could be met by that one.
    world.events.clear();
    EXPECT_TRUE (world.engine.handleCommandLine ("-c " + f.getFullPathName()));
    EXPECT_EQ (world.engine.getFile(), f);
    // Both conditions are needed: the command leaves the file set at first, and the session counts
    // as reopened once the file is unset and a load has completed.
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return world.engine.getFile() == File() && world.events.contains ("loaded"); }, 2000));
}
