/*
 * Tests selection masters inside one process: their names and saved data, the three modes, the
 * ways to start and stop them, and the order in which they act on a channel. Most tests add a
 * master over a range of fixtures, start it, and then read output() for the level a channel gives
 * or holds() for whether the channel lists the master. Size changes can start or stop a master by
 * themselves, so tests that need a fixed state switch Auto Start / Stop off or call start and stop
 * directly.
 */
#include "SelectionMasterWorld.h"
#include "Definitions/SelectionMaster/SelectionMasterAction.h"
#include "Definitions/Fixture/FixtureManager.h"
#include <array>
#include <functional>

using namespace juce;
using namespace lumivar::test;

namespace
{
    struct SelectionMasterTest : public ::testing::Test, public SelectionMasterWorld {};
    // The slot test moves its masters up to fixture 8, beyond the ranges they start with.
    struct SelectionMasterEightFixturesTest : public ::testing::Test, public SelectionMasterWorld
    {
        SelectionMasterEightFixturesTest() : SelectionMasterWorld (8) {}
    };

    using MasterModes = SelectionMasterChannelSource::MasterMode;

    // Takes the container's own controllables in their order; child containers such as the
    // selection are not entered.
    StringArray masterControllableNames (ControllableContainer& cc)
    {
        StringArray names;
        for (auto* c : cc.controllables)
            names.add (c->niceName);
        return names;
    }

    // Looks only at the item's own parameter list. An item without such a list also gives false,
    // so a check for a missing address needs a second one for an address that is there.
    bool masterSavesParameter (const var& item, const String& address)
    {
        if (auto* list = item["parameters"].getArray())
            for (auto& p : *list)
                if (p["controlAddress"].toString() == address)
                    return true;
        return false;
    }

    // The type has to be in the params before construction, because the constructor receives it
    // from there. The caller owns the action.
    SelectionMasterAction* makeMasterAction (int type, int masterId)
    {
        var params (new DynamicObject());
        params.getDynamicObject()->setProperty ("actionType", type);
        auto* a = new SelectionMasterAction (params);
        a->param ("SelectionMaster ID")->setValue (masterId);
        return a;
    }
}

TEST_F (SelectionMasterTest, ShellNamesAndIdOrder)
{
    auto* manager = SelectionMasterManager::getInstance();
    auto* a = manager->addItem (nullptr, var(), false);
    auto* b = manager->addItem (nullptr, var(), false);
    auto* c = manager->addItem (nullptr, var(), false);

    EXPECT_EQ (a->niceName, "1 - New SelectionMaster");
    EXPECT_EQ (c->niceName, "3 - New SelectionMaster");
    EXPECT_EQ (a->getTypeString(), "SelectionMaster");
    EXPECT_EQ (a->dataType, "SelectionMaster");
    EXPECT_EQ (manager->shortName, "selectionMaster");

    const StringArray expected { "ID", "Name", "Layer", "Followed Channel", "Master mode", "is ON", "Start", "Stop",
                                 "Auto Start / Stop", "Size" };
    auto names = masterControllableNames (*a);
    // Drops the names listed ahead of ID, so the comparison covers only those from ID on. If ID
    // were missing, indexOf would give -1, nothing would be dropped and the comparison would fail.
    names.removeRange (0, names.indexOf ("ID"));
    EXPECT_EQ (names, expected);
    EXPECT_EQ (a->followedChannel->searchLevel, 2);
    EXPECT_EQ (a->followedChannel->targetType, (int) TargetParameter::CONTAINER);
    EXPECT_EQ (a->followedChannel->allowedTypes, StringArray { "ChannelType" });
    EXPECT_EQ (a->masterMode->getValueKey(), "Scale");
    EXPECT_FALSE (a->isOnParam->enabled);
    EXPECT_EQ (a->sizeValue->floatValue(), 1.0f);
    // Size has to go below zero because Offset subtracts with it, as with -0.5 in the mode test.
    EXPECT_LE (a->sizeValue->minimumValue.operator double(), -2147483648.0);
    EXPECT_EQ (a->controllableContainers.getLast().get(), &a->selection);
    EXPECT_EQ (a->selection.niceName, "Selections");

    // Master 1 asks for 3: they exchange; the list follows the IDs.
    a->id->setValue (3);
    EXPECT_EQ (c->id->intValue(), 1);
    EXPECT_EQ (manager->items.getFirst(), c);
    EXPECT_EQ (manager->items.getLast(), a);
    EXPECT_EQ (a->niceName, "3 - New SelectionMaster");
    EXPECT_EQ (brain->getSelectionMasterById (3), a);

    // With b gone, c holds ID 1 and a holds ID 3, so the next master fills the gap at 2 instead of
    // taking 4.
    manager->removeItem (b, false);
    EXPECT_EQ (manager->addItem (nullptr, var(), false)->id->intValue(), 2) << "the lowest free ID";

    // Saving while the master runs means that is ON is true at that moment, so its absence from
    // the data is not just a default value being left out.
    a->start();
    const var saved = a->getJSONData();
    EXPECT_FALSE (masterSavesParameter (saved, "/isON"));
    EXPECT_TRUE (masterSavesParameter (saved, "/id"));
}

