/*
 * Tests the encoder bank as a whole: which channel types it shows, how values travel between
 * sliders, parameters, outside input and the current command, and what feedback goes out. The
 * world selects fixtures whose types the bank lists as Intensity, Red, Green, Pan, Tilt; code
 * indices start at 0 and encoder names at 1, so sliders[1] and "encoder2" are both Red. A test
 * changes the programmer or the bank, then either calls updateChannels() for a refresh on the spot
 * or pumps the message loop where the change is posted. The bank is a single shared instance,
 * which the world resets before and after each test.
 */
#include "EncoderWorld.h"
#include <map>
#include <functional>
#include <iterator>

using namespace lumivar::test;
using juce::String;
using juce::StringArray;

namespace
{
    struct EncodersTest : public ::testing::Test
    {
        EncoderWorld world;
        Encoders& bank = *world.bank;

        UserInputManager& input() { return *UserInputManager::getInstance(); }
    };
}

TEST_F (EncodersTest, TheControlsKeepTheirAddressesWhileTheirCaptionsFollowTheModes)
{
    StringArray shortNames;
    for (auto& c : bank.getAllControllables())
        shortNames.add (c->shortName);
    const StringArray expected { "commandLine", "commandNumber", "verbose", "hl", "blind", "valThru", "moveLeftBig", "moveLeft",
                                 "moveRightBig", "moveRight", "range", "cmdDown", "cmdUp", "explode" };
    // The first fourteen controls must come in exactly this order. An index past the end of a
    // StringArray gives an empty string, so a missing control fails the comparison and does not
    // crash.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (shortNames[i], expected[i]);
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE (shortNames.contains ("encoder" + String (i))) << i;

    // The button cycles through three ranges, 0-1, %, 255 and back to 0-1. Only niceName follows;
    // shortName, the part used for addressing, is compared further down.
    bank.rangeBtn->trigger();
    EXPECT_EQ (bank.rangeBtn->niceName, String ("%"));
    bank.rangeBtn->trigger();
    EXPECT_EQ (bank.rangeBtn->niceName, String ("255"));
    bank.rangeBtn->trigger();
    EXPECT_EQ (bank.rangeBtn->niceName, String ("0-1"));
    bank.valThruBtn->trigger();
    EXPECT_EQ (bank.valThruBtn->niceName, String ("Thru"));
    bank.verboseBtn->trigger();
    EXPECT_EQ (bank.verboseBtn->niceName, String ("Abc"));
    EXPECT_EQ (bank.rangeBtn->shortName, String ("range"));
    EXPECT_EQ (bank.valThruBtn->shortName, String ("valThru"));
    EXPECT_EQ (bank.verboseBtn->shortName, String ("verbose"));
    EXPECT_EQ (bank.encoderParameters[0]->shortName, String ("encoder1")) << "named after its channel type, addressed by its place";
}

