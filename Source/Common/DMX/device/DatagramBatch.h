#pragma once

#include "UDPDestination.h"

#include <array>

/** The datagrams one wake-up of the shared sender sends through one socket,
    handed to the system in one sendmmsg call instead of one call each. The
    bytes are not copied: whoever adds a datagram holds the lock that guards
    them (its device's send lock) until the batch has gone, so nothing
    changes them meanwhile and no later frame of that device can overtake
    the queued one. */
class DatagramBatch
{
public:
    static constexpr int capacity = 64;

    DatagramBatch() = default;
    ~DatagramBatch()                                { releaseLocks(); }

    /** The batch the calling thread collects into, or null: senders that
        find one queue their datagram instead of sending it. */
    static DatagramBatch* getCurrent() noexcept;
    /** Set by the shared sender around one wake-up; null ends it. */
    static void collectInto (DatagramBatch* batch) noexcept;

    bool isEmpty() const noexcept                   { return size == 0; }
    bool isFull() const noexcept                    { return size == capacity; }
    int getSize() const noexcept                    { return size; }

    /** Queues data for destination, which must be resolved, and enters
        heldLock once more, to be left when the batch is sent or cleared.
        False (nothing queued) when full or the destination is not resolved. */
    bool add (const UDPDestination& destination, const void* data, int numBytes, juce::CriticalSection& heldLock);

    /** Sends every queued datagram in order on socketHandle (a failed one is
        skipped, the rest still go), then clears. Returns how many went. */
    int sendFrom (int socketHandle);

    /** Drops what is queued and leaves the held locks. */
    void clear() noexcept                           { releaseLocks(); }

private:
    void releaseLocks() noexcept;

    std::array<mmsghdr, capacity> messages {};
    std::array<iovec, capacity> vectors {};
    std::array<juce::CriticalSection*, capacity> locks {};
    int size = 0;

    JUCE_DECLARE_NON_COPYABLE (DatagramBatch)
};
