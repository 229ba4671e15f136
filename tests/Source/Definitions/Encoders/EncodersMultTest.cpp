#include "Source/LVEngineFixture.h"
#include "Definitions/Encoders/EncodersMult.h"
#include "Definitions/Encoders/EncodersMultCmd.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/Command/CommandValue.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "UserInputManager.h"

using namespace juce;
using namespace lumivar::test;

// Each target's share of a +1 change, per pattern, for one to five targets.
TEST (EncodersMult, SharesOfEachPattern)
{
    struct Row { int pattern; int count; std::vector<double> shares; };
    const std::vector<Row> rows {
        // One target gets the whole change whatever the pattern.
        { EncodersMult::same, 1, { 1 } }, { EncodersMult::fadeOut, 1, { 1 } }, { EncodersMult::middle, 1, { 1 } },
        { EncodersMult::ends, 1, { 1 } }, { EncodersMult::valley, 1, { 1 } }, { EncodersMult::slope, 1, { 1 } },
        { EncodersMult::same, 3, { 1, 1, 1 } },
        { EncodersMult::fadeOut, 3, { 1, 0.5, 0 } }, { EncodersMult::fadeIn, 3, { 0, 0.5, 1 } },
        { EncodersMult::fadeOut, 5, { 1, 0.75, 0.5, 0.25, 0 } },
        { EncodersMult::slope, 3, { 1, 0, -1 } }, { EncodersMult::slope, 2, { 1, -1 } },
        { EncodersMult::middle, 3, { 0, 1, 0 } }, { EncodersMult::ends, 3, { 1, 0, 1 } },
        { EncodersMult::valley, 3, { 1, -1, 1 } },
        { EncodersMult::middle, 5, { 0, 0.5, 1, 0.5, 0 } }, { EncodersMult::ends, 4, { 1, 0, 0, 1 } },
        { EncodersMult::middle, 4, { 0, 1, 1, 0 } }, { EncodersMult::valley, 5, { 1, 0, -1, 0, 1 } },
        // Two targets are both ends of a symmetric run.
        { EncodersMult::middle, 2, { 0, 0 } }, { EncodersMult::ends, 2, { 1, 1 } }, { EncodersMult::valley, 2, { 1, 1 } },
        { EncodersMult::fadeIn, 2, { 0, 1 } },
        { EncodersMult::same, 0, {} },
    };
    for (auto& r : rows)
    {
        SCOPED_TRACE (String (EncodersMult::getPatternName (r.pattern)) + " x" + String (r.count));
        const auto shares = EncodersMult::computeShares (r.pattern, r.count, 1.0);
        ASSERT_EQ (shares.size(), (int) r.shares.size());
        for (int j = 0; j < shares.size(); ++j)
            EXPECT_NEAR (shares[j], r.shares[(size_t) j], 1e-9) << j;
    }
    EXPECT_NEAR (EncodersMult::computeShares (EncodersMult::fadeOut, 3, 0.3)[1], 0.15, 1e-9);
}

namespace
{
    /** Programmer 1 with commands whose raw values name the given channel types, and the overview bound to it. */
    struct EncodersMultTest : public ConsoleEngineTest
    {
        void SetUp() override
        {
            ConsoleEngineTest::SetUp();
            auto* families = ChannelFamilyManager::getInstance();
            if (families->items.isEmpty())
                families->importData (ChannelFamilyManager::getDefaultContent());
            programmer = UserInputManager::getInstance()->getProgrammer (true);
            ASSERT_NE (programmer, nullptr);
            programmer->commands.clear();
            mult = EncodersMult::getInstance();
            mult->attachToProgrammer();
            mult->setSize (800, 600);
        }

        static ChannelType* type (const String& family, const String& name)
        {
            auto* t = ChannelFamilyManager::getInstance()->getChannelTypeByNames (family, name);
            EXPECT_NE (t, nullptr) << name;
            return t;
        }

        /** A command selecting fixture id, with a raw value per entry (thru when to >= 0). */
        Command* addCommand (int fixtureId, std::vector<std::tuple<ChannelType*, float, float>> values)
        {
            auto* c = new Command();
            c->selection.items[0]->valueFrom->setValue (fixtureId);
            c->values.clear();
            for (auto& [t, from, to] : values)
            {
                auto* v = new CommandValue();
                v->channelType->setTargetContainer (t);
                v->valueFrom->setValue (from);
                if (to >= 0)
                {
                    v->thru->setValue (true);
                    v->valueTo->setValue (to);
                }
                c->values.addItem (v, var(), false);
            }
            return programmer->commands.addItem (c, var(), false);
        }

