// Threaded: frame listeners and manager listeners come and go from several
// threads while frames are delivered and sources appear and vanish. Meant to
// run under ThreadSanitizer as well as in the normal suite.

#include "NDITestFixtures.h"

#include <thread>

using namespace lumivar::test;
using namespace lumivar::test::ndi;

namespace
{
    /** Flags any call that comes after its removal returned. */
    struct CheckedListener : public NDIInputDevice::NDIInputListener,
                             public NDIManager::NDIManagerListener
    {
        void videoFrameReceived (const NDIVideoFrame& f) override
        {
            if (removed)
                ++lateCalls;
            if (f.pixels != nullptr)
                lastByte = f.pixels[f.stride * f.height - 1];
            ++frames;
        }

        void deviceInAdded (NDIInputDevice*) override      { if (removed) ++lateCalls; }
        void deviceInRemoved (NDIInputDevice*) override    { if (removed) ++lateCalls; }

        std::atomic<bool> removed { false };
        std::atomic<int> frames { 0 };
        int lastByte = 0;
        static inline std::atomic<int> lateCalls { 0 };
    };
}

TEST (NDIListenersStress, FrameListenersComeAndGoDuringDelivery)
{
    CheckedListener::lateCalls = 0;
    FakeNDIBackend backend;
    NDIInputDevice device (backend, { "A", {} });
    std::atomic<int> totalFrames { 0 };

    // One listener stays, so frames keep flowing while the others churn.
    CheckedListener steady;
    device.addNDIInputListener (&steady);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&]
        {
            for (int i = 0; i < 150; ++i)
            {
                auto listener = std::make_unique<CheckedListener>();
                device.addNDIInputListener (listener.get());
                waitFor ([&] { return listener->frames > 0; }, 2000);
                device.removeNDIInputListener (listener.get());
                listener->removed = true;
                totalFrames += listener->frames;
            }   // deleted here: a late call would also be a use after free
        });
    for (auto& t : threads)
        t.join();

    device.removeNDIInputListener (&steady);
    EXPECT_EQ (CheckedListener::lateCalls.load(), 0);
    EXPECT_GT (totalFrames.load(), 0);
    EXPECT_GT (steady.frames.load(), 0);
}

TEST (NDIListenersStress, SourcesAndListenersChurnTogether)
{
    CheckedListener::lateCalls = 0;
    FakeNDIManager fake;
    std::atomic<bool> stop { false };
    std::atomic<int> attached { 0 }, toggles { 0 };

    // Discovery keeps adding and removing devices under the readers.
    std::thread sourcesThread ([&]
    {
        for (int i = 0; ! stop; ++i)
        {
            fake.backend->setSources (i % 2 == 0 ? juce::StringArray ({ "A", "B" }) : juce::StringArray ("B"));
            fake.backend->waitForTwoPasses();
            ++toggles;
        }
    });

    // Readers of the list attach to whatever is listed, under its lock, until
    // each has attached 200 times and the list has changed 20 times.
    std::vector<std::thread> readers;
    for (int t = 0; t < 2; ++t)
        readers.emplace_back ([&]
        {
            const auto end = juce::Time::getMillisecondCounterHiRes() + 20000;
            for (int i = 0, done = 0; (done < 200 || toggles < 20) && juce::Time::getMillisecondCounterHiRes() < end; ++i)
            {
                CheckedListener l;
                {
                    const juce::ScopedLock sl (fake.manager->sourcesLock);
                    if (auto* d = fake.manager->sources[i % 2])
                    {
                        d->addNDIInputListener (&l);
                        juce::Thread::yield();
                        d->removeNDIInputListener (&l);
                        ++attached;
                        ++done;
                    }
                }
                l.removed = true;
                fake.manager->getSourceNames();
                juce::Thread::yield();
            }
        });

    // Manager listeners come and go while discovery calls them.
    std::thread managerListeners ([&]
    {
        for (int i = 0; i < 300; ++i)
        {
            auto l = std::make_unique<CheckedListener>();
            fake.manager->addNDIManagerListener (l.get());
            juce::Thread::yield();
            fake.manager->removeNDIManagerListener (l.get());
            l->removed = true;
        }
    });

    for (auto& t : readers)
        t.join();
    managerListeners.join();
    stop = true;
    sourcesThread.join();

    EXPECT_EQ (CheckedListener::lateCalls.load(), 0);
    EXPECT_GE (attached.load(), 400);
    EXPECT_GE (toggles.load(), 20);
}
