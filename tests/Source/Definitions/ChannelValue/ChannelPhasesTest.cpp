#include "ChannelOutputWorld.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Four universes of mixed fixtures: a virtual dimmer scaling the
        intensity, a 16-bit pan, an inverted tilt, and a shared wheel channel
        of two logical channels with priorities. */
    struct LargePatch : public ::testing::Test, public ChannelOutputWorld
    {
        static constexpr int universes = 4;
        static constexpr int footprint = 6;
        static constexpr int fixturesPerUniverse = 512 / footprint;

        LargePatch()
        {
            for (int u = 0; u < universes; ++u)
            {
                auto* di = addRecordingInterface ("U" + String (u + 1));
                interfaces.add (di);

                for (int i = 0; i < fixturesPerUniverse; ++i)
                {
                    auto* f = addFixture();
                    patchOn (f, di, 1 + i * footprint, footprint);
                    auto* sf = addSubFixture (f);

                    auto* dimmer = addLogical (sf, "Dimmer Speed", nullptr);
                    auto* intensity = addLogical (sf, "Intensity", addPhysical (f, 1));
                    intensity->virtualMaster = dimmer;
                    dimmer->virtualChildren.add (intensity);

                    addLogical (sf, "Pan", addPhysical (f, 2, 1));
                    addLogical (sf, "Tilt", addPhysical (f, 4))->invertOutput = true;

                    auto* wheel = addPhysical (f, 5);
                    addLogical (sf, "Color", wheel)->logicalPriority = 1;
                    addLogical (sf, "Gobo 1", wheel)->logicalPriority = i % 3;
                    addLogical (sf, "Zoom", addPhysical (f, 6));

                    subFixtures.add (sf);
                }
            }
        }

        /** Every channel gets a test value from the seed; every byte is
            wiped first so that the cycle must write all of them again. */
        std::vector<int> runWith (int jobs, int seed)
        {
            for (auto* di : interfaces)
                for (int ch = 1; ch <= 512; ++ch)
                    di->sendDMXValue (ch, 77);

            Random r (seed);
            for (auto* sf : subFixtures)
                for (auto* c : sf->channelsList)
                {
                    c->setTestValue (r.nextFloat() * 1.1 - 0.05);
                    c->forceOutput = true;
                }

            brain->setMultiThreadJobs (jobs);
            runCycle();

            std::vector<int> all;
            for (auto* di : interfaces)
            {
                auto b = bytes (di, 1, 512);
                all.insert (all.end(), b.begin(), b.end());
            }
            return all;
        }

        Array<DMXInterface*> interfaces;
        Array<SubFixture*> subFixtures;
    };
}

TEST_F (LargePatch, MultiThreadedPhasesGiveTheSameBytesAsOneThread)
{
    InputPanel::getInstance()->grandMaster->setValue (0.7f);

    for (int seed : { 1, 2 })
    {
        const auto single = runWith (0, seed);
        ASSERT_EQ (size_t (universes * 512), single.size());
        EXPECT_NE (std::count (single.begin(), single.end(), 77), (long) single.size()) << "the cycle wrote the patch";

        for (int jobs = 2; jobs <= 8; ++jobs)
        {
            const auto multi = runWith (jobs, seed);
            size_t firstDifference = 0;
            while (firstDifference < single.size() && single[firstDifference] == multi[firstDifference])
                ++firstDifference;
            EXPECT_EQ (single.size(), firstDifference) << jobs << " jobs, seed " << seed << ": first difference at byte " << firstDifference;
        }
    }
}
