#pragma once

namespace juce
{

/** An object's two ways of telling about one kind of change: synchronous
    listeners, called on the changing thread with no lock held, and a queued
    notifier whose listeners hear on the message thread, made by the first of
    them. A SyncArray without
    a lock (one thread only) keeps juce::ListenerList.

    Removals are ignored once the owner is being destroyed: its destructor is
    then telling the listeners that it goes, and they may answer by removing
    themselves from a list that is about to disappear. */
template <class SyncListener, class Event, class SyncArray = Array<SyncListener*, CriticalSection>>
class ListenerPair
{
public:
    using AsyncListener = typename QueuedNotifier<Event, CriticalSection>::Listener;

    ListenerPair (const std::atomic<bool>& ownerIsBeingDestroyed, int queueCapacity)
        : notifier (queueCapacity), ownerGone (ownerIsBeingDestroyed)
    {
    }

    /** A plain flag would bind to a temporary copy: only the owner's own atomic will do. */
    ListenerPair (const bool&, int) = delete;

    void add (SyncListener* l)
    {
        if (l != nullptr)
            listeners.add (l);
    }

    void remove (SyncListener* l)
    {
        if (l != nullptr && ! ownerGone)
            listeners.remove (l);
    }

    void addAsync (AsyncListener* l)            { notifier.addListener (l); }
    void addAsyncCoalesced (AsyncListener* l)   { notifier.addAsyncCoalescedListener (l); }

    void removeAsync (AsyncListener* l)
    {
        if (! ownerGone)
            notifier.removeListener (l);
    }

    /** Calls every synchronous listener, the last added first. */
    template <class Callback>
    void call (Callback&& callback)             { listeners.call (std::forward<Callback> (callback)); }

    int size() const                            { return listeners.size(); }
    bool contains (SyncListener* l) const       { return listeners.contains (l); }
    auto getListeners() const                   { return listeners.getListeners(); }
    void clear()                                { listeners.clear(); }

    using SyncList = std::conditional_t<std::is_same_v<typename SyncArray::ScopedLockType, DummyCriticalSection::ScopedLockType>,
                                        ListenerList<SyncListener, SyncArray>,
                                        SafeListenerList<SyncListener>>;
    SyncList listeners;
    LazyQueuedNotifier<Event> notifier;

private:
    const std::atomic<bool>& ownerGone;

    JUCE_DECLARE_NON_COPYABLE (ListenerPair)
};

} // namespace juce
