#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <atomic>
#include <climits>
#include <functional>
#include <iterator>
#include <map>
#include <type_traits>
#include <unordered_map>

namespace brainregistry
{
    template <typename T, typename = void> struct HasUseAnother : std::false_type {};
    template <typename T> struct HasUseAnother<T, std::void_t<decltype (std::declval<T&>().useAnother)>> : std::true_type {};

    template <typename T, typename = void> struct HasRegisteredId : std::false_type {};
    template <typename T> struct HasRegisteredId<T, std::void_t<decltype (std::declval<T&>().registeredId)>> : std::true_type {};

    template <typename T, typename = void> struct HasLoadingFlag : std::false_type {};
    template <typename T> struct HasLoadingFlag<T, std::void_t<decltype (std::declval<T&>().isCurrentlyLoadingData)>> : std::true_type {};
}

/** The objects of one kind by their "ID": a map from key to a non-owning
    pointer. The object carries `juce::IntParameter* id`, usually
    `int registeredId` (else the registry's own key stands for it) and, for
    the kinds whose lookups follow it, `juce::IntParameter* useAnother`.

    Besides the map from key to object it keeps the reverse map (object to
    key) and the runs of consecutive taken keys, so a registration that meets
    a taken key finds the next free one above or below in one step, however
    many objects are registered: loading or creating N objects costs O(N).

    Two locks are given by the owner: the serial lock, held for a whole
    registration or unregistration (parameter changes and hooks included), and
    the map lock, held only around map accesses, so a lookup from any thread
    never waits for a hook and never takes part in a lock order. */
template <typename T>
class ObjectRegistry
{
public:
    enum class Rule
    {
        swap,    // a taken ID goes to the next free one above; a renumbering swaps with the holder
        slide    // a taken ID slides in the direction of the change
    };

    /** The ID an object gets while it loads its data (its loading flag is
        set), for every rule: during a project load (this flag set) its saved
        ID wins and the holder takes the key the loading object had; outside
        one (paste, duplicate, import, undo of a removal) it takes the next
        free ID at or above the saved one and the holder keeps its own. Only
        an edit of an existing object's own "ID" swaps or slides, and only
        that moves references (onIdMoved). */
    const std::atomic<bool>* projectLoading = nullptr;

    ObjectRegistry (juce::CriticalSection& serialLockToUse, juce::CriticalSection& mapLockToUse, Rule r, bool followsUseAnother)
        : serialLock (serialLockToUse), mapLock (mapLockToUse), rule (r), follows (followsUseAnother) {}

    /** Run with the serial lock held, after the object has its key. */
    std::function<void (T*)> onRegistered;
    /** Run with the serial lock held, after the object has left the map. */
    std::function<void (T*)> onUnregistered;
    /** Slide kinds: references to oldId now go to newId. */
    std::function<void (int oldId, int newId)> onIdMoved;
    /** After exchange: references to a now go to b and those to b to a. */
    std::function<void (int a, int b)> onIdsExchanged;

    void registerObject (T* o, int id, bool swap = false)
    {
        if (o == nullptr)
            return;

        const juce::ScopedLock sl (serialLock);
        if (rule == Rule::swap)
            registerSwapping (o, id, swap);
        else
            registerSliding (o, id);
    }

    void unregisterObject (T* o)
    {
        if (o == nullptr)
            return;

        const juce::ScopedLock sl (serialLock);
        removeEntries (o);
        if (onUnregistered)
            onUnregistered (o);
    }

    /** Gives two registered objects each other's key in one step: neither
        passes through another key, so no third object is disturbed. The
        "ID" parameters follow; false when either is not registered. */
    bool exchange (T* a, T* b)
    {
        if (a == nullptr || b == nullptr || a == b)
            return false;

        const juce::ScopedLock sl (serialLock);
        int ka = 0, kb = 0;
        {
            const juce::ScopedLock ml (mapLock);
            const auto ia = keys.find (a), ib = keys.find (b);
            if (ia == keys.end() || ib == keys.end())
                return false;
            ka = ia->second;
            kb = ib->second;
            map.set (ka, b);
            map.set (kb, a);
            ia->second = kb;
            ib->second = ka;
        }
        if constexpr (brainregistry::HasRegisteredId<T>::value)
        {
            a->registeredId = kb;
            b->registeredId = ka;
        }
        // Each already holds its new key: the registrations these changes ask for do nothing.
        if (a->id != nullptr)
            a->id->setValue (kb);
        if (b->id != nullptr)
            b->id->setValue (ka);
        if (onIdsExchanged)
            onIdsExchanged (ka, kb);
        return true;
    }

