#include "MapperWorld.h"
#include "Definitions/Mapper/MapperAction.h"
#include "Definitions/DataTransferManager/DataTransferManager.h"
#include "Definitions/Task/Task.h"
#include "UserInputManager.h"
#include "OSCCommandTargets.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    struct MapperTest : public ::testing::Test, public MapperWorld {};

    StringArray mapperParameterNames (ControllableContainer& cc)
    {
        StringArray names;
        for (auto* c : cc.controllables)
            names.add (c->niceName);
        names.removeRange (0, names.indexOf ("ID"));
        return names;
    }

    MapperAction* makeMapperAction (int type, int mapperId)
    {
        var params (new DynamicObject());
        params.getDynamicObject()->setProperty ("actionType", type);
        auto* a = new MapperAction (params);
        a->param ("Mapper ID")->setValue (mapperId);
        return a;
    }

    /** "Red" held at a level below the mapper, on the same layer. */
    struct RedBelow
    {
        FakeProgrammer programmer;
        SubFixtureChannel* channel;
        RedBelow (SubFixtureChannel* c, float v) : channel (c)     { programmer.set (c, v); }
        ~RedBelow()                                                  { channel->removeProgrammer (&programmer); }
    };
}

TEST_F (MapperTest, ShellRowsStepsAndIdOrder)
{
    auto* manager = MapperManager::getInstance();
    auto* a = manager->addItem (nullptr, var(), false);
    auto* b = manager->addItem (nullptr, var(), false);

    EXPECT_EQ (a->niceName, "1 - New Mapper");
    EXPECT_EQ (b->niceName, "2 - New Mapper");
    EXPECT_EQ (a->getTypeString(), "Mapper");
    EXPECT_EQ (manager->shortName, "mapper");
    EXPECT_EQ (mapperParameterNames (*a),
               (StringArray { "ID", "Name", "Layer", "is ON", "Start", "Stop", "Auto Start / Stop", "Size" }));
    EXPECT_FALSE (a->canBeDisabled) << "its own Enabled decides nothing: no toggle";
    EXPECT_FALSE (a->isOnParam->savable);
    EXPECT_FALSE (a->isOnParam->enabled);
    EXPECT_EQ (a->rows.niceName, "Rows");

    ASSERT_EQ (a->rows.items.size(), 1);
    auto* row = a->rows.items[0];
    EXPECT_EQ (row->followedChannel->niceName, "Followed Channel");
    EXPECT_EQ (row->followedChannel->allowedTypes, StringArray { "ChannelType" });
    EXPECT_EQ (row->selection.niceName, "Selections");
    EXPECT_EQ (row->selection.items.size(), 1);
    ASSERT_EQ (row->steps.items.size(), 1);
    EXPECT_EQ (row->steps.items[0]->stepValue->niceName, "Step value");
    EXPECT_EQ (row->steps.items[0]->values.niceName, "CommandValue");
    EXPECT_EQ (row->steps.items[0]->values.items.size(), 1);

    // Mapper 2 asks for 1: they exchange; the list follows the IDs.
    b->id->setValue (1);
    EXPECT_EQ (a->id->intValue(), 2);
    EXPECT_EQ (manager->items.getFirst(), b);
    EXPECT_EQ (brain->getMapperById (1), b);
    b->userName->setValue ("Follow");
    EXPECT_EQ (b->niceName, "1 - Follow");

    // Saved and loaded, the rows and steps come back exactly, the mapper stopped.
    a->start();
    const var data = a->getJSONData();
    a->stop();
    auto* copy = manager->addItem (new Mapper (data), data, false);
    EXPECT_FALSE (copy->isRunning());
    ASSERT_EQ (copy->rows.items.size(), 1);
    EXPECT_EQ (copy->rows.items[0]->steps.items.size(), 1);
    EXPECT_EQ (copy->rows.items[0]->selection.items.size(), 1);
}

