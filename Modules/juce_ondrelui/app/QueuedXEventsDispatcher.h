#pragma once

namespace juce
{

/** Hands the X events that Xlib already holds to JUCE's own X event handler.

    The message thread wakes for X events only when the display connection's
    socket is readable. Another thread that makes X calls on JUCE's connection
    (the OpenGL renderer's thread does, for every frame) reads the events that
    arrived before each reply into Xlib's queue, where the socket no longer
    shows them: the last of a burst, often a click's release or a lone press,
    would wait there for the next X event. Xlib gives no notice of that, so
    while such a thread runs, a message-thread timer looks into the queue
    (without reading the socket) and dispatches what it finds.

    One per process, as the connection is; message thread only. */
class QueuedXEventsDispatcher : private Timer
{
public:
    QueuedXEventsDispatcher();
    ~QueuedXEventsDispatcher() override;

    LUMIVAR_DECLARE_SINGLETON (QueuedXEventsDispatcher)

    static constexpr int checkIntervalMs = 10;

    /** Starts or stops the timer's checks. */
    void setWatching (bool shouldWatch);
    bool isWatching() const     { return isTimerRunning(); }

    /** Dispatches the events Xlib holds through the connection's own
        callback, as if its socket had been readable. False when it held none
        or there is no display. */
    static bool dispatchQueuedEvents();

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QueuedXEventsDispatcher)
};

} // namespace juce
