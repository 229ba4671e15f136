#include <gtest/gtest.h>
#include <thread>
#include <juce_ondrelui/detective/ui/DetectiveGraph.h>
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

// A value changed from another thread while the watcher's thread prunes and
// the message thread paints: each holds the value lock only for its copy.
TEST (DetectiveConcurrency, RecordPruneAndPaintAtOnce)
{
    FloatParameter level ("Level", "", 0.0, 0.0, 1.0);
    ParameterDetectiveWatcher watcher;
    watcher.maxSamples = 64;
    watcher.timeWindow->setValue (0.1);
    watcher.setControllable (&level);
    ASSERT_TRUE (watcher.isThreadRunning());

    constexpr int changes = 4000;
    std::atomic<int> done { 0 }, paints { 0 };
    std::thread changer ([&]
    {
        for (int i = 1; i <= changes; ++i)
        {
            level.setValue ((i % 100) / 100.0);      // delivered on the message thread
            watcher.addSample ((i % 7) / 7.0);      // and recorded straight from this one
            done = i;
            // Half way, until the message thread has painted twice: on a busy
            // machine this thread could otherwise be done before the first paint.
            if (i == changes / 2)
                while (paints.load() < 2)
                    std::this_thread::yield();
        }
    });

    Image image (Image::ARGB, 300, 80, true);
    while (done.load() < changes)
    {
        Graphics g (image);
        DetectiveGraph::paintWatcher (g, image.getBounds(), watcher, ControllableDetectiveWatcher::getCounterSeconds());
        ++paints;
        pumpMessagesFor (1);
    }
    changer.join();

    EXPECT_LE (watcher.getHistory().samples.size(), 64);
    EXPECT_TRUE (pumpUntil ([&] { return watcher.getHistory().samples.isEmpty(); }))
        << "the watcher thread prunes a 0.1 s window";

    level.setValue (0.5);
    const auto last = watcher.getHistory().samples;
    ASSERT_EQ (last.size(), 1);
    EXPECT_EQ ((double) last.getFirst().value, 0.5);

    watcher.setControllable (nullptr);
    EXPECT_FALSE (watcher.isThreadRunning());
}
