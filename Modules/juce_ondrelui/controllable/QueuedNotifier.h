#pragma once

namespace juce
{

/** An object's queue of change events for the message thread.

    An event added on the message thread reaches the listeners at once. One
    added on any other thread waits in a bounded ring (at most capacity - 1
    events) until the message thread delivers the whole batch in order. When
    the ring is full the new event is dropped (or, without dropping, the poster
    waits), and after the next batch every listener is told to resync, so a view
    that missed events rebuilds from its source instead of staying out of step.

    The notifier owns every event it is given. Listener lists hold their lock
    while they are called, as juce::ListenerList does: a listener may remove
    itself, but must not delete the notifier's owner from inside newMessage. */
template <typename EventType, typename LockType = CriticalSection>
class QueuedNotifier : private AsyncUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void newMessage (const EventType& event) = 0;

        /** Events were lost to a full queue since the previous delivery. Called
            after the batch that follows the loss: rebuild from the source's
            current state rather than trusting the events alone. */
        virtual void messagesDropped() {}
    };

    using ListenerArray = ListenerList<Listener, Array<Listener*, CriticalSection>>;

    explicit QueuedNotifier (int capacity, bool dropWhenFull = true)
        : canDropMessages (dropWhenFull), fifo (jmax (2, capacity))
    {
    }

    ~QueuedNotifier() override
    {
        beingDestroyed = true;
        cancelPendingUpdate();

        const typename LockType::ScopedLockType sl (queueLock);
        listeners.clear();
        lastListeners.clear();
        messageQueue.clear (true);
        fifo.reset();
    }

    /** Posts an event; the notifier takes ownership. */
    void addMessage (EventType* e)
    {
        std::unique_ptr<EventType> event (e);

        if (event == nullptr || beingDestroyed)
            return;

        if (! hasListeners())
            return;

        auto* mm = MessageManager::getInstanceWithoutCreating();
        if (mm != nullptr && mm->isThisTheMessageThread())
        {
            listeners.call ([&] (Listener& l) { l.newMessage (*event); });
            lastListeners.call ([&] (Listener& l) { l.newMessage (*event); });
            return;
        }

        while (! beingDestroyed)
        {
            {
                const typename LockType::ScopedLockType sl (queueLock);
                if (fifo.getFreeSpace() > 0)
                {
                    int start1, size1, start2, size2;
                    fifo.prepareToWrite (1, start1, size1, start2, size2);
                    const int index = size1 > 0 ? start1 : start2;

                    while (messageQueue.size() <= index)
                        messageQueue.add (nullptr);

                    messageQueue.set (index, event.release(), true);
                    fifo.finishedWrite (1);
                }
            }

            if (event == nullptr)
            {
                triggerAsyncUpdate();
                return;
            }

            if (canDropMessages)
            {
                // The newest event is the one lost; the next batch asks for a resync.
                droppedSinceLastDelivery = true;
                triggerAsyncUpdate();
                return;
            }

            Thread::sleep (10);
        }
    }

    void addMessage (std::unique_ptr<EventType> event)       { addMessage (event.release()); }

    /** Each delivered event reaches these listeners. */
    void addListener (Listener* l)
    {
        if (l != nullptr && ! beingDestroyed)
            listeners.add (l);
    }

    /** Of each queued batch only the newest event reaches these listeners. */
    void addAsyncCoalescedListener (Listener* l)
    {
        if (l != nullptr && ! beingDestroyed)
            lastListeners.add (l);
    }

    void removeListener (Listener* l)
    {
        if (l == nullptr || beingDestroyed)
            return;

        listeners.remove (l);
        lastListeners.remove (l);
    }

    /** Deletes every pending event without delivering it; listeners stay. */
    void discardPendingMessages()
    {
        cancelPendingUpdate();
        const typename LockType::ScopedLockType sl (queueLock);
        messageQueue.clear (true);
        fifo.reset();
        droppedSinceLastDelivery = false;
    }

    bool isBeingDestroyed() const noexcept      { return beingDestroyed; }
    int getNumPendingMessages() const noexcept  { return fifo.getNumReady(); }
    int getCapacity() const noexcept            { return fifo.getTotalSize(); }

    bool hasListeners() const
    {
        auto isEmpty = [] (const ListenerArray& list)
        {
            const auto& array = list.getListeners();
            const ScopedLock sl (array.getLock());
            return array.isEmpty();
        };

        return ! isEmpty (listeners) || ! isEmpty (lastListeners);
    }

    /** Delivers what is pending now; message thread only. */
    void deliverPendingMessages()
    {
        JUCE_ASSERT_MESSAGE_THREAD
        cancelPendingUpdate();
        handleAsyncUpdate();
    }

private:
    void handleAsyncUpdate() override
    {
        if (beingDestroyed)
            return;

        OwnedArray<EventType> batch;
        {
            const typename LockType::ScopedLockType sl (queueLock);
            const int ready = fifo.getNumReady();
            int start1, size1, start2, size2;
            fifo.prepareToRead (ready, start1, size1, start2, size2);

            auto collect = [&] (int start, int size)
            {
                for (int i = start; i < start + size; ++i)
                {
                    if (i >= messageQueue.size())
                        break;

                    if (auto* e = messageQueue.getUnchecked (i))
                    {
                        messageQueue.set (i, nullptr, false);
                        batch.add (e);
                    }
                }
            };

            collect (start1, size1);
            collect (start2, size2);
            fifo.finishedRead (size1 + size2);
        }

        const bool resync = droppedSinceLastDelivery.exchange (false);

        for (auto* e : batch)
            listeners.call ([e] (Listener& l) { l.newMessage (*e); });

        if (! batch.isEmpty())
        {
            auto* newest = batch.getLast();
            lastListeners.call ([newest] (Listener& l) { l.newMessage (*newest); });
        }

        if (resync)
        {
            listeners.call ([] (Listener& l) { l.messagesDropped(); });
            lastListeners.call ([] (Listener& l) { l.messagesDropped(); });
        }
    }

    const bool canDropMessages;
    AbstractFifo fifo;
    OwnedArray<EventType, CriticalSection> messageQueue;
    LockType queueLock;
    std::atomic<bool> beingDestroyed { false };
    std::atomic<bool> droppedSinceLastDelivery { false };
    ListenerArray listeners;
    ListenerArray lastListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QueuedNotifier)
};

} // namespace juce
