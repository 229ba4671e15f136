// Fixtures created one at a time the way the editor does it: add a fixture to
// the manager, give it its type, add a patch, set its interface and address.
// 170 RGB fixtures per universe; LUMIVAR_BENCH_FIXTURES (10,000 by default)
// sets the count. "undo:1" records every step with the undo manager.
// fixturesLoad loads the same fixtures from their saved list as a project
// load does: "oneAtATime:1" through the console lists' own load (each item
// made just before it loads), "oneAtATime:0" through the framework's form,
// which makes every item first, for comparison.
// The console's singletons live once per process: run one case per process,
// e.g. --benchmark_filter=fixturesOneByOne/undo:0

#include <benchmark/benchmark.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include "LVEngine.h"
#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "RgbRig.h"

namespace
{
    int getFixtureCount()
    {
        const int n = juce::SystemStats::getEnvironmentVariable ("LUMIVAR_BENCH_FIXTURES", "10000").getIntValue();
        return n > 0 ? n : 10000;
    }

    /** Keeps nothing and sends nothing. */
    class SilentDMXDevice : public DMXDevice
    {
    public:
        SilentDMXDevice() : DMXDevice ("Silent", 98, false)   { alwaysSend->setValue (false); }
        ~SilentDMXDevice() override                           { stopSendThread(); }
        void sendBufferInternal() override {}
    };

    long readRssKb()
    {
        juce::StringArray lines;
        lines.addLines (juce::File ("/proc/self/status").loadFileAsString());
        for (auto& l : lines)
            if (l.startsWith ("VmRSS:"))
                return l.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
        return 0;
    }

    /** The console with an "RGB" type and enough silent universes; null
        when this process already ran a case. */
    std::unique_ptr<LVEngine> makeConsole (benchmark::State& state, FixtureType*& type, juce::Array<DMXInterface*>& interfaces)
    {
        static bool consoleUsed = false;
        if (consoleUsed || FixtureManager::getInstanceWithoutCreating() != nullptr)
        {
            state.SkipWithError ("needs a process of its own (see --benchmark_filter)");
            return nullptr;
        }
        consoleUsed = true;

        auto engine = std::make_unique<LVEngine>();
        Brain::getInstance()->stopEngine();

        auto* families = ChannelFamilyManager::getInstance();
        families->importData (ChannelFamilyManager::getDefaultContent());
        families->updateChannelTypesList();

        type = lumivar::bench::addRgbFixtureType();

        interfaces = lumivar::bench::addRgbUniverses (getFixtureCount(), [] { return new SilentDMXDevice(); });

        return engine;
    }

    void releaseConsole (std::unique_ptr<LVEngine> engine)
    {
        FixtureManager::getInstance()->clear();
        InterfaceManager::getInstance()->clear();
        FixtureTypeManager::getInstance()->clear();
        engine.reset();
    }

    void fixturesOneByOne (benchmark::State& state)
    {
        FixtureType* type = nullptr;
        juce::Array<DMXInterface*> interfaces;
        auto engine = makeConsole (state, type, interfaces);
        if (engine == nullptr)
            return;

        const bool withUndo = state.range (0) != 0;
        const int count = getFixtureCount();
        auto* fixtures = FixtureManager::getInstance();
        const long rssBefore = readRssKb();

        for (auto _ : state)
        {
            lumivar::bench::addRgbFixtures (fixtures, type, interfaces, count, withUndo);

            state.PauseTiming();
            state.counters["fixtures"] = (double) fixtures->items.size();
            state.counters["KB/fixture"] = (double) (readRssKb() - rssBefore) / count;
            if (withUndo)
                juce::UndoMaster::getInstance()->clearUndoHistory();
            fixtures->clear();
            state.ResumeTiming();
        }

        releaseConsole (std::move (engine));
    }

    void fixturesLoad (benchmark::State& state)
    {
        FixtureType* type = nullptr;
        juce::Array<DMXInterface*> interfaces;
        auto engine = makeConsole (state, type, interfaces);
        if (engine == nullptr)
            return;

        const bool oneAtATime = state.range (0) != 0;
        const int count = getFixtureCount();
        auto* fixtures = FixtureManager::getInstance();
        lumivar::bench::addRgbFixtures (fixtures, type, interfaces, count, false);
        const juce::var saved = fixtures->getJSONData()["items"];
        fixtures->clear();

        for (auto _ : state)
        {
            engine->isLoadingFile = true;
            Brain::getInstance()->isLoading = true;
            if (oneAtATime)
                fixtures->addItemsFromJSON (saved, false);
            else
                fixtures->juce::BaseManager<Fixture>::addItemsFromJSON (saved, false);
            Brain::getInstance()->isLoading = false;
            engine->isLoadingFile = false;

            state.PauseTiming();
            if (fixtures->items.size() != count)
                state.SkipWithError ("fixtures lost");
            fixtures->clear();
            state.ResumeTiming();
        }

        releaseConsole (std::move (engine));
    }
}

BENCHMARK (fixturesOneByOne)->ArgName ("undo")->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
BENCHMARK (fixturesLoad)->ArgName ("oneAtATime")->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