// The mapped value: the row's three steps cover 0-0.4, 0.4-0.8 and 0.8-1,
// the second runs Red from 0.2 to 0.6; followed at 0.5 it gives 0.3, mixed
// into the incoming 0.1 (or 0.4) by "Size", HTP by the larger.
TEST_F (MapperTest, MappedValueBySizeHtpAndLtp)
{
    Mapper* m = nullptr;
    auto* row = addMapper (1, 1, &m);
    addStep (row, 0.4f, "Red", 0.2f);
    addStep (row, 0.8f, "Red", 0.6f);
    addStep (row, 1.0f, "Red", 1.0f);
    m->autoStartAndStop->setValue (false);
    m->start();

    auto* r = channel (1, "Red");
    struct Case { float size; bool htp; float incoming, expected; };
    const Case cases[] = {
        { 1.0f, false, 0.1f, 0.3f }, { 0.5f, false, 0.1f, 0.2f }, { 0.5f, true, 0.1f, 0.15f },
        { 0.5f, true, 0.4f, 0.4f }, { 0.0f, false, 0.1f, 0.1f }, { 1.0f, true, 0.1f, 0.3f },
    };
    const bool wasHtp = r->isHTP;
    for (auto& c : cases)
    {
        SCOPED_TRACE (String ("size ") + String (c.size) + (c.htp ? " HTP" : " LTP") + " from " + String (c.incoming));
        RedBelow below (r, c.incoming);
        r->isHTP = c.htp;
        m->sizeValue->setValue (c.size);
        EXPECT_NEAR (red (1, 0.5f), c.expected, 1e-6);
    }
    r->isHTP = wasHtp;
}

// Chaining: each step starts from the previous step's end (the first from
// the last's); -1 stands for the incoming value.
TEST_F (MapperTest, StepsChainCyclicallyAndFillMissingValues)
{
    struct Step { float end; float red; bool enabled = true; };
    struct Case { const char* name; std::vector<Step> steps; std::vector<std::pair<float, float>> followedToRed; };
    const float incoming = 0.25f;
    const Case cases[] = {
        { "rise and fall", { { 0.5f, 1.0f }, { 1.0f, 0.0f } },
          { { 0.0f, 0.0f }, { 0.1f, 0.2f }, { 0.25f, 0.5f }, { 0.5f, 1.0f }, { 0.75f, 0.5f }, { 1.0f, 0.0f } } },
        { "one step is its own predecessor", { { 0.5f, 0.7f } }, { { 0.0f, 0.7f }, { 0.3f, 0.7f }, { 1.0f, 0.7f } } },
        { "set by the first of three only", { { 0.2f, 0.8f }, { 0.6f, -1.0f }, { 1.0f, -1.0f } },
          { { 0.1f, incoming + (0.8f - incoming) * 0.5f }, { 0.4f, 0.8f + (incoming - 0.8f) * 0.5f }, { 0.9f, incoming } } },
        { "above the last step's end its end holds", { { 0.4f, 0.2f }, { 0.8f, 0.6f } }, { { 0.9f, 0.6f }, { 1.0f, 0.6f } } },
        { "a disabled step is left out", { { 0.5f, 1.0f }, { 0.7f, 0.3f, false }, { 1.0f, 0.0f } }, { { 0.75f, 0.5f } } },
        { "a step below an earlier one's end is left out", { { 0.5f, 1.0f }, { 0.2f, 0.3f }, { 1.0f, 0.0f } },
          { { 0.1f, 0.2f }, { 0.75f, 0.5f } } },
        { "all steps at 0: the last one's end", { { 0.0f, 0.4f }, { 0.0f, 0.9f } }, { { 0.0f, 0.9f }, { 0.6f, 0.9f } } },
    };

    auto* r = channel (1, "Red");
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MapperManager::getInstance()->clear();
        Mapper* m = nullptr;
        auto* row = addMapper (1, 1, &m);
        for (auto& s : c.steps)
            addStep (row, s.end, "Red", s.red)->enabled->setValue (s.enabled);
        m->start();
        RedBelow below (r, incoming);
        for (auto& [followed, expected] : c.followedToRed)
            EXPECT_NEAR (red (1, followed), expected, 1e-6) << "followed at " << followed;
    }
}

