// The send phase of an engine cycle that changed every universe: each
// universe leaves once as Art-Net through the shared socket, its chunks
// taken by 1 or 8 jobs of the engine's phase runner, to a port of 127.0.0.1
// where nothing listens (as in the outside measurements, whose capture
// reads the loopback). Run by hand:
// build-rel/tests/LumivarBenchmarks --benchmark_filter='^cycleSends/'

#include <benchmark/benchmark.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include "BrainPhaseRunner.h"
#include "Common/DMX/device/ArtnetSocket.h"
#include "Common/DMX/device/DMXArtNetDevice.h"
#include "Common/DMX/device/DMXCycleOutput.h"

#include <memory>
#include <vector>

namespace
{
    /** Nothing is bound to it: what a node that is switched off gets. */
    constexpr int silentPort = 1;

    /** Each new device rebinds the socket and says so: not 1,024 times here. */
    struct QuietLog : public juce::Logger
    {
        QuietLog() : previous (juce::Logger::getCurrentLogger())   { juce::Logger::setCurrentLogger (this); }
        ~QuietLog() override                                       { juce::Logger::setCurrentLogger (previous); }
        void logMessage (const juce::String&) override {}
        juce::Logger* previous;
    };

    void cycleSends (benchmark::State& state, int universes)
    {
        const int jobs = (int) state.range (0);

        std::vector<std::unique_ptr<DMXArtNetDevice>> devices;
        const QuietLog quiet;
        for (int u = 0; u < universes; ++u)
        {
            auto d = std::make_unique<DMXArtNetDevice>();
            d->alwaysSend->setValue (false);
            d->remotePort->setValue (silentPort);
            d->outputNet->setValue (u / 256);
            d->outputSubnet->setValue ((u / 16) % 16);
            d->outputUniverse->setValue (u % 16);
            d->finishConstruction();
            devices.push_back (std::move (d));
        }

        BrainPhaseRunner runner;
        DMXCycleOutput output;
        int value = 0;

        for (auto _ : state)
        {
            ++value;
            const DMXCycleOutput::Cycle cycle (output);
            {
                const DMXCycleOutput::JobWrites writes (output, 0);
                for (auto& d : devices)
                    d->setChannelValue (1, value & 0xFF);
            }

            const int chunks = output.prepareSends();
            runner.run (juce::jlimit (1, jobs, output.getNumToSend() / DMXCycleOutput::devicesPerChunk), chunks,
                        [&output] (int job, int chunk) { output.sendChunk (job, chunk); });
        }

        runner.stopWorkers();
        state.counters["frames_per_s"] = benchmark::Counter ((double) universes * (double) state.iterations(),
                                                             benchmark::Counter::kIsRate);
    }
}

BENCHMARK_CAPTURE (cycleSends, 64u, 64)->ArgName ("jobs")->Arg (1)->Arg (8)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (cycleSends, 1024u, 1024)->ArgName ("jobs")->Arg (1)->Arg (8)->Unit (benchmark::kMillisecond)->UseRealTime();
