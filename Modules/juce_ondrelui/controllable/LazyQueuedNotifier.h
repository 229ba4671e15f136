#pragma once

namespace juce
{

/** A QueuedNotifier made by its first listener. Most objects of a large show
    are never watched from the message thread, and an empty notifier would
    still be most of their listener bookkeeping; until a listener comes, events
    have no one to reach and are dropped, as an empty notifier drops them.

    Any thread may add the first listener: the notifier is made once. It lives
    until this object goes, so a removal, a post or a delivery never meets a
    half-made or freed one. */
template <typename EventType>
class LazyQueuedNotifier
{
public:
    using Notifier = QueuedNotifier<EventType, CriticalSection>;
    using Listener = typename Notifier::Listener;

    explicit LazyQueuedNotifier (int queueCapacity) noexcept : capacity (queueCapacity) {}

    ~LazyQueuedNotifier()
    {
        delete made.exchange (nullptr, std::memory_order_acq_rel);
    }

    void addListener (Listener* l)
    {
        if (l != nullptr)
            getOrMake().addListener (l);
    }

    void addAsyncCoalescedListener (Listener* l)
    {
        if (l != nullptr)
            getOrMake().addAsyncCoalescedListener (l);
    }

    void removeListener (Listener* l)
    {
        if (auto* n = get())
            n->removeListener (l);
    }

    /** Takes ownership of the event, delivered or not. */
    void addMessage (EventType* e)
    {
        std::unique_ptr<EventType> event (e);
        if (auto* n = get())
            n->addMessage (event.release());
    }

    void addMessage (std::unique_ptr<EventType> event)     { addMessage (event.release()); }

    bool hasListeners() const
    {
        auto* n = get();
        return n != nullptr && n->hasListeners();
    }

    int getNumPendingMessages() const
    {
        auto* n = get();
        return n != nullptr ? n->getNumPendingMessages() : 0;
    }

    void discardPendingMessages()
    {
        if (auto* n = get())
            n->discardPendingMessages();
    }

    /** Message thread only. */
    void deliverPendingMessages()
    {
        if (auto* n = get())
            n->deliverPendingMessages();
    }

    int getCapacity() const noexcept    { return capacity; }

private:
    Notifier* get() const noexcept      { return made.load (std::memory_order_acquire); }

    Notifier& getOrMake()
    {
        return madeOnce (made, [this] { return std::make_unique<Notifier> (capacity); });
    }

    const int capacity;
    std::atomic<Notifier*> made { nullptr };

    JUCE_DECLARE_NON_COPYABLE (LazyQueuedNotifier)
};

} // namespace juce
