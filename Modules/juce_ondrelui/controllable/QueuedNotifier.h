#pragma once

#include "../helpers/MadeOnce.h"

namespace juce
{

/** An object's queue of change events for the message thread.

    An event added on the message thread reaches the listeners at once. One
    added on any other thread waits in a bounded ring (at most capacity - 1
    events) until the message thread delivers the whole batch in order. When
    the ring is full the new event is dropped (or, without dropping, the poster
    waits), and after the next batch every listener is told to resync, so a view
    that missed events rebuilds from its source instead of staying out of step.

    Listeners hear in the order they were added (the first is usually the
    owner's parent, the only one most objects ever get, and costs no
    allocation); the queue, the coalesced listeners and the async updater are
    made when an event has to wait or a coalesced listener comes.

    The notifier owns every event it is given. Listeners are called with no
    lock held: a listener may add or remove listeners, and one removed on
    another thread is not called once removeListener has returned. The
    notifier may be deleted on any thread while the message thread delivers
    its batch: the delivery stops before its next walk, and the queue's state
    is freed when the delivery ends. A listener of an event posted on the
    message thread may delete it too (a view built again by the change it
    hears): the event goes no further. */
template <typename EventType, typename LockType = CriticalSection>
class QueuedNotifier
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

    using ListenerArray = SafeListenerList<Listener>;

    explicit QueuedNotifier (int capacity, bool dropWhenFull = true)
        : canDropMessages (dropWhenFull), fifoSize (jmax (2, capacity))
    {
    }

    ~QueuedNotifier()
    {
        beingDestroyed = true;
        listeners.clear();

        std::unique_ptr<State> s (state.exchange (nullptr));
        if (s == nullptr)
            return;

        s->cancelPendingUpdate();
        {
            const typename LockType::ScopedLockType sl (s->queueLock);
            s->lastListeners.clear();
            s->messageQueue.clear (true);
            s->fifo.reset();
        }

        {
            const std::lock_guard<std::mutex> g (s->ownerMutex);
            s->owner = nullptr;
            // A delivery under way on the message thread frees it when it ends.
            if (s->deliveries > 0)
            {
                s.release();
                return;
            }
        }

        // A delivery the message thread is about to begin still reaches the
        // state: off that thread it is freed there, after it.
        auto* mm = MessageManager::getInstanceWithoutCreating();
        if (mm != nullptr && ! mm->isThisTheMessageThread())
            MessageManager::callAsync ([keep = std::shared_ptr<State> (s.release())] {});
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
            // A listener may delete the owner, and this notifier with it.
            if (! listeners.call ([&] (Listener& l) { l.newMessage (*event); }))
                return;
            if (auto* s = state.load (std::memory_order_acquire))
                s->lastListeners.call ([&] (Listener& l) { l.newMessage (*event); });
            return;
        }

