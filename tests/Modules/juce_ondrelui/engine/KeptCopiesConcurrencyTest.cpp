// A set made on another thread while a kept copy's text is made (a save, a
// backup, the crash snapshot) or while a project loads is not in that copy:
// the next copy of each kind keeps it.

#include <gtest/gtest.h>
#include <functional>
#include <thread>

#include "EngineFixture.h"
#include "helpers/SavedParameter.h"

using namespace juce;

namespace
{
    /** While its own saved form is made or loaded, another thread sets the
        level (written or loaded before it): a set that lands in the middle
        of a copy's text, not in it. */
    struct MidWayParameter : public StringParameter
    {
        MidWayParameter() : StringParameter ("Mid way", "", "here")
        {
            alwaysSaveValue = true;
        }

        var getJSONDataInternal() override
        {
            runElsewhere (whileMade);
            return StringParameter::getJSONDataInternal();
        }

        void loadJSONDataInternal (var data) override
        {
            StringParameter::loadJSONDataInternal (data);
            runElsewhere (whileLoaded);
        }

        static void runElsewhere (const std::function<void()>& f)
        {
            if (f != nullptr)
                std::thread (f).join();
        }

        std::function<void()> whileMade, whileLoaded;
    };

    float savedLevel (const File& f)
    {
        return (float) lumivar::test::savedParameterValue (JSON::parse (f.loadFileAsString()), "/level", 0.0f);
    }
}

TEST (KeptCopies, ASetOnAnotherThreadWhileACopyIsMadeIsKeptByTheNextCopies)
{
    lumivar::test::EngineWorld world;
    // Added first: written and loaded before the parameter that sets it.
    auto* level = static_cast<FloatParameter*> (world.engine.addControllable (new FloatParameter ("Level", "", 0.0f, 0.0f, 1000.0f)));
    auto* midWay = new MidWayParameter();
    world.engine.addControllable (midWay);
    // Every tick writes, with one file: whether a backup is due is read from needsBackup.
    world.engine.options.autosaveOnChangeOnly = false;
    world.engine.options.autosaveCount = 1;
    const File document = world.file ("show.vesk");
    const File backup = world.file ("show_autosave").getChildFile ("show_autosave_0.vesk");
    const auto previousCheck = Engine::mainWindowCheck;
    Engine::mainWindowCheck = [] { return false; };
    auto* crash = CrashDumpUploader::getInstance();   // not started: no handler here, no timer

    // A silent set tells no one: nothing but the list of other threads'
    // sets marks it later.
    float lastSet = 0.0f;
    bool silent = false;
    auto setElsewhere = [&] { level->setValue (++lastSet, silent); };
    auto snapshotMade = [crash] { return lumivar::test::pumpUntil ([crash] { return ! crash->isMakingSnapshot(); }, 10000); };

    // Saved, backed up and published: nothing left to keep.
    auto keepAll = [&]
    {
        ASSERT_TRUE (world.engine.saveDocument (document).wasOk());
        ASSERT_TRUE (world.engine.saveBackupFile (0).wasOk());
        crash->refreshRecoveryStateInSteps (true);
        ASSERT_TRUE (snapshotMade());
        ASSERT_FALSE (world.engine.formChangedSinceSaved());
        ASSERT_FALSE (world.engine.needsBackup());
        crash->refreshRecoveryStateInSteps();
        ASSERT_FALSE (crash->isMakingSnapshot());
    };

    struct Case { const char* name; std::function<void()> copy; File copied; bool setsWhileMade = true; };
    const Case cases[] {
        { "a save", [&] { ASSERT_TRUE (world.engine.saveDocument (document).wasOk()); }, document },
        // A backup keeps only what the file does not hold: a change comes first.
        { "a backup made in the background", [&] { level->setValue (++lastSet); lumivar::test::autosaveTick (world); }, backup },
        { "a backup written at once", [&] { level->setValue (++lastSet); ASSERT_TRUE (world.engine.saveBackupFile (0).wasOk()); }, backup },
        { "the snapshot made in steps", [&]
            {
                crash->refreshRecoveryStateInSteps (true);
                ASSERT_TRUE (snapshotMade());
            }, {} },
        { "a load", [&]
            {
                midWay->whileLoaded = setElsewhere;
                ASSERT_TRUE (world.engine.loadDocumentNoCheck (document).wasOk());
                midWay->whileLoaded = nullptr;
            }, {}, false },
    };

    for (const bool silentSets : { false, true })
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.name) + (silentSets ? ", a silent set" : ", a set"));
        silent = silentSets;
        keepAll();
        midWay->whileMade = c.setsWhileMade ? std::function<void()> (setElsewhere) : nullptr;
        const float keptBefore = level->floatValue();
        c.copy();
        midWay->whileMade = nullptr;

        ASSERT_FLOAT_EQ (level->floatValue(), lastSet);
        ASSERT_NE (lastSet, keptBefore) << "no set landed";
        // The copy was written before the set landed: it holds less.
        if (c.copied != File())
        {
            ASSERT_NE (savedLevel (c.copied), lastSet);
        }

        // The snapshot is made again and holds it.
        crash->refreshRecoveryStateInSteps();
        EXPECT_TRUE (crash->isMakingSnapshot()) << "the snapshot counts the set as published";
        ASSERT_TRUE (snapshotMade());
        crash->refreshRecoveryStateInSteps();
        EXPECT_FALSE (crash->isMakingSnapshot());

        // The next tick backs it up.
        EXPECT_TRUE (world.engine.needsBackup());
        lumivar::test::autosaveTick (world);
        EXPECT_FLOAT_EQ (savedLevel (backup), lastSet);

        // A headless quit saves it.
        EXPECT_TRUE (world.engine.formChangedSinceSaved());
        world.engine.saveIfNeededThen ([] (bool mayProceed) { EXPECT_TRUE (mayProceed); });
        EXPECT_FLOAT_EQ (savedLevel (document), lastSet);
    }

    Engine::mainWindowCheck = previousCheck;
    CrashSignalHandler::clearRecoverySnapshot();
    CrashSignalHandler::setCrashFiles ({}, {});
    CrashDumpUploader::deleteInstance();
}
