#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "FadeCurve.h"

class Command;
class SubFixtureChannel;
class SubFixture;

/** What one source wants one channel to do: run through values (start to
    end; -1 as start is the channel's value at that moment, -1 as end a
    release) after a delay, over a fade, along an optional curve. Shared by
    pointer between commands, playbacks and the channel. Times are
    milliseconds of the Brain's clock. */
class ChannelValue
{
public:
    ChannelValue();
    ~ChannelValue();

    float currentValue = 0;
    float delay = 0;
    float fade = 0;

    /** Guards the lists and the fields written while the value is applied;
        taken before the channel's own lock. */
    juce::CriticalSection lock;

    juce::Array<float> values { -1.0f, -1.0f };
    /** One weight per value after the first, for a value run as a path; empty otherwise. */
    juce::Array<float> stepSizes;

    juce::int64 startTime = 0;
    juce::int64 fadeStartTime = 0;
    juce::int64 fadeEndTime = 0;

    /** The fade's shape, a copy taken when the value was computed; null: linear. */
    FadeCurvePtr curve;

    bool endReached = false;
    bool overridden = false;
    float progress = 0;
    bool isFadeDown = false;
    bool htpOverride = false;
    bool isTracked = true;
    bool canMoveInBlack = true;
    float moveInBlackDelay = 0;

    /** A cuelist's value that fades the cuelist out of its channel. */
    bool isRelease = false;
    /** The sub-fixture the command computed the value for; null for a release. */
    SubFixture* subFixture = nullptr;

    Command* parentCommand = nullptr;
    SubFixtureChannel* subFixtureChannel = nullptr;

    float totalStepSize = 0;

    /** Unlocked: callers hold the lock or own the value alone. -1 when empty. */
    float getStartValue() const;
    float getEndValue() const;

    /** The value at fade position p (0 start, 1 end), with currentValue
        standing in for every -1 entry. A degenerate step (zero length) gives
        its end value, so the result is always a number. */
    float getValueAt (double position, double currentValue);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelValue)
};

using ChannelValuePtr = std::shared_ptr<ChannelValue>;