TEST_F (EncodersTest, ChannelsFollowTheFamiliesOrderAndTheFilters)
{
    // The fixture type lists Pan, Red, Intensity, Green, Tilt; the bank regroups them by family,
    // in the order Dimmer, Color, Position.
    EXPECT_EQ (world.channelNames(), (StringArray { "Intensity", "Red", "Green", "Pan", "Tilt" }));
    EXPECT_EQ (world.familyNames(), (StringArray { "Dimmer", "Color", "Position" }));
    EXPECT_EQ (bank.familyButtons.size(), 3);
    EXPECT_EQ (bank.encoderParameters[1]->niceName, String ("Red"));
    // Five channel types fill encoders 1 to 5, so the sixth falls back to its placeholder.
    EXPECT_EQ (bank.encoderParameters[5]->niceName, String ("e6"));

    // A family button toggles its family as a filter.
    bank.familyButtons[1]->triggerClick();
    // triggerClick() posts the click, so the filter changes only once messages are pumped.
    pumpMessagesFor (20);
    EXPECT_EQ (world.channelNames(), (StringArray { "Red", "Green" }));
    EXPECT_EQ (world.familyNames(), (StringArray { "Dimmer", "Color", "Position" })) << "every family stays on offer";
    // A family that is filtering has the light button, the others the dark one.
    EXPECT_EQ (bank.familyButtons[1]->findColour (juce::TextButton::buttonColourId), juce::Colour (196, 196, 196));
    EXPECT_EQ (bank.familyButtons[0]->findColour (juce::TextButton::buttonColourId), juce::Colour (64, 64, 64));

    struct Case { const char* family; bool solo; StringArray channels; };
    // The order counts, as each case starts from the filters the last one left: Color from the
    // click above, then Color and Position, Position, Dimmer, none.
    const Case cases[] = {
        { "Position", false, { "Red", "Green", "Pan", "Tilt" } },                  // added to Color
        { "Color", false, { "Pan", "Tilt" } },                                     // removed
        { "Dimmer", true, { "Intensity" } },                                       // solo on another family: the only one
        { "Dimmer", true, { "Intensity", "Red", "Green", "Pan", "Tilt" } },        // solo on the only filter: none left
    };
    for (auto& c : cases)
    {
        bank.toggleFilter (world.family (c.family), c.solo);
        // Ends as soon as the list matches; on a timeout the check below fails and prints both
        // lists.
        pumpUntil ([&] { return world.channelNames() == c.channels; }, 2000);
        EXPECT_EQ (world.channelNames(), c.channels) << c.family << (c.solo ? " solo" : "");
    }

    // A family nobody has is not on offer and changes nothing.
    bank.toggleFilter (world.family ("Gobo"), false);
    pumpMessagesFor (20);
    EXPECT_TRUE (bank.familyFilters.isEmpty());
}

TEST_F (EncodersTest, AFilterWhoseFamilyLeavesTheSelectionIsDropped)
{
    bank.toggleFilter (world.family ("Position"), false);
    pumpUntil ([&] { return world.channelNames().size() == 2; }, 2000);
    EXPECT_EQ (world.channelNames(), (StringArray { "Pan", "Tilt" }));

    auto* plain = world.addTypeWith ("Par", { "Red", "Green", "Blue" });
    world.addFixtureWithId (plain, 20);
    ProgrammerWorld::select (world.command, 20, 20);
    bank.updateChannels();
    // The Par has no Position channels. Had the filter stayed, it would have hidden all three of
    // its channel types.
    EXPECT_TRUE (bank.familyFilters.isEmpty());
    EXPECT_EQ (world.channelNames(), (StringArray { "Red", "Green", "Blue" }));
}

TEST_F (EncodersTest, TheOffsetStaysWithinTheChannelList)
{
    // Five channel types allow offsets 0 to 4, so 100 is cut to 5 - 1 = 4. Encoder 1 then shows
    // Tilt, and encoder 2 has nothing left to show.
    bank.moveOffset (100);
    EXPECT_EQ (bank.encoderOffset, 4) << "the first encoder can show the last channel type alone";
    EXPECT_EQ (bank.encoderParameters[0]->niceName, String ("Tilt"));
    EXPECT_EQ (bank.encoderParameters[1]->niceName, String ("e2"));
    EXPECT_FALSE (bank.sliders[1]->isEnabled());

    bank.moveLeftBigBtn->trigger();
    EXPECT_EQ (bank.encoderOffset, 0) << "4 - the default big offset of 4";
    bank.moveLeftBtn->trigger();
    EXPECT_EQ (bank.encoderOffset, 0);
    bank.moveRightBtn->trigger();
    EXPECT_EQ (bank.encoderOffset, 1);
    // 1 + 4 would be 5, which is cut to 4 again.
    bank.moveRightBigBtn->trigger();
    EXPECT_EQ (bank.encoderOffset, 4);

    // An empty selection takes the offset to 0.
    world.command->selection.clear();
    // With no channel types the upper limit cannot be "count - 1", which would be -1; the offset
    // has to end at 0.
    bank.updateChannels();
    EXPECT_EQ (bank.encoderOffset, 0);
    EXPECT_TRUE (bank.channels.isEmpty());
}

