/*
 * Checks a Scale master from end to end: the test builds a project in this process, writes it to
 * disk and lets the driver executable play it. play() passes the steps on as command line
 * arguments and collects the Art-Net frames that reach a loopback receiver. The test then searches
 * those frames for full, half and full again, in that order, and reads back the project that the
 * driver saved.
 */
#include "../Cuelist/CuelistRig.h"
#include "Definitions/SelectionMaster/SelectionMaster.h"
#include "Definitions/SelectionMaster/SelectionMasterManager.h"
#include "Definitions/Multiplicator/MultiplicatorManager.h"

using namespace juce;
using namespace lumivar::test;

// The real program plays four dimmers at full from a cuelist under a Scale
// master at 0.5 that the test starts and stops by its control address.
namespace
{
    struct SelectionMasterDriverTest : public ::testing::Test, public CuelistRig
    {
        SelectionMasterDriverTest() : CuelistRig (4) {}

        // The managers are singletons that outlive a test, so items left in them would show up in
        // the next one.
        ~SelectionMasterDriverTest() override
        {
            SelectionMasterManager::getInstance()->clear();
            MultiplicatorManager::getInstance()->clear();
        }

        /** One cue holding fixtures 1 to 4 at full. */
        Cuelist* addFullCuelist()
        {
            auto* cl = addCuelist (1);
            auto* line = cl->cues.items[0]->commands.items[0]->selection.items[0];
            line->valueFrom->setValue (1);
            line->thru->setValue (true);
            line->valueTo->setValue (4);
            return cl;
        }

        /** Frames of the four addresses while the driver runs the steps after --load. */
        std::vector<std::vector<int>> play (const StringArray& steps, String& output)
        {
            // The receiver comes first because the interface needs its port. Without an interface
            // the result is empty, find() returns -1 and the test stops at its first ASSERT_GE.
            LoopbackReceiver receiver;
            auto* di = addLoopbackArtNetInterface (receiver.getPort());
            if (di == nullptr)
                return {};
            for (int id = 1; id <= 4; ++id)
                patch (brain->getFixtureById (id), di, id);
            auto parts = rigParts();
            parts.push_back ({ "cuelist", CuelistManager::getInstance()->getJSONData() });
            parts.push_back ({ "selectionMaster", SelectionMasterManager::getInstance()->getJSONData() });
            parts.push_back ({ "multiplicators", MultiplicatorManager::getInstance()->getJSONData() });
            const auto project = writeProjectFile (folder, "masters.vesk", mainEngine.engine.getJSONData()["metaData"], parts, di);

            std::vector<std::vector<int>> frames;
            std::atomic<bool> stop { false };
            // Until join() only this thread touches frames, so the vector needs no lock; stop is
            // atomic because both threads use it.
            std::thread reader ([&]
            {
                Bytes d;
                // An Art-Net DMX packet has 18 header bytes, so addresses 1 to 4 are bytes 18 to
                // 21 and a packet needs at least 22. The size is checked before the ID is read.
                while (! stop)
                    if (receiver.receive (d, 100) && d.size() >= 22 && String ((const char*) d.data(), 7) == "Art-Net")
                        frames.emplace_back (d.begin() + 18, d.begin() + 22);
            });

            ProcessRunner driver;
            StringArray args { LUMIVAR_TEST_DRIVER_PATH, "--load", project.getFullPathName() };
            args.addArray (steps);
            // EXPECT rather than ASSERT, because an early return would destroy reader while it is
            // still joinable, which terminates the process.
            EXPECT_TRUE (driver.start (args));
            EXPECT_EQ (driver.waitForExit (60000), 0) << driver.getOutput();
            stop = true;
            reader.join();
            output = driver.getOutput();
            return frames;
        }

        static String describe (const std::vector<std::vector<int>>& frames)
        {
            // Writes a frame only when it differs from the one before: full, full, half, full
            // gives three groups.
            String text;
            const std::vector<int>* last = nullptr;
            for (auto& f : frames)
                if (last == nullptr || *last != f)
                {
                    text << "[" << f[0] << " " << f[1] << " " << f[2] << " " << f[3] << "] ";
                    last = &f;
                }
            return text;
        }

