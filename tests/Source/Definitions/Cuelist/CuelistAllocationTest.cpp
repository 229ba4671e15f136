#include "../Command/CommandWorld.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "helpers/MessageLoop.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <cstdlib>
#include <memory>
#include <thread>

// A steady crossfade and a chaser between its steps allocate nothing in an
// engine cycle: every allocation of the process goes through malloc and its
// kin (JUCE's arrays and strings as well as new), counted here on the thread
// that runs the cycles while it is armed (the message thread and the others
// keep allocating unseen). The sanitizers bring allocators of their own, so
// there the hook is left out.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define LUMIVAR_COUNTS_ALLOCATIONS 0
#else
 #define LUMIVAR_COUNTS_ALLOCATIONS 1
#endif

#if LUMIVAR_COUNTS_ALLOCATIONS
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
    // Plain thread-locals: reading them allocates nothing and needs no set-up.
    thread_local bool countingHere = false;
    thread_local long long allocationsHere = 0;

    inline void countOne() noexcept
    {
        if (countingHere)
            ++allocationsHere;
    }
}

extern "C"
{
    void* malloc (size_t n) noexcept                            { countOne(); return __libc_malloc (n); }
    void* calloc (size_t count, size_t n) noexcept              { countOne(); return __libc_calloc (count, n); }
    void* realloc (void* p, size_t n) noexcept                  { countOne(); return __libc_realloc (p, n); }
    void* memalign (size_t alignment, size_t n) noexcept        { countOne(); return __libc_memalign (alignment, n); }
    void* aligned_alloc (size_t alignment, size_t n) noexcept   { countOne(); return __libc_memalign (alignment, n); }
    int posix_memalign (void** out, size_t alignment, size_t n) noexcept
    {
        countOne();
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        void* p = __libc_memalign (alignment, n);
        if (p == nullptr)
            return ENOMEM;
        *out = p;
        return 0;
    }
}
#endif

using namespace lumivar::test;

namespace
{
    /** One thread, kept for a whole count, that runs the cycles it is given
        one job at a time: the counters are its own thread-locals. */
    class CycleThread
    {
    public:
        CycleThread() : thread ([this] { serve(); }) {}

        ~CycleThread()
        {
            {
                const std::lock_guard<std::mutex> l (mutex);
                quit = true;
            }
            changed.notify_all();
            thread.join();
        }

        void start (std::function<void()> next)
        {
            const std::lock_guard<std::mutex> l (mutex);
            job = std::move (next);
            done = false;
            changed.notify_all();
        }

        bool isDone()
        {
            const std::lock_guard<std::mutex> l (mutex);
            return done;
        }

        /** Until the job started last has ended. */
        void wait()
        {
            std::unique_lock<std::mutex> l (mutex);
            changed.wait (l, [this] { return done; });
        }

    private:
        void serve()
        {
            std::unique_lock<std::mutex> l (mutex);
            for (;;)
            {
                changed.wait (l, [this] { return quit || job != nullptr; });
                if (job == nullptr)
                    return;
                auto current = std::move (job);
                job = nullptr;
                l.unlock();
                current();
                current = nullptr;
                l.lock();
                done = true;
                changed.notify_all();
            }
        }

        std::mutex mutex;
        std::condition_variable changed;
        std::function<void()> job;
        bool done = true, quit = false;
        std::thread thread;
    };

    struct CuelistAllocations : public ::testing::Test, public CommandWorld
    {
        CuelistAllocations() : CommandWorld (4, { "Intensity", "Pan" }) {}

        ~CuelistAllocations() override
        {
            CuelistManager::getInstance()->clear();
            brain->clearPendingLists();
        }

        /** Two cues over both types of every fixture: 0.2, then 0.8. */
        Cuelist* addTwoCueList()
        {
            auto* cl = CuelistManager::getInstance()->addItem (nullptr, juce::var(), false);
            while (cl->cues.items.size() < 2)
                cl->cues.addItem (nullptr, juce::var(), false);
            for (int i = 0; i < 2; ++i)
            {
                auto* c = cl->cues.items[i]->commands.items[0];
                c->selection.clear();
                auto* line = c->selection.addItem (nullptr, juce::var(), false);
                line->valueFrom->setValue (1);
                line->thru->setValue (true);
                line->valueTo->setValue (4);
                c->values.clear();
                value ("Intensity", i == 0 ? 0.2f : 0.8f, -1, c);
                value ("Pan", i == 0 ? 0.2f : 0.8f, -1, c);
            }
            return cl;
        }

        SubFixtureChannel* channel (int fixtureId, const juce::String& type)
        {
            return brain->getFixtureById (fixtureId)->getSubFixture (0)->getChannel (channelType (type));
        }

