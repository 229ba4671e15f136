// One engine cycle over 64 and 1,024 universes, every channel or a tenth of
// them dirty, on one thread and on 2, 4 and 8 jobs; beside it the same
// channels computed as plain arrays (the reference a cycle is measured
// against). The playback cases run a source over every channel of the
// patch on 1 and 8 jobs: an effect (a bouncing ramp, spread over the
// elements), beside the same effect computed as plain arrays; a carousel
// of two steps fading into each other; a cuelist
// crossfading every channel between two cues, and a two-step chaser whose
// steps fade in over the whole step, beside a plain-array fade. The patch's
// build and teardown times and its memory are reported as counters.
// "go/1632 RGB" times one GO of a chaser over 1,632 RGB fixtures (the
// message thread's cost of a step), on a patch of its own; "chaser-step"
// times one step of the two-step chaser over the whole patch, the engine
// thread's GO alone ("planned": the share of steps played from their
// plans; "traded": of steps whose values came back at once from those the
// step before set aside; "computed": cue computations per step). The cue cases count the allocations of their cycles
// ("allocs/cycle", every allocation of the process while they run), and
// the crossfade and the chaser the share of universes their timed cycles
// sent ("written").
// The running-source cases: a mapper whose row follows each sub-fixture's
// first channel and maps its 31 others (every mapped channel is computed
// every cycle while it runs), a tracker aiming two channels of every
// sub-fixture, and a selection master scaling the first channel of every
// sub-fixture; the tracker's and the master's cycles find every channel
// dirty, as engineCycle's "all" does.
// Run by hand: build-rel/tests/LumivarBenchmarks (LUMIVAR_BENCH_UNIVERSES
// replaces the two sizes by one, for a quick look).

#include <benchmark/benchmark.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include "Brain.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/Mapper/Mapper.h"
#include "Definitions/Mapper/MapperManager.h"
#include "Definitions/SelectionMaster/SelectionMaster.h"
#include "Definitions/SelectionMaster/SelectionMasterManager.h"
#include "Definitions/Tracker/Tracker.h"
#include "Definitions/Tracker/TrackerManager.h"
#include "LVEngine.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>

// Every allocation of the process is counted: the cue cases report how many
// their cycles make.
namespace
{
    std::atomic<long long> allocationCount { 0 };

    void* countedAllocation (std::size_t size, std::size_t alignment)
    {
        allocationCount.fetch_add (1, std::memory_order_relaxed);
        if (size == 0)
            size = 1;
        void* p = alignment <= alignof (std::max_align_t) ? std::malloc (size)
                                                           : std::aligned_alloc (alignment, (size + alignment - 1) / alignment * alignment);
        if (p == nullptr)
            throw std::bad_alloc();
        return p;
    }
}

