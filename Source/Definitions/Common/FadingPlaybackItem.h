#pragma once

#include "ConsolePlaybackItem.h"
#include "LevelOrigin.h"
#include "Definitions/ChannelValue/ChannelSource.h"
#include <atomic>
#include <functional>

class Brain;

/** What effects, carousels and stamps share: a numbered playback that runs
    in a "Layer" with "Size" and "Flash" masters, fades in and out, is
    flashed and swopped, starts and stops itself when "Size" leaves and
    reaches 0, and belongs to a solo pool.

    Each kind builds its parameters in its own order from the groups below,
    and says what its switch-on, its channels, its registry and its pool grid
    are through the hooks.

    Threads (docs/concurrency.md): edited on the message thread; started,
    stopped and flashed from any thread but the pool; updated by the Brain
    thread. start, stop and kill take the structure lock first. */
class FadingPlaybackItem : public ConsolePlaybackItem,
                           public RunningChannelSource
{
public:
    FadingPlaybackItem (juce::var params, const ConsoleItemKind& kind);
    ~FadingPlaybackItem() override;

    std::atomic<bool> isDeleting { false };

    juce::IntParameter* layerId = nullptr;
    juce::BoolParameter* isOnParam = nullptr;
    juce::Trigger* startBtn = nullptr;
    juce::Trigger* stopBtn = nullptr;
    juce::BoolParameter* autoStartAndStop = nullptr;
    juce::FloatParameter* sizeValue = nullptr;
    juce::FloatParameter* flashValue = nullptr;
    juce::FloatParameter* fadeInTime = nullptr;
    juce::FloatParameter* fadeOutTime = nullptr;
    juce::IntParameter* soloPool = nullptr;

    //==============================================================================
    // Running state (clock times in ms of the high-resolution clock)
    std::atomic<bool> isOn { false };
    std::atomic<bool> flashing { false }, swopping { false };
    /** Started by a go: a flash release leaves it running. */
    std::atomic<bool> userStarted { false };
    std::atomic<bool> computed { false };
    /** Who moved "Size" last; actions write it on their own threads. */
    LevelOrigin sizeOrigin;
    float lastSize = 0;
    std::atomic<double> fadeInStart { 0 }, fadeOutStart { 0 }, fadeInEnd { 0 }, fadeOutEnd { 0 };
    /** When the kind last advanced its own time (starts and stops restart it). */
    std::atomic<double> lastUpdateTime { 0 };

    /** Guards the kind's flat arrays; held by the cycle around the channel phase. */
    juce::SpinLock valuesLock;

    /** The time source of start, stop, taps and clock pulses; tests give their own. */
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };

    //==============================================================================
    void start (float fadeTime = -1);
    /** A start by a go ("Start", "Auto Start / Stop", a start from an action). */
    void userStart (float fadeTime = -1);
    void stop (float fadeTime = -1);
    /** Off at once: leaves its channels and forgets its fades. */
    void kill();
    void flash (bool on, bool swop = false);

    /** The fade level at clock time t, from 1 when on and 0 when off. */
    float getFadeLevel (double t) const     { return fadeFrom (isOn ? 1.0f : 0.0f, t); }
    /** The fade's level at clock time t: how far a fade in or out has come,
        else outside. Inline: the channel phase calls it per channel. */
    float fadeFrom (float outside, double t) const noexcept
    {
        const double inStart = fadeInStart, inEnd = fadeInEnd, outStart = fadeOutStart, outEnd = fadeOutEnd;
        if (t > inStart && t < inEnd)
            outside = (float) ((t - inStart) / (inEnd - inStart));
        if (t > outStart && t < outEnd)
            outside = (float) (1.0 - (t - outStart) / (outEnd - outStart));
        return outside;
    }
    bool isFlashing() const                 { return flashing.load(); }

    /** For jobs posted from any thread: a copy of the reference made at construction. */
    juce::WeakReference<juce::ControllableContainer> getWeakSelf() const   { return selfRef; }

    // RunningChannelSource
    int getLayer() override                 { return layer.load (std::memory_order_relaxed); }
    bool isRunning() override               { return isOn.load(); }
    bool isSwopping() override              { return swopping.load(); }

    // BrainCycleClient
    void lockForCycle() override                { valuesLock.enter(); }
    void unlockAfterCycle() override            { valuesLock.exit(); }

    /** "ID - Name", the list reordered. */
    void updateNiceName();

    /** Reads, once, the masters the channel phase applies. */
    void mirrorLevels();

protected:
    /** "Layer". */
    void addLayerParameter();
    /** "is ON", "Start", "Stop". */
    void addSwitchParameters (const char* isOnText, const char* startText, const char* stopText);
    /** "Auto Start / Stop", "Size", "Flash". */
    void addMasterParameters (const char* autoStartText, const char* sizeText, const char* flashText);
    /** "Fade in", "Fade out". */
    void addFadeParameters();
    /** "Solo pool". */
    void addSoloPoolParameter();

    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onOwnTriggerFired (juce::Trigger* t) override;
    void onRenamedInternal() override;

    /** The per-cycle end of a fade-out: off once it is over. */
    void killAtFadeOutEnd (double now)
    {
        if (fadeOutEnd > 0 && now > fadeOutEnd)
            kill();
    }

    /** The master the channel phase applies, "Flash" while flashing, else the mirrored size. */
    float masterLevel() const noexcept
    {
        return flashing.load (std::memory_order_relaxed) ? flashLevel.load (std::memory_order_relaxed)
                                                         : sizeLevel.load (std::memory_order_relaxed);
    }
    /** "Size" as the channel phase applies it (multiplied, for the looping kinds). */
    virtual float sizeWithMultipliers() const       { return sizeValue->floatValue(); }

    //==============================================================================
    // What each kind does its own way
    /** Switched on from off: start the position at 0 and compute. */
    virtual void switchedOn() = 0;
    /** Started again while on (structure lock held): a kind whose channels
        take the latest source last moves itself to the end of their lists. */
    virtual void startedAgain() {}
    /** Leave every channel the kind registered on (structure lock held). */
    virtual void detachFromChannels() = 0;
    /** A flash released what only it started. */
    virtual void flashEnded() = 0;
    virtual void registerWithBrain (Brain& brain, bool swap) = 0;
    virtual void soloPoolStarted (Brain& brain) = 0;
    virtual void setSwoppedInBrain (Brain& brain, bool swopped) = 0;
    /** "is ON" changed: the kind's pool grid shows it. */
    virtual void markGridChanged (Brain&) {}
    /** The list the item sits in, reordered by "ID". */
    virtual void reorderList() = 0;

    std::atomic<int> layer { 1 };
    /** The masters, mirrored by mirrorLevels. */
    std::atomic<float> sizeLevel { 1.0f }, flashLevel { 1.0f };

    /** Made at construction on the message thread; other threads copy it
        (a weak reference's first making is not thread-safe). */
    juce::WeakReference<juce::ControllableContainer> selfRef { this };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FadingPlaybackItem)
};