TEST_F (EncodersTest, DisplayRangesConvertBothWaysAndTheProgrammerKeepsZeroToOne)
{
    struct Case { int range; double value, shown; };
    // Each row is checked in both directions, for example 0.2 * 255 = 51 and 51 / 255 = 0.2.
    const Case cases[] = { { 0, 0.25, 0.25 }, { 1, 0.25, 25.0 }, { 2, 0.2, 51.0 }, { 2, 1.0, 255.0 }, { 1, 0.0, 0.0 } };
    for (auto& c : cases)
    {
        EXPECT_DOUBLE_EQ (Encoders::toDisplay (c.value, c.range), c.shown) << c.range;
        EXPECT_DOUBLE_EQ (Encoders::fromDisplay (c.shown, c.range), c.value) << c.range;
    }

    // In "255" the sliders move in whole steps: the programmer gets multiples of 1/255.
    bank.rangeBtn->trigger();
    bank.rangeBtn->trigger();
    auto* red = bank.sliders[1];
    EXPECT_EQ (red->getMaximum(), 255.0);
    EXPECT_EQ (red->getInterval(), 1.0);
    // The interval of 1 snaps 127.6 to 128, so the programmer gets 128 / 255, about 0.502, and not
    // 127.6 / 255.
    red->setValue (127.6, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (world.valueOf ("Red"), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ (bank.encoderParameters[1]->floatValue(), 128.0f / 255.0f);

    // Switching the range rescales the sliders only.
    bank.rangeBtn->trigger();
    // The slider goes from 128 to about 0.502, while the command's value must not be written again
    // or rounded.
    EXPECT_EQ (bank.rangeBtn->niceName, String ("0-1"));
    EXPECT_NEAR (red->getValue(), 128.0 / 255.0, 1.0e-6);
    EXPECT_FLOAT_EQ (world.valueOf ("Red"), 128.0f / 255.0f);
    // Red marks a value set in the command; an average of the selection is shown in grey.
    EXPECT_EQ (red->findColour (juce::Slider::rotarySliderFillColourId), juce::Colour (255, 0, 0));

    // Set from outside, the parameter moves the programmer in every range.
    for (int range = 0; range < 3; ++range)
    {
        // The parameter is in 0 to 1 whatever the bank displays. In "255" a slider with whole
        // steps could not hold 127.5, yet Pan must still get exactly 0.5.
        bank.encoderParameters[3]->setValue (0.5);
        pumpMessagesFor (5);
        EXPECT_FLOAT_EQ (world.valueOf ("Pan"), 0.5f) << range;
        // Back to 0, so that 0.5 is a real change again in the next range.
        bank.encoderParameters[3]->setValue (0.0);
        pumpMessagesFor (5);
        bank.rangeBtn->trigger();
    }
}

TEST_F (EncodersTest, AnEmptySelectionSendsPlaceholdersThenAnEmptyTextAndZero)
{
    world.command->selection.clear();
    // Drops what setting up the world sent, so the counts below belong to this one refresh.
    world.recorder->sent.clear();
    bank.updateChannels();

    EXPECT_TRUE (bank.familyButtons.isEmpty());
    for (int n = 1; n <= 10; ++n)
    {
        const auto values = world.recorder->to ("/encoder/" + String (n));
        // Fatal on a mismatch, because the lines below index all four values.
        ASSERT_EQ (values.size(), 4u) << n;
        EXPECT_EQ (values[0].toString(), "e" + String (n)) << "the placeholder name";
        EXPECT_EQ (values[1].toString(), "e" + String (n)) << "no channel type: the placeholder again";
        EXPECT_TRUE (values[2].isString() && values[2].toString().isEmpty()) << n;
        // An int 0, not 0.0: the recorder keeps the var as it came, so the kind of value is
        // checked too.
        EXPECT_TRUE (values[3].isInt() && (int) values[3] == 0) << n;
        EXPECT_FALSE (bank.sliders[n - 1]->isEnabled());
        EXPECT_FALSE (bank.encoderParameters[n - 1]->enabled);
    }
    // The command itself is still there; only its selection is empty.
    EXPECT_EQ (bank.commandNumber->stringValue(), String ("1/1"));
    EXPECT_EQ (world.recorder->to ("/encoders/cmdline").size(), 1u);
}

TEST_F (EncodersTest, FeedbackNamesTheChannelTypesAndSendsRawValuesOrSelectionAverages)
{
    ProgrammerWorld::value (world.command, "Red", 0.75f);
    // Written straight to the channels, with no value for Green in the command, so the bank has to
    // average the selection. Fixture 3 stays at 0.
    world.channel (1, "Green")->currentValue = 0.2f;
    world.channel (2, "Green")->currentValue = 0.4f;
    world.recorder->sent.clear();
    bank.updateChannels();

    const auto red = world.recorder->to ("/encoder/2");
    // The name messages come first and the value last, hence index 1 for the channel type and
    // back() for the value.
    ASSERT_GE (red.size(), 3u);
    EXPECT_EQ (red[1].toString(), String ("Red"));
    EXPECT_TRUE (red.back().isDouble());
    EXPECT_NEAR ((double) red.back(), 0.75, 1.0e-6);

    const auto green = world.recorder->to ("/encoder/3");
    ASSERT_FALSE (green.empty());
    EXPECT_NEAR ((double) green.back(), 0.2, 1.0e-6) << "(0.2 + 0.4 + 0) / 3";
    EXPECT_NEAR (bank.encoderParameters[2]->floatValue(), 0.2, 1.0e-6);
    EXPECT_EQ (bank.sliders[2]->findColour (juce::Slider::rotarySliderFillColourId), juce::Colour (192, 192, 192));

    // In thru mode a raw value without "Thru" shows 0 in red.
    bank.valThruBtn->trigger();
    // Red is set to 0.75 but has no "Thru", so thru mode has no value to show. The fill stays red,
    // not grey, since the command does hold a line for it.
    EXPECT_EQ (bank.sliders[1]->getValue(), 0.0);
    EXPECT_EQ (bank.sliders[1]->findColour (juce::Slider::rotarySliderFillColourId), juce::Colour (255, 0, 0));
}

TEST_F (EncodersTest, PickupFollowsTheLastOriginAndMeetsOthersWithin0009)
{
    // Encoder 2 (Red) at 0.8 from controller A.
    input().encoderValueChanged (1, 0.8f, {});
    // The value before it, without an origin, adds the line for Red, and that refresh forgets the
    // origins. Sent again from A at the same position, it is picked up and A leads.
    input().encoderValueChanged (1, 0.8f, "A");
    ASSERT_FLOAT_EQ (world.valueOf ("Red"), 0.8f);

    struct Step { const char* origin; float value; float expected; };
    // Each step meets the position the last one left, so the order counts. 0.792 is 0.008 below
    // 0.8 and is taken; 0.7995 is 0.0075 above 0.792 and is taken; 0.911 is 0.011 above 0.9 and is
    // refused.
    const Step steps[] = {
        { "B", 0.2f, 0.8f },      // far from the position: ignored
        { "B", 0.792f, 0.792f },  // within 0.009 below: taken, B now leads
        { "A", 0.5f, 0.792f },    // A left behind
        { "A", 0.7995f, 0.7995f },// within 0.009 above
        { "A", 0.3f, 0.3f },      // the last origin is always followed
        { "", 0.9f, 0.9f },       // no origin: always followed
        { "C", 0.911f, 0.9f },    // 0.011 away
    };
    for (auto& s : steps)
    {
        input().encoderValueChanged (1, s.value, s.origin);
        EXPECT_FLOAT_EQ (world.valueOf ("Red"), s.expected) << s.origin << " " << s.value;
    }

    // Every updateEncoders forgets the origins.
    input().encoderValueChanged (1, 0.9f, "C");
    bank.updateEncoders();
    EXPECT_TRUE (bank.lastOrigins.empty());
    // C was leading just before the refresh and would have been followed to 0.2. With its origin
    // forgotten it has to meet 0.9 again first.
    input().encoderValueChanged (1, 0.2f, "C");
    EXPECT_FLOAT_EQ (world.valueOf ("Red"), 0.9f);

    // Outside the channel list or the bank: nothing.
    input().encoderValueChanged (7, 0.5f, {});
    input().encoderValueChanged (-1, 0.5f, {});
    // Index 7 is a real encoder but past the five channel types, and -1 is outside the bank. Red's
    // line must still be the only one.
    EXPECT_EQ (world.command->values.items.size(), 1);
}

TEST_F (EncodersTest, ChannelTypeValuesReuseAnEmptyLineAndMinusTwoTakesThemOut)
{
    // The command line keeps an empty line at hand: the first value goes there.
    if (world.command->values.items.isEmpty())
        world.command->values.addItem (nullptr, juce::var(), false);
    ASSERT_EQ (world.command->values.items.size(), 1);
    auto* empty = world.command->values.items[0];
    ASSERT_EQ (empty->channelType->getLinkedContainer(), nullptr);
    // Pan takes over the empty line, so the count stays at 1.
    input().setChannelTypeValue (world.channelType ("Pan"), 0.3f);
    EXPECT_EQ (world.command->values.items.size(), 1);
    EXPECT_EQ (empty->channelType->getLinkedContainer(), world.channelType ("Pan"));
    EXPECT_FLOAT_EQ (empty->valueFrom->floatValue(), 0.3f);

    input().setChannelTypeValue (world.channelType ("Tilt"), 0.6f);
    EXPECT_EQ (world.command->values.items.size(), 2) << "a new line";
    input().setChannelTypeValue (world.channelType ("Tilt"), 0.7f);
    EXPECT_EQ (world.command->values.items.size(), 2) << "the same line";
    EXPECT_FLOAT_EQ (world.valueOf ("Tilt"), 0.7f);

    // Channel types the bank does not list are ignored.
    input().setChannelTypeValue (world.channelType ("Blue"), 0.5f);
    EXPECT_EQ (world.command->values.items.size(), 2);

    // Thru mode: "Value To", then -2 only switches "Thru" off.
    bank.valThruBtn->trigger();
    input().setChannelTypeValue (world.channelType ("Tilt"), 0.9f);
    auto* tilt = world.command->values.items[1];
    EXPECT_TRUE (tilt->thru->boolValue());
    EXPECT_FLOAT_EQ (tilt->valueTo->floatValue(), 0.9f);
    // In thru mode -2 takes out only the thru part, so the line itself stays.
    input().setChannelTypeValue (world.channelType ("Tilt"), -2.0f);
    EXPECT_FALSE (tilt->thru->boolValue());
    EXPECT_EQ (world.command->values.items.size(), 2);

    // Value mode: -2 removes the line; on a type not set nothing happens.
    bank.valThruBtn->trigger();
    input().setChannelTypeValue (world.channelType ("Tilt"), -2.0f);
    EXPECT_EQ (world.command->values.items.size(), 1);
    // Tilt's line is already gone; a second -2 must not take Pan's in its place.
    input().setChannelTypeValue (world.channelType ("Tilt"), -2.0f);
    EXPECT_EQ (world.command->values.items.size(), 1);

    // A double click on an encoder sends -2 for its channel type.
    bank.updateChannels();
    // The position is 0, 0, so only the component passed in, sliders[3], tells the bank that Pan
    // was clicked. The 2 is the number of clicks.
    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), juce::Point<float>(), juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  bank.sliders[3], bank.sliders[3], juce::Time::getCurrentTime(), juce::Point<float>(), juce::Time::getCurrentTime(), 2, false);
    bank.mouseDoubleClick (click);
    EXPECT_EQ (world.valueOf ("Pan"), -1.0f);
}

