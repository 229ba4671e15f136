// The engine loop's real rate: the Brain's own thread cycling an empty
// project, as in a headless start. Its target is 50 cycles a second.
// Run by hand: LumivarBenchmarks --benchmark_filter=engineLoopRate

#include <benchmark/benchmark.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include "Brain.h"

namespace
{
    void engineLoopRate (benchmark::State& state)
    {
        auto* brain = Brain::getInstance();
        brain->startEngine();

        constexpr int cyclesPerRound = 100;
        double seconds = 0.0;
        juce::int64 cycles = 0;

        for (auto _ : state)
        {
            // Counted from the start of a cycle, so every round spans whole periods.
            const auto first = brain->cycleCount.load() + 1;
            while (brain->cycleCount.load() < first)
                juce::Thread::sleep (1);
            const double t0 = brain->lastCycleStart.load();

            while (brain->cycleCount.load() < first + cyclesPerRound)
                juce::Thread::sleep (1);
            const double t1 = brain->lastCycleStart.load();

            seconds += (t1 - t0) / 1000.0;
            cycles += cyclesPerRound;
            state.SetIterationTime ((t1 - t0) / 1000.0);
        }

        brain->stopEngine();
        state.counters["Hz"] = seconds > 0.0 ? (double) cycles / seconds : 0.0;
        state.counters["period_ms"] = cycles > 0 ? seconds * 1000.0 / (double) cycles : 0.0;
    }
}

BENCHMARK (engineLoopRate)->UseManualTime()->Iterations (5)->Unit (benchmark::kMillisecond);
