#include "../Cuelist/CuelistRig.h"
#include "Definitions/Task/Task.h"

using namespace lumivar::test;

namespace
{
    /** Cuelist 1's one cue lights fixture 1 and holds the task; cuelist 2's
        one cue lights fixture 2. Both are fired through their "GO" triggers. */
    struct CueTaskOutputTest : public ::testing::Test, public CuelistRig
    {
        CueTaskOutputTest()
        {
            first = addCuelist (1);
            second = addCuelist (1);
            second->cues.items[0]->commands.items[0]->selection.items[0]->valueFrom->setValue (2);
            task = first->cues.items[0]->tasks->addItem (nullptr, juce::var(), false);
            task->targetId->setValue (second->getID());
        }

        juce::StringArray go (Cuelist* cl)      { return { "--trigger", address (cl, cl->goBtn->shortName) }; }

        /** The last line the driver printed. */
        static juce::String lastLine (const juce::String& out)
        {
            const auto lines = juce::StringArray::fromLines (out.trim());
            return lines[lines.size() - 1];
        }

        Cuelist* first = nullptr;
        Cuelist* second = nullptr;
        Task* task = nullptr;
    };
}

// An "htplevel" task (cuelist 2 to 0.2 over 4 s) fades cuelist 2's dimmer
// from 255 down to 51, and the level ends at exactly 0.2.
TEST_F (CueTaskOutputTest, HtpLevelTaskFadesAnotherCuelist)
{
    ASSERT_EQ (first->getID(), 1);
    ASSERT_EQ (second->getID(), 2);
    task->cuelistAction->setValueWithKey ("HTP Level");
    task->targetValue->setValue (0.2f);
    task->fade->setValue (4);

    juce::StringArray steps { "--wait", "300" };
    steps.addArray (go (second));
    steps.addArray ({ "--wait", "300" });
    steps.addArray (go (first));
    steps.addArray ({ "--wait", "5000", "--print", address (second, second->htpLevel->shortName) });
    juce::String out;
    const auto frames = run (steps, out);

    std::vector<int> dimmer;
    for (auto& f : frames)
        if (dimmer.empty() || dimmer.back() != f.second)
            dimmer.push_back (f.second);
    const auto full = std::find (dimmer.begin(), dimmer.end(), 255);
    ASSERT_NE (full, dimmer.end()) << "cuelist 2 went to full first";
    EXPECT_EQ (dimmer.back(), 51);
    EXPECT_TRUE (std::is_sorted (full, dimmer.end(), std::greater<>())) << "the fade only falls";
    EXPECT_GT (std::count_if (full, dimmer.end(), [] (int v) { return v > 60 && v < 245; }), 2) << "it faded, it did not snap";
    EXPECT_EQ ((float) lastLine (out).getDoubleValue(), 0.2f) << out;
}

// Loading the project again while a delayed "go" task waits: the task is
// gone with the old project and never fires.
TEST_F (CueTaskOutputTest, ReloadDropsAWaitingGoTask)
{
    task->delay->setValue (1.5f);
    const auto project = folder.getChildFile ("cues.vesk");   // the file the driver loaded first

    juce::StringArray steps { "--wait", "300" };
    steps.addArray (go (first));
    steps.addArray ({ "--wait", "300", "--load", project.getFullPathName(),
                      "--wait", "2500", "--print", address (second, second->isOn->shortName) });
    juce::String out;
    const auto frames = run (steps, out);

    ASSERT_FALSE (frames.empty());
    EXPECT_NE (std::find (frames.begin(), frames.end(), std::pair { 255, 0 }), frames.end()) << "cuelist 1 went";
    EXPECT_FALSE (std::any_of (frames.begin(), frames.end(), [] (auto f) { return f.second != 0; })) << "cuelist 2 never went";
    EXPECT_TRUE (lastLine (out) == "0" || lastLine (out) == "false") << out;
}