TEST_F (EncodersTest, ClearingTheCommandsReturnsToValueModeAndTheProgrammerDrivesHlAndBlind)
{
    // The bank's HL and blind buttons are checked against the programmer that user input resolves
    // to, so this has to be the world's own.
    ASSERT_EQ (input().getProgrammer (false), world.programmer);
    bank.valThruBtn->trigger();
    world.programmer->clearAll();
    pumpMessagesFor (20);
    EXPECT_EQ (bank.encoderMode, 0);
    EXPECT_EQ (bank.valThruBtn->niceName, String ("Val"));

    // First the programmer changes and the buttons follow, then the other way round. Each step is
    // pumped before it is read.
    world.programmer->highlight->setValue (true);
    pumpMessagesFor (5);
    EXPECT_TRUE (bank.hlBtn->boolValue());
    world.programmer->editionMode->setValueWithData ("blind");
    pumpMessagesFor (5);
    EXPECT_TRUE (bank.blindBtn->boolValue());

    bank.blindBtn->setValue (false);
    pumpMessagesFor (5);
    // Switching blind off gives the edition mode a definite value, "notTimed".
    EXPECT_EQ (world.programmer->editionMode->getValueDataAsString(), String ("notTimed"));
    bank.hlBtn->setValue (false);
    pumpMessagesFor (5);
    EXPECT_FALSE (world.programmer->highlight->boolValue());
}

