#include "ResolutionChart.h"

using namespace juce;
using lumivar::test::joined;
using lumivar::test::ResolutionChart;

// What a fixture builds as a fine channel is taken; anything else is refused
// over the remote control with a message, and the value stays. Either way
// the set adds no error line to the fixtures' build.
TEST_F (ResolutionChart, FineOnlyIsTakenWhereAFixtureFindsItsCoarseChannel)
{
    struct Case { const char* what; std::vector<Spec> specs; bool taken; };
    const std::vector<Case> cases {
        { "after a coarse channel of its type", { { "8bits", "Pan", 0 }, { "?", "Pan", 0 } }, true },
        { "after a 16-bit channel of its type", { { "16bits", "Pan", 0 }, { "?", "Pan", 0 } }, true },
        { "with a virtual channel of its type", { { "virtual", "Pan", 0 }, { "?", "Pan", 0 } }, true },
        { "after a logical channel of its type", { { "multi", "Pan", 0 }, { "?", "Pan", 0 } }, true },
        { "without a channel type", { { "?", "", 0 } }, true },
        { "before its coarse channel", { { "?", "Pan", 0 }, { "8bits", "Pan", 0 } }, false },
        { "with its coarse channel in another sub-fixture", { { "8bits", "Pan", 1 }, { "?", "Pan", 0 } }, false },
        { "after a channel of another type", { { "8bits", "Tilt", 0 }, { "?", "Pan", 0 } }, false },
        { "after only a fine channel of its type", { { "fine", "Pan", 0 }, { "?", "Pan", 0 } }, false },
    };

    auto* remote = OSCRemoteControl::getInstance();
    for (auto& c : cases)
    {
        auto [type, channel] = chart (c.specs);
        ASSERT_NE (channel, nullptr) << c.what;
        const String address = channel->resolution->getControlAddress();
        const int errorsBefore = buildErrors (type);
        log.clear();

        remote->processMessage (OSCMessageData (address, { OSCArg::fromString (fineKey) }));

        EXPECT_EQ (channel->resolution->getValueKey(), c.taken ? fineKey : String ("8bits")) << c.what;
        EXPECT_EQ (log.anyLineContains ("\"Fine channel only\" is refused for \"Resolution\""), ! c.taken)
            << c.what << ": " << joined (log.getLines());
        if (! c.taken)
        {
            EXPECT_TRUE (log.anyLineContains ("It stays \"8bits\"")) << c.what << ": " << joined (log.getLines());
        }
        EXPECT_EQ (buildErrors (type), errorsBefore) << c.what << ": " << joined (log.getLines());
        FixtureTypeManager::getInstance()->removeItem (type, false);
    }
}

// Every way of setting it meets the same refusal: a plain set, an undoable
// one (which leaves no step), an option chosen by its data, and a redo once
// the coarse channel is gone.
TEST_F (ResolutionChart, EverySetMeetsTheRefusalAndAFileLoadsAsItIs)
{
    auto [type, channel] = chart ({ { "8bits", "Pan", 0 }, { "?", "Pan", 0 } });
    auto* coarse = type->chansManager.getItemAt (0);
    auto* resolution = channel->resolution;
    auto* undo = UndoMaster::getInstance();

    resolution->setValueUndoable (resolution->getValue(), fineKey);
    ASSERT_EQ (resolution->getValueKey(), fineKey);
    ASSERT_TRUE (undo->undo());
    ASSERT_EQ (resolution->getValueKey(), "8bits");

    // The coarse channel is another type now: redoing the step would break the chart.
    coarse->channelType->setTargetContainer (channelType ("Tilt"));
    log.clear();
    ASSERT_TRUE (undo->redo());
    EXPECT_EQ (resolution->getValueKey(), "8bits");
    EXPECT_TRUE (log.anyLineContains ("is refused for \"Resolution\"")) << joined (log.getLines());
    undo->clearUndoHistory();

    struct Path { const char* what; std::function<void()> set; };
    const std::vector<Path> paths {
        { "a plain set", [&] { resolution->setValue (fineKey); } },
        { "an undoable set", [&] { resolution->setValueUndoable (resolution->getValueKey(), fineKey); } },
        { "an option by its data", [&] { resolution->setValueWithData ("fine"); } },
        { "a step through the options", [&] { resolution->setValue ("16bits"); resolution->setNext(); } },
    };
    for (auto& p : paths)
    {
        resolution->setValue ("8bits");
        log.clear();
        p.set();
        EXPECT_NE (resolution->getValueKey(), fineKey) << p.what;
        EXPECT_TRUE (log.anyLineContains ("is refused for \"Resolution\"")) << p.what << ": " << joined (log.getLines());
    }
    EXPECT_FALSE (undo->canUndo()) << "a refused set is no undo step";
    EXPECT_EQ (buildErrors (type), 0) << joined (log.getLines());

    // A file holds what it holds: loaded, the value is taken, and the reader
    // says what is wrong with it.
    resolution->setValue ("8bits");
    engine.isLoadingFile = true;
    resolution->loadJSONData (JSON::parse (R"({"value": "Fine channel only"})"));
    engine.isLoadingFile = false;
    EXPECT_EQ (resolution->getValueKey(), fineKey);
    EXPECT_EQ (buildErrors (type), 1);
}
