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

    //=======================================================================
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Carousel)
};
