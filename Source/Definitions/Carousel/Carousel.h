#pragma once

#include "Definitions/Common/ConsolePlaybackItem.h"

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

    /** What tasks, pools and bundles call; no-ops until the kind plays.
        Its "Size" and "Speed" are reached by name: none yet. */
    void start (float /*fadeTime*/ = -1)        {}
    void stop (float /*fadeTime*/ = -1)         {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Carousel)
};
