#pragma once

#include <atomic>

#include "Definitions/FixtureType/FixtureTypeChannel.h"

class Fixture;
class SubFixtureChannel;

/** One DMX channel of a fixture (two slots when 16-bit), written by the
    logical channels of its fixture-type channel: the active one with the
    highest logical priority wins, the last written among equals. */
class SubFixturePhysicalChannel
{
public:
    SubFixturePhysicalChannel();
    virtual ~SubFixturePhysicalChannel();

    juce::WeakReference<FixtureTypeChannel> fixtureTypeChannel;
    Fixture* parentFixture = nullptr;

    /** The channels that write here; the one that wrote last stands last. Under lock. */
    juce::Array<SubFixtureChannel*> writingChannels;
    juce::CriticalSection lock;

    /** Guarded by the Brain's outputLock. */
    std::atomic<bool> queuedForOutput { false };
    /** 0: 8-bit; otherwise the fine byte goes this many channels after the coarse one. */
    int fineOffset = 0;

    void writeValue();
    void moveToEnd (SubFixtureChannel* channel);
    void queueOutput();

    /** The logical channel shown now: active, highest priority, last among equals. */
    SubFixtureChannel* getWinner();

    /** The bytes for one patch: value 0..1 (clamped, NaN as 0) in the DMX
        range, 8-bit as one byte, 16-bit as coarse then fine. */
    static juce::Array<int> toDMXBytes (double value, bool sixteenBit);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubFixturePhysicalChannel)
};
