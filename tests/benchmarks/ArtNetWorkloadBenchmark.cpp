// A show as large lighting software is compared on: 64 Art-Net universes of
// 170 RGB fixtures, every channel changing every tick (a thread "Fader" sets
// every test value to a 4 s triangle each 20 ms, as a running fade would),
// the engine thread cycling at its own rate and every universe sent at
// 50 Hz. Reported: the process's CPU without the Fader thread's own, per
// universe, and the frames actually computed per second. "static" runs the
// same show with no Fader (nothing changes; the sends go on).
// It sends Art-Net to 127.0.0.1, so it runs only in a network namespace of
// its own and a process of its own, one case at a time:
//   export LUMIVAR_BENCH_ARTNET=1
//   unshare --net bash -c 'ip link set lo up; build-rel/tests/LumivarBenchmarks
//       --benchmark_filter=artNetWorkload/fader:1/jobs:0'
// LUMIVAR_BENCH_UNIVERSES changes the number of universes.

#include <benchmark/benchmark.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Common/DMX/device/DMXArtNetDevice.h"

#include <sys/resource.h>
#include <time.h>

namespace
{
    constexpr int fixturesPerUniverse = 170;
    constexpr double measureSeconds = 10.0, warmUpSeconds = 2.0;

    double processCpuSeconds()
    {
        rusage u {};
        getrusage (RUSAGE_SELF, &u);
        return (double) u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + (double) u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
    }

    double threadCpuSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + t.tv_nsec / 1e9;
    }

    ChannelType* typeNamed (const juce::String& name, int fallback)
    {
        auto& list = ChannelFamilyManager::getInstance()->channelTypesList;
        for (auto* t : list)
            if (t->niceName == name)
                return t;
        return list[fallback];
    }

    /** Sets every channel's test value each 20 ms and keeps its own CPU time. */
    class Fader : public juce::Thread
    {
    public:
        explicit Fader (const juce::Array<SubFixtureChannel*>& c) : juce::Thread ("Fader"), channels (c) {}

        void run() override
        {
            const double start = juce::Time::getMillisecondCounterHiRes();
            while (! threadShouldExit())
            {
                const double t = (juce::Time::getMillisecondCounterHiRes() - start) / 4000.0;
                for (int i = 0; i < channels.size(); ++i)
                {
                    const double phase = std::fmod (t + i / 3 * 0.001, 1.0);
                    channels.getUnchecked (i)->setTestValue (phase < 0.5 ? phase * 2.0 : 2.0 - phase * 2.0);
                }
                cpuSeconds = threadCpuSeconds();
                wait (20);
            }
        }

        std::atomic<double> cpuSeconds { 0.0 };

    private:
        const juce::Array<SubFixtureChannel*>& channels;
    };

    void artNetWorkload (benchmark::State& state)
    {
        static bool consoleUsed = false;
        if (consoleUsed || FixtureManager::getInstanceWithoutCreating() != nullptr)
        {
            state.SkipWithError ("needs a process of its own (see --benchmark_filter)");
            return;
        }
        if (juce::SystemStats::getEnvironmentVariable ("LUMIVAR_BENCH_ARTNET", {}) != "1")
        {
            state.SkipWithError ("sends Art-Net: set LUMIVAR_BENCH_ARTNET=1 inside a network namespace of its own");
            return;
        }
        consoleUsed = true;

        const bool fading = state.range (0) != 0;
        const int jobs = (int) state.range (1);
        const int fromEnvironment = juce::SystemStats::getEnvironmentVariable ("LUMIVAR_BENCH_UNIVERSES", "0").getIntValue();
        const int universes = fromEnvironment > 0 ? fromEnvironment : 64;

        auto* families = ChannelFamilyManager::getInstance();
        if (families->channelTypesList.isEmpty())
        {
            families->importData (ChannelFamilyManager::getDefaultContent());
            families->updateChannelTypesList();
        }

        auto* brain = Brain::getInstance();
        brain->stopEngine();

        auto* type = FixtureTypeManager::getInstance()->addItem (new FixtureType (juce::var()), juce::var(), false);
        int index = 0;
        for (auto* name : { "Red", "Green", "Blue" })
        {
            auto* c = type->chansManager.addItem (nullptr, juce::var(), false);
            c->resolution->setValueWithData ("8bits");
            c->channelType->setTargetContainer (typeNamed (name, index++));
        }

        juce::Array<SubFixtureChannel*> channels;
        for (int u = 0; u < universes; ++u)
        {
            auto* di = dynamic_cast<DMXInterface*> (InterfaceManager::getInstance()->addItem (new DMXInterface(), juce::var(), false));
            di->setNiceName ("Universe " + juce::String (u + 1));
            di->dmxType->setValueWithData (DMXDevice::ARTNET);
            if (auto* device = dynamic_cast<DMXArtNetDevice*> (di->getCurrentDMXDevice()))
            {
                device->outputNet->setValue (u / 256);
                device->outputSubnet->setValue ((u / 16) % 16);
                device->outputUniverse->setValue (u % 16);
                device->targetRate->setValue (50);
            }

            for (int i = 0; i < fixturesPerUniverse; ++i)
            {
                auto* f = FixtureManager::getInstance()->addItem (nullptr, juce::var(), false);
                f->devTypeParam->setTargetContainer (type);
                auto* p = f->patchs.addItem (nullptr, juce::var(), false);
                p->targetInterface->setTargetContainer (di);
                p->address->setValue (1 + i * 3);
                for (auto* sf : f->subFixtureList)
                    for (auto* c : sf->channelsList)
                        channels.add (c);
            }
        }

        brain->setMultiThreadJobs (jobs);
        brain->startEngine();

        Fader fader (channels);
        if (fading)
            fader.startThread();

        double cpu = 0, faderCpu = 0, cycles = 0;
        for (auto _ : state)
        {
            juce::Thread::sleep ((int) (warmUpSeconds * 1000));
            const double cpu0 = processCpuSeconds(), fader0 = fader.cpuSeconds.load();
            const auto cycles0 = brain->cycleCount.load();
            const double t0 = juce::Time::getMillisecondCounterHiRes();

            juce::Thread::sleep ((int) (measureSeconds * 1000));

            const double seconds = (juce::Time::getMillisecondCounterHiRes() - t0) / 1000.0;
            cpu = (processCpuSeconds() - cpu0) / seconds;
            faderCpu = (fader.cpuSeconds.load() - fader0) / seconds;
            cycles = (double) (brain->cycleCount.load() - cycles0) / seconds;
            state.SetIterationTime (seconds);
        }

        fader.signalThreadShouldExit();
        fader.notify();
        fader.waitForThreadToExit (-1);
        brain->stopEngine();

        const double console = cpu - faderCpu;
        state.counters["universes"] = universes;
        state.counters["channels"] = channels.size();
        state.counters["cycles/s"] = cycles;
        state.counters["fader_%"] = faderCpu * 100.0;
        state.counters["console_%"] = console * 100.0;
        state.counters["%/universe"] = console * 100.0 / universes;

        FixtureManager::getInstance()->clear();
        InterfaceManager::getInstance()->clear();
        FixtureTypeManager::getInstance()->clear();
    }
}

BENCHMARK (artNetWorkload)->ArgNames ({ "fader", "jobs" })->Args ({ 1, 0 })->Args ({ 1, 8 })->Args ({ 0, 0 })
    ->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);
