#include "../Cuelist/CuelistRig.h"
#include "../Command/SelectionWorld.h"
#include "LayoutPlacing.h"
#include "Definitions/Layout/LayoutManager.h"
#include <mutex>

using namespace juce;
using namespace lumivar::test;

namespace
{
    bool layoutOutputNear (const std::vector<int>& frame, std::vector<int> expected)
    {
        if (frame.size() != expected.size())
            return false;
        for (size_t i = 0; i < frame.size(); ++i)
            if (std::abs (frame[i] - expected[i]) > 1)
                return false;
        return true;
    }

    /** Fixtures 1-3 on a Line path of layout 1 from (0, 0) to (10, 0), and
        cuelist 1 whose cue sets Intensity 0 thru 1 over them, ordered by the
        distance from an origin on layout 1. */
    struct LayoutOutputRig : public ::testing::Test, public CuelistRig
    {
        LayoutOutputRig() : CuelistRig (3)
        {
            layout = LayoutManager::getInstance()->addItem (nullptr, var(), false);
            auto* path = layout->paths.addItem (nullptr, var(), false);
            path->pathType->setValueWithKey ("Line");
            path->endPosition->setPoint (10, 0);
            SelectionWorld::line (path->selection, "f", 1, 3);

            cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
            auto* c = cuelist->cues.items[0]->commands.items[0];
            c->selection.clear();
            auto* line = SelectionWorld::line (c->selection, "f", 1, 3);
            line->filter->setValueWithData ("layoutpoint");
            line->layoutId->setValue (1);
            origin = line->layoutCircleOrigin;
            c->values.clear();
            value ("Intensity", 0.0f, 1.0f, c);
        }

        ~LayoutOutputRig() override
        {
            LayoutManager::getInstance()->clear();
        }

        /** The last frame's first three addresses after a GO. The program runs
            until a few frames near the expected values came, or a minute. */
        std::vector<int> afterGo (const std::vector<int>& expected)
        {
            LoopbackReceiver receiver;
            auto* di = addLoopbackArtNetInterface (receiver.getPort());
            if (di == nullptr)
                return {};
            for (int id = 1; id <= 3; ++id)
                patch (brain->getFixtureById (id), di, id);
            auto parts = rigParts();
            parts.push_back ({ "2dPlans", LayoutManager::getInstance()->getJSONData() });
            parts.push_back ({ "cuelist", CuelistManager::getInstance()->getJSONData() });
            const auto project = writeProjectFile (folder, "layout.vesk", mainEngine.engine.getJSONData()["metaData"], parts, di);
            InterfaceManager::getInstance()->clear();
            const auto seen = folder.getChildFile ("seen");
            seen.deleteFile();

            std::vector<int> last;
            std::atomic<bool> stop { false };
            std::mutex lastLock;
            std::thread reader ([&]
            {
                Bytes d;
                int near = 0;
                while (! stop)
                    if (receiver.receive (d, 100) && d.size() >= 21 && String ((const char*) d.data(), 7) == "Art-Net")
                    {
                        const std::lock_guard<std::mutex> g (lastLock);
                        last.assign (d.begin() + 18, d.begin() + 21);
                        near = layoutOutputNear (last, expected) ? near + 1 : 0;
                        if (near == 3)
                            seen.create();
                    }
            });

            ProcessRunner driver;
            EXPECT_TRUE (driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--load", project.getFullPathName(), "--wait", "300",
                                         "--trigger", address (cuelist, cuelist->goBtn->shortName),
                                         "--wait-for-file", seen.getFullPathName(), "60" }));
            EXPECT_EQ (driver.waitForExit (90000), 0) << driver.getOutput();
            stop = true;
            reader.join();
            return last;
        }

        Layout* layout = nullptr;
        Cuelist* cuelist = nullptr;
        Point2DParameter* origin = nullptr;
    };

}

// The program plays a cue whose selection spreads by the distance from a
// point of the plan: the line's fixtures at 0, 5 and 10 get 0, half and full,
// and the other way round from the line's end.
TEST_F (LayoutOutputRig, DropletOrderFromTheLayoutDrivesTheCue)
{
    auto frame = afterGo ({ 0, 128, 255 });
    EXPECT_TRUE (layoutOutputNear (frame, { 0, 128, 255 })) << frame.size();
    EXPECT_EQ (frame.size() == 3 ? frame[1] : -1, 128);

    origin->setPoint (10, 0);
    frame = afterGo ({ 255, 128, 0 });
    EXPECT_TRUE (layoutOutputNear (frame, { 255, 128, 0 })) << frame.size();
}
