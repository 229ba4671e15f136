#pragma once

#include <functional>
#include <juce_ondrelui/juce_ondrelui.h>

namespace lumivar::test
{

/** Runs the message loop for the given time, delivering posted messages. */
void pumpMessagesFor (int milliseconds);

/** Runs the message loop until the predicate holds or the timeout passes;
    returns the predicate's last value. */
bool pumpUntil (const std::function<bool()>& predicate, int timeoutMs = 5000);

/** Delivers every message posted before the call, and what those post in
    turn, up to the given number of generations: each round posts a marker
    behind them and pumps until it has run (the queue keeps its order). A
    marker that did not run within its bound fails the running test (what
    follows a drain takes it as done) and gives false.

    No helper here steps the loop one message at a time: JUCE's Linux queue
    runs every queued message in one dispatch, those other threads post
    meanwhile too. A state a test must see between two messages is held by
    the test (a writer it has paused), not hoped for. */
bool drainMessages (int generations = 4);

/** Waits on the calling thread, without running the message loop, until the
    predicate (made true by other threads) holds or the timeout passes;
    returns the predicate's last value. */
bool waitFor (const std::function<bool()>& predicate, int timeoutMs = 10000);

} // namespace lumivar::test
