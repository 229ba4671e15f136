#pragma once

namespace juce
{

/** The owner's list of its lazily made members' slots, linked through the
    slots' own next pointer (given by the slot, whose member it is), in
    declaration order, kept under the owner's lock. */
namespace LazySlotList
{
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
}

} // namespace juce
