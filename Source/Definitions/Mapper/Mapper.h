#pragma once

#include "Definitions/Common/ConsolePlaybackItem.h"

class Mapper : public ConsolePlaybackItem
{
public:
    explicit Mapper (juce::var params = juce::var());
    ~Mapper() override;

    static const ConsoleItemKind kind;

    // No state that the cycle advances or that the computation reads.
    void updateFromCycle (double) override      {}
    void lockForCycle() override                {}
    void unlockAfterCycle() override            {}

    /** What tasks, pools and bundles call; no-ops until the kind plays.
        Its "Size" is reached by name: none yet. */
    void start()                                {}
    void stop()                                 {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mapper)
};