TEST_F (MapperTest, NothingToFollowLeavesTheChannelAlone)
{
    Mapper* m = nullptr;
    auto* row = addMapper (1, 2, &m);
    addStep (row, 1.0f, "Red", 0.8f);
    m->start();
    auto* r = channel (1, "Red");
    RedBelow below (r, 0.3f);

    // Never computed, the followed channel reads -1: below every step.
    r->updateVal (1000.0);
    EXPECT_FLOAT_EQ (r->outputValue.load(), 0.3f);
    EXPECT_FLOAT_EQ (red (1, 0.5f), 0.8f);

    // A disabled row gives nothing; so does a row following nothing.
    row->enabled->setValue (false);
    brain->runCycle();
    EXPECT_FLOAT_EQ (red (1, 0.5f), 0.3f);
    row->enabled->setValue (true);
    row->followedChannel->setTargetContainer (nullptr);
    brain->runCycle();
    EXPECT_FLOAT_EQ (red (1, 0.5f), 0.3f);
}

// Running, the mapped channels stay dirty (they follow a value they are never
// told of); stopped, they leave it; edits recompute at the next cycle.
TEST_F (MapperTest, RunningStoppingAndEditing)
{
    Mapper* m = nullptr;
    auto* row = addMapper (1, 2, &m);
    auto* step = addStep (row, 1.0f, "Red", 0.6f);
    auto* r1 = channel (1, "Red");
    auto* r2 = channel (2, "Red");

    m->start();
    EXPECT_TRUE (m->isOnParam->boolValue());
    EXPECT_TRUE (holds (r1, m));
    EXPECT_TRUE (holds (r2, m));
    EXPECT_FALSE (holds (channel (1, "Intensity"), m));
    EXPECT_FLOAT_EQ (red (1, 0.5f), 0.6f);
    EXPECT_TRUE (r1->isDirty) << "computed again next cycle";

    // An edit while running takes effect once the cycle has recomputed.
    step->values.items[0]->valueFrom->setValue (0.9f);
    brain->runCycle();
    EXPECT_FLOAT_EQ (red (1, 0.5f), 0.9f);
    aim (row, 2, 2);
    brain->runCycle();
    EXPECT_FALSE (holds (r1, m));

    m->stop();
    EXPECT_FALSE (m->isOnParam->boolValue());
    EXPECT_FALSE (holds (r2, m));
    r2->isDirty = false;
    r2->updateVal (1000.0);
    EXPECT_FALSE (r2->isDirty);

    // Stopped, an edit changes nothing until the next start.
    step->values.items[0]->valueFrom->setValue (0.2f);
    brain->runCycle();
    EXPECT_FALSE (holds (r2, m));
    m->startBtn->trigger();
    EXPECT_FLOAT_EQ (red (2, 0.5f), 0.2f);

    // A row deleted while running: its share stops at once.
    m->rows.removeItem (row, false);
    EXPECT_NE (red (2, 0.5f), 0.2f);
    brain->runCycle();
    EXPECT_FALSE (holds (r2, m));

    // Deleted running, the mapper leaves its channels.
    auto* row2 = addMapper (1, 1, &m);
    addStep (row2, 1.0f, "Red", 0.6f);
    m->start();
    ASSERT_TRUE (holds (r1, m));
    MapperManager::getInstance()->removeItem (m, false);
    EXPECT_TRUE (r1->getMappers().isEmpty());
}

// "Auto Start / Stop": a size leaving 0 starts, reaching 0 stops; data loaded
// into a mapper (a project, a paste) never starts it, whatever its "Size".
TEST_F (MapperTest, SizeStartsAndStopsButLoadedDataDoesNot)
{
    Mapper* m = nullptr;
    addMapper (1, 1, &m);
    struct Step { float size; bool running; };
    const Step steps[] = { { 0.0f, false }, { 0.5f, true }, { 0.7f, true }, { 0.0f, false }, { 0.0f, false } };
    for (auto& s : steps)
    {
        m->sizeValue->setValue (s.size);
        EXPECT_EQ (m->isRunning(), s.running) << "size " << s.size;
    }
    m->stop();
    m->sizeValue->setValue (0.4f);
    m->stopBtn->trigger();
    m->sizeValue->setValue (0.6f);
    EXPECT_FALSE (m->isRunning()) << "the last size was not 0";
    m->autoStartAndStop->setValue (false);
    m->sizeValue->setValue (0.0f);
    m->sizeValue->setValue (1.0f);
    EXPECT_FALSE (m->isRunning());

    // Sizes between 0 and 1, and 1, load alike: stopped.
    for (float saved : { 0.5f, 1.0f, 0.0f })
    {
        Mapper* source = nullptr;
        addMapper (1, 1, &source);
        source->autoStartAndStop->setValue (false);
        source->sizeValue->setValue (saved);
        source->autoStartAndStop->setValue (true);
        const var data = source->getJSONData();
        auto* loaded = MapperManager::getInstance()->addItem (new Mapper (data), data, false);
        EXPECT_FLOAT_EQ (loaded->sizeValue->floatValue(), saved);
        EXPECT_FALSE (loaded->isRunning()) << "saved size " << saved;
        auto* pasted = MapperManager::getInstance()->addItemFromJSON (data, false);
        ASSERT_NE (pasted, nullptr);
        EXPECT_FALSE (pasted->isRunning()) << "pasted size " << saved;
    }
}

