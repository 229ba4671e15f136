// One engine cycle over 1,024 universes of fully dirty channels, with the
// channel phases on the Brain thread alone and split into pool jobs.
// Run by hand: build-<name>/tests/LumivarChannelBenchmark

#include <benchmark/benchmark.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"

namespace
{
    /** 1,024 by default; LUMIVAR_BENCH_UNIVERSES gives a smaller patch for a quick look. */
    int getUniverses()
    {
        const int fromEnvironment = juce::SystemStats::getEnvironmentVariable ("LUMIVAR_BENCH_UNIVERSES", "1024").getIntValue();
        return fromEnvironment > 0 ? fromEnvironment : 1024;
    }

    constexpr int subFixturesPerFixture = 16;
    constexpr int channelsPerSubFixture = 32;

    /** Keeps the bytes and sends nothing: the cost measured is the engine's
        up to the device. */
    class NullDMXDevice : public DMXDevice
    {
    public:
        NullDMXDevice() : DMXDevice ("Null", 99, false)     { alwaysSend->setValue (false); }
        ~NullDMXDevice() override                           { stopSendThread(); }

        void setChannelValue (int channel, int value) override
        {
            if (channel >= 1 && channel <= numChannels)
                outputValues[(size_t) channel - 1] = (juce::uint8) value;
        }

        void sendBufferInternal() override {}
    };

    /** Per universe one fixture of 512 8-bit channels (16 sub-fixtures of 32 types),
        alone on its own DMX interface. Built once for the whole run. */
    struct Patch
    {
        Patch()
        {
            auto* families = ChannelFamilyManager::getInstance();
            families->importData (ChannelFamilyManager::getDefaultContent());
            families->updateChannelTypesList();

            brain = Brain::getInstance();
            brain->stopEngine();

            auto* type = FixtureTypeManager::getInstance()->addItem (new FixtureType (juce::var()), juce::var(), false);
            type->chansManager.numberingSuspended = true;
            for (int s = 0; s < subFixturesPerFixture; ++s)
                for (int t = 0; t < channelsPerSubFixture; ++t)
                {
                    auto* c = type->chansManager.addItem (nullptr, juce::var(), false);
                    c->resolution->setValueWithData ("8bits");
                    c->channelType->setTargetContainer (families->channelTypesList[t]);
                    c->subFixtureId->setValue (s + 1);
                }
            type->chansManager.numberingSuspended = false;
            type->chansManager.numberChannels();

            const int universes = getUniverses();
            for (int u = 0; u < universes; ++u)
            {
                auto* di = dynamic_cast<DMXInterface*> (InterfaceManager::getInstance()->addItem (new DMXInterface(), juce::var(), false));
                di->setNiceName ("Universe " + juce::String (u + 1));   // patches find their interface by name
                di->setCurrentDMXDevice (new NullDMXDevice());

                auto* f = FixtureManager::getInstance()->addItem (nullptr, juce::var(), false);
                f->devTypeParam->setTargetContainer (type);
                auto* p = f->patchs.addItem (nullptr, juce::var(), false);
                p->targetInterface->setTargetContainer (di);
                p->address->setValue (1);

                for (auto* sf : f->subFixtureList)
                    for (auto* c : sf->channelsList)
                        channels.add (c);
            }
        }

        /** Every channel dirty with a new value, written on even if unchanged. */
        void dirtyAll (int round)
        {
            int i = 0;
            for (auto* c : channels)
            {
                c->setTestValue (((i++ * 7 + round * 13) % 256) / 255.0);
                c->forceOutput = true;
            }
        }

        Brain* brain = nullptr;
        juce::Array<SubFixtureChannel*> channels;
    };

    Patch& getPatch()
    {
        static Patch patch;
        return patch;
    }

    void engineCycle (benchmark::State& state)
    {
        auto& patch = getPatch();
        patch.brain->setMultiThreadJobs ((int) state.range (0));

        int round = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            patch.dirtyAll (++round);
            state.ResumeTiming();

            patch.brain->runCycle();
        }

        state.counters["channels"] = (double) patch.channels.size();
        state.counters["channels/s"] = benchmark::Counter ((double) patch.channels.size(), benchmark::Counter::kIsIterationInvariantRate);
    }
}

BENCHMARK (engineCycle)->ArgName ("jobs")->Arg (0)->Arg (2)->Arg (4)->Arg (8)->Unit (benchmark::kMillisecond)->UseRealTime();

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The patch is torn down with the managers, as at shutdown.
    if (auto* brain = Brain::getInstanceWithoutCreating())   // gone when another benchmark ran a whole console
        brain->stopEngine();
    if (auto* m = FixtureManager::getInstanceWithoutCreating())
        m->clear();
    if (auto* m = InterfaceManager::getInstanceWithoutCreating())
        m->clear();
    if (auto* m = FixtureTypeManager::getInstanceWithoutCreating())
        m->clear();
    return 0;
}
