#pragma once

#include "Definitions/Common/ConsolePlaybackItem.h"
#include <atomic>

class Stamp : public ConsolePlaybackItem
{
public:
    explicit Stamp (juce::var params = juce::var());
    ~Stamp() override;

    static const ConsoleItemKind kind;

    // No state that the cycle advances or that the computation reads.
    void updateFromCycle (double) override      {}
    void lockForCycle() override                {}
    void unlockAfterCycle() override            {}

    //==============================================================================
    // What solo pools and the engine's global operations ask of a stamp. The
    // shell has no pool and never runs, so they never reach it yet; the
    // parameters stay null until it has them.
    juce::IntParameter* soloPool = nullptr;
    std::atomic<bool> isOn { false };
    juce::FloatParameter* sizeValue = nullptr;

    void start (float /*fadeTime*/ = -1)            {}
    void stop (float /*fadeTime*/ = -1)             {}
    void flash (bool /*on*/, bool /*swop*/ = false) {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Stamp)
};