        /** The first frame from `from` on equal to f, or -1. */
        static int find (const std::vector<std::vector<int>>& frames, size_t from, const std::vector<int>& f)
        {
            for (size_t i = from; i < frames.size(); ++i)
                if (frames[i] == f)
                    return (int) i;
            return -1;
        }
    };

    // Searches depth first through objects and arrays and stops at the first match. A missing key
    // reads as an empty string, so it cannot match an address, and plain values end the recursion
    // with false.
    bool masterProjectHolds (const var& data, const Identifier& key, const String& controlAddress)
    {
        if (auto* o = data.getDynamicObject())
        {
            if (o->getProperty (key).toString() == controlAddress)
                return true;
            for (auto& p : o->getProperties())
                if (masterProjectHolds (p.value, key, controlAddress))
                    return true;
        }
        else if (auto* a = data.getArray())
        {
            for (auto& e : *a)
                if (masterProjectHolds (e, key, controlAddress))
                    return true;
        }
        return false;
    }
}

TEST_F (SelectionMasterDriverTest, ScaleMasterHalvesTheCuelistWhileItRuns)
{
    auto* cl = addFullCuelist();
    auto* master = SelectionMasterManager::getInstance()->addItem (nullptr, var(), false);
    auto* line = master->selection.addItem (nullptr, var(), false);
    line->valueFrom->setValue (1);
    line->thru->setValue (true);
    line->valueTo->setValue (4);
    master->followedChannel->setTargetContainer (channelType ("Intensity"));
    // Auto start is off while the size moves from 1 to 0.5, since leaving the neutral size would
    // start the master here. It is switched on again so that the driver gets it enabled.
    master->autoStartAndStop->setValue (false);
    master->sizeValue->setValue (0.5f);
    master->autoStartAndStop->setValue (true);
    ASSERT_EQ (master->shortName, "1_NewSelectionMaster");
    MultiplicatorManager::getInstance()->addItem (nullptr, var(), false);

    const String address = "/selectionMaster/1_NewSelectionMaster/";
    const auto saved = folder.getChildFile ("saved.vesk");
    String out;
    const auto frames = play ({ "--wait", "300", "--trigger", CuelistRig::address (cl, cl->goBtn->shortName), "--wait", "1000",
                                "--trigger", address + "start", "--wait", "1000",
                                "--trigger", address + "stop", "--wait", "1000", "--save", saved.getFullPathName() }, out);

    // Half of 255 is 127.5, which goes out as 128.
    const std::vector<int> full { 255, 255, 255, 255 }, half { 128, 128, 128, 128 };
    const int before = find (frames, 0, full);
    ASSERT_GE (before, 0) << describe (frames);
    // Equal results mean that no half frame comes before the first full one. If there is no half
    // frame at all, both are -1 and the ASSERT_GT below catches it.
    EXPECT_EQ (find (frames, 0, half), find (frames, (size_t) before, half)) << "no master before its start: " << describe (frames);
    const int during = find (frames, (size_t) before, half);
    ASSERT_GT (during, before) << describe (frames);
    const int after = find (frames, (size_t) during, full);
    ASSERT_GT (after, during) << describe (frames);
    // A mixed frame such as 128 255 255 255 fails here: all four channels have to change within
    // the same frame.
    for (size_t i = (size_t) before; i < frames.size(); ++i)
        ASSERT_TRUE (frames[i] == full || frames[i] == half) << "one step each way: " << describe (frames);
    EXPECT_EQ (frames.back(), full) << describe (frames);

    const var project = JSON::parse (saved);
    ASSERT_TRUE (project["selectionMaster"]["items"].isArray()) << saved.loadFileAsString();
    ASSERT_TRUE (project["multiplicators"]["items"].isArray()) << saved.loadFileAsString();
    for (auto key : { "selectionMaster", "multiplicators" })
        EXPECT_FALSE (masterProjectHolds (project[key], "controlAddress", "/isON")) << key;
    // Finding /size shows that the search can match in this data, which gives the two misses on
    // /isON their meaning.
    EXPECT_TRUE (masterProjectHolds (project["selectionMaster"], "controlAddress", "/size"));
}
