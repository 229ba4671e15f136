// A typed range on a show of LUMIVAR_BENCH_FIXTURES fixtures (10,000 by
// default, IDs 1 up): "Fixture 1 Thru <last>" for a last ID of the show's
// size, 100,000,000 and 2147483647; the second argument 0 for the
// selection's computation alone, 1 for a command's computation of it (the
// time it holds the engine's structure lock). One case per process, e.g.
// --benchmark_filter='selectionRange/2147483647/0$' 

#include <benchmark/benchmark.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include "LVEngine.h"
#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Command/CommandSelectionManager.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "RgbRig.h"

namespace
{
    int selectionRangeFixtureCount()
    {
        const int n = juce::SystemStats::getEnvironmentVariable ("LUMIVAR_BENCH_FIXTURES", "10000").getIntValue();
        return n > 0 ? n : 10000;
    }

    void selectionRangeLine (CommandSelectionManager& selection, int last)
    {
        selection.clear();
        auto* line = selection.addItem (nullptr, juce::var(), false);
        line->targetType->setValueWithData ("fixture");
        line->valueFrom->setValue (1);
        line->thru->setValue (true);
        line->valueTo->setValue (last);
    }

    /** Arguments: the last ID (0: the show's size) and 1 for a command's computation. */
    void selectionRange (benchmark::State& state)
    {
        static bool consoleUsed = false;
        if (consoleUsed || FixtureManager::getInstanceWithoutCreating() != nullptr)
        {
            state.SkipWithError ("needs a process of its own (see --benchmark_filter)");
            return;
        }
        consoleUsed = true;

        auto engine = std::make_unique<LVEngine>();
        Brain::getInstance()->stopEngine();
        auto* families = ChannelFamilyManager::getInstance();
        families->importData (ChannelFamilyManager::getDefaultContent());
        families->updateChannelTypesList();
        auto* type = lumivar::bench::addRgbFixtureType();

        juce::Array<Fixture*> made;
        for (int id = 1; id <= selectionRangeFixtureCount(); ++id)
        {
            auto* data = new juce::DynamicObject();
            data->setProperty ("ID", id);
            made.add (new Fixture (juce::var (data)));
            made.getLast()->devTypeParam->setTargetContainer (type);
        }
        FixtureManager::getInstance()->addItems (made, juce::var(), false);

        const int last = state.range (0) == 0 ? selectionRangeFixtureCount() : (int) state.range (0);
        {
            Command command;
            selectionRangeLine (command.selection, last);
            if (state.range (1) != 0)
            {
                for (auto _ : state)
                    command.computeValues();
            }
            else
            {
                for (auto _ : state)
                    command.selection.computeSelection();
            }
            state.counters["subFixtures"] = (double) command.selection.computedSelectedSubFixtures.size();
        }

        FixtureManager::getInstance()->clear();
        FixtureTypeManager::getInstance()->clear();
        engine.reset();
        juce::OndrelUITimers::deleteInstance();
    }
}

BENCHMARK (selectionRange)->ArgsProduct ({ { 0, 100000000, 2147483647 }, { 0, 1 } })
    ->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