        Programmer* programmer = nullptr;
        EncodersMult* mult = nullptr;
    };
}

// One row per command with a slider per raw value and per thru value; one
// encoder per channel type; every change of the list rebuilds the rows.
TEST_F (EncodersMultTest, RowsFollowTheCommandList)
{
    auto* dimmer = type ("Dimmer", "Intensity");
    auto* red = type ("Color", "Red");
    addCommand (1, { { dimmer, 0.5f, -1 } });
    addCommand (2, { { dimmer, 0.2f, -1 }, { red, 0.1f, 0.9f } });
    auto* empty = addCommand (3, {});

    ASSERT_EQ (mult->rows.size(), 3);
    EXPECT_EQ (mult->rows[0]->valueSliders.size(), 1);
    ASSERT_EQ (mult->rows[1]->valueSliders.size(), 3);
    EXPECT_EQ (mult->rows[1]->valueSliders[2]->customLabel, red->niceName + " thru");
    const auto secondText = programmer->commands.items[1]->getSelectionShortTexts().joinIntoString (" ");
    EXPECT_TRUE (secondText.contains ("2")) << secondText;
    EXPECT_EQ (mult->rows[1]->commandButton.getButtonText(), secondText);
    EXPECT_EQ (mult->rows[2]->getWidth(), 0) << "nothing of a command without values shows";
    ASSERT_EQ (mult->channelTypes.size(), 2);
    EXPECT_EQ (mult->channelTypes[0], dimmer);
    EXPECT_EQ (mult->typeEncoders.size(), 2);
    EXPECT_EQ (mult->typeLabels[1]->getText(), red->niceName);

    // Deselected rows come back selected with every rebuild.
    mult->selectAllRows (false);
    EXPECT_FALSE (mult->rows[0]->isSelected());
    programmer->commands.removeItem (empty, false);
    ASSERT_EQ (mult->rows.size(), 2);
    EXPECT_TRUE (mult->rows[0]->isSelected());

    // A value switched to thru grows its row.
    programmer->commands.items[0]->values.items[0]->thru->setValue (true);
    ASSERT_TRUE (pumpUntil ([&] { return mult->rows.size() == 2 && mult->rows[0]->valueSliders.size() == 2; }));
}

// A turn of a channel type's encoder moves that type in the selected rows,
// shaped by the pattern, "Value To" with it under thru; releasing it rests it at 0.
TEST_F (EncodersMultTest, EncoderTurnsMoveTheSelectedRowsByPattern)
{
    auto* dimmer = type ("Dimmer", "Intensity");
    auto* red = type ("Color", "Red");
    addCommand (1, { { dimmer, 0.5f, -1 } });
    addCommand (2, { { dimmer, 0.5f, 0.2f }, { red, 0.4f, -1 } });
    addCommand (3, { { dimmer, 0.5f, -1 } });
    ASSERT_EQ (mult->typeEncoders.size(), 2);
    auto dim = [&] (int i, bool to = false)
    {
        auto* v = programmer->commands.items[i]->values.items[0];
        return (to ? v->valueTo : v->valueFrom)->floatValue();
    };

    mult->setPatternMode (EncodersMult::fadeOut);
    mult->typeEncoders[0]->setValue (0.3, sendNotificationSync);
    EXPECT_NEAR (dim (0), 0.8f, 1e-5);
    EXPECT_NEAR (dim (1), 0.65f, 1e-5);
    EXPECT_NEAR (dim (1, true), 0.35f, 1e-5);
    EXPECT_NEAR (dim (2), 0.5f, 1e-5);
    EXPECT_NEAR (programmer->commands.items[1]->values.items[1]->valueFrom->floatValue(), 0.4f, 1e-5) << "Red untouched";

    // The same drag goes on from its last position; the release rests the knob.
    mult->typeEncoders[0]->setValue (0.4, sendNotificationSync);
    EXPECT_NEAR (dim (0), 0.9f, 1e-5);
    mult->sliderDragEnded (mult->typeEncoders[0]);
    EXPECT_EQ (mult->typeEncoders[0]->getValue(), 0.0);
    EXPECT_EQ (mult->lastValues[0], 0.0);

    // Half sensitivity, "=", the middle row off.
    mult->setSensitivity (0.5f);
    EXPECT_EQ (mult->rows[0]->valueSliders[0]->scaleFactor, 0.5f);
    mult->setPatternMode (EncodersMult::same);
    mult->rows[1]->commandButton.setToggleState (false, dontSendNotification);
    mult->typeEncoders[0]->setValue (-0.4, sendNotificationSync);
    EXPECT_NEAR (dim (0), 0.7f, 1e-5);
    EXPECT_NEAR (dim (1), 0.7f, 1e-5);
    EXPECT_NEAR (dim (2), 0.3f, 1e-5);

    // Nothing selected: nothing moves; values stay in range.
    mult->selectAllRows (false);
    mult->typeEncoders[0]->setValue (1.0, sendNotificationSync);
    EXPECT_NEAR (dim (0), 0.7f, 1e-5);
    mult->selectAllRows (true);
    mult->setSensitivity (1.0f);
    mult->typeEncoders[0]->setValue (-1.0, sendNotificationSync);
    EXPECT_EQ (dim (2), 0.0f);
}

