#pragma once

#include "Definitions/Common/ConsolePlaybackItem.h"
#include "Definitions/Command/CommandList.h"

class Programmer : public ConsolePlaybackItem
{
public:
    explicit Programmer (juce::var params = juce::var());
    ~Programmer() override;

    static const ConsoleItemKind kind;

    /** "Commands"; a new one (void data) starts with one command. */
    CommandList commands;

    // No state that the cycle advances or that the computation reads.
    void updateFromCycle (double) override      {}
    void lockForCycle() override                {}
    void unlockAfterCycle() override            {}

    /** A new "ID" moves the programmer in the Brain's registry. */
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Programmer)
};