void* operator new (std::size_t size)                                   { return countedAllocation (size, 0); }
void* operator new[] (std::size_t size)                                 { return countedAllocation (size, 0); }
void* operator new (std::size_t size, std::align_val_t a)               { return countedAllocation (size, (std::size_t) a); }
void* operator new[] (std::size_t size, std::align_val_t a)             { return countedAllocation (size, (std::size_t) a); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept   { try { return countedAllocation (size, 0); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return countedAllocation (size, 0); } catch (...) { return nullptr; } }
void operator delete (void* p) noexcept                                 { std::free (p); }
void operator delete[] (void* p) noexcept                               { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                    { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                  { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept               { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept             { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept  { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace
{
    constexpr int subFixturesPerFixture = 16;
    constexpr int channelsPerSubFixture = 32;
    constexpr int tenth = 10;

    std::vector<int> getSizes()
    {
        const int fromEnvironment = juce::SystemStats::getEnvironmentVariable ("LUMIVAR_BENCH_UNIVERSES", "0").getIntValue();
        if (fromEnvironment > 0)
            return { fromEnvironment };
        return { 64, 1024 };
    }

    double residentMB()
    {
        std::ifstream status ("/proc/self/status");
        std::string key;
        while (status >> key)
        {
            if (key == "VmRSS:")
            {
                double kb = 0;
                status >> kb;
                return kb / 1024.0;
            }
            status.ignore (1 << 12, '\n');
        }
        return 0;
    }

    /** Keeps the bytes as every device does and sends them nowhere: the cost
        measured is the engine's up to the device, with each changed universe
        listed once for the cycle's send. */
    class NullDMXDevice : public DMXDevice
    {
    public:
        NullDMXDevice() : DMXDevice ("Null", 99, false)     { alwaysSend->setValue (false); }
        ~NullDMXDevice() override                           { stopSendThread(); }

        void sendBufferInternal() override  { sends.fetch_add (1, std::memory_order_relaxed); }

        /** The universe's sends so far: one a cycle that changed its bytes. */
        std::atomic<juce::int64> sends { 0 };
    };

    /** Per universe one fixture of 512 8-bit channels (16 sub-fixtures of 32
        types), alone on its own DMX interface. */
    struct Patch
    {
        explicit Patch (int numUniverses) : universes (numUniverses)
        {
            const double start = juce::Time::getMillisecondCounterHiRes();

            auto* families = ChannelFamilyManager::getInstance();
            if (families->channelTypesList.isEmpty())
            {
                families->importData (ChannelFamilyManager::getDefaultContent());
                families->updateChannelTypesList();
            }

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

            for (int u = 0; u < universes; ++u)
            {
                auto* di = dynamic_cast<DMXInterface*> (InterfaceManager::getInstance()->addItem (new DMXInterface(), juce::var(), false));
                di->setNiceName ("Universe " + juce::String (u + 1));   // patches find their interface by name
                auto* device = new NullDMXDevice();
                di->setCurrentDMXDevice (device);
                devices.add (device);

                auto* f = FixtureManager::getInstance()->addItem (nullptr, juce::var(), false);
                f->devTypeParam->setTargetContainer (type);
                auto* p = f->patchs.addItem (nullptr, juce::var(), false);
                p->targetInterface->setTargetContainer (di);
                p->address->setValue (1);

                for (auto* sf : f->subFixtureList)
                    for (auto* c : sf->channelsList)
                        channels.add (c);
            }

            buildSeconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
            megabytes = residentMB();
        }

        /** The channels of the case dirty with a new value, written on even if unchanged. */
        void dirty (int round, int every)
        {
            for (int i = 0; i < channels.size(); i += every)
            {
                auto* c = channels.getUnchecked (i);
                c->setTestValue (((i * 7 + round * 13) % 256) / 255.0);
                c->forceOutput = true;
            }
        }

        /** Clears what dirty() set: the cases after a cycle case on the same
            patch play shows, whose channels have no test value beneath. */
        void clearTestValues()
        {
            for (auto* c : channels)
                c->clearTestValue();
        }

        /** Tears down as shutdown does; returns the seconds it took. */
        static double tearDown()
        {
            const double start = juce::Time::getMillisecondCounterHiRes();
            Brain::getInstance()->stopEngine();
            EffectManager::getInstance()->clear();
            CarouselManager::getInstance()->clear();
            CuelistManager::getInstance()->clear();
            MapperManager::getInstance()->clear();
            TrackerManager::getInstance()->clear();
            SelectionMasterManager::getInstance()->clear();
            FixtureManager::getInstance()->clear();
            InterfaceManager::getInstance()->clear();
            FixtureTypeManager::getInstance()->clear();
            return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        }

        /** Every universe's sends so far. */
        juce::int64 countSends() const
        {
            juce::int64 n = 0;
            for (auto* d : devices)
                n += d->sends.load (std::memory_order_relaxed);
            return n;
        }

        const int universes;
        Brain* brain = nullptr;
        juce::Array<SubFixtureChannel*> channels;
        juce::Array<NullDMXDevice*> devices;   // owned by their interfaces
        double buildSeconds = 0, megabytes = 0;
    };

    std::unique_ptr<Patch> currentPatch;
    double lastTeardownSeconds = 0;
    /** The console engine the tracker cases read their settings from. */
    std::unique_ptr<LVEngine> consoleEngine;

    Patch& getPatch (int universes)
    {
        if (currentPatch == nullptr || currentPatch->universes != universes)
        {
            if (currentPatch != nullptr)
            {
                currentPatch.reset();
                lastTeardownSeconds = Patch::tearDown();
            }
            const double before = residentMB();
            currentPatch = std::make_unique<Patch> (universes);
            currentPatch->megabytes -= before;
        }
        return *currentPatch;
    }

    void engineCycle (benchmark::State& state, int universes, int every)
    {
        auto& patch = getPatch (universes);
        const int jobs = (int) state.range (0);
        patch.brain->setMultiThreadJobs (jobs <= 1 ? 0 : jobs);

        int round = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            patch.dirty (++round, every);
            state.ResumeTiming();

            patch.brain->runCycle();
        }
        patch.clearTestValues();

        const double computed = (double) (patch.channels.size() + every - 1) / every;
        state.counters["channels"] = (double) patch.channels.size();
        state.counters["computed/s"] = benchmark::Counter (computed, benchmark::Counter::kIsIterationInvariantRate);
        state.counters["build_s"] = patch.buildSeconds;
        state.counters["MB"] = patch.megabytes;
        state.counters["KB/channel"] = patch.megabytes * 1024.0 / juce::jmax (1, patch.channels.size());
        if (lastTeardownSeconds > 0)
            state.counters["prev_teardown_s"] = lastTeardownSeconds;
    }

    /** An effect over every channel of the patch: one row selecting every
        fixture, one parameter per channel type, a bouncing 0-to-1 ramp. */
    Effect* startEffect (Patch& patch)
    {
        auto* manager = EffectManager::getInstance();
        if (manager->items.size() > 0)
            return manager->items[0];

        auto* e = manager->addItem (nullptr, juce::var(), false);
        auto* row = e->rows.items[0];
        row->direction->setValueWithData ("bounce");
        auto* line = row->selection.items[0];
        line->valueFrom->setValue (1);
        line->thru->setValue (true);
        line->valueTo->setValue (patch.universes);
        auto* families = ChannelFamilyManager::getInstance();
        for (int t = 0; t < channelsPerSubFixture; ++t)
        {
            auto* param = t == 0 ? row->paramContainer.items[0] : row->paramContainer.addItem (nullptr, juce::var(), false);
            param->channelType->setTargetContainer (families->channelTypesList[t]);
        }
        e->speed->setValue (60.0f);
        e->start (0);
        return e;
    }

    /** Cycles with one running source over every channel, the one start gives. */
    template <class Source>
    void runningSourceCycle (benchmark::State& state, int universes, Source* (*start) (Patch&))
    {
        auto& patch = getPatch (universes);
        const int jobs = (int) state.range (0);
        patch.brain->setMultiThreadJobs (jobs <= 1 ? 0 : jobs);
        auto* source = start (patch);
        const int driven = source->getNumDrivenChannels();

        for (auto _ : state)
            patch.brain->runCycle();

        state.counters["channels"] = (double) driven;
        state.counters["computed/s"] = benchmark::Counter ((double) driven, benchmark::Counter::kIsIterationInvariantRate);
        state.counters["MB"] = patch.megabytes;
    }

    void effectCycle (benchmark::State& state, int universes)
    {
        runningSourceCycle (state, universes, startEffect);
    }

    /** A carousel over every channel of the patch: one row selecting every
        fixture, two steps each giving every channel type a level and fading
        in over the whole step. */
    Carousel* startCarousel (Patch& patch)
    {
        EffectManager::getInstance()->clear();   // the effect case's, left running
        auto* manager = CarouselManager::getInstance();
        if (manager->items.size() > 0)
            return manager->items[0];

        auto* c = manager->addItem (nullptr, juce::var(), false);
        auto* row = c->rows.items[0];
        auto* line = row->selection.items[0];
        line->valueFrom->setValue (1);
        line->thru->setValue (true);
        line->valueTo->setValue (patch.universes);
        row->steps.addItem (nullptr, juce::var(), false);
        auto* families = ChannelFamilyManager::getInstance();
        for (int s = 0; s < row->steps.items.size(); ++s)
        {
            auto* step = row->steps.items[s];
            step->fade->setValue (1.0f);
            for (int t = 0; t < channelsPerSubFixture; ++t)
            {
                auto* value = t == 0 ? step->values.items[0] : step->values.addItem (nullptr, juce::var(), false);
                value->channelType->setTargetContainer (families->channelTypesList[t]);
                value->valueFrom->setValue (s == 0 ? 0.2f : 0.8f);
            }
        }
        c->speed->setValue (60.0f);
        c->start (0);
        return c;
    }

    void carouselCycle (benchmark::State& state, int universes)
    {
        runningSourceCycle (state, universes, startCarousel);
    }

    /** The allocations made per timed cycle since before, and per channel of the cycle. */
    void countAllocations (benchmark::State& state, long long before)
    {
        const double perCycle = (double) (allocationCount.load() - before) / (double) std::max<benchmark::IterationCount> (1, state.iterations());
        state.counters["allocs/cycle"] = perCycle;
    }

    /** "written": the share of the universes that the timed cycles sent,
        the cycles' mean. A universe goes out when one of its channels'
        output changed; one whose outputs all stayed skips its bytes and its
        send, so two cases compare per channel only at the same share. */
    void countWrittenUniverses (benchmark::State& state, const Patch& patch, juce::int64 sendsBefore)
    {
        const double cycles = (double) std::max<benchmark::IterationCount> (1, state.iterations());
        state.counters["written"] = (double) (patch.countSends() - sendsBefore) / (cycles * patch.universes);
    }

    /** Every channel type of fixtures 1..fixtures at level, in one command of cue. */
    void fillCue (Cue& cue, int fixtures, int types, float level)
    {
        auto* command = cue.commands.items[0];
        command->selection.clear();
        auto* line = command->selection.addItem (nullptr, juce::var(), false);
        line->valueFrom->setValue (1);
        line->thru->setValue (true);
        line->valueTo->setValue (fixtures);
        command->values.clear();
        auto* families = ChannelFamilyManager::getInstance();
        for (int t = 0; t < types; ++t)
        {
            auto* v = command->values.addItem (nullptr, juce::var(), false);
            v->channelType->setTargetContainer (families->channelTypesList[t]);
            v->valueFrom->setValue (level);
        }
    }

    /** A cuelist of two cues over every channel of fixtures 1..fixtures (0.2, then 0.8). */
    Cuelist* makeTwoCueList (int fixtures, int types)
    {
        auto* cl = CuelistManager::getInstance()->addItem (nullptr, juce::var(), false);
        while (cl->cues.items.size() < 2)
            cl->cues.addItem (nullptr, juce::var(), false);
        fillCue (*cl->cues.items[0], fixtures, types, 0.2f);
        fillCue (*cl->cues.items[1], fixtures, types, 0.8f);
        return cl;
    }

    void clearPlayback()
    {
        EffectManager::getInstance()->clear();
        CarouselManager::getInstance()->clear();
        CuelistManager::getInstance()->clear();
        MapperManager::getInstance()->clear();
        TrackerManager::getInstance()->clear();
        SelectionMasterManager::getInstance()->clear();
    }

    /** Fixtures 1..universes in the selection's one line. */
    void selectEveryFixture (CommandSelectionManager& selection, int universes)
    {
        selection.clear();
        auto* line = selection.addItem (nullptr, juce::var(), false);
        line->valueFrom->setValue (1);
        line->thru->setValue (true);
        line->valueTo->setValue (universes);
    }

    void runningSourceCycle (benchmark::State& state, Patch& patch, int driven, bool dirtyEveryCycle)
    {
        int round = 0;
        const auto allocationsBefore = allocationCount.load();
        for (auto _ : state)
        {
            if (dirtyEveryCycle)
            {
                state.PauseTiming();
                patch.dirty (++round, 1);
                state.ResumeTiming();
            }
            patch.brain->runCycle();
        }

        countAllocations (state, allocationsBefore);
        state.counters["channels"] = (double) driven;
        state.counters["computed/s"] = benchmark::Counter ((double) driven, benchmark::Counter::kIsIterationInvariantRate);
        clearPlayback();
    }

    /** One row following each sub-fixture's first channel type; its one
        step, over the whole followed range, sets the 31 other types. */
    void mapperCycle (benchmark::State& state, int universes)
    {
        auto& patch = getPatch (universes);
        const int jobs = (int) state.range (0);
        patch.brain->setMultiThreadJobs (jobs <= 1 ? 0 : jobs);
        clearPlayback();

        auto* families = ChannelFamilyManager::getInstance();
        auto* m = MapperManager::getInstance()->addItem (nullptr, juce::var(), false);
        auto* row = m->rows.items[0];
        selectEveryFixture (row->selection, patch.universes);
        row->followedChannel->setTargetContainer (families->channelTypesList[0]);
        row->steps.clear();
        auto* step = row->steps.addItem (nullptr, juce::var(), false);
        step->stepValue->setValue (1.0f);
        step->values.clear();
        for (int t = 1; t < channelsPerSubFixture; ++t)
        {
            auto* v = step->values.addItem (nullptr, juce::var(), false);
            v->channelType->setTargetContainer (families->channelTypesList[t]);
            v->valueFrom->setValue (0.25f);
            v->thru->setValue (true);
            v->valueTo->setValue (0.75f);
        }
        m->start();
        patch.brain->runCycle();

        runningSourceCycle (state, patch, m->getNumDrivenChannels(), false);
    }

    /** A tracker aiming types 1 and 2 (its "Pan" and "Tilt") of every
        sub-fixture at a point off the rig. */
    void trackerCycle (benchmark::State& state, int universes)
    {
        auto& patch = getPatch (universes);
        const int jobs = (int) state.range (0);
        patch.brain->setMultiThreadJobs (jobs <= 1 ? 0 : jobs);
        clearPlayback();

        auto* families = ChannelFamilyManager::getInstance();
        // Its "Tracker Settings" name the types; it clears the Brain when it goes, so it stays to the end.
        if (consoleEngine == nullptr)
            consoleEngine = std::make_unique<LVEngine>();
        auto* engine = consoleEngine.get();
        auto* previousEngine = juce::Engine::mainEngine;
        juce::Engine::mainEngine = engine;
        engine->trackerPanChannel->setTargetContainer (families->channelTypesList[1]);
        engine->trackerTiltChannel->setTargetContainer (families->channelTypesList[2]);
        for (auto* c : FixtureTypeManager::getInstance()->items[0]->chansManager.items)
            c->physicalRange->setPoint (-270.0f, 270.0f);

        auto* t = TrackerManager::getInstance()->addItem (nullptr, juce::var(), false);
        selectEveryFixture (t->selection, patch.universes);
        t->targetPosition->setVector (3.0f, 2.0f, 5.0f);
        t->sizeValue->setValue (0.8f);
        t->start();
        patch.brain->runCycle();

        runningSourceCycle (state, patch, t->getNumDrivenChannels(), true);
        juce::Engine::mainEngine = previousEngine;
    }

    /** A master scaling type 0 of every sub-fixture to 0.7. */
    void selectionMasterCycle (benchmark::State& state, int universes)
    {
        auto& patch = getPatch (universes);
        const int jobs = (int) state.range (0);
        patch.brain->setMultiThreadJobs (jobs <= 1 ? 0 : jobs);
        clearPlayback();

        auto* m = SelectionMasterManager::getInstance()->addItem (nullptr, juce::var(), false);
        selectEveryFixture (m->selection, patch.universes);
        m->followedChannel->setTargetContainer (ChannelFamilyManager::getInstance()->channelTypesList[0]);
        m->start();
        m->sizeValue->setValue (0.7f);
        patch.brain->runCycle();

        runningSourceCycle (state, patch, m->getChannels().size(), true);
    }

    /** Cue 1 installed, then cue 2 fading in over three hours: every channel
        of the patch is computed every cycle. On the curve's slow start the
        outputs, all on the same value, change in some cycles only, the more
        the longer a cycle lasts ("written"): seldom in short cycles, often
        in long ones (many universes on one job), in every one under a
        profiler. */
    void cuelistCycle (benchmark::State& state, int universes)
    {
        auto& patch = getPatch (universes);
        const int jobs = (int) state.range (0);
        patch.brain->setMultiThreadJobs (jobs <= 1 ? 0 : jobs);
        clearPlayback();
        auto* cl = makeTwoCueList (patch.universes, channelsPerSubFixture);
        cl->go (cl->cues.items[0], 0, 0);
        patch.brain->runCycle();
        patch.brain->runCycle();
        cl->go (cl->cues.items[1], 0, 3.0f * 3600.0f * 1000.0f);
        patch.brain->runCycle();   // the GO's own first cycle

        const auto allocationsBefore = allocationCount.load();
        const auto sendsBefore = patch.countSends();
        for (auto _ : state)
            patch.brain->runCycle();

        countAllocations (state, allocationsBefore);
        countWrittenUniverses (state, patch, sendsBefore);
        state.counters["channels"] = (double) cl->activeValues.size();
        state.counters["computed/s"] = benchmark::Counter ((double) cl->activeValues.size(), benchmark::Counter::kIsIterationInvariantRate);
        clearPlayback();
    }

    /** Two steps, 30 a minute, each fading in over its whole step, started
        on the patch with the case's jobs and taken round once, a cycle
        after each step: both cues computed, as in a chaser that has run. */
    Cuelist* startChaser (benchmark::State& state, Patch& patch)
    {
        const int jobs = (int) state.range (0);
        patch.brain->setMultiThreadJobs (jobs <= 1 ? 0 : jobs);
        clearPlayback();
        auto* cl = makeTwoCueList (patch.universes, channelsPerSubFixture);
        cl->isChaser->setValue (true);
        cl->chaserSpeed->setValue (30.0f);
        cl->chaserInFade->setValue (1.0f);
        cl->go();
        patch.brain->runCycle();
        for (int step = 0; step < 2; ++step)
        {
            cl->goNext (-1, -1);
            patch.brain->runCycle();
        }
        return cl;
    }

    /** Two steps, 30 a minute, each fading in over its whole step: every
        channel's output changes every cycle, and a step's GO runs on the
        engine thread every two seconds. */
    void chaserCycle (benchmark::State& state, int universes)
    {
        auto& patch = getPatch (universes);
        auto* cl = startChaser (state, patch);

        const auto allocationsBefore = allocationCount.load();
        const auto sendsBefore = patch.countSends();
        for (auto _ : state)
            patch.brain->runCycle();

        countAllocations (state, allocationsBefore);
        countWrittenUniverses (state, patch, sendsBefore);
        state.counters["channels"] = (double) cl->activeValues.size();
        state.counters["computed/s"] = benchmark::Counter ((double) cl->activeValues.size(), benchmark::Counter::kIsIterationInvariantRate);
        clearPlayback();
    }

    /** One step of the chaser above, as the engine's cue timer plays it (the
        GO alone is timed; the cycle that follows is not). */
    void chaserStep (benchmark::State& state, int universes)
    {
        auto& patch = getPatch (universes);
        auto* cl = startChaser (state, patch);

        const int plannedBefore = cl->getNumPlannedSteps();
        const int tradedBefore = cl->getNumTradedSteps();
        const auto computedBefore = Cue::getNumValueMapChanges();
        const auto allocationsBefore = allocationCount.load();
        for (auto _ : state)
        {
            cl->goNext (-1, -1);
            state.PauseTiming();
            patch.brain->runCycle();
            state.ResumeTiming();
        }

        state.counters["channels"] = (double) cl->activeValues.size();
        // The share of the timed steps played from their plans.
        const auto steps = (double) std::max<benchmark::IterationCount> (1, state.iterations());
        state.counters["planned"] = (double) (cl->getNumPlannedSteps() - plannedBefore) / steps;
        // ... and of those whose values all came back at once from those set aside.
        state.counters["traded"] = (double) (cl->getNumTradedSteps() - tradedBefore) / steps;
        // Cue computations per step (a step whose cue is computed again lays its plan out anew),
        // and allocations per step with the cycle after it.
        state.counters["computed"] = (double) (Cue::getNumValueMapChanges() - computedBefore) / steps;
        state.counters["allocs/step"] = (double) (allocationCount.load() - allocationsBefore) / steps;
        clearPlayback();
    }

    /** A linear fade between two stored levels as plain arrays, LTP over the default. */
    void referenceFadeCycle (benchmark::State& state, int universes)
    {
        const size_t n = (size_t) universes * 512;
        std::vector<float> defaults (n, 0.0f), from (n, 0.2f), to (n, 0.8f);
        std::vector<unsigned char> dmx (n, 0);

        double position = 0;
        for (auto _ : state)
        {
            position = std::fmod (position + 1.0e-6, 1.0);
            const float w = (float) position, level = 1.0f;
            for (size_t i = 0; i < n; ++i)
            {
                const float r = from[i] + (to[i] - from[i]) * w;
                float v = defaults[i] + (r - defaults[i]) * level;
                v = v > 0.0f ? std::min (v, 1.0f) : 0.0f;
                dmx[i] = (unsigned char) (v >= 1.0f ? 255 : (int) std::lround (v * 255.0f));
            }
            benchmark::DoNotOptimize (dmx.data());
            benchmark::ClobberMemory();
        }

        state.counters["channels"] = (double) n;
    }

    /** One GO of a two-step chaser over 1,632 RGB fixtures (each step
        gives every fixture its three channels), on the calling thread as
        the operator's GO runs on the message thread. */
    void chaserGo (benchmark::State& state)
    {
        constexpr int fixtures = 1632, types = 3;
        if (currentPatch != nullptr)
        {
            currentPatch.reset();
            lastTeardownSeconds = Patch::tearDown();
        }

        auto* brain = Brain::getInstance();
        brain->stopEngine();
        auto* families = ChannelFamilyManager::getInstance();
        if (families->channelTypesList.isEmpty())
        {
            families->importData (ChannelFamilyManager::getDefaultContent());
            families->updateChannelTypesList();
        }
        auto* type = FixtureTypeManager::getInstance()->addItem (new FixtureType (juce::var()), juce::var(), false);
        for (int t = 0; t < types; ++t)
        {
            auto* c = type->chansManager.addItem (nullptr, juce::var(), false);
            c->resolution->setValueWithData ("8bits");
            c->channelType->setTargetContainer (families->channelTypesList[t]);
        }
        auto* di = dynamic_cast<DMXInterface*> (InterfaceManager::getInstance()->addItem (new DMXInterface(), juce::var(), false));
        di->setNiceName ("Universe 1");
        di->setCurrentDMXDevice (new NullDMXDevice());
        for (int i = 0; i < fixtures; ++i)
            FixtureManager::getInstance()->addItem (nullptr, juce::var(), false)->devTypeParam->setTargetContainer (type);

        auto* cl = makeTwoCueList (fixtures, types);
        cl->isChaser->setValue (true);
        cl->chaserInFade->setValue (0.5f);
        cl->chaserOutFade->setValue (0.5f);
        cl->go();
        brain->runCycle();

        int step = 1;
        for (auto _ : state)
        {
            cl->go (cl->cues.items[step], -1, -1);
            step = 1 - step;
            state.PauseTiming();
            brain->runCycle();   // the engine's share, outside the GO
            state.ResumeTiming();
        }
        state.counters["channels"] = (double) cl->activeValues.size();

        clearPlayback();
        Patch::tearDown();
    }

    /** The effect as plain arrays: per channel its phase, the bounce, the
        curve read from samples, the relative swing over the default, the
        8-bit conversion into one buffer. */
    void referenceEffectCycle (benchmark::State& state, int universes)
    {
        const size_t n = (size_t) universes * 512;
        const size_t elements = (size_t) universes * subFixturesPerFixture;
        std::vector<float> defaults (n, 0.0f), curve (4097);
        std::vector<double> offsets (n), factors (n, 1.0);
        std::vector<unsigned char> dmx (n, 0);
        for (size_t i = 0; i < curve.size(); ++i)
            curve[i] = (float) i / 4096.0f;
        for (size_t i = 0; i < n; ++i)
            offsets[i] = -(double) (i / channelsPerSubFixture) / (double) elements;

        double elapsed = 0;
        for (auto _ : state)
        {
            elapsed += 0.02;
            const float master = 1.0f, size = 1.0f;
            for (size_t i = 0; i < n; ++i)
            {
                double u = std::fmod (elapsed * factors[i], 2.0);
                if (u > 1)
                    u = 2 - u;
                u += offsets[i];
                u -= std::floor (u);
                const double x = u * 4096.0;
                const int k = std::min ((int) x, 4095);
                const float c = curve[(size_t) k] + (curve[(size_t) k + 1] - curve[(size_t) k]) * (float) (x - k);
                float v = defaults[i] + master * c * size;
                v = v > 0.0f ? std::min (v, 1.0f) : 0.0f;
                dmx[i] = (unsigned char) (v >= 1.0f ? 255 : (int) std::lround (v * 255.0f));
            }
            benchmark::DoNotOptimize (dmx.data());
            benchmark::ClobberMemory();
        }

        state.counters["channels"] = (double) n;
    }

    /** The same channels as plain arrays: a default, one source merged HTP,
        the 8-bit conversion into one 512-byte buffer per universe. */
    void referenceCycle (benchmark::State& state, int universes, int every)
    {
        const size_t n = (size_t) universes * 512;
        std::vector<float> defaults (n, 0.0f), sources (n, 0.0f);
        std::vector<unsigned char> dmx (n, 0);

        int round = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            ++round;
            for (size_t i = 0; i < n; i += (size_t) every)
                sources[i] = (float) (((int) i * 7 + round * 13) % 256) / 255.0f;
            state.ResumeTiming();

            for (size_t i = 0; i < n; i += (size_t) every)
            {
                float v = defaults[i];
                v = std::max (v, sources[i]);
                v = v > 0.0f ? std::min (v, 1.0f) : 0.0f;
                dmx[i] = (unsigned char) (v >= 1.0f ? 255 : (int) std::lround (v * 255.0f));
            }
            benchmark::DoNotOptimize (dmx.data());
            benchmark::ClobberMemory();
        }

        state.counters["channels"] = (double) n;
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    for (int universes : getSizes())
    {
        for (int every : { 1, tenth })
        {
            const std::string shape = std::to_string (universes) + "u/" + (every == 1 ? "all" : "tenth");
            benchmark::RegisterBenchmark (("reference/" + shape).c_str(), referenceCycle, universes, every)
                ->Unit (benchmark::kMillisecond)->UseRealTime();
            benchmark::RegisterBenchmark (("cycle/" + shape).c_str(), engineCycle, universes, every)
                ->ArgName ("jobs")->Arg (1)->Arg (2)->Arg (4)->Arg (8)->Unit (benchmark::kMillisecond)->UseRealTime();
        }

        // Last for the size: the effect stays on the patch until it is torn down.
        const std::string size = std::to_string (universes) + "u";
        benchmark::RegisterBenchmark (("reference-effect/" + size).c_str(), referenceEffectCycle, universes)
            ->Unit (benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark (("effect/" + size).c_str(), effectCycle, universes)
            ->ArgName ("jobs")->Arg (1)->Arg (8)->Unit (benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark (("carousel/" + size).c_str(), carouselCycle, universes)
            ->ArgName ("jobs")->Arg (1)->Arg (8)->Unit (benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark (("reference-fade/" + size).c_str(), referenceFadeCycle, universes)
            ->Unit (benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark (("cuelist-crossfade/" + size).c_str(), cuelistCycle, universes)
            ->ArgName ("jobs")->Arg (1)->Arg (8)->Unit (benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark (("chaser/" + size).c_str(), chaserCycle, universes)
            ->ArgName ("jobs")->Arg (1)->Arg (8)->Unit (benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark (("chaser-step/" + size).c_str(), chaserStep, universes)
            ->ArgName ("jobs")->Arg (1)->Arg (8)->Unit (benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark (("mapper/" + size).c_str(), mapperCycle, universes)
            ->ArgName ("jobs")->Arg (1)->Arg (8)->Unit (benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark (("tracker/" + size).c_str(), trackerCycle, universes)
            ->ArgName ("jobs")->Arg (1)->Arg (8)->Unit (benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark (("selection-master/" + size).c_str(), selectionMasterCycle, universes)
            ->ArgName ("jobs")->Arg (1)->Arg (8)->Unit (benchmark::kMillisecond)->UseRealTime();
    }

    // Last: it tears the cycle patch down and builds its own.
    benchmark::RegisterBenchmark ("go/1632 RGB", chaserGo)->Unit (benchmark::kMillisecond)->UseRealTime();

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The last patch is torn down with the managers, as at shutdown.
    if (currentPatch != nullptr)
    {
        const int universes = currentPatch->universes;
        currentPatch.reset();
        std::printf ("teardown of the %d-universe patch: %.2f s\n", universes, Patch::tearDown());
    }
    consoleEngine.reset();
    return 0;
}