TEST_F (MapperTest, ActionsStartStopToggleAndPickUpTheSize)
{
    Mapper* m = nullptr;
    addMapper (1, 1, &m);
    m->autoStartAndStop->setValue (false);
    const int id = m->id->intValue();
    std::unique_ptr<MapperAction> start (makeMapperAction (MapperAction::START, id)), stop (makeMapperAction (MapperAction::STOP, id)),
        toggle (makeMapperAction (MapperAction::TOGGLE, id)), size (makeMapperAction (MapperAction::SIZE, id)),
        none (makeMapperAction (MapperAction::SIZE, 0));

    EXPECT_EQ (MapperAction::entries(), (std::vector<std::pair<String, int>> { { "Mapper Start", 0 }, { "Mapper Stop", 1 },
                                                                              { "Mapper Toggle", 3 }, { "Mapper Size", 2 } }));
    start->setValue (0.5, "", 0, false);
    EXPECT_FALSE (m->isRunning()) << "only exactly 1";
    start->setValue (1, "", 0, false);
    EXPECT_TRUE (m->isRunning());
    toggle->setValue (1, "", 0, false);
    EXPECT_FALSE (m->isRunning());
    toggle->setValue (0, "", 0, false);
    EXPECT_FALSE (m->isRunning()) << "a release does nothing";
    toggle->setValue (1, "", 0, false);
    EXPECT_TRUE (m->isRunning());
    stop->setValue (1, "", 0, false);
    EXPECT_FALSE (m->isRunning());

    // Pick-up: another origin must come within 0.05 of the size first.
    m->sizeOrigin.setPending ("B");
    m->sizeValue->setValue (0.5f);
    size->setValue (0.8, "A", 0, false);
    EXPECT_FLOAT_EQ (m->sizeValue->floatValue(), 0.5f);
    size->setValue (0.52, "A", 0, false);
    EXPECT_FLOAT_EQ (m->sizeValue->floatValue(), 0.52f);
    size->setValue (0.8, "A", 0, false);
    EXPECT_FLOAT_EQ (m->sizeValue->floatValue(), 0.8f);
    size->setValue (-0.1, "C", 0, true);
    EXPECT_FLOAT_EQ (m->sizeValue->floatValue(), 0.7f);
    EXPECT_EQ ((double) size->getValue(), (double) 0.7f);
    EXPECT_TRUE (start->getValue().isVoid());
    EXPECT_TRUE (none->getValue().isVoid());
}

TEST_F (MapperTest, DataTransferCopiesRowsAndSteps)
{
    Mapper* m = nullptr;
    auto* row = addMapper (1, 2, &m);
    addStep (row, 0.5f, "Red", 1.0f);
    addStep (row, 1.0f, "Red", 0.0f);
    m->userName->setValue ("Follow");

    DataTransferManager::Transfer x;
    x.sourceType = "mapper";
    x.sourceId = m->id->intValue();
    x.targetType = "mapper";
    x.targetId = 7;
    DataTransferManager::getInstance()->execute (x);

    auto* copy = brain->getMapperById (7);
    ASSERT_NE (copy, nullptr);
    ASSERT_NE (copy, m);
    EXPECT_EQ (copy->userName->stringValue(), "Follow");
    ASSERT_EQ (copy->rows.items.size(), 1);
    auto* copiedRow = copy->rows.items[0];
    ASSERT_EQ (copiedRow->steps.items.size(), 2);
    EXPECT_FLOAT_EQ (copiedRow->steps.items[1]->stepValue->floatValue(), 1.0f);
    EXPECT_EQ (copiedRow->followedChannel->getLinkedContainer(), (ControllableContainer*) channelType ("Intensity"));

    // The copy plays like its source.
    copy->start();
    EXPECT_NEAR (red (1, 0.1f), 0.2f, 1e-6);
}

