/*
 * Checks that the panel's getters follow the grand master and blackout values, and that each
 * change marks a channel registered with the Brain as dirty. The steps share one panel and one
 * channel and run in order, each starting from the values the last one left.
 */
#include <gtest/gtest.h>
#include "UI/InputPanel.h"
#include "Brain.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"

using namespace juce;

TEST (InputPanel, MastersMirrorTheirValuesAndRecomputeReactingChannels)
{
    auto* brain = Brain::getInstance();
    auto* panel = InputPanel::getInstance();
    ASSERT_NE (brain, nullptr);
    ASSERT_NE (panel, nullptr);
    brain->stopEngine();

    EXPECT_EQ (panel->niceName, "Input Panel");
    EXPECT_EQ (panel->grandMaster->getControlAddress(), "/inputPanel/grandMaster");
    EXPECT_FLOAT_EQ (panel->getGrandMasterLevel(), 1.0f);
    EXPECT_FALSE (panel->isBlackOut());

    SubFixtureChannel channel;
    brain->addGrandMasterChannel (&channel);

    struct Step { const char* name; std::function<void()> act; float level; bool blackOut; };
    // `level` and `blackOut` are the state after the step: blackout stays true through both
    // setGrandMaster calls, and -1 keeps 0.25.
    const std::vector<Step> steps {
        { "fader to 0.5", [&] { panel->grandMaster->setValue (0.5); }, 0.5f, false },
        { "blackout on", [&] { panel->blackOut->setValue (true); }, 0.5f, true },
        { "setGrandMaster", [&] { panel->setGrandMaster (0.25f, "test"); }, 0.25f, true },
        { "negative only refreshes", [&] { panel->setGrandMaster (-1.0f, "test"); }, 0.25f, true },
        { "blackout off", [&] { panel->blackOut->setValue (false); }, 0.25f, false },
    };

    for (auto& s : steps)
    {
        SCOPED_TRACE (s.name);
        // Cleared before each step, so a flag left by the previous one cannot pass the check.
        channel.isDirty = false;
        s.act();
        EXPECT_TRUE (channel.isDirty);
        EXPECT_FLOAT_EQ (panel->getGrandMasterLevel(), s.level);
        EXPECT_EQ (panel->isBlackOut(), s.blackOut);
    }

    // The channel lives on this function's stack, so the Brain must let go of its pointer before
    // the function returns.
    brain->removeChannel (&channel);
    InputPanel::deleteInstance();
    Brain::deleteInstance();
}