// Each mode on 0.8 (or the listed level) of a programmer, clamped to 0..1.
TEST_F (SelectionMasterTest, ModesScaleInhibitAndOffsetAfterTheLayer)
{
    struct Case { int mode; float size; float level; float expected; };
    // Scale multiplies: 0.8 * 2.0 = 1.6 is cut to 1. Inhibit takes the smaller value, so 0.3
    // limits 0.8 but leaves 0.2 alone. Offset adds: 0.3 - 0.5 = -0.2 becomes 0, and 0.8 + 0.5 =
    // 1.3 becomes 1.
    const Case cases[] {
        { MasterModes::SCALE, 0.5f, 0.8f, 0.4f }, { MasterModes::SCALE, 2.0f, 0.8f, 1.0f }, { MasterModes::SCALE, 1.0f, 0.8f, 0.8f },
        { MasterModes::INHIBIT, 0.3f, 0.8f, 0.3f }, { MasterModes::INHIBIT, 0.3f, 0.2f, 0.2f }, { MasterModes::INHIBIT, 1.5f, 0.8f, 0.8f },
        { MasterModes::OFFSET, -0.5f, 0.3f, 0.0f }, { MasterModes::OFFSET, 0.5f, 0.8f, 1.0f },
    };
    for (auto& k : cases)
    {
        auto* m = addMaster (1, 4, k.mode, k.size);
        m->start();
        EXPECT_NEAR (output (2, k.level), k.expected, 0.0001f) << "mode " << k.mode << " size " << k.size;
        // Each case needs the channel to itself; a master left running would act on the next
        // case's level too.
        SelectionMasterManager::getInstance()->removeItem (m, false);
        EXPECT_NEAR (output (2, k.level), k.level, 0.0001f) << "a deleted master leaves the channel";
    }

    // One after the other, in the order they joined the channel.
    auto* scale = addMaster (1, 4, MasterModes::SCALE, 0.5f);
    auto* offset = addMaster (1, 4, MasterModes::OFFSET, 0.2f);
    scale->start();
    offset->start();
    // Scale joined first: 0.6 * 0.5 + 0.2 = 0.5. The other order gives (0.6 + 0.2) * 0.5 = 0.4, so
    // the result tells the two apart.
    EXPECT_NEAR (output (1, 0.6f), 0.5f, 0.0001f);

    // On layer 2 the Scale comes after all of layer 1, the Offset included.
    scale->layerId->setValue (2);
    // The layer change takes effect on a running master, without a restart.
    EXPECT_NEAR (output (1, 0.6f), 0.4f, 0.0001f);
}

