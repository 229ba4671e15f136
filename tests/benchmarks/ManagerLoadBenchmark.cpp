// The framework's cost of listing items: a manager sorted by an ID takes
// N items one by one as the editor adds them (each with a unique-name check
// and, like a fixture whose ID is set, put back in order), or loads them from
// a saved form as a project load does.
// Run by hand: build-<name>/tests/LumivarBenchmarks --benchmark_filter=manager

#include <benchmark/benchmark.h>
#include <juce_ondrelui/juce_ondrelui.h>

namespace
{
    struct BenchItem : public juce::BaseItem
    {
        explicit BenchItem (juce::var = juce::var()) : BaseItem ("Item")
        {
            id = new juce::IntParameter (getUniqueNameForNewMember ("ID"), "Sort key", 0, 0, 1 << 30);
            addControllable (id);
        }

        juce::String getTypeString() const override    { return "BenchItem"; }

        juce::IntParameter* id = nullptr;
    };

    struct BenchManager : public juce::BaseManager<BenchItem>
    {
        BenchManager() : BaseManager<BenchItem> ("Items")
        {
            itemTypeName = "BenchItem";
            selectItemOnAdd = false;
            sortComparator.compareFunction = [] (BenchItem* a, BenchItem* b) { return a->id->intValue() - b->id->intValue(); };
        }
    };

    /** A main engine for the run: names are made unique only under one. */
    struct BenchEngine
    {
        BenchEngine() : previous (juce::Engine::mainEngine)    { juce::Engine::mainEngine = &engine; }
        ~BenchEngine()                                          { juce::Engine::mainEngine = previous; }

        juce::Engine* previous;
        juce::Engine engine { "Bench", ".bench" };
    };

    void managerAddOneByOne (benchmark::State& state)
    {
        const int n = (int) state.range (0);
        BenchEngine root;

        for (auto _ : state)
        {
            auto manager = std::make_unique<BenchManager>();
            root.engine.addChildContainer (manager.get());

            for (int i = 0; i < n; ++i)
            {
                auto* item = new BenchItem();
                item->setNiceName ("Item " + juce::String (i + 1));
                manager->addItem (item, juce::var(), false);

                // Added with the default key, then given its own, as the editor does.
                item->id->setValue (i + 1);
                manager->reorderItem (item);
            }

            state.PauseTiming();
            if (manager->items.size() != n)
                state.SkipWithError ("items lost");
            root.engine.removeChildContainer (manager.get());
            manager.reset();
            state.ResumeTiming();
        }

        state.counters["items/s"] = benchmark::Counter ((double) n, benchmark::Counter::kIsIterationInvariantRate);
    }

    void managerLoad (benchmark::State& state)
    {
        const int n = (int) state.range (0);
        BenchEngine root;

        juce::var saved;
        {
            BenchManager source;
            juce::Array<BenchItem*> batch;
            for (int i = 0; i < n; ++i)
            {
                auto* item = new BenchItem();
                item->setNiceName ("Item " + juce::String (i + 1));
                item->id->setValue (i + 1);
                batch.add (item);
            }
            source.addItems (batch, juce::var(), false);
            saved = source.getJSONData();
        }

        for (auto _ : state)
        {
            auto manager = std::make_unique<BenchManager>();
            root.engine.addChildContainer (manager.get());

            root.engine.isLoadingFile = true;
            manager->loadJSONData (saved);
            root.engine.isLoadingFile = false;

            state.PauseTiming();
            if (manager->items.size() != n)
                state.SkipWithError ("items lost");
            root.engine.removeChildContainer (manager.get());
            manager.reset();
            state.ResumeTiming();
        }

        state.counters["items/s"] = benchmark::Counter ((double) n, benchmark::Counter::kIsIterationInvariantRate);
    }
}

BENCHMARK (managerAddOneByOne)->ArgName ("items")->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (managerLoad)->ArgName ("items")->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond)->UseRealTime();
