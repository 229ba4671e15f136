#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <climits>
#include <functional>
#include <type_traits>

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
        slide    // a taken ID slides in the direction of the change; loading takes the saved ID
    };

    ObjectRegistry (juce::CriticalSection& serialLockToUse, juce::CriticalSection& mapLockToUse, Rule r, bool followsUseAnother)
        : serialLock (serialLockToUse), mapLock (mapLockToUse), rule (r), follows (followsUseAnother) {}

    /** Run with the serial lock held, after the object has its key. */
    std::function<void (T*)> onRegistered;
    /** Run with the serial lock held, after the object has left the map. */
    std::function<void (T*)> onUnregistered;
    /** Slide kinds: references to oldId now go to newId. */
    std::function<void (int oldId, int newId)> onIdMoved;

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
        const juce::ScopedLock ml (mapLock);
        for (typename juce::HashMap<int, T*>::Iterator it (map); it.next();)
            if (it.getValue() != nullptr)
                result.add (it.getValue());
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
    }

private:
    juce::CriticalSection& serialLock;
    juce::CriticalSection& mapLock;
    const Rule rule;
    const bool follows;
    juce::HashMap<int, T*> map;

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
            for (typename juce::HashMap<int, T*>::Iterator it (map); it.next();)
                if (it.getValue() == o)
                    return it.getKey();
            return 0;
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
        map.removeValue (o);
    }

    void store (T* o, int key)
    {
        {
            const juce::ScopedLock ml (mapLock);
            map.set (key, o);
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

        if (swap && oldId != 0)
        {
            T* holder = at (id);
            if (holder != nullptr && holder != o)
            {
                if (onUnregistered)
                    onUnregistered (o);
                registerSwapping (holder, oldId, false);
            }
        }

        juce::int64 key = id;
        while (key < INT_MAX && at ((int) key) != nullptr)
            ++key;
        if (at ((int) key) != nullptr)    // nothing free above: keep the old key
            key = oldId;

        store (o, (int) key);
        if (onRegistered)
            onRegistered (o);
    }

    void registerSliding (T* o, int a)
    {
        if (holds (a, o))
            return;

        const int b = getRegisteredId (o);
        removeEntries (o);
        T* holder = at (a);

        if (isLoadingData (o) && holder != nullptr && b > 0)
        {
            // The saved ID wins; the holder takes the one this object had.
            registerSliding (holder, b);
        }
        else
        {
            juce::int64 c = a;
            const int step = a < b ? -1 : 1;
            while (c > 0 && c < INT_MAX && at ((int) c) != nullptr)
                c += step;
            if (c <= 0 || at ((int) c) != nullptr)
                c = b;
            a = (int) c;
        }

        store (o, a);
        if (onRegistered)
            onRegistered (o);

        if (b != 0 && b != a && onIdMoved)
            onIdMoved (b, a);
    }

    JUCE_DECLARE_NON_COPYABLE (ObjectRegistry)
};
