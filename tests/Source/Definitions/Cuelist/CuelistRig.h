/*
 * Plays cuelists in a separate driver process and reads back the Art-Net frames it sends. The test
 * builds its cuelists in this process with addCuelist; runFrames then saves them through
 * writeProject, with the interface and the patch, and starts the driver on that file. A reader
 * thread collects frames until the driver has exited. Cuelists must therefore be complete before
 * run or runFrames is called, since the driver sees only what was saved.
 */
#pragma once

#include "../Command/CommandWorld.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "Common/DMX/device/DMXArtNetDevice.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Group/GroupManager.h"
#include "../Fixture/RigProjectFile.h"
#include <atomic>
#include <thread>
#include "helpers/TestPaths.h"

namespace lumivar::test
{

/** The real program (the test driver) plays cuelists; what it sends over
    Art-Net to 127.0.0.1 is read back frame by frame. */
struct CuelistRig : public CommandWorld
{
    explicit CuelistRig (int fixtures = 2) : CommandWorld (fixtures, { "Intensity" }), fixtureCount (fixtures) {}

    ~CuelistRig()
    {
        CuelistManager::getInstance()->clear();
        folder.deleteRecursively();
    }

    /** A cuelist with one cue per fixture (each at full); returns it. */
    Cuelist* addCuelist (int cueCount)
    {
        auto* cl = CuelistManager::getInstance()->addItem (nullptr, juce::var(), false);
        while (cl->cues.items.size() < cueCount)
            cl->cues.addItem (nullptr, juce::var(), false);
        for (int i = 0; i < cueCount; ++i)
        {
            /* Relies on a new cue coming with one command, whose default selection and values are
               replaced here. */
            auto* c = cl->cues.items[i]->commands.items[0];
            c->selection.clear();
            /* Cue i + 1 lights fixture i + 1 alone: with two cues, cue 1 is seen at address 1 and
               cue 2 at address 2. */
            c->selection.addItem (nullptr, juce::var(), false)->valueFrom->setValue (i + 1);
            c->values.clear();
            value ("Intensity", 1.0f, -1, c);
        }
        return cl;
    }

    juce::File writeProject (int port)
    {
        auto* di = addLoopbackArtNetInterface (port);
        if (di == nullptr)
            return {};
        /* Fixture id goes to address id, so the first fixtureCount channels of a frame are one
           value per fixture. */
        for (int id = 1; id <= fixtureCount; ++id)
            patch (brain->getFixtureById (id), di, id);

        auto parts = rigParts();
        parts.push_back ({ "cuelist", CuelistManager::getInstance()->getJSONData() });
        parts.push_back ({ "group", GroupManager::getInstance()->getJSONData() });
        return writeProjectFile (folder, "cues.vesk", mainEngine.engine.getJSONData()["metaData"], parts, di);
    }

    /** Runs the driver with the steps after --load, collecting the
        frames' first addresses (one per fixture) until it exits. */
    std::vector<std::vector<int>> runFrames (const juce::StringArray& steps, juce::String& output)
    {
        LoopbackReceiver receiver;
        /* The receiver comes first because its port is written into the project. */
        const auto project = writeProject (receiver.getPort());
        std::vector<std::vector<int>> frames;
        std::atomic<bool> stop { false };
        std::thread reader ([&]
        {
            Bytes d;
            /* The limit of 100 on each receive lets the loop notice stop when no more frames
               arrive. DMX data starts at byte 18 of an Art-Net packet; shorter packets are skipped
               so the copy stays inside d. */
            while (! stop)
                if (receiver.receive (d, 100) && (int) d.size() >= 18 + fixtureCount
                    && juce::String ((const char*) d.data(), 7) == "Art-Net")
                    frames.emplace_back (d.begin() + 18, d.begin() + 18 + fixtureCount);
        });

        ProcessRunner driver;
        juce::StringArray args { LUMIVAR_TEST_DRIVER_PATH, "--load", project.getFullPathName() };
        args.addArray (steps);
        EXPECT_TRUE (driver.start (args));
        EXPECT_EQ (driver.waitForExit (60000), 0) << driver.getOutput();
        stop = true;
        /* frames belongs to the reader until this join; reading it earlier would be a data race. */
        reader.join();
        output = driver.getOutput();
        return frames;
    }

    /** Addresses 1 and 2 of each frame. */
    std::vector<std::pair<int, int>> run (const juce::StringArray& steps, juce::String& output)
    {
        std::vector<std::pair<int, int>> pairs;
        /* Needs a rig of at least two fixtures, as a frame holds one value per fixture. */
        for (auto& f : runFrames (steps, output))
            pairs.push_back ({ f[0], f[1] });
        return pairs;
    }

    static juce::String address (Cuelist* cl, const juce::String& rest)
    {
        return "/cuelist/" + cl->shortName + "/" + rest;
    }

    juce::File folder = uniqueTempFolder ("cuelist-output");
    int fixtureCount = 2;
};

}
