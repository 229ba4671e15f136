#pragma once

namespace juce
{

/** True where message-thread state may be touched now: on the message
    thread, on a thread that holds the MessageManagerLock, or in a process
    that has no message manager at all. */
bool isOnMessageThreadOrLocked();

/** Runs fn at once where isOnMessageThreadOrLocked holds; otherwise posts it
    to the message thread. Nothing is posted once the loop is quitting, and a
    posted call is dropped if the loop quits before it comes up. */
void callOnMessageThread (std::function<void()> fn);

/** Opens a window (an alert, a dialog) where it is painted as it shows: at
    once on the message thread; from any other thread posted there, even when
    that thread holds the MessageManagerLock, since a window opened under
    another thread's lock shows unpainted (black) until that thread lets go.
    Dropped as callOnMessageThread drops. */
void openWindowOnMessageThread (std::function<void()> open);

/** The same, for work on an object that may be deleted before the posted
    call runs: the posted call runs only while the object lives. */
template <class Referenced>
void callOnMessageThread (const WeakReference<Referenced>& guard, std::function<void()> fn)
{
    if (isOnMessageThreadOrLocked())
    {
        fn();
        return;
    }

    callOnMessageThread ([guard, fn]
    {
        if (guard.get() != nullptr)
            fn();
    });
}

} // namespace juce
