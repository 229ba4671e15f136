#include "Source/Definitions/Preset/PresetFixtures.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Definitions/Encoders/Encoders.h"
#include "UserInputManager.h"

#include <array>
#include <thread>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Fixtures on one recording interface, the main programmer, and the
        interface's received frame, set byte by byte. */
    struct InputWorld : public PresetWorld
    {
        InputWorld()
        {
            UserInputManager::getInstance();
            di = addInterface();
            programmer = UserInputManager::getInstance()->getProgrammer (true);
        }

        ~InputWorld()
        {
            ProgrammerManager::getInstance()->clear();
            if (auto* input = UserInputManager::getInstanceWithoutCreating())
                input->forgetProgrammer();
            Encoders::deleteInstance();
        }

        void receive (std::initializer_list<std::pair<int, uint8>> bytes)
        {
            for (auto& [channel, value] : bytes)
                frame[(size_t) channel - 1] = value;
            di->getCurrentDMXDevice()->setDMXValuesIn (DMXInterface::numChannels, frame.data());
        }

        /** The programmer's commands added since `before`. */
        Array<Command*> newCommands (int before)
        {
            Array<Command*> result;
            auto all = programmer->commands.getItemsArray();
            for (int i = before; i < all.size(); ++i)
                result.add (all[i]);
            return result;
        }

        static CommandSelection* line (Command* c)  { return c->selection.items.getFirst(); }

        static ChannelType* typeOf (CommandValue* v)
        {
            return dynamic_cast<ChannelType*> (v->channelType->targetContainer.get());
        }

        DMXInterface* di = nullptr;
        Programmer* programmer = nullptr;
        std::array<uint8, DMXInterface::numChannels> frame {};
    };
}

// A fixture with one sub-fixture gets one command by "ID", one value per
// differing channel; one with four gets a command per sub-fixture concerned.
// Channels equal to the output or with nothing patched give nothing.
TEST (DMXInputToProgrammer, OneCommandPerSubFixtureWithOneValuePerDifferingChannel)
{
    InputWorld w;
    auto* spot = w.addTypeWith ("Spot", { "Intensity", "Pan", "Tilt" });
    w.patch (w.addFixtureWithId (spot, 5), w.di, 1);

    auto* bar = w.addType ("Bar");
    for (int sub = 1; sub <= 4; ++sub)
        w.addChannel (bar, "8bits", "Intensity", sub);
    auto* barFixture = w.addFixtureWithId (bar, 9);
    ASSERT_EQ (barFixture->subFixtureList.size(), 4);
    w.patch (barFixture, w.di, 20);

    w.di->sendDMXValue (2, 100);   // Pan is sent 100 ...
    w.receive ({ { 1, 255 }, { 2, 100 }, { 3, 51 },   // ... and received 100: no value
                 { 21, 128 }, { 23, 64 },              // sub-fixtures 2 and 4 of the bar
                 { 100, 77 } });                       // nothing patched there

    const int before = w.programmer->commands.items.size();
    w.di->inputToProgrammer->trigger();
    const auto added = w.newCommands (before);
    ASSERT_EQ (added.size(), 3);

    auto* spotCommand = added[0];
    EXPECT_EQ (w.line (spotCommand)->targetType->getValueData().toString(), "fixture");
    EXPECT_EQ (w.line (spotCommand)->valueFrom->intValue(), 5);
    EXPECT_FALSE (w.line (spotCommand)->subSel->boolValue());
    ASSERT_EQ (spotCommand->values.items.size(), 2);
    EXPECT_EQ (w.typeOf (spotCommand->values.items[0]), w.channelType ("Intensity"));
    EXPECT_FLOAT_EQ (spotCommand->values.items[0]->valueFrom->floatValue(), 1.0f);
    EXPECT_EQ (w.typeOf (spotCommand->values.items[1]), w.channelType ("Tilt"));
    EXPECT_FLOAT_EQ (spotCommand->values.items[1]->valueFrom->floatValue(), 0.2f);

    const std::pair<int, float> expected[] = { { 2, 128.0f / 255.0f }, { 4, 64.0f / 255.0f } };
    for (int i = 0; i < 2; ++i)
    {
        auto* c = added[i + 1];
        EXPECT_EQ (w.line (c)->valueFrom->intValue(), 9);
        EXPECT_TRUE (w.line (c)->subSel->boolValue());
        EXPECT_EQ (w.line (c)->subFrom->intValue(), expected[i].first);
        ASSERT_EQ (c->values.items.size(), 1);
        EXPECT_EQ (w.typeOf (c->values.items[0]), w.channelType ("Intensity"));
        EXPECT_FLOAT_EQ (c->values.items[0]->valueFrom->floatValue(), expected[i].second);
    }

    // Every run adds its own commands.
    w.di->inputToProgrammer->trigger();
    EXPECT_EQ (w.newCommands (before).size(), 6);
}