    /** Any thread. followUseAnother goes one level through "Use another". */
    T* get (int id, bool followUseAnother = false) const
    {
        const juce::ScopedLock ml (mapLock);
        T* o = map[id];
        if (o == nullptr || ! followUseAnother || ! follows)
            return o;

        const int other = getUseAnother (o);
        if (other <= 0)
            return o;
        return map[other];
    }

    bool isTaken (int id) const
    {
        const juce::ScopedLock ml (mapLock);
        return map[id] != nullptr;
    }

    /** The registered objects in the map's iteration order. */
    juce::Array<T*> getAll() const
    {
        juce::Array<T*> result;
        appendAll (result);
        return result;
    }

    /** getAll's objects appended to out: a list kept from call to call
        allocates nothing once it has grown. */
    template <typename Base>
    void appendAll (juce::Array<Base*>& out) const
    {
        const juce::ScopedLock ml (mapLock);
        for (typename juce::HashMap<int, T*>::Iterator it (map); it.next();)
            if (it.getValue() != nullptr)
                out.add (it.getValue());
    }

    /** The registered IDs from lo to hi (both included), ascending: a walk
        over a range costs what is registered, never the width of the range. */
    juce::Array<int> getIdsBetween (int lo, int hi) const
    {
        juce::Array<int> result;
        if (lo > hi)
            return result;

        const juce::ScopedLock ml (mapLock);
        // The runs of taken keys are sorted and hold exactly the map's keys:
        // start at the run that holds or follows lo and stop past hi.
        auto run = takenRuns.upper_bound (lo);
        if (run != takenRuns.begin() && std::prev (run)->second >= lo)
            --run;
        for (; run != takenRuns.end() && run->first <= hi; ++run)
            for (juce::int64 key = juce::jmax ((juce::int64) lo, run->first), last = juce::jmin ((juce::int64) hi, run->second);
                 key <= last; ++key)
                if (map[(int) key] != nullptr)
                    result.add ((int) key);
        return result;
    }

    int size() const
    {
        const juce::ScopedLock ml (mapLock);
        return map.size();
    }

    void clear()
    {
        const juce::ScopedLock sl (serialLock);
        const juce::ScopedLock ml (mapLock);
        map.clear();
        keys.clear();
        takenRuns.clear();
    }

private:
    juce::CriticalSection& serialLock;
    juce::CriticalSection& mapLock;
    const Rule rule;
    const bool follows;
    juce::HashMap<int, T*> map;
    std::unordered_map<T*, int> keys;      // the reverse of map
    std::map<juce::int64, juce::int64> takenRuns;   // first key -> last key of each run of taken keys

    static int getUseAnother (T* o)
    {
        if constexpr (brainregistry::HasUseAnother<T>::value)
            return o->useAnother != nullptr ? o->useAnother->intValue() : 0;
        else
            return 0;
    }

    static bool isLoadingData (T* o)
    {
        if constexpr (brainregistry::HasLoadingFlag<T>::value)
            return o->isCurrentlyLoadingData;
        else
            return false;
    }

    /** The key the object is registered under (0: none); the object's own
        `registeredId` when it has one, which keeps its value after removal. */
    int getRegisteredId (T* o) const
    {
        if constexpr (brainregistry::HasRegisteredId<T>::value)
        {
            return o->registeredId;
        }
        else
        {
            const juce::ScopedLock ml (mapLock);
            const auto found = keys.find (o);
            return found != keys.end() ? found->second : 0;
        }
    }

    bool holds (int id, T* o) const
    {
        const juce::ScopedLock ml (mapLock);
        return map.contains (id) && map[id] == o;
    }

    T* at (int id) const
    {
        const juce::ScopedLock ml (mapLock);
        return map[id];
    }

