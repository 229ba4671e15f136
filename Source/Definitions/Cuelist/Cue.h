#pragma once

#include "Definitions/Common/ConsolePlaybackItem.h"
#include "Definitions/Command/CommandList.h"

/** One step of a cuelist; the engine cycle counts its timer down. */
class Cue : public ConsolePlaybackItem
{
public:
    explicit Cue (juce::var params = juce::var());
    ~Cue() override;

    static const ConsoleItemKind kind;

    /** "Commands"; a new one (void data) starts with one command. */
    CommandList commands;

    // No state that the cycle advances or that the computation reads.
    void updateFromCycle (double) override      {}
    void lockForCycle() override                {}
    void unlockAfterCycle() override            {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Cue)
};
