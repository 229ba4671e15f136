// The patch sheet's rebuild after a show of LUMIVAR_BENCH_FIXTURES fixtures
// (10,000 by default), one patch each, in a 1200 x 800 sheet: the time of one
// rebuild, and as counters the rows, the rows holding widgets, and once the
// time of a rebuild whose every row is in view (what building every row's
// widgets would cost). Run it in a process of its own:
// --benchmark_filter=patchSheetRebuild

#include <benchmark/benchmark.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include "LVEngine.h"
#include "Brain.h"
#include "UI/PatchSheet.h"
#include "UI/GridViews.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"

namespace
{
    int patchSheetBenchFixtureCount()
    {
        const int n = juce::SystemStats::getEnvironmentVariable ("LUMIVAR_BENCH_FIXTURES", "10000").getIntValue();
        return n > 0 ? n : 10000;
    }

    int patchSheetRowsWithWidgets (PatchSheet& sheet)
    {
        int n = 0;
        for (auto* l : sheet.getLines())
            n += l->hasWidgets() ? 1 : 0;
        return n;
    }

    void patchSheetRebuild (benchmark::State& state)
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
        // The pool grids follow the fixture list as well: without them the
        // load is quick and the figure is the sheet's alone.
        GridViews::deleteAll();
        auto* universe = InterfaceManager::getInstance()->addItem (new DMXInterface(), juce::var(), false);

        // The show as a project load gives it: fixtures and their patches
        // from saved data (one fixture's, with the IDs counted up).
        const int count = patchSheetBenchFixtureCount();
        {
            auto* fixtures = FixtureManager::getInstance();
            auto* f = fixtures->addItem (nullptr, juce::var(), false);
            auto* p = f->patchs.addItem (nullptr, juce::var(), false);
            p->targetInterface->setTargetContainer (universe);
            const juce::var one = f->getJSONData();
            fixtures->clear();

            juce::var saved;
            for (int i = 0; i < count; ++i)
            {
                auto copy = one.clone();
                for (auto& param : *copy["parameters"].getArray())
                    if (param["controlAddress"] == juce::var ("/id"))
                        param.getDynamicObject()->setProperty ("value", i + 1);
                saved.append (copy);
            }
            engine->isLoadingFile = true;
            Brain::getInstance()->isLoading = true;
            fixtures->addItemsFromJSON (saved, false);
            Brain::getInstance()->isLoading = false;
            engine->isLoadingFile = false;
            if (fixtures->items.size() != count)
                state.SkipWithError ("fixtures lost");
        }

        auto* sheet = PatchSheet::getInstance();
        sheet->setSize (1200, 800);

        for (auto _ : state)
            sheet->rebuildLines();

        state.counters["rows"] = (double) sheet->getLines().size();
        state.counters["rowsWithWidgets"] = (double) patchSheetRowsWithWidgets (*sheet);

        // For comparison, once: every row in view, so every row builds its widgets.
        sheet->setSize (1200, 50 + 20 * sheet->getLines().size());
        const double start = juce::Time::getMillisecondCounterHiRes();
        sheet->rebuildLines();
        state.counters["msAllRowsInView"] = juce::Time::getMillisecondCounterHiRes() - start;

        FixtureManager::getInstance()->clear();
        InterfaceManager::getInstance()->clear();
        engine.reset();
        juce::OndrelUITimers::deleteInstance();
    }
}

BENCHMARK (patchSheetRebuild)->Iterations (10)->Unit (benchmark::kMillisecond)->UseRealTime();
