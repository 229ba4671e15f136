#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <type_traits>
#include "BrainCycleClient.h"

/** The objects of one kind waiting for the next engine cycle: producers on
    any thread append to the incoming list, the cycle takes it over in one
    exchange and walks it as its working list. An object stands at most once
    in the incoming list. Removal (an object being destroyed) nulls its places
    in the working list instead of shifting them, so a walk by index never
    skips or repeats an entry; the walk skips nulls.

    The list lock is a leaf: nothing else is taken while it is held. */
template <typename T = BrainCycleClient>
class PendingList
{
    static_assert (std::is_base_of_v<BrainCycleClient, T>, "a pending object is a BrainCycleClient");

public:
    /** kindTag: the object's getCycleKind() must equal it (null: no check). */
    PendingList (juce::CriticalSection& listLockToUse, const char* kindTagToCheck = nullptr)
        : listLock (listLockToUse), kindTag (kindTagToCheck) {}

    bool accepts (T* o) const
    {
        if (o == nullptr)
            return false;
        return kindTag == nullptr || o->getCycleKind() == kindTag;
    }

    /** Any thread. */
    void queue (T* o)
    {
        if (! accepts (o))
            return;
        const juce::ScopedLock sl (listLock);
        incoming.addIfNotAlreadyThere (o);
    }

    /** Any thread; the object's destructor calls it. */
    void remove (T* o)
    {
        if (o == nullptr)
            return;
        const juce::ScopedLock sl (listLock);
        incoming.removeAllInstancesOf (o);
        for (int i = 0; i < working.size(); ++i)
            if (working.getUnchecked (i) == o)
                working.setUnchecked (i, nullptr);
    }

    /** Engine thread: exchange the lists when something is waiting. */
    void takeIncoming()
    {
        const juce::ScopedLock sl (listLock);
        working.clearQuick();
        if (! incoming.isEmpty())
            working.swapWith (incoming);
    }

    /** Engine thread: f (T*) for every live entry of the working list, in
        order; an object queued again inside f waits for the next cycle. */
    template <typename Function>
    void processWorking (Function&& f)
    {
        for (int i = 0;; ++i)
        {
            T* o = nullptr;
            {
                const juce::ScopedLock sl (listLock);
                if (i >= working.size())
                    break;
                o = working.getUnchecked (i);
            }
            if (o != nullptr)
                f (o);
        }

        const juce::ScopedLock sl (listLock);
        working.clearQuick();
    }

    void clear()
    {
        const juce::ScopedLock sl (listLock);
        incoming.clear();
        for (int i = 0; i < working.size(); ++i)
            working.setUnchecked (i, nullptr);
    }

    bool isQueued (T* o) const
    {
        const juce::ScopedLock sl (listLock);
        return incoming.contains (o);
    }

    int getNumQueued() const
    {
        const juce::ScopedLock sl (listLock);
        return incoming.size();
    }

private:
    juce::CriticalSection& listLock;
    const char* kindTag;
    juce::Array<T*> incoming, working;

    JUCE_DECLARE_NON_COPYABLE (PendingList)
};