// The console's OSC commands on a real mapper: Intensity at 0.1 maps Red to
// 0.2 (DMX 51), at 0.75 to 0.5 (DMX 128); stopped, Red falls back to 0.
TEST_F (MapperTest, OSCCommandsStartSizeAndStopTheMapper)
{
    Mapper* m = nullptr;
    auto* row = addMapper (1, 1, &m);
    addStep (row, 0.5f, "Red", 1.0f);
    addStep (row, 1.0f, "Red", 0.0f);
    auto* input = UserInputManager::getInstance();
    input->setCommandTargets (OSCCommandTargets::createForConsole());
    const auto send = [input] (const String& address, std::vector<float> args = {})
    {
        OSCMessageData message (address);
        for (float a : args)
            message.add (OSCArg::fromFloat (a));
        input->processMessage (message, "remote");
    };
    const auto dmx = [] (float v) { return (int) std::round ((double) v * 255.0); };   // as the output rounds

    send ("/mapper/1/start");
    EXPECT_TRUE (m->isRunning());
    EXPECT_EQ (dmx (red (1, 0.1f)), 51);
    EXPECT_EQ (dmx (red (1, 0.75f)), 128);
    send ("/mapper/1/size", { 0.5f });
    EXPECT_FLOAT_EQ (m->sizeValue->floatValue(), 0.5f);
    send ("/mapper/1/stop");
    EXPECT_FALSE (m->isRunning());
    EXPECT_EQ (dmx (red (1, 0.75f)), 0);
}

// Cue tasks: start, stop and "toggle" act once the value reaches exactly 1; "size" sets it.
TEST_F (MapperTest, CueTasksStartStopToggleAndSize)
{
    Mapper* m = nullptr;
    addMapper (1, 1, &m);
    m->autoStartAndStop->setValue (false);
    const int id = m->id->intValue();
    Task task;
    struct Step { const char* action; double value; bool running; };
    const Step steps[] = { { "toggle", 0.5, false }, { "toggle", 1.0, true }, { "toggle", 1.0, false },
                           { "start", 0.99, false }, { "start", 1.0, true }, { "stop", 1.0, false } };
    for (auto& s : steps)
    {
        Task::applyAction (&task, "mapper", id, s.action, s.value, -1);
        EXPECT_EQ (m->isRunning(), s.running) << s.action << " at " << s.value;
    }
    Task::applyAction (&task, "mapper", id, "size", 0.25, -1);
    EXPECT_FLOAT_EQ (m->sizeValue->floatValue(), 0.25f);
}

