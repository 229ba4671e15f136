#pragma once

#include <cstddef>
#include <new>

#include <atomic>

#include "Definitions/FixtureType/FixtureTypeChannel.h"

class Fixture;
class SubFixtureChannel;

/** One DMX channel of a fixture (two slots when 16-bit), written by the
    logical channels of its fixture-type channel: the active one with the
    highest logical priority wins, the last written among equals. */
class alignas (64) SubFixturePhysicalChannel
{
public:
    SubFixturePhysicalChannel();
    ~SubFixturePhysicalChannel();

    /** Packed in the engine's arena (ChannelArena): the cycle walks them in bulk. */
    static void* operator new (std::size_t size);
    static void* operator new (std::size_t size, std::align_val_t);
    static void operator delete (void* p, std::size_t size) noexcept;
    static void operator delete (void* p, std::size_t size, std::align_val_t) noexcept;

    // What the output reads comes first, in the object's first cache line.
    Fixture* parentFixture = nullptr;
    /** The only writer while there is one (numWriters 1), so the output
        need not reach into the list. */
    std::atomic<SubFixtureChannel*> soleWriter { nullptr };
    /** writingChannels' size, for readers that do not take the lock. */
    std::atomic<int> numWriters { 0 };

    /** The fixture-type channel's "DMX Channel", resolved with the
        fixture's output plan; noTypeChannel when the type channel is gone. */
    static constexpr int noTypeChannel = -1;
    int dmxChannel = noTypeChannel;

    /** Guarded by the Brain's outputLock. */
    std::atomic<bool> queuedForOutput { false };
    /** 0: 8-bit; otherwise the fine byte goes this many channels after the coarse one. */
    int fineOffset = 0;

    /** The channels that write here, each once from its first write. Added
        to under lock by the computation, removed from under the structure
        lock; the output reads it without a lock, after the computation. */
    juce::Array<SubFixtureChannel*> writingChannels;
    juce::CriticalSection lock;

    /** After a change of writingChannels, under lock. */
    void writersChanged();

    juce::WeakReference<FixtureTypeChannel> fixtureTypeChannel;

    void writeValue();
    /** writeValue with the winner given (null: none active). */
    void writeValueWith (SubFixtureChannel* winner);
    void moveToEnd (SubFixtureChannel* channel);
    void queueOutput();

    /** The logical channel shown now: active, highest priority, last among equals. */
    SubFixtureChannel* getWinner();

    /** The bytes for one patch: value 0..1 (clamped, NaN as 0) in the DMX
        range, 8-bit as one byte, 16-bit as coarse then fine. */
    static juce::Array<int> toDMXBytes (double value, bool sixteenBit);
    /** The same into two bytes; returns how many (1 or 2). */
    static int toDMXBytes (double value, bool sixteenBit, int* bytes) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubFixturePhysicalChannel)
};
