#pragma once

namespace juce
{

/** The owner's list of its lazily made members' slots, linked through the
    slots' own next pointer (given by the slot, whose member it is), in
    declaration order, kept under the owner's lock. */
namespace LazySlotList
{
    /** This thread's count of members its slots are making (building and adding). */
    inline int& membersBeingMade() noexcept
    {
        static thread_local int count = 0;
        return count;
    }

    /** While one lives, this thread builds and adds a member its slot makes:
        a save wrote the member's defaults before, so the saved form does not
        change, whatever the build sets of its own. */
    struct ScopedMaking
    {
        ScopedMaking() noexcept     { ++membersBeingMade(); }
        ~ScopedMaking()             { --membersBeingMade(); }
        JUCE_DECLARE_NON_COPYABLE (ScopedMaking)
    };

    inline bool isMakingOnThisThread() noexcept    { return membersBeingMade() > 0; }

    template <class Slot>
    void append (Slot*& head, Slot* slot, Slot* Slot::* next)
    {
        auto** tail = &head;
        while (*tail != nullptr)
            tail = &((*tail)->*next);
        *tail = slot;
    }

    template <class Slot>
    void remove (Slot*& head, Slot* slot, Slot* Slot::* next)
    {
        for (auto** s = &head; *s != nullptr; s = &((*s)->*next))
        {
            if (*s == slot)
            {
                *s = slot->*next;
                return;
            }
        }
    }

    /** Whether a member of this nice name, once made, would be found under
        name: by its short name, or its nice or lower-case name when asked. */
    inline bool answersTo (const char* niceName, const String& name, bool niceNameToo, bool lowerCaseToo)
    {
        if (name.isEmpty())
            return false;

        const String nice (niceName);
        if (niceNameToo && name == nice)
            return true;

        const String shortName = toShortName (nice, true);
        return name == shortName || (lowerCaseToo && name.equalsIgnoreCase (shortName));
    }
}

} // namespace juce