// A channel that one mapper alone drives takes a short computation of its
// own. The same rows computed with it and with the full steps give the same
// output, current value, activity and "compute again", turn by turn, through
// the states where the two could part: followed channels never computed,
// each step and the stretch between two, values spread "thru" the selection
// and a step that sets none (the value beneath, a test value), a mapped
// channel computed before its followed channel changed, "Size", HTP, a swop
// that kills a channel, a second source beneath, an edit, a stop and a start.
TEST (MapperShortComputation, MatchesTheFullStepsTurnByTurn)
{
    using Trace = std::vector<float>;
    auto play = [] (bool shortPaths, juce::uint64& taken) -> Trace
    {
        SubFixtureChannel::setShortPathsEnabled (shortPaths);
        MapperWorld w (4);
        Mapper* m = nullptr;
        auto* row = w.addMapper (1, 4, &m);
        auto* spread = MapperWorld::addStep (row, 0.4f, "Red", 0.1f)->values.items[0];
        spread->thru->setValue (true);
        spread->valueTo->setValue (0.7f);   // 0.1, 0.3, 0.5, 0.7 over fixtures 1 to 4
        MapperWorld::addStep (row, 0.8f);
        MapperWorld::addStep (row, 1.0f, "Red", 0.9f);
        m->autoStartAndStop->setValue (false);
        m->start();
        FakeProgrammer beneath;
        auto red = [&w] (int id) { return w.channel (id, "Red"); };

        // The followed levels of fixtures 1 to 4 (-1: left as they are).
        struct Turn { float followed[4]; bool mappedFirst; std::function<void()> act; };
        const std::vector<Turn> turns {
            { { -1, -1, -1, -1 }, true, {} },
            { { 0.0f, 0.2f, 0.4f, 0.6f }, false, {} },
            { { 0.8f, 0.9f, 1.0f, 0.1f }, false, [&] { red (1)->setTestValue (0.25); } },
            { { 0.3f, 0.5f, 0.7f, 0.95f }, true, {} },
            { { -1, -1, -1, -1 }, false, [&] { m->sizeValue->setValue (0.6f); } },
            { { 0.2f, 0.6f, 0.85f, 0.35f }, false, [&] { red (3)->isHTP = true; } },
            { { 0.5f, 0.1f, 0.3f, 0.7f }, false, [&] { red (2)->killedBySwop = true; w.brain->swopActive = true; } },
            { { 0.9f, 0.4f, 0.2f, 0.6f }, false, [&] { w.brain->swopActive = false; beneath.set (red (4), 0.45f); } },
            { { 0.1f, 0.8f, 0.6f, 0.3f }, false, [&] { red (4)->removeProgrammer (&beneath); spread->valueTo->setValue (0.3f);
                                                       w.brain->runCycle(); } },
            { { 0.7f, 0.3f, 0.9f, 0.5f }, false, [&] { m->stop(); } },
            { { 0.4f, 0.6f, 0.1f, 0.8f }, true, [&] { m->start(); } },
        };

        Trace trace;
        const auto before = SubFixtureChannel::getShortComputationsOnThisThread();
        for (const auto& t : turns)
        {
            if (t.act)
                t.act();
            for (int id = 1; id <= 4; ++id)
            {
                auto* in = w.channel (id, "Intensity");
                auto* r = red (id);
                const float level = t.followed[id - 1];
                auto follow = [&] { if (level >= 0) { w.programmer.set (in, level); in->updateVal (1000.0); } };
                if (! t.mappedFirst)
                    follow();
                r->isDirty = false;
                r->updateVal (1000.0);
                trace.insert (trace.end(), { r->outputValue.load(), r->currentValue.load(), r->isActive.load() ? 1.0f : 0.0f,
                                             r->isDirty ? 1.0f : 0.0f });
                if (t.mappedFirst)
                    follow();
            }
        }
        taken = SubFixtureChannel::getShortComputationsOnThisThread() - before;
        SubFixtureChannel::setShortPathsEnabled (true);
        return trace;
    };

    juce::uint64 taken = 0, takenWithout = 0;
    const auto shortened = play (true, taken);
    const auto full = play (false, takenWithout);
    ASSERT_EQ (shortened.size(), full.size());
    constexpr size_t perFixture = 4, perTurn = 4 * perFixture;
    for (size_t i = 0; i < full.size(); ++i)
        ASSERT_EQ (shortened[i], full[i]) << "turn " << i / perTurn << ", fixture " << i % perTurn / perFixture + 1
                                          << ", entry " << i % perFixture;

    // The rows mapped: fixture 2 followed at 0.2 lies halfway from the last
    // step's 0.9 to its own 0.3; stopped, its Red is no mapper's.
    EXPECT_NEAR (full[perTurn + perFixture], 0.6f, 1e-6);
    EXPECT_EQ (full[perTurn * 9 + perFixture + 3], 0.0f) << "stopped: not computed again";
    EXPECT_EQ (full[perTurn * 10 + perFixture + 3], 1.0f) << "started again: computed again";
    // Every turn's mapped channel took the short path (the swop-killed one
    // too) but the stopped ones and the one with a second source, and the
    // edit's cycle may add its own; none did with it off.
    EXPECT_GE (taken, 11u * 4u - 4u - 1u);
    EXPECT_EQ (takenWithout, 0u);
}
