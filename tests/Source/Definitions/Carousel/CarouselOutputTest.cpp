#include <iostream>
#include "CarouselWorld.h"
#include "helpers/TempFolder.h"
#include "../Fixture/DriverFrames.h"

using namespace lumivar::test;

// The real program (the test driver) plays a carousel on four dimmers; what it
// sends over Art-Net to 127.0.0.1 is read back frame by frame.
namespace
{
    struct CarouselOutputTest : public ::testing::Test, public CarouselWorld
    {
        ~CarouselOutputTest() override   { folder.deleteRecursively(); }

        /** Writes the project with the carousels as they are; false without an interface. */
        bool writeProject()
        {
            project = writeFourDimmerProject (*this, folder, "carousels.vesk", receiver.getPort(), "carousel",
                                              CarouselManager::getInstance()->getJSONData());
            return project != juce::File();
        }

        /** Runs the driver on a project with the steps given; the frames it sends meanwhile. */
        std::vector<FourChannelFrame> run (const juce::File& file, const juce::StringArray& steps)
        {
            return runDriverReadingFrames (receiver, file, steps);
        }

        static juce::String startAddress (Carousel* c)   { return "/carousel/" + c->shortName + "/" + c->startBtn->shortName; }
        static juce::String stopAddress (Carousel* c)    { return "/carousel/" + c->shortName + "/" + c->stopBtn->shortName; }

        LoopbackReceiver receiver;
        juce::File folder = uniqueTempFolder ("carousel-output");
        juce::File project;
    };
}

// Speed 0, two equal steps 0 then 1: the four elements stand a quarter apart,
// in pairs with "Buddying" 2. The save leaves the running state out and the
// reopened project is stopped.
TEST_F (CarouselOutputTest, FourDimmersStandOnTheirStepsAndReopenStopped)
{
    auto* one = addCarousel (1, 4, { 0.0f, 1.0f });
    one->speed->setValue (0);
    auto* two = addCarousel (1, 4, { 0.0f, 1.0f });
    two->speed->setValue (0);
    two->rows.items[0]->buddying->setValue (2);
    EXPECT_EQ (one->shortName, "1_NewCarousel");
    ASSERT_TRUE (writeProject());

    const auto saved = folder.getChildFile ("saved.vesk");
    auto frames = run (project, { "--trigger", startAddress (one), "--wait", "600", "--save", saved.getFullPathName() });
    ASSERT_FALSE (frames.empty());
    EXPECT_EQ (frames.back().values, (std::array<int, 4> { 0, 255, 255, 0 }));

    frames = run (project, { "--trigger", "/carousel/" + two->shortName + "/start", "--wait", "600" });
    ASSERT_FALSE (frames.empty());
    EXPECT_EQ (frames.back().values, (std::array<int, 4> { 0, 0, 255, 255 }));

    const auto file = juce::JSON::parse (saved);
    const auto carousels = file["carousel"]["items"];
    ASSERT_TRUE (carousels.isArray()) << saved.loadFileAsString();
    ASSERT_EQ (carousels.size(), 2);
    const auto text = juce::JSON::toString (carousels[0]);
    EXPECT_EQ (carousels[0]["type"].toString(), "Carousel");
    EXPECT_FALSE (text.contains ("isON")) << text;
    const auto row = carousels[0]["containers"]["rows"]["items"][0];
    EXPECT_EQ (row["type"].toString(), "BaseItem");
    EXPECT_EQ (row["containers"]["steps"]["items"][0]["type"].toString(), "BaseItem");

    frames = run (saved, { "--wait", "600" });
    ASSERT_FALSE (frames.empty());
    EXPECT_EQ (frames.back().values, (std::array<int, 4> { 0, 0, 0, 0 })) << "reopened, it is stopped";
}

// Speed 60 with two steps: one dimmer goes on and off, again and again.
TEST_F (CarouselOutputTest, OneDimmerTogglesAtSpeed60)
{
    auto* c = addCarousel (1, 1, { 0.0f, 1.0f });
    c->speed->setValue (60);
    ASSERT_TRUE (writeProject());
    const auto frames = run (project, { "--trigger", startAddress (c), "--wait", "3300" });
    ASSERT_GT (frames.size(), 20u);

    std::vector<double> changes;
    for (size_t i = 1; i < frames.size(); ++i)
    {
        const int v = frames[i].values[0];
        EXPECT_TRUE (v == 0 || v == 255) << "\"Fade\" 0 jumps: " << v;
        if (v != frames[i - 1].values[0])
            changes.push_back (frames[i].seconds);
    }
    // The half period itself is checked on the injected clock; frames arrive on the wall clock.
    ASSERT_GE (changes.size(), 3u) << "it toggles, again and again";
    std::cout << "toggle interval over " << changes.size() - 1 << " changes: "
              << (changes.back() - changes.front()) / (double) (changes.size() - 1) << " s" << std::endl;
}

// One step at 1 with "Fade in" 2: the level climbs, reaches full, and a
// "Stop" with "Fade out" 0 darkens the dimmer in the next frames.
TEST_F (CarouselOutputTest, FadeInClimbsToFullAndStopDarkensAtOnce)
{
    auto* c = addCarousel (1, 1, { 1.0f });
    c->fadeInTime->setValue (2);
    ASSERT_TRUE (writeProject());
    const auto frames = run (project, { "--trigger", startAddress (c), "--wait", "2800",
                                        "--trigger", stopAddress (c), "--wait", "500" });
    ASSERT_GT (frames.size(), 10u);

    size_t top = 0;
    bool between = false;
    for (size_t i = 0; i < frames.size() && frames[i].values[0] < 255; ++i)
    {
        top = i + 1;
        between = between || frames[i].values[0] > 0;
        if (i > 0)
        {
            EXPECT_GE (frames[i].values[0], frames[i - 1].values[0]) << "the fade-in never falls";
        }
    }
    EXPECT_TRUE (between) << "levels between dark and full while fading in";
    ASSERT_LT (top, frames.size()) << "full level reached";
    EXPECT_EQ (frames.back().values[0], 0) << "stopped without a fade-out";
}
