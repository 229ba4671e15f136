namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (QueuedXEventsDispatcher)

QueuedXEventsDispatcher::QueuedXEventsDispatcher() = default;

QueuedXEventsDispatcher::~QueuedXEventsDispatcher()
{
    stopTimer();
}

void QueuedXEventsDispatcher::setWatching (bool shouldWatch)
{
    if (! shouldWatch)
        stopTimer();
    else if (! isTimerRunning())
        startTimer (checkIntervalMs);
}

bool QueuedXEventsDispatcher::dispatchQueuedEvents()
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto* windowSystem = XWindowSystem::getInstanceWithoutCreating();
    ::Display* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return false;

    int fd = -1;
    {
        XWindowSystemUtilities::ScopedXLock lock;
        // QueuedAlready: only what Xlib holds; reading the socket is the event loop's job.
        if (XEventsQueued (display, QueuedAlready) <= 0)
            return false;
        fd = ConnectionNumber (display);
    }

    // The callback JUCE registered for the connection takes the lock itself
    // and handles every event Xlib holds.
    LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
    return true;
}

void QueuedXEventsDispatcher::timerCallback()
{
    dispatchQueuedEvents();
}

} // namespace juce
