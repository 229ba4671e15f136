#pragma once

#include "Definitions/Common/ConsolePlaybackItem.h"
#include <atomic>

class Carousel : public ConsolePlaybackItem
{
public:
    explicit Carousel (juce::var params = juce::var());
    ~Carousel() override;

    static const ConsoleItemKind kind;

    // No state that the cycle advances or that the computation reads.
    void updateFromCycle (double) override      {}
    void lockForCycle() override                {}
    void unlockAfterCycle() override            {}

    //==============================================================================
    // What solo pools, tasks, bundles and the engine's global operations ask of
    // a carousel: no-ops until the kind plays. The shell has no pool and never
    // runs; the parameters stay null until it has them (tasks reach "Size" and
    // "Speed" by name: none yet).
    juce::IntParameter* soloPool = nullptr;
    std::atomic<bool> isOn { false };
    juce::FloatParameter* speed = nullptr;
    juce::FloatParameter* sizeValue = nullptr;
    juce::FloatParameter* flashValue = nullptr;
    juce::FloatParameter* fadeInTime = nullptr;
    juce::FloatParameter* fadeOutTime = nullptr;
    juce::FloatParameter* beatPerCycle = nullptr;

    void start (float /*fadeTime*/ = -1)            {}
    void stop (float /*fadeTime*/ = -1)             {}
    void flash (bool /*on*/, bool /*swop*/ = false) {}
    void tapTempo()                                 {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Carousel)
};
