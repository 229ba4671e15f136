/*
 * Checks that the engine creates the encoder bank and the colour picker, links them to itself and
 * passes its encoder count on to the bank. A new count takes effect inside setValue, so the tests
 * read the sliders without pumping messages.
 */
#include "Source/LVEngineFixture.h"
#include "Definitions/Encoders/Encoders.h"
#include "UI/LVColorPicker.h"

using namespace lumivar::test;
using juce::String;

namespace
{
    struct EncodersEngineTest : public ConsoleEngineTest
    {
        // Taken without creating, so the tests see the bank the engine made. The base class is
        // built first, and the bank has to exist by then.
        Encoders& bank = *Encoders::getInstanceWithoutCreating();

        int warningsAbout (const String& text) const
        {
            int n = 0;
            for (auto& l : log.getLines())
                n += l.contains (text) ? 1 : 0;
            return n;
        }
    };
}

TEST_F (EncodersEngineTest, TheEngineMakesTheBankAndThePickerAndHandsThemItsSettings)
{
    ASSERT_EQ (bank.engine, &engine);
    ASSERT_NE (LVColorPicker::getInstanceWithoutCreating(), nullptr) << "headless too";
    EXPECT_EQ (LVColorPicker::getInstanceWithoutCreating()->engine, &engine);
    EXPECT_EQ (bank.parentContainer.get(), &engine);
    EXPECT_EQ (bank.getControlAddress(), String ("/encoders"));
    EXPECT_EQ (bank.sliders.size(), 10);

    engine.encodersNumber->setValue (12);
    EXPECT_EQ (bank.sliders.size(), 12);
    EXPECT_NE (bank.getControllableByName ("encoder12"), nullptr);
    engine.encodersNumber->setValue (10);
    EXPECT_EQ (bank.sliders.size(), 10);
    EXPECT_EQ (bank.encoderParameters.size(), 12) << "the parameters stay";
    EXPECT_NE (bank.getControllableByName ("encoder12"), nullptr);
}

TEST_F (EncodersEngineTest, AHugeEncoderNumberBuilds512WithOneWarningAndKeepsTheSetting)
{
    // The largest int: the bank caps what it builds at 512, while the setting keeps the number as
    // entered.
    engine.encodersNumber->setValue (2147483647);
    EXPECT_EQ (bank.sliders.size(), Encoders::maxEncoders);
    EXPECT_EQ (bank.encoderCount, 512);
    EXPECT_EQ (engine.encodersNumber->intValue(), 2147483647);
    EXPECT_EQ (warningsAbout ("only 512 encoders are built"), 1);

    engine.encodersNumber->setValue (10);
    EXPECT_EQ (bank.sliders.size(), 10);
    // Still one: returning to an allowed count adds no warning.
    EXPECT_EQ (warningsAbout ("only 512 encoders are built"), 1);
}
