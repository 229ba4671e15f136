#pragma once

#include "helpers/MessageLoop.h"
#include "Brain.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace lumivar::test
{

/** The engine cycling on its pool (three jobs, any work split) while a test
    edits on the message thread, and a second thread standing in for a
    remote interface: it calls `call (i)` with i = 0, 1, 2... until the end.
    The destructor stops both and gives the Brain its defaults back. */
class EngineUnderEdits
{
public:
    EngineUnderEdits (Brain& b, std::function<void (int)> call) : brain (b)
    {
        brain.setMultiThreadJobs (3);
        brain.setMinWorkPerJob (1);
        brain.startEngine();
        remote = std::thread ([this, call = std::move (call)]
        {
            for (int i = 0; ! done; ++i)
            {
                call (i);
                ++remoteCalls;
                std::this_thread::yield();
            }
        });
    }

    ~EngineUnderEdits()     { stop(); }

    /** Whether n more cycles ran (within a generous bound). */
    bool waitCycles (int n)
    {
        const auto target = brain.cycleCount.load() + n;
        return waitFor ([&] { return brain.cycleCount.load() >= target; }, 20000);
    }

    /** Ends the remote thread and the engine; how many calls it made. */
    int stop()
    {
        if (remote.joinable())
        {
            done = true;
            remote.join();
            brain.stopEngine();
            brain.setMultiThreadJobs (0);
            brain.setMinWorkPerJob (Brain::defaultMinWorkPerJob);
        }
        return remoteCalls.load();
    }

    /** An action of the given type aimed at object 1 through its ID parameter. */
    template <class Action>
    static std::unique_ptr<Action> makeAction (int type, const char* idParameter)
    {
        juce::var params (new juce::DynamicObject());
        params.getDynamicObject()->setProperty ("actionType", type);
        auto a = std::make_unique<Action> (params);
        a->param (idParameter)->setValue (1);
        return a;
    }

private:
    Brain& brain;
    std::atomic<bool> done { false };
    std::atomic<int> remoteCalls { 0 };
    std::thread remote;
};

} // namespace lumivar::test