// A 16-bit channel gives one value from both bytes, whichever byte differs;
// a coarse byte on channel 512 has no fine byte, which reads 0.
TEST (DMXInputToProgrammer, SixteenBitChannelsReadBothBytesOnce)
{
    struct Case { int address; uint8 coarseOut, fineOut, coarseIn, fineIn; float expected; };
    const Case cases[] = {
        { 10, 0x00, 0x00, 0x12, 0x34, 4660.0f / 65535.0f },     // both differ
        { 10, 0x12, 0x00, 0x12, 0x34, 4660.0f / 65535.0f },     // only the fine byte
        { 10, 0x00, 0x34, 0x12, 0x34, 4660.0f / 65535.0f },     // only the coarse byte
        { 512, 0x00, 0x00, 0x80, 0x00, 32768.0f / 65535.0f },   // no fine byte
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (String::formatted ("address %d, out %02x %02x", k.address, k.coarseOut, k.fineOut));
        InputWorld w;
        auto* t = w.addType ("Fine dimmer");
        w.addChannel (t, "16bits", "Intensity");
        w.patch (w.addFixtureWithId (t, 1), w.di, k.address);

        w.di->sendDMXValue (k.address, k.coarseOut);
        if (k.address < 512)
            w.di->sendDMXValue (k.address + 1, k.fineOut);
        w.receive ({ { k.address, k.coarseIn } });
        if (k.address < 512)
            w.receive ({ { k.address + 1, k.fineIn } });

        const int before = w.programmer->commands.items.size();
        w.di->inputToProgrammer->trigger();
        const auto added = w.newCommands (before);
        ASSERT_EQ (added.size(), 1);
        ASSERT_EQ (added[0]->values.items.size(), 1);
        EXPECT_FLOAT_EQ (added[0]->values.items[0]->valueFrom->floatValue(), k.expected);
    }
}

// Input equal to the output everywhere: no command, but the current command,
// the encoders' channel list and the layout view are still refreshed.
TEST (DMXInputToProgrammer, EqualInputAddsNothingButStillRefreshes)
{
    InputWorld w;
    auto* spot = w.addTypeWith ("Spot", { "Intensity", "Pan" });
    w.patch (w.addFixtureWithId (spot, 1), w.di, 1);
    w.di->sendDMXValue (1, 40);
    w.receive ({ { 1, 40 } });

    w.programmer->checkCurrentCommand();
    auto* current = w.programmer->getCurrentCommand();
    ASSERT_NE (current, nullptr);
    auto* typed = new CommandValue();
    typed->channelType->setTargetContainer (w.channelType ("Pan"));
    current->values.clear();
    current->values.addItem (typed, var(), false);
    current->selection.clear();
    current->selection.addItem (nullptr, var(), false)->valueFrom->setValue (1);

    // A stale list: the refresh brings back the selection's channel types.
    auto* encoders = Encoders::getInstance();
    encoders->channels = { w.channelType ("Pan") };
    w.brain->layoutProgrammerChanged = false;

    const int before = w.programmer->commands.items.size();
    w.di->inputToProgrammer->trigger();

    EXPECT_EQ (w.programmer->commands.items.size(), before);
    EXPECT_EQ (w.programmer->getCurrentCommand(), current);
    EXPECT_EQ (encoders->channels, Array<ChannelType*> ({ w.channelType ("Intensity"), w.channelType ("Pan") }));
    EXPECT_TRUE (w.brain->layoutProgrammerChanged.load());
}

// Without a device there is nothing to copy.
TEST (DMXInputToProgrammer, AnInterfaceWithoutDeviceDoesNothing)
{
    InputWorld w;
    w.di->setCurrentDMXDevice (nullptr);
    w.brain->layoutProgrammerChanged = false;
    const int before = w.programmer->commands.items.size();
    w.di->copyInputToProgrammer();
    EXPECT_EQ (w.programmer->commands.items.size(), before);
    EXPECT_FALSE (w.brain->layoutProgrammerChanged.load());
}

// Fired on another thread (a mapping's action, a remote trigger), the copy
// runs on the message thread.
TEST (DMXInputToProgrammer, FiredOffTheMessageThreadItRunsOnTheMessageThread)
{
    InputWorld w;
    auto* spot = w.addTypeWith ("Spot", { "Intensity" });
    w.patch (w.addFixtureWithId (spot, 1), w.di, 1);
    w.receive ({ { 1, 200 } });

    const int before = w.programmer->commands.items.size();
    std::thread firing ([&] { w.di->inputToProgrammer->trigger(); });
    firing.join();
    EXPECT_EQ (w.programmer->commands.items.size(), before) << "nothing is edited on the firing thread";

    EXPECT_TRUE (pumpUntil ([&] { return w.programmer->commands.items.size() == before + 1; }));
}
