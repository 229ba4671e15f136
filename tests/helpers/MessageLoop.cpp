/*
 * Bounded waits for tests: pumpUntil, and drainMessages through it, run JUCE's message loop in
 * short slices between checks, while waitFor just sleeps and leaves the progress to other threads.
 */
#include "helpers/MessageLoop.h"

#include <gtest/gtest.h>
#include <atomic>
#include <memory>

namespace lumivar::test
{

void pumpMessagesFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool pumpUntil (const std::function<bool()>& predicate, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! predicate())
    {
        // Asks once more after the deadline, so a state reached in the last 5 ms slice still
        // counts.
        if (juce::Time::getMillisecondCounter() >= deadline)
            return predicate();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

bool drainMessages (int generations)
{
    for (int i = 0; i < generations; ++i)
    {
        // Shared with the posted lambda, which may run after this call has timed out and returned;
        // a plain local flag would be gone by then.
        auto delivered = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        if (! pumpUntil ([delivered] { return delivered->load(); }, 10000))
        {
            ADD_FAILURE() << "the message loop did not deliver a posted marker within 10 s (generation " << i + 1 << " of " << generations << ")";
            return false;
        }
    }
    return true;
}

bool waitFor (const std::function<bool()>& predicate, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! predicate())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return predicate();
        juce::Thread::sleep (1);
    }
    return true;
}

} // namespace lumivar::test
