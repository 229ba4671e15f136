#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace juce
{

/** The bookkeeping lock of a SafeListenerList, shared by many lists.

    A list takes it only to read or edit its own members and walks, never
    while a listener runs, so it is a leaf: nothing is taken inside it. Lists
    share a few of them (chosen by address) so that a list costs no more
    than its array. */
struct SafeListenerListLock
{
    std::mutex mutex;
    std::condition_variable callEnded;
    int waiters = 0;

    static SafeListenerListLock& forList (std::uintptr_t listAddress) noexcept;
};

/** A listener list that calls its listeners without holding a lock.

    A listener may add and remove listeners (itself too) and may delete the
    list's owner from inside its call: a walk skips a listener removed before
    its turn, calls none added after it began, and stops when the list is
    gone. remove() from another thread waits while that listener is being
    called elsewhere, so once remove() has returned the listener is never
    called again and may be deleted. A listener that removes itself from
    inside its own call does not wait.

    Walks go from the last added listener to the first, as juce::ListenerList
    does, or in the order of addition with FirstAddedFirst. One listener
    needs no allocation: the list is three words until a second one comes. */
template <class ListenerClass, bool FirstAddedFirst = false>
class SafeListenerList
{
public:
    SafeListenerList() = default;

    ~SafeListenerList()
    {
        // Walks under way keep their own state on their callers' stacks.
        const std::lock_guard<std::mutex> sl (lock().mutex);
        for (auto* w = walks; w != nullptr; w = w->next)
            w->listGone = true;
        walks = nullptr;
        delete arrayLocked();
    }

    void add (ListenerClass* l)
    {
        if (l == nullptr)
            return;

        const std::lock_guard<std::mutex> sl (lock().mutex);
        if (indexOfLocked (l) >= 0)
            return;

        jassert ((reinterpret_cast<std::uintptr_t> (l) & arrayTag) == 0);
        if (slot == 0)
        {
            slot = reinterpret_cast<std::uintptr_t> (l);
        }
        else
        {
            auto* all = arrayLocked();
            if (all == nullptr)
            {
                all = new Many();
                all->add (reinterpret_cast<ListenerClass*> (slot));
                slot = reinterpret_cast<std::uintptr_t> (all) | arrayTag;
            }
            all->add (l);
        }
        count.store (sizeLocked(), std::memory_order_release);
    }

    void remove (ListenerClass* l)
    {
        if (l == nullptr)
            return;

        std::unique_lock<std::mutex> sl (lock().mutex);
        const int index = indexOfLocked (l);
        if (index >= 0)
        {
            if (auto* all = arrayLocked())
                all->removeAt (index);
            else
                slot = 0;
            count.store (sizeLocked(), std::memory_order_release);

            for (auto* w = walks; w != nullptr; w = w->next)
                w->removedAt (index);
        }

        // A call under way on another thread ends before the caller may delete l.
        const auto me = std::this_thread::get_id();
        auto calledElsewhere = [&]
        {
            for (auto* w = walks; w != nullptr; w = w->next)
                if (w->calling == l && w->thread != me)
                    return true;
            return false;
        };

        if (calledElsewhere())
        {
            ++lock().waiters;
            lock().callEnded.wait (sl, [&] { return ! calledElsewhere(); });
            --lock().waiters;
        }
    }

    void clear()
    {
        const std::lock_guard<std::mutex> sl (lock().mutex);
        if (auto* all = arrayLocked())
            all->clear();
        else
            slot = 0;
        count.store (0, std::memory_order_release);
        for (auto* w = walks; w != nullptr; w = w->next)
            w->stop();
    }

    /** Without the lock: most lists are empty when their owner tells them
        something, and a walk of an empty list would take it three times. */
    int size() const noexcept               { return count.load (std::memory_order_acquire); }
    bool isEmpty() const noexcept           { return size() == 0; }

    bool contains (ListenerClass* l) const
    {
        const std::lock_guard<std::mutex> sl (lock().mutex);
        return indexOfLocked (l) >= 0;
    }

    /** A copy of the listeners, in the order they were added. */
    Array<ListenerClass*> getListeners() const
    {
        const std::lock_guard<std::mutex> sl (lock().mutex);
        Array<ListenerClass*> copy;
        if (auto* all = arrayLocked())
            copy.addArray (all->items);
        else if (slot != 0)
            copy.add (reinterpret_cast<ListenerClass*> (slot));
        return copy;
    }

    struct DummyBailOutChecker
    {
        bool shouldBailOut() const noexcept     { return false; }
    };

    /** The calls return false when a listener deleted the list (its owner
        went): the caller then touches nothing of the owner. */
    template <typename Callback>
    bool call (Callback&& callback)
    {
        return callChecked (DummyBailOutChecker(), std::forward<Callback> (callback));
    }

    template <typename Callback>
    bool callExcluding (ListenerClass* excluded, Callback&& callback)
    {
        return callCheckedExcluding (excluded, DummyBailOutChecker(), std::forward<Callback> (callback));
    }

    template <typename BailOutChecker, typename Callback>
    bool callChecked (const BailOutChecker& checker, Callback&& callback)
    {
        return callCheckedExcluding (nullptr, checker, std::forward<Callback> (callback));
    }

    template <typename BailOutChecker, typename Callback>
    bool callCheckedExcluding (ListenerClass* excluded, const BailOutChecker& checker, Callback&& callback)
    {
        // A listener added meanwhile is one added after the walk began.
        if (isEmpty())
            return true;

        Walk walk (*this);
        while (ListenerClass* l = walk.nextListener (excluded, checker))
            callback (*l);
        return ! walk.listWasDeleted();
    }

    /** As call(), for a list another thread may delete with its owner: the
        caller holds `guard` (a std::unique_lock), which keeps the owner from
        going until the walk is registered; the list's destructor then ends
        the walk. The guard is released before any listener is called. */
    template <typename Guard, typename Callback>
    void callReleasing (Guard& guard, Callback&& callback)
    {
        if (isEmpty())
        {
            guard.unlock();
            return;
        }

        Walk walk (*this);
        guard.unlock();
        while (ListenerClass* l = walk.nextListener (nullptr, DummyBailOutChecker()))
            callback (*l);
    }

private:
    struct Walk
    {
        explicit Walk (SafeListenerList& l) : list (l), lockRef (l.lock())
        {
            const std::lock_guard<std::mutex> sl (lockRef.mutex);
            end = list.sizeLocked();
            next_ = FirstAddedFirst ? 0 : end - 1;
            next = list.walks;
            list.walks = this;
        }

        ~Walk()
        {
            const std::lock_guard<std::mutex> sl (lockRef.mutex);
            finishCallLocked();
            if (! listGone)
                for (Walk** w = &list.walks; *w != nullptr; w = &(*w)->next)
                    if (*w == this)
                    {
                        *w = next;
                        break;
                    }
        }

        /** The next listener to call, null when the walk is over. */
        template <typename BailOutChecker>
        ListenerClass* nextListener (ListenerClass* excluded, const BailOutChecker& checker)
        {
            {
                const std::lock_guard<std::mutex> sl (lockRef.mutex);
                finishCallLocked();
                if (listGone)
                    return nullptr;
            }

            // The checker looks at the caller's objects: asked with no lock held.
            if (checker.shouldBailOut())
                return nullptr;

            const std::lock_guard<std::mutex> sl (lockRef.mutex);
            if (listGone)
                return nullptr;

            for (;;)
            {
                const int index = next_;
                if (FirstAddedFirst ? index >= end : index < 0)
                    return nullptr;

                next_ += FirstAddedFirst ? 1 : -1;
                auto* l = list.atLocked (index);
                if (l != excluded)
                {
                    calling = l;
                    return l;
                }
            }
        }

        bool listWasDeleted() const
        {
            const std::lock_guard<std::mutex> sl (lockRef.mutex);
            return listGone;
        }

        /** Keeps the walk on the listeners left after one at index went. */
        void removedAt (int index) noexcept
        {
            if (FirstAddedFirst)
            {
                if (index < next_)  --next_;
                if (index < end)    --end;
            }
            else if (index <= next_)
            {
                --next_;
            }
        }

        void stop() noexcept
        {
            end = 0;
            next_ = FirstAddedFirst ? 0 : -1;
        }

        void finishCallLocked()
        {
            if (calling == nullptr)
                return;
            calling = nullptr;
            if (lockRef.waiters > 0)
                lockRef.callEnded.notify_all();
        }

        SafeListenerList& list;
        SafeListenerListLock& lockRef;
        Walk* next = nullptr;
        ListenerClass* calling = nullptr;
        const std::thread::id thread = std::this_thread::get_id();
        int next_ = 0, end = 0;
        bool listGone = false;

        JUCE_DECLARE_NON_COPYABLE (Walk)
    };

    static constexpr std::uintptr_t arrayTag = 1;

    /** Every listener once there were two. A long list (a channel type that
        each value of a large show's cues links to) also keeps them in a set,
        so that adding one, or removing one it does not hold, searches
        nothing. */
    struct Many
    {
        static constexpr int setFrom = 32;

        Array<ListenerClass*> items;
        std::unique_ptr<std::unordered_set<ListenerClass*>> members;

        int indexOf (ListenerClass* l) const
        {
            if (members != nullptr && members->count (l) == 0)
                return -1;
            // From the end: an owner deletes its children the last one
            // first, and they leave the lists they joined in that order.
            for (int i = items.size(); --i >= 0;)
                if (items.getUnchecked (i) == l)
                    return i;
            return -1;
        }

        void add (ListenerClass* l)
        {
            items.add (l);
            if (members != nullptr)
                members->insert (l);
            else if (items.size() >= setFrom)
                members = std::make_unique<std::unordered_set<ListenerClass*>> (items.begin(), items.end());
        }

        void removeAt (int index)
        {
            if (members != nullptr)
                members->erase (items.getUnchecked (index));
            items.remove (index);
        }

        void clear()
        {
            items.clearQuick();
            members.reset();
        }
    };

    /** Every listener, once there were two; null before. */
    Many* arrayLocked() const noexcept
    {
        return (slot & arrayTag) != 0 ? reinterpret_cast<Many*> (slot & ~arrayTag) : nullptr;
    }

    int sizeLocked() const noexcept
    {
        if (auto* all = arrayLocked())
            return all->items.size();
        return slot != 0 ? 1 : 0;
    }

    ListenerClass* atLocked (int i) const noexcept
    {
        if (auto* all = arrayLocked())
            return all->items.getUnchecked (i);
        return reinterpret_cast<ListenerClass*> (slot);
    }

    int indexOfLocked (ListenerClass* l) const noexcept
    {
        if (auto* all = arrayLocked())
            return all->indexOf (l);
        return l != nullptr && slot == reinterpret_cast<std::uintptr_t> (l) ? 0 : -1;
    }

    // Found from the address each time rather than stored: lists are many.
    SafeListenerListLock& lock() const noexcept   { return SafeListenerListLock::forList (reinterpret_cast<std::uintptr_t> (this)); }
    /** The only listener, or (with arrayTag set) the array of all of them once there were two. */
    std::uintptr_t slot = 0;
    Walk* walks = nullptr;
    std::atomic<int> count { 0 };        // sizeLocked(), stored under the lock

    JUCE_DECLARE_NON_COPYABLE (SafeListenerList)
};

} // namespace juce