TEST_F (EncodersTest, EveryClearEmptiesTheCommandLineAndSendsIt)
{
    // The keypad's "clearall" (Shift+click on "Clear" too), its "clear" of the
    // only command, and the programmer's own "Clear All".
    const std::function<void()> clears[] = {
        [&] { input().processInput ("clearall"); },
        [&] { input().processInput ("clear"); },
        [&] { world.programmer->clearAllBtn->trigger(); },
    };
    for (size_t i = 0; i < std::size (clears); ++i)
    {
        // Leaves one command, so that "clear" in the second case meets the only command and each
        // round types into an empty line.
        world.programmer->clearAll();
        input().processInput ("fixture");
        input().processInput ("2");
        pumpMessagesFor (5);
        // Without text on the line here, finding it empty after the clear would prove nothing.
        ASSERT_EQ (bank.commandLine->stringValue(), String ("Fixture 2")) << i;

        // Forgets the feedback from typing, so the last entry below can only come from the clear.
        world.recorder->sent.clear();
        clears[i]();
        pumpMessagesFor (5);
        EXPECT_EQ (bank.commandLine->stringValue(), String()) << i;
        const auto sent = world.recorder->to ("/encoders/cmdline");
        // Fatal when empty, since back() on an empty vector is undefined.
        ASSERT_FALSE (sent.empty()) << i;
        EXPECT_EQ (sent.back().toString(), String()) << i;
    }
}

