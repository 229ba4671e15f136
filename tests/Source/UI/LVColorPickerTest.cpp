#include "Source/LVEngineFixture.h"
#include "Source/Definitions/Encoders/EncoderWorld.h"
#include "UI/LVColorPicker.h"

using namespace lumivar::test;
using juce::String;

namespace
{
    /** The console engine, three fixtures with every colour channel the
        picker writes, and the picker at 380 x 276 (a 360 x 256 field). */
    struct LVColorPickerTest : public ConsoleEngineTest
    {
        std::unique_ptr<EncoderWorld> world;
        LVColorPicker& picker = *LVColorPicker::getInstanceWithoutCreating();

        void SetUp() override
        {
            ConsoleEngineTest::SetUp();
            engine.assignDefaultChannelTargets();
            world = std::make_unique<EncoderWorld> (juce::StringArray { "Red", "Green", "Blue", "Cyan", "Magenta", "Yellow", "Hue", "Sat" });
            picker.setSize (380, 276);
        }

        void TearDown() override
        {
            world.reset();
            ConsoleEngineTest::TearDown();
        }

        float value (const char* type) { return world->valueOf (type); }

        void expectWritten (std::initializer_list<std::pair<const char*, float>> expected, const String& where)
        {
            for (auto& [type, v] : expected)
                EXPECT_NEAR (value (type), v, 1.0e-5) << type << " at " << where;
        }
    };
}

TEST_F (LVColorPickerTest, APressWritesTheEightComponentsOfThePointedColour)
{
    picker.pickColourAt (10, 10);
    expectWritten ({ { "Red", 1 }, { "Green", 0 }, { "Blue", 0 }, { "Cyan", 0 }, { "Magenta", 1 }, { "Yellow", 1 },
                     { "Hue", 0 }, { "Sat", 1 } }, "the top-left corner");

    picker.pickColourAt (190, 10);
    expectWritten ({ { "Red", 0 }, { "Green", 1 }, { "Blue", 1 }, { "Cyan", 1 }, { "Magenta", 0 }, { "Yellow", 0 },
                     { "Hue", 0.5f }, { "Sat", 1 } }, "the middle of the top");

    for (double x : { 10.0, 123.0, 370.0 })
    {
        picker.pickColourAt (x, 266);
        expectWritten ({ { "Red", 1 }, { "Green", 1 }, { "Blue", 1 }, { "Sat", 0 } }, "the bottom edge");
    }

    // The margins count as the nearest edge of the field.
    picker.pickColourAt (0, 276);
    expectWritten ({ { "Hue", 0 }, { "Sat", 0 } }, "the bottom-left margin");
    int lines = 0;
    for (auto* cv : world->command->values.items)
        lines += cv->channelType->getLinkedContainer() != nullptr ? 1 : 0;
    EXPECT_EQ (lines, 8) << "one line per component";
}

TEST_F (LVColorPickerTest, APickerWithoutFieldWritesNothing)
{
    for (auto [w, h] : { std::pair { 20, 200 }, std::pair { 300, 20 }, std::pair { 12, 8 }, std::pair { 0, 0 } })
    {
        picker.setSize (w, h);
        picker.pickColourAt (5, 5);
        picker.pickColourAt (15, 100);
        for (auto* type : { "Red", "Green", "Blue", "Cyan", "Magenta", "Yellow", "Hue", "Sat" })
            EXPECT_EQ (value (type), -1.0f) << type << " at " << w << " x " << h;
        EXPECT_FALSE (picker.colourAt (5, 5).has_value());
    }
}

TEST_F (LVColorPickerTest, TheMarkerSitsOnThePressedPoint)
{
    EXPECT_FALSE (picker.getMarkerCentre().has_value()) << "no colour values, no marker";

    for (auto [x, y] : { std::pair { 10.0, 10.0 }, std::pair { 100.0, 60.0 }, std::pair { 300.0, 200.0 } })
    {
        picker.pickColourAt (x, y);
        const auto centre = picker.getMarkerCentre();
        ASSERT_TRUE (centre.has_value());
        EXPECT_NEAR (centre->x, x, 2.0) << x << ", " << y;
        EXPECT_NEAR (centre->y, y, 2.0) << x << ", " << y;
    }

    // Only hue and saturation configured: the marker comes from them.
    world->command->values.clear();
    for (int i : { 0, 1, 2, 6, 7, 8 })
        engine.colorPickerTargets[i]->setTargetContainer (nullptr);
    ProgrammerWorld::value (world->command, "Hue", 0.5f);
    ProgrammerWorld::value (world->command, "Sat", 0.75f);
    ProgrammerWorld::value (world->command, "Red", 0.2f);
    const auto centre = picker.getMarkerCentre();
    ASSERT_TRUE (centre.has_value());
    EXPECT_FLOAT_EQ (centre->x, 190.0f);
    EXPECT_FLOAT_EQ (centre->y, 256.0f * 0.25f + 10.0f);
}

TEST_F (LVColorPickerTest, AMissingRedTargetIsFilledInBeforeThePress)
{
    for (auto* t : engine.colorPickerTargets)
        t->setTargetContainer (nullptr);
    picker.pickColourAt (10, 10);
    EXPECT_NE (engine.colorPickerTargets[0]->getLinkedContainer(), nullptr);
    expectWritten ({ { "Red", 1 }, { "Green", 0 }, { "Sat", 1 } }, "the top-left corner");
}

TEST_F (LVColorPickerTest, TheFieldFollowsItsRule)
{
    const auto field = LVColorPicker::getFieldImage();
    ASSERT_EQ (field.getWidth(), 1536);
    ASSERT_EQ (field.getHeight(), 256);
    struct Case { int x, y; juce::Colour expected; };
    const Case cases[] = {
        { 0, 0, juce::Colour (255, 0, 0) }, { 100, 0, juce::Colour (255, 100, 0) }, { 256 + 55, 0, juce::Colour (200, 255, 0) },
        { 768, 0, juce::Colour (0, 255, 255) }, { 1281, 0, juce::Colour (255, 0, 254) }, { 0, 255, juce::Colour (255, 255, 255) },
        { 100, 128, juce::Colour (255, 100 + 155 * 128 / 255, 128) },
    };
    for (auto& c : cases)
        EXPECT_EQ (field.getPixelAt (c.x, c.y).getARGB(), c.expected.getARGB()) << c.x << ", " << c.y;
}