// The master acts only from its start to its stop; a stopped master's
// selection edits join nothing, a running master's follow at once.
TEST_F (SelectionMasterTest, ActsOnlyWhileRunning)
{
    auto* m = addMaster (1, 2, MasterModes::SCALE, 0.5f);
    // addMaster leaves the master stopped, even though its size of 0.5 is not the neutral one.
    EXPECT_FALSE (holds (intensity (1), m)) << "a new master touches no channel";
    EXPECT_NEAR (output (1, 0.8f), 0.8f, 0.0001f);

    m->startBtn->trigger();
    EXPECT_TRUE (m->isRunning());
    EXPECT_TRUE (m->isOnParam->boolValue());
    EXPECT_TRUE (holds (intensity (1), m));
    EXPECT_TRUE (holds (intensity (2), m));
    EXPECT_FALSE (holds (intensity (3), m));
    EXPECT_NEAR (output (1, 0.8f), 0.4f, 0.0001f);

    m->selection.items[0]->valueTo->setValue (3);
    EXPECT_TRUE (holds (intensity (3), m)) << "an edit while running joins";

    m->stopBtn->trigger();
    EXPECT_FALSE (m->isOnParam->boolValue());
    for (int id = 1; id <= 3; ++id)
        EXPECT_FALSE (holds (intensity (id), m)) << id;
    EXPECT_NEAR (output (1, 0.8f), 0.8f, 0.0001f);

    m->selection.items[0]->valueTo->setValue (4);
    EXPECT_FALSE (holds (intensity (4), m)) << "an edit while stopped joins nothing";

    m->start();
    // The master keeps running here, so the loss of its channels comes from the missing channel
    // type and not from a stop.
    m->followedChannel->setTargetContainer (nullptr);
    EXPECT_TRUE (m->getChannels().isEmpty()) << "no followed channel: no channel";
    EXPECT_FALSE (holds (intensity (1), m));

    // Setting the type again refills the channels without another start. There are four of them
    // because the edit made while the master was stopped now counts.
    m->followedChannel->setTargetContainer (channelType ("Intensity"));
    EXPECT_EQ (m->getChannels().size(), 4);
    // The master has to let go of the channel when the fixture is deleted, or its list would keep
    // a pointer to a destroyed object.
    FixtureManager::getInstance()->removeItem (brain->getFixtureById (4), false);
    EXPECT_EQ (m->getChannels().size(), 3) << "a deleted fixture's channel leaves the master";
}

TEST_F (SelectionMasterTest, AutoStartAndStopAroundTheNeutralSize)
{
    auto* fresh = SelectionMasterManager::getInstance()->addItem (nullptr, var(), false);
    fresh->sizeValue->setValue (0.8f);
    EXPECT_TRUE (fresh->isRunning()) << "a new master's first move off its size 1 starts it";
    SelectionMasterManager::getInstance()->removeItem (fresh, false);

    // Each step moves on from the size of the step before, so the order of the rows matters:
    // reaching the neutral size stops the master, and leaving or crossing it starts the master.
    struct Step { float size; bool running; };
    auto* scale = addMaster (1, 4, MasterModes::SCALE, 1.0f);
    // Scale is neutral at 1, and the rows come to it from below and from above. The last one goes
    // from 1.2 to 0.8 without landing on 1, so the master keeps running.
    for (auto& s : { Step { 0.7f, true }, Step { 1.0f, false }, Step { 0.7f, true }, Step { 1.3f, true },
                     Step { 1.0f, false }, Step { 1.3f, true }, Step { 1.2f, true }, Step { 0.8f, true } })
    {
        scale->sizeValue->setValue (s.size);
        EXPECT_EQ (scale->isRunning(), s.running) << "Scale, size " << s.size;
    }

    // Offset's neutral size is 0; crossing it restarts a stopped master.
    auto* offset = addMaster (1, 4, MasterModes::OFFSET, 0.0f);
    for (auto& s : { Step { 0.3f, true }, Step { 0.0f, false }, Step { -0.2f, true } })
    {
        offset->sizeValue->setValue (s.size);
        EXPECT_EQ (offset->isRunning(), s.running) << "Offset, size " << s.size;
    }
    // Without this stop the master would still be running from the last step, and the check after
    // the crossing would prove nothing.
    offset->stop();
    offset->sizeValue->setValue (0.4f);
    EXPECT_TRUE (offset->isRunning()) << "-0.2 to 0.4 crosses 0";

    // Both halves use moves that would otherwise act: reaching 1 would stop the running master,
    // and leaving 1 for 0.5 would start the stopped one.
    scale->autoStartAndStop->setValue (false);
    scale->sizeValue->setValue (1.0f);
    EXPECT_TRUE (scale->isRunning()) << "without Auto Start / Stop nothing starts or stops";
    scale->stop();
    scale->sizeValue->setValue (0.5f);
    EXPECT_FALSE (scale->isRunning());
}