        /** Allocations of the counted cycles, run as the engine runs them, on
            a thread other than the message thread. The first cycles let every
            list the engine keeps grow, and the message thread delivers what
            each posted (the "Current Xfade" changes), so whatever that sets
            for the engine is met. During the counted ones it delivers nothing,
            as when it is busy elsewhere: JUCE's message queue gives its
            storage back whenever it runs empty and takes it anew at the next
            post, an allocation of its own. What the message thread's
            deliveries set each cycle, the panels' refresh flags, is set
            before each counted cycle instead. */
        long long allocationsOfCycles (int warmUp, int counted)
        {
            CycleThread engine;
            for (int i = 0; i < warmUp; ++i)
            {
                engine.start ([this] { brain->runCycle(); });
                // The message thread runs on while the cycle does, as in the program.
                EXPECT_TRUE (pumpUntil ([&] { return engine.isDone(); }, 60000)) << "a warm-up cycle did not end";
                engine.wait();
                // Two rounds: a message a delivery posts is delivered too.
                EXPECT_TRUE (drainMessages (2));
            }

            long long made = -1;
            // The message thread now delivers nothing: one cycle refills its
            // queue before the counted ones.
            engine.start ([&]
            {
                brain->runCycle();
#if LUMIVAR_COUNTS_ALLOCATIONS
                allocationsHere = 0;
#endif
                for (int i = 0; i < counted; ++i)
                {
                    brain->virtualFadersChanged = true;
                    brain->virtualFaderButtonsChanged = true;
#if LUMIVAR_COUNTS_ALLOCATIONS
                    countingHere = true;
#endif
                    brain->runCycle();
#if LUMIVAR_COUNTS_ALLOCATIONS
                    countingHere = false;
#endif
                }
#if LUMIVAR_COUNTS_ALLOCATIONS
                made = allocationsHere;
#endif
            });
            engine.wait();
            EXPECT_TRUE (drainMessages (2));
            return made;
        }

        /** Every channel of the list was computed by the last cycle, on its
            way from one value to the next: the counted cycles were fading ones. */
        void expectMidFade (float from, float to)
        {
            const auto recomputed = brain->getLastRecomputedChannels();
            for (int id = 1; id <= 4; ++id)
                for (auto* type : { "Intensity", "Pan" })
                {
                    auto* c = channel (id, type);
                    EXPECT_TRUE (recomputed.contains (c)) << id << " " << type;
                    EXPECT_GE (c->outputValue.load(), from) << id << " " << type;
                    EXPECT_LT (c->outputValue.load(), to) << id << " " << type;
                }
        }
    };
}

TEST_F (CuelistAllocations, SteadyCrossfadeAndChaserCyclesAllocateNothing)
{
#if ! LUMIVAR_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "no allocation count in a sanitizer build: its allocator replaces the counting hook";
#endif
    // Counting works: an allocation by new and one by a JUCE array, on the
    // counting thread, are both seen.
    long long probe = 0;
#if LUMIVAR_COUNTS_ALLOCATIONS
    std::thread ([&probe]
    {
        allocationsHere = 0;
        countingHere = true;
        auto made = std::make_unique<int> (1);
        juce::Array<int> grown;
        grown.add (*made);
        countingHere = false;
        probe = allocationsHere;
    }).join();
#endif
    EXPECT_GE (probe, 2) << "the hook counts nothing";

    auto* crossfade = addTwoCueList();
    crossfade->go (crossfade->cues.items[0], 0, 0);
    brain->runCycle();
    crossfade->go (crossfade->cues.items[1], 0, 3600.0f * 1000.0f);

    // A crossfade over an hour: every cycle moves every channel.
    brain->runCycle();
    EXPECT_EQ (allocationsOfCycles (5, 10), 0);
    expectMidFade (0.2f, 0.8f);
    EXPECT_TRUE (crossfade->isFading.load());
    crossfade->kill();

    // A chaser of the two cues, a step every 100 minutes fading in over the
    // whole step, taken round once: the counted cycles lie between steps.
    CuelistManager::getInstance()->clear();
    auto* chaser = addTwoCueList();
    chaser->isChaser->setValue (true);
    chaser->chaserSpeed->setValue (0.01f);
    chaser->chaserInFade->setValue (1.0f);
    chaser->go();
    brain->runCycle();
    for (int step = 0; step < 2; ++step)
    {
        chaser->goNext (-1, -1);
        brain->runCycle();
    }
    EXPECT_EQ (allocationsOfCycles (5, 10), 0);
    expectMidFade (0.0f, 0.8f);   // each step starts from where the last had barely left
    EXPECT_TRUE (chaser->isFading.load());
}