TEST_F (EncodersTest, CommandButtonsStepThroughTheCommandsAndTheNumberFollows)
{
    auto* second = world.addCommand (1, 1);
    world.programmer->selectCommand (world.command);
    pumpMessagesFor (5);
    // The text is the current command's place, counted from 1, and the number of commands.
    EXPECT_EQ (bank.commandNumber->stringValue(), String ("1/2"));

    bank.cmdUpBtn->trigger();
    pumpMessagesFor (5);
    EXPECT_EQ (world.programmer->getCurrentCommand(), second);
    EXPECT_EQ (bank.commandNumber->stringValue(), String ("2/2"));
    bank.cmdDownBtn->trigger();
    pumpMessagesFor (5);
    EXPECT_EQ (world.programmer->getCurrentCommand(), world.command);
    EXPECT_EQ (bank.commandLine->stringValue(), world.programmer->getTextCommand (false));
}

TEST_F (EncodersTest, TheLayoutFollowsTheBanksWidth)
{
    bank.setSize (1070, 280);
    // The row height r is a seventh of the height but stays at 20 here, where 280 / 7 would be 40;
    // b is the button width and g the gap between groups.
    const int r = 20, b = 80, g = 10;
    EXPECT_EQ (bank.getWidgetFor (bank.commandNumber)->getBounds(), juce::Rectangle<int> (0, 0, b, r));
    EXPECT_EQ (bank.getWidgetFor (bank.valThruBtn)->getX(), 1070 - b);
    EXPECT_EQ (bank.getWidgetFor (bank.blindBtn)->getX(), 1070 - 5 * b);
    EXPECT_EQ (bank.getWidgetFor (bank.moveRightBigBtn)->getX(), 1070 - 6 * b - g);
    EXPECT_EQ (bank.getWidgetFor (bank.cmdDownBtn)->getX(), 1070 - 11 * b - 2 * g);
    // 1070 - 960 - 30 = 80, just where the command number's box ends.
    EXPECT_EQ (bank.getWidgetFor (bank.explodeBtn)->getX(), 1070 - 12 * b - 3 * g);
    EXPECT_EQ (bank.getWidgetFor (bank.commandLine)->getBounds(), juce::Rectangle<int> (0, 2 * r, 1070, r));
    // Three families share the width in whole pixels: 1070 / 3 gives 356, so the third button
    // starts at 712.
    EXPECT_EQ (bank.familyButtons[2]->getBounds(), juce::Rectangle<int> (2 * 356, r, 356, r));
    // Ten encoders of 1070 / 10 = 107 each; the sliders take the height left under four rows, 280
    // - 80 = 200.
    EXPECT_EQ (bank.sliders[3]->getBounds(), juce::Rectangle<int> (3 * 107, 4 * r, 107, 280 - 4 * r));
    EXPECT_EQ (bank.labels[3]->getBounds(), juce::Rectangle<int> (3 * 107, 3 * r, 107, r));

    bank.setSize (535, 70);
    EXPECT_EQ (bank.getWidgetFor (bank.commandLine)->getBounds(), juce::Rectangle<int> (0, 20, 535, 10)) << "r = H / 7";
}