// Loaded data never starts a master: an Offset master saved at 0.3 loads stopped.
TEST_F (SelectionMasterTest, LoadedMastersStayStopped)
{
    auto* manager = SelectionMasterManager::getInstance();
    auto* m = addMaster (1, 4, MasterModes::OFFSET, 0.3f);
    // The master is saved while it runs, so a running state carried over by the data would show up
    // after loading.
    m->start();
    ASSERT_TRUE (holds (intensity (1), m));
    const var saved = manager->getJSONData();
    manager->clear();
    EXPECT_NEAR (output (1, 0.5f), 0.5f, 0.0001f) << "the cleared master left the channel";

    manager->loadJSONData (saved);
    ASSERT_EQ (manager->items.size(), 1);
    auto* loaded = manager->items[0];
    EXPECT_FALSE (loaded->isRunning());
    EXPECT_FALSE (loaded->isOnParam->boolValue());
    EXPECT_FLOAT_EQ (loaded->sizeValue->floatValue(), 0.3f);
    EXPECT_FALSE (holds (intensity (1), loaded));
    EXPECT_NEAR (output (1, 0.5f), 0.5f, 0.0001f);

    // Auto start works on loaded masters too, but this move stays on the same side of 0.
    loaded->sizeValue->setValue (0.2f);
    EXPECT_FALSE (loaded->isRunning()) << "0.3 to 0.2 neither leaves nor crosses 0";
    loaded->start();
    // 0.5 + 0.2 = 0.7 also shows that the selection, followed channel and mode came back with the
    // data, since nothing sets them again here.
    EXPECT_NEAR (output (1, 0.5f), 0.7f, 0.0001f);
}

// Channels that leave free their slots for the ones that join, a deleted
// channel frees its own, and a master that stays on a channel keeps its
// place there: each state's outputs are those of the masters' selections,
// applied in the order they joined each channel.
TEST_F (SelectionMasterEightFixturesTest, SlotsFollowEditsAndDeletionsAndKeepTheOrder)
{
    auto* scale = addMaster (1, 4, MasterModes::SCALE, 0.5f);
    auto* offset = addMaster (3, 6, MasterModes::OFFSET, 0.2f);
    scale->start();
    offset->start();
    // The two ends change one after the other, so the master passes through a range in between.
    // Offset going from 3..6 to 1..3 covers 1..6 first, never leaves fixture 3 and so keeps its
    // place there.
    const auto select = [] (SelectionMaster* m, int first, int last)
    {
        m->selection.items[0]->valueFrom->setValue (first);
        m->selection.items[0]->valueTo->setValue (last);
    };

    // Of 0.6: scaled 0.3, offset 0.8, scaled then offset 0.5, offset then scaled 0.4; -1 for no channel.
    struct State { const char* name; std::function<void()> change; std::array<float, 8> outputs; };
    // The rows build on each other and cannot be reordered. In the second, Scale joins fixtures 5
    // and 6 behind Offset: (0.6 + 0.2) * 0.5 = 0.4. In the fourth, Offset is still ahead of Scale
    // on fixture 3, which stays at 0.4. The restart in the fifth puts Offset behind Scale there:
    // 0.6 * 0.5 + 0.2 = 0.5.
    const State states[] {
        { "started", [] {},                                 { 0.3f, 0.3f, 0.5f, 0.5f, 0.8f, 0.8f, 0.6f, 0.6f } },
        { "scale on 5..8", [&] { select (scale, 5, 8); },   { 0.6f, 0.6f, 0.8f, 0.8f, 0.4f, 0.4f, 0.3f, 0.3f } },
        { "scale on 3..8", [&] { select (scale, 3, 8); },   { 0.6f, 0.6f, 0.4f, 0.4f, 0.4f, 0.4f, 0.3f, 0.3f } },
        { "fixture 4 deleted, offset on 1..3",
          [&] { FixtureManager::getInstance()->removeItem (brain->getFixtureById (4), false); select (offset, 1, 3); },
                                                            { 0.8f, 0.8f, 0.4f, -1.0f, 0.3f, 0.3f, 0.3f, 0.3f } },
        { "offset stopped and started", [&] { offset->stop(); offset->start(); },
                                                            { 0.8f, 0.8f, 0.5f, -1.0f, 0.3f, 0.3f, 0.3f, 0.3f } },
    };
    for (auto& state : states)
    {
        state.change();
        for (int id = 1; id <= 8; ++id)
            EXPECT_NEAR (output (id, 0.6f), state.outputs[(size_t) id - 1], 0.0001f) << state.name << ", fixture " << id;
    }
}