    void removeEntries (T* o)
    {
        const juce::ScopedLock ml (mapLock);
        const auto found = keys.find (o);
        if (found == keys.end())
            return;

        const int key = found->second;
        keys.erase (found);
        map.remove (key);
        markFree (key);
    }

    using Runs = std::map<juce::int64, juce::int64>;

    /** The run of taken keys holding key, or end(). Map lock held. */
    Runs::iterator runHolding (juce::int64 key)
    {
        auto it = takenRuns.upper_bound (key);
        if (it == takenRuns.begin())
            return takenRuns.end();
        --it;
        return key <= it->second ? it : takenRuns.end();
    }

    void markTaken (juce::int64 key)
    {
        if (runHolding (key) != takenRuns.end())
            return;

        auto next = takenRuns.find (key + 1);
        const auto last = next != takenRuns.end() ? next->second : key;
        if (next != takenRuns.end())
            takenRuns.erase (next);

        auto before = runHolding (key - 1);
        if (before != takenRuns.end())
            before->second = last;
        else
            takenRuns[key] = last;
    }

    void markFree (juce::int64 key)
    {
        auto run = runHolding (key);
        if (run == takenRuns.end())
            return;

        const auto first = run->first, last = run->second;
        takenRuns.erase (run);
        if (first < key)
            takenRuns[first] = key - 1;
        if (key < last)
            takenRuns[key + 1] = last;
    }

    /** The first free key from `from` on in the direction of step (+1 or -1);
        it can lie outside the int range. The runs are maximal, so the key
        next to a run is free. */
    juce::int64 nextFree (int from, int step)
    {
        const juce::ScopedLock ml (mapLock);
        auto run = runHolding (from);
        if (run == takenRuns.end())
            return from;
        return step > 0 ? run->second + 1 : run->first - 1;
    }

    void store (T* o, int key)
    {
        {
            const juce::ScopedLock ml (mapLock);
            if (T* previous = map[key]; previous != nullptr && previous != o)
                keys.erase (previous);
            if (const auto old = keys.find (o); old != keys.end() && old->second != key)
            {
                map.remove (old->second);
                markFree (old->second);
            }
            map.set (key, o);
            keys[o] = key;
            markTaken (key);
        }
        if constexpr (brainregistry::HasRegisteredId<T>::value)
            o->registeredId = key;
        if (o->id != nullptr)
            o->id->setValue (key);
    }

    void registerSwapping (T* o, int id, bool swap)
    {
        if (holds (id, o))
            return;

        const int oldId = getRegisteredId (o);
        removeEntries (o);

        if (isLoadingData (o))
        {
            if (T* holder = at (id); holder != nullptr && holder != o && oldId != 0 && isProjectLoading())
                registerSwapping (holder, oldId, false);
        }
        else if (swap && oldId != 0)
        {
            T* holder = at (id);
            if (holder != nullptr && holder != o)
            {
                if (onUnregistered)
                    onUnregistered (o);
                registerSwapping (holder, oldId, false);
            }
        }

        const juce::int64 key = nextFree (id, 1);
        store (o, key > INT_MAX ? oldId : (int) key);    // nothing free above: keep the old key
        if (onRegistered)
            onRegistered (o);
    }

    void registerSliding (T* o, int a, bool moveReferences = true)
    {
        if (holds (a, o))
            return;

        const int b = getRegisteredId (o);
        removeEntries (o);
        T* holder = at (a);
        const bool loading = isLoadingData (o);

        if (loading && isProjectLoading())
        {
            if (holder != nullptr && b > 0)
                registerSliding (holder, b, false);   // the file's references name the saved IDs
        }
        else
        {
            const juce::int64 c = a > 0 ? nextFree (a, loading || a >= b ? 1 : -1) : 0;
            a = c <= 0 || c > INT_MAX ? b : (int) c;
        }

        store (o, a);
        if (onRegistered)
            onRegistered (o);

        if (moveReferences && ! loading && b != 0 && b != a && onIdMoved)
            onIdMoved (b, a);
    }

    bool isProjectLoading() const   { return projectLoading != nullptr && projectLoading->load(); }

    JUCE_DECLARE_NON_COPYABLE (ObjectRegistry)
};
