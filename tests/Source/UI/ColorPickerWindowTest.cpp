/*
 * Drives the colour picker from mouse click to network output: a click on the field colours the
 * fixtures selected in the programmer, the engine sends Art-Net, and a loopback node receives the
 * frames the test reads. The fixture's set-up has to patch and select before any click, since the
 * click acts on that selection. The marker is checked separately, from pixels of a snapshot of the
 * picker.
 */
#include "Source/LVEngineFixture.h"
#include "Source/Definitions/Preset/PresetFixtures.h"
#include "Source/Definitions/Fixture/RigProjectFile.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "Common/DMX/device/ArtnetSocket.h"
#include "Definitions/Programmer/Programmer.h"
#include "UI/LVColorPicker.h"
#include "UI/LVColorPickerUI.h"
#include "UserInputManager.h"

#include <array>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Fixtures 1 to 3 with Red, Green, Blue on Art-Net channels 1 to 9 to a
        loopback node, selected in the main programmer, and the "Color
        Picker" panel in a 380 x 276 window (a 360 x 256 field at (10, 10)). */
    struct ColorPickerWindowTest : public ConsoleEngineTest
    {
        void SetUp() override
        {
            ConsoleEngineTest::SetUp();
            ArtnetSocket::getInstance()->setArtnetPort (freePort());
            startNewProject();

            rig = std::make_unique<PresetWorld>();
            auto* type = rig->addTypeWith ("Par", { "Red", "Green", "Blue" });
            auto* di = addLoopbackArtNetInterface (node.getPort());
            ASSERT_NE (di, nullptr);
            // Three channels each: fixtures 1, 2 and 3 start at addresses 1, 4 and 7.
            for (int id = 1; id <= 3; ++id)
                rig->patch (rig->addFixtureWithId (type, id), di, 3 * id - 2);
            rig->brain->startEngine();
            engine.assignDefaultChannelTargets();

            // The selection is entered word by word, as a user would on the command line.
            for (auto* word : { "fixture", "1", "thru", "3" })
                UserInputManager::getInstance()->processInput (word);
            pumpMessagesFor (20);

            panel = std::make_unique<LVColorPickerUI> ("Color Picker");
            window.addAndMakeVisible (*panel);
            panel->setBounds (window.getLocalBounds());
            pumpMessagesFor (20);
        }

        void TearDown() override
        {
            // The panel and the rig go while the engine is still up; left to the member
            // destructors, they would outlive the base class's TearDown.
            panel.reset();
            rig.reset();
            ConsoleEngineTest::TearDown();
        }

        ::testing::AssertionResult wireShows (std::array<uint8, 9> expected)
        {
            // Waits up to 10 seconds for a frame with the expected levels. Frames that still carry
            // earlier levels are passed over, not failed, because the engine keeps sending while
            // the click takes effect; the last one is kept for the failure message.
            Bytes d, last;
            const auto end = Time::getMillisecondCounter() + 10000;
            while (Time::getMillisecondCounter() < end)
            {
                pumpMessagesFor (1);
                // An Art-Net DMX packet has an 18-byte header, so channel 1 is byte 18 and nine
                // channels need at least 27 bytes.
                if (! node.receive (d, 20) || d.size() < 27 || String ((const char*) d.data(), 7) != "Art-Net")
                    continue;
                last = d;
                if (std::equal (expected.begin(), expected.end(), d.begin() + 18))
                    return ::testing::AssertionSuccess();
            }
            String got;
            for (size_t i = 18; i < 27 && last.size() >= 27; ++i)
                got << (int) last[i] << " ";
            return ::testing::AssertionFailure() << "last frame: " << got;
        }

        // Declared first, so destroyed last: the receiver outlasts the rig that sends to it.
        LoopbackReceiver node;
        std::unique_ptr<PresetWorld> rig;
        TestWindow window { 380, 276 };
        std::unique_ptr<LVColorPickerUI> panel;
    };
}

TEST_F (ColorPickerWindowTest, ClicksOnTheFieldColourTheFixturesAndTheMarkerFollows)
{
    auto* picker = LVColorPicker::getInstanceWithoutCreating();
    ASSERT_NE (picker, nullptr);
    ASSERT_EQ (picker->getParentComponent(), panel.get());
    ASSERT_EQ (picker->getBounds(), Rectangle<int> (0, 0, 380, 276));

    window.click ({ 10, 10 });
    EXPECT_TRUE (wireShows ({ 255, 0, 0, 255, 0, 0, 255, 0, 0 })) << "the top-left corner is red";

    // The marker circle is drawn around the clicked point: its ring darkens the red field.
    const auto shot = picker->createComponentSnapshot (picker->getLocalBounds());
    const auto inside = shot.getPixelAt (10, 10), away = shot.getPixelAt (30, 12);
    // The outline may fall on either of two neighbouring pixels, so the darker one counts. The
    // reference pixel is 20 px away, clear of the ring but still in the red part of the field.
    const int ring = jmin (shot.getPixelAt (14, 10).getRed(), shot.getPixelAt (15, 10).getRed());
    EXPECT_GT (away.getRed(), 200);
    EXPECT_LT (ring, away.getRed() - 60) << "the ring, 5 px right of the click";
    EXPECT_GT (inside.getRed(), 200) << "the circle is an outline";

    // y 266 is the field's top margin of 10 plus its height of 256. At that edge the result is
    // white whatever the column, so x is free.
    window.click ({ 200, 266 });
    EXPECT_TRUE (wireShows ({ 255, 255, 255, 255, 255, 255, 255, 255, 255 })) << "the bottom edge is white";
}