// The selection-master actions, by ID; one-shot types act on exactly 1.
TEST_F (SelectionMasterTest, ActionsStartStopToggleAndSize)
{
    auto* m = addMaster (1, 4, MasterModes::SCALE, 0.5f);
    // Sizes are set on a stopped master below, and the move from 1.25 to 0.6 crosses 1. With auto
    // start on, that would start the master and break the last check that it is stopped.
    m->autoStartAndStop->setValue (false);
    const int id = m->id->intValue();

    std::unique_ptr<SelectionMasterAction> start (makeMasterAction (SelectionMasterAction::START, id)),
        stop (makeMasterAction (SelectionMasterAction::STOP, id)), toggle (makeMasterAction (SelectionMasterAction::TOGGLE, id)),
        size (makeMasterAction (SelectionMasterAction::SIZE, id)), fixed (makeMasterAction (SelectionMasterAction::FIXED_SIZE, id));

    start->setValue (0.5, "x", 0, false);
    EXPECT_FALSE (m->isRunning()) << "not a press";
    start->setValue (1, "x", 0, false);
    EXPECT_TRUE (m->isRunning());
    stop->setValue (1, "x", 0, false);
    EXPECT_FALSE (m->isRunning());
    toggle->setValue (1, "x", 0, false);
    EXPECT_TRUE (m->isRunning());
    toggle->setValue (0, "x", 0, false);
    EXPECT_TRUE (m->isRunning()) << "a release leaves it";
    toggle->setValue (1, "x", 0, false);
    EXPECT_FALSE (m->isRunning());

    size->setValue (0.25, "x", 0, false);
    EXPECT_FLOAT_EQ (m->sizeValue->floatValue(), 0.25f);
    EXPECT_DOUBLE_EQ ((double) size->getValue(), 0.25);
    m->sizeValue->setValue (0.9f);
    // The last argument makes the move relative: 0.9 + 0.3 = 1.2 is held at 1, the top of the
    // action's range. The next move of -3 ends at 0 in the same way.
    size->setValue (0.3, "x", 0, true);
    EXPECT_FLOAT_EQ (m->sizeValue->floatValue(), 1.0f) << "relative moves stay inside the range";
    size->setValue (-3.0, "x", 0, true);
    EXPECT_FLOAT_EQ (m->sizeValue->floatValue(), 0.0f);

    size->param ("Size range")->setValue (Array<var> { 0.5, 2.0 });
    // The input is spread over the range: 0.5 + 0.5 * (2.0 - 0.5) = 1.25. getValue goes back the
    // other way: (1.25 - 0.5) / 1.5 = 0.5.
    size->setValue (0.5, "x", 0, false);
    EXPECT_FLOAT_EQ (m->sizeValue->floatValue(), 1.25f);
    EXPECT_DOUBLE_EQ ((double) size->getValue(), 0.5);
    // With equal ends the way back would divide by 2.0 - 2.0 = 0, so the feedback has to be a
    // plain 0.
    size->param ("Size range")->setValue (Array<var> { 2.0, 2.0 });
    EXPECT_DOUBLE_EQ ((double) size->getValue(), 0.0) << "equal ends";

    fixed->param ("Size")->setValue (0.6);
    fixed->setValue (0, "x", 0, false);
    EXPECT_FLOAT_EQ (m->sizeValue->floatValue(), 1.25f) << "a release does nothing";
    // The 1 only counts as the press; the size comes from the action's own Size parameter.
    fixed->setValue (1, "x", 0, false);
    EXPECT_FLOAT_EQ (m->sizeValue->floatValue(), 0.6f);

    // No master has this ID, so the press must pass without effect on the existing master, and the
    // feedback is void.
    std::unique_ptr<SelectionMasterAction> elsewhere (makeMasterAction (SelectionMasterAction::START, id + 5));
    elsewhere->setValue (1, "x", 0, false);
    EXPECT_FALSE (m->isRunning());
    EXPECT_TRUE (elsewhere->getValue().isVoid());
    EXPECT_TRUE (start->getValue().isVoid()) << "only Size gives feedback";
}