TEST_F (EncodersTest, TheExplodeButtonsMenuExplodesWithOrWithoutTheOutput)
{
    auto menuTexts = [] (juce::PopupMenu menu)
    {
        std::map<String, int> items;
        // The iterator does not enter submenus by default, so only top-level entries are
        // collected. Separators are skipped because they have no text to look up.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                items[it.getItem().text] = it.getItem().itemID;
        return items;
    };

    auto* explode = dynamic_cast<juce::ControllableUI*> (bank.getWidgetFor (bank.explodeBtn));
    auto* other = dynamic_cast<juce::ControllableUI*> (bank.getWidgetFor (bank.cmdUpBtn));
    ASSERT_NE (explode, nullptr);
    ASSERT_NE (other, nullptr);
    EXPECT_EQ (menuTexts (other->createContextMenu()).count ("Explode command"), 0u);

    const auto items = menuTexts (explode->createContextMenu());
    ASSERT_EQ (items.count ("Explode command"), 1u);
    ASSERT_EQ (items.count ("Explode command with output"), 1u);

    ProgrammerWorld::value (world.command, "Red", 0.5f);
    // Hands the entry's ID straight to the handler, as if it had been picked, so no menu has to
    // open.
    explode->handleContextMenuResult (items.at ("Explode command"));
    pumpMessagesFor (20);
    EXPECT_EQ (world.programmer->commands.items.size(), 4) << "the command and one per fixture";
    // Index 0 is still the original command; the first exploded one follows it and becomes
    // current.
    EXPECT_EQ (world.programmer->getCurrentCommand(), world.programmer->commands.items[1]);
}