// "X" removes its own row's command once its click is over (its row is
// deleted by the rebuild), as one undoable step; the next command becomes current.
TEST_F (EncodersMultTest, DeleteButtonRemovesItsCommandUndoably)
{
    auto* dimmer = type ("Dimmer", "Intensity");
    addCommand (1, { { dimmer, 0.1f, -1 } });
    auto* second = addCommand (2, { { dimmer, 0.2f, -1 } });
    auto* third = addCommand (3, { { dimmer, 0.3f, -1 } });
    programmer->selectCommand (second);
    ASSERT_EQ (mult->rows.size(), 3);
    UndoMaster::getInstance()->clearUndoHistory();

    Component::SafePointer<EncodersMultCmd> row (mult->rows[1]);
    row->deleteButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return programmer->commands.items.size() == 2; }));
    EXPECT_EQ (row.getComponent(), nullptr);
    EXPECT_EQ (programmer->getCurrentCommand(), third);
    ASSERT_EQ (mult->rows.size(), 2);
    EXPECT_EQ (mult->rows[1]->getCommand(), third);

    ASSERT_TRUE (UndoMaster::getInstance()->undo());
    ASSERT_EQ (programmer->commands.items.size(), 3);
    EXPECT_NEAR (programmer->commands.items[1]->values.items[0]->valueFrom->floatValue(), 0.2f, 1e-5);
    EXPECT_EQ (mult->rows.size(), 3);

    // The only command removed: the programmer gets a fresh one.
    programmer->commands.clear();
    auto* only = addCommand (1, { { dimmer, 0.1f, -1 } });
    programmer->selectCommand (only);
    // The fresh command may take the deleted one's address: gone is told by a weak reference.
    const WeakReference<ControllableContainer> onlyRef ((ControllableContainer*) only);
    mult->rows[0]->deleteButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return onlyRef == nullptr || ! programmer->commands.containsItem (only); }));
    EXPECT_EQ (programmer->commands.items.size(), 1);
    EXPECT_NE (programmer->getCurrentCommand(), nullptr);
    UndoMaster::getInstance()->clearUndoHistory();
}

// A posted removal finds its command gone and does nothing.
TEST_F (EncodersMultTest, ButtonsOfAGoneCommandDoNothing)
{
    auto* dimmer = type ("Dimmer", "Intensity");
    auto* first = addCommand (1, { { dimmer, 0.1f, -1 } });
    addCommand (2, { { dimmer, 0.2f, -1 } });
    mult->rows[0]->deleteButton.triggerClick();
    mult->rows[0]->buttonClicked (&mult->rows[0]->explodeButton);
    programmer->commands.removeItem (first, false);
    ASSERT_TRUE (drainMessages());
    EXPECT_EQ (programmer->commands.items.size(), 1);
    EXPECT_FALSE (mult->rows[0]->explodeButton.isEnabled()) << "one sub-fixture: nothing to explode";
}

// A clear and the programmer's deletion let go of the list; the next keypad word binds it again.
TEST_F (EncodersMultTest, ClearAndProgrammerDeletionDetach)
{
    addCommand (1, { { type ("Dimmer", "Intensity"), 0.1f, -1 } });
    ASSERT_TRUE (mult->isAttached());
    engine.clear();
    EXPECT_FALSE (mult->isAttached());
    EXPECT_TRUE (mult->rows.isEmpty());

    UserInputManager::getInstance()->processInput ("Fixture");
    ASSERT_TRUE (mult->isAttached());
    EXPECT_EQ (mult->rows.size(), 1);
    ProgrammerManager::getInstance()->clear();
    EXPECT_FALSE (mult->isAttached());
    EXPECT_TRUE (mult->rows.isEmpty());
}
