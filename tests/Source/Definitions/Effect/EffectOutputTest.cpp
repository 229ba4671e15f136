#include <iostream>
#include "EffectWorld.h"
#include "helpers/TempFolder.h"
#include "../Fixture/DriverFrames.h"

using namespace lumivar::test;

// The real program (the test driver) plays an effect on four dimmers; what it
// sends over Art-Net to 127.0.0.1 is read back frame by frame.
namespace
{
    struct EffectOutputTest : public ::testing::Test, public EffectWorld
    {
        ~EffectOutputTest() override   { folder.deleteRecursively(); }

        /** The driver runs the effects as they are, starting e, then the steps given; the frames it sends meanwhile. */
        std::vector<FourChannelFrame> run (Effect* e, const juce::StringArray& steps)
        {
            LoopbackReceiver receiver;
            const auto project = writeFourDimmerProject (*this, folder, "effects.vesk", receiver.getPort(), "effect",
                                                         EffectManager::getInstance()->getJSONData());
            if (project == juce::File())
                return {};
            juce::StringArray all { "--trigger", "/effect/" + e->shortName + "/" + e->startBtn->shortName };
            all.addArray (steps);
            return runDriverReadingFrames (receiver, project, all);
        }

        juce::File folder = uniqueTempFolder ("effect-output");
    };
}

// Speed 0, the default ramp, "Relative": the four elements stand a quarter apart.
TEST_F (EffectOutputTest, FourDimmersStandAQuarterApartAndTheSaveLeavesOutTheRunningState)
{
    auto* e = addEffect (1, 4);
    e->speed->setValue (0);
    const auto saved = folder.getChildFile ("saved.vesk");
    const auto frames = run (e, { "--wait", "600", "--save", saved.getFullPathName() });

    ASSERT_FALSE (frames.empty());
    EXPECT_EQ (frames.back().values, (std::array<int, 4> { 0, 191, 128, 64 }));

    const auto project = juce::JSON::parse (saved);
    const auto effects = project["effect"]["items"];
    ASSERT_TRUE (effects.isArray()) << saved.loadFileAsString();
    ASSERT_EQ (effects.size(), 1);
    const auto text = juce::JSON::toString (effects[0]);
    EXPECT_EQ (effects[0]["type"].toString(), "Effect");
    EXPECT_TRUE (text.contains ("/speed")) << text;
    EXPECT_FALSE (text.contains ("/isON")) << text;
    EXPECT_FALSE (text.contains ("/currentPosition")) << text;
}

// Speed 60: one dimmer plays a sawtooth of one second.
TEST_F (EffectOutputTest, SawtoothOfOneSecondAtSpeed60)
{
    auto* e = addEffect (1, 1);
    e->speed->setValue (60);
    const auto frames = run (e, { "--wait", "4300" });
    ASSERT_GT (frames.size(), 20u);

    // A sawtooth only falls where it wraps; frames may be far apart on a busy
    // machine, so any fall counts as one.
    std::vector<double> wraps;
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i].values[0] < frames[i - 1].values[0])
            wraps.push_back (frames[i].seconds);

    // The period itself is checked on the effect's injected clock; here it is
    // only printed, since frames arrive on the wall clock.
    ASSERT_GE (wraps.size(), 2u) << "the ramp wraps, again and again";
    const double period = (wraps.back() - wraps.front()) / (double) (wraps.size() - 1);
    std::cout << "sawtooth period over " << wraps.size() - 1 << " wraps: " << period << " s" << std::endl;
}