        auto* s = &getOrMakeState();
        while (! beingDestroyed)
        {
            {
                const typename LockType::ScopedLockType sl (s->queueLock);
                if (s->fifo.getFreeSpace() > 0)
                {
                    int start1, size1, start2, size2;
                    s->fifo.prepareToWrite (1, start1, size1, start2, size2);
                    const int index = size1 > 0 ? start1 : start2;

                    while (s->messageQueue.size() <= index)
                        s->messageQueue.add (nullptr);

                    s->messageQueue.set (index, event.release(), true);
                    s->fifo.finishedWrite (1);
                }
            }

            if (event == nullptr)
            {
                s->triggerAsyncUpdate();
                return;
            }

            if (canDropMessages)
            {
                // The newest event is the one lost; the next batch asks for a resync.
                droppedSinceLastDelivery = true;
                s->triggerAsyncUpdate();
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
            getOrMakeState().lastListeners.add (l);
    }

    void removeListener (Listener* l)
    {
        if (l == nullptr || beingDestroyed)
            return;

        listeners.remove (l);
        if (auto* s = state.load (std::memory_order_acquire))
            s->lastListeners.remove (l);
    }

    /** Deletes every pending event without delivering it; listeners stay. */
    void discardPendingMessages()
    {
        droppedSinceLastDelivery = false;
        auto* s = state.load (std::memory_order_acquire);
        if (s == nullptr)
            return;

        s->cancelPendingUpdate();
        const typename LockType::ScopedLockType sl (s->queueLock);
        s->messageQueue.clear (true);
        s->fifo.reset();
        droppedSinceLastDelivery = false;
    }

    bool isBeingDestroyed() const noexcept      { return beingDestroyed; }
    int getCapacity() const noexcept            { return fifoSize; }

    int getNumPendingMessages() const noexcept
    {
        auto* s = state.load (std::memory_order_acquire);
        return s != nullptr ? s->fifo.getNumReady() : 0;
    }

    bool hasListeners() const
    {
        if (! listeners.isEmpty())
            return true;

        auto* s = state.load (std::memory_order_acquire);
        return s != nullptr && ! s->lastListeners.isEmpty();
    }

    /** Delivers what is pending now; message thread only. */
    void deliverPendingMessages()
    {
        JUCE_ASSERT_MESSAGE_THREAD
        if (auto* s = state.load (std::memory_order_acquire))
        {
            s->cancelPendingUpdate();
            deliver (*s);
        }
    }

private:
    struct State : public AsyncUpdater
    {
        State (QueuedNotifier& o, int size) : owner (&o), fifo (size) {}
        ~State() override   { cancelPendingUpdate(); }

        void handleAsyncUpdate() override   { deliver (*this); }

        /** Guards owner (null once the notifier is gone) and deliveries. */
        std::mutex ownerMutex;
        QueuedNotifier* owner;
        int deliveries = 0;
        AbstractFifo fifo;
        OwnedArray<EventType, CriticalSection> messageQueue;
        LockType queueLock;
        ListenerArray lastListeners;
    };

    State& getOrMakeState()
    {
        return madeOnce (state, [this] { return std::make_unique<State> (*this, fifoSize); });
    }

    /** On the message thread. The notifier may be deleted on another thread
        meanwhile: it is reached only under the state's owner mutex, each walk
        of its listeners begins under that mutex, and the state outlives the
        delivery. */
    static void deliver (State& s)
    {
        std::unique_lock<std::mutex> g (s.ownerMutex);
        if (s.owner == nullptr || s.owner->beingDestroyed)
            return;
        ++s.deliveries;
        const bool resync = s.owner->droppedSinceLastDelivery.exchange (false);
        g.unlock();

        OwnedArray<EventType> batch;
        {
            const typename LockType::ScopedLockType sl (s.queueLock);
            const int ready = s.fifo.getNumReady();
            int start1, size1, start2, size2;
            s.fifo.prepareToRead (ready, start1, size1, start2, size2);

            auto collect = [&] (int start, int size)
            {
                for (int i = start; i < start + size; ++i)
                {
                    if (i >= s.messageQueue.size())
                        break;
                    if (auto* e = s.messageQueue.getUnchecked (i))
                    {
                        s.messageQueue.set (i, nullptr, false);
                        batch.add (e);
                    }
                }
            };
            collect (start1, size1);
            collect (start2, size2);
            s.fifo.finishedRead (size1 + size2);
        }

        // False once the notifier has gone; otherwise the walk has run.
        auto walkOwnersListeners = [&] (auto&& callback)
        {
            g.lock();
            if (s.owner == nullptr)
            {
                g.unlock();
                return false;
            }
            s.owner->listeners.callReleasing (g, callback);
            return true;
        };

        bool ownerAlive = true;
        for (auto* e : batch)
            if (! (ownerAlive = walkOwnersListeners ([e] (Listener& l) { l.newMessage (*e); })))
                break;

        if (ownerAlive && ! batch.isEmpty())
        {
            auto* newest = batch.getLast();
            s.lastListeners.call ([newest] (Listener& l) { l.newMessage (*newest); });
        }

        if (ownerAlive && resync && walkOwnersListeners ([] (Listener& l) { l.messagesDropped(); }))
            s.lastListeners.call ([] (Listener& l) { l.messagesDropped(); });

        g.lock();
        const bool orphaned = --s.deliveries == 0 && s.owner == nullptr;
        g.unlock();
        if (orphaned)
            delete &s;
    }

    // The flags beside the size: every object of the tree has a notifier.
    const bool canDropMessages;
    std::atomic<bool> beingDestroyed { false };
    std::atomic<bool> droppedSinceLastDelivery { false };
    const int fifoSize;
    std::atomic<State*> state { nullptr };
    SafeListenerList<Listener, true> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QueuedNotifier)
};

} // namespace juce
