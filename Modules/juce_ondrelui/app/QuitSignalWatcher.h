#pragma once

namespace juce
{

/** Turns SIGINT, SIGTERM and SIGHUP into a quit request on the message thread.

    The signal handler only writes one byte to a pipe (async-signal-safe); a
    small thread waits on the pipe and posts the request, so the normal
    shutdown runs on the message thread as if the user had quit. */
class QuitSignalWatcher : private Thread
{
public:
    explicit QuitSignalWatcher (std::function<void (int signalNumber)> onSignal);
    ~QuitSignalWatcher() override;

    bool isActive() const noexcept { return active; }

private:
    void run() override;

    std::function<void (int)> onSignal;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuitSignalWatcher)
};

} // namespace juce
