#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** Keeps a destination that cannot be reached (no route, a network that is
    down) from writing a log line per frame: the first failed send of a run
    is logged as an error with its reason, the rest of the run is only
    counted, and when a send works again one line tells how many failed.
    Not thread-safe: the sender calls it under the lock of its sends. */
class SendFailureLog
{
public:
    SendFailureLog (juce::String logSource, juce::String failureText)
        : source (std::move (logSource)), text (std::move (failureText))
    {
    }

    /** After each send: whether it went, and the system's error when not
        (0 when there is none, such as a destination that is no address). */
    void sendDone (bool sent, int error);

    /** Failed sends since the log was made. */
    juce::int64 getNumFailed() const noexcept   { return numFailed; }
    /** Failed sends of the run under way; 0 while sends work. */
    juce::int64 getNumFailedInRun() const noexcept  { return failedInRun; }

private:
    const juce::String source, text;
    juce::int64 numFailed = 0, failedInRun = 0;
};
