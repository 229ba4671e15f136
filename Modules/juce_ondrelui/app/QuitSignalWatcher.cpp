/*
 * Carries quit signals from the handler to the message thread through a process-wide pipe: the
 * handler writes the signal number as one byte, run reads it and posts the callback. The
 * constructor makes the pipe before it installs the handlers, and the destructor undoes this in
 * reverse.
 */
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace juce
{

namespace
{
    int signalPipe[2] = { -1, -1 };
    constexpr unsigned char wakeToStop = 0xff;
    // A hang-up (the terminal closed) ends the run like a termination request.
    constexpr int quitSignals[] = { SIGINT, SIGTERM, SIGHUP };

    extern "C" void lumivarQuitSignalHandler (int sig)
    {
        // The handler can interrupt code that is about to read errno, and write may change it.
        const int savedErrno = errno;
        const unsigned char b = (unsigned char) sig;
        if (signalPipe[1] >= 0)
            [[maybe_unused]] auto r = ::write (signalPipe[1], &b, 1);
        errno = savedErrno;
    }
}

QuitSignalWatcher::QuitSignalWatcher (std::function<void (int)> callback)
    : Thread ("QuitSignalWatcher"), onSignal (std::move (callback))
{
    // The pipe is shared, so a second watcher stays inactive while one exists, as does one whose
    // pipe can't be made.
    if (signalPipe[0] >= 0 || ::pipe (signalPipe) != 0)
        return;

    for (int fd : signalPipe)
        ::fcntl (fd, F_SETFD, FD_CLOEXEC);
    ::fcntl (signalPipe[1], F_SETFL, O_NONBLOCK);

    struct sigaction sa {};
    sa.sa_handler = lumivarQuitSignalHandler;
    sigemptyset (&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : quitSignals)
        ::sigaction (sig, &sa, nullptr);

    active = true;
    startThread();
}

QuitSignalWatcher::~QuitSignalWatcher()
{
    if (! active)
        return;

    for (int sig : quitSignals)
        ::signal (sig, SIG_DFL);

    signalThreadShouldExit();
    const unsigned char b = wakeToStop;
    [[maybe_unused]] auto r = ::write (signalPipe[1], &b, 1);
    // The thread wakes on the byte above; wait for it instead of killing it.
    while (isThreadRunning())
        Thread::sleep (1);

    ::close (signalPipe[0]);
    ::close (signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void QuitSignalWatcher::run()
{
    while (! threadShouldExit())
    {
        unsigned char b = 0;
        const auto n = ::read (signalPipe[0], &b, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || b == wakeToStop)
            break;

        const int sig = b;
        // The posted message owns a copy, so it can still run after the watcher is gone.
        auto callback = onSignal;
        MessageManager::callAsync ([callback, sig] { callback (sig); });
    }
}

} // namespace juce
