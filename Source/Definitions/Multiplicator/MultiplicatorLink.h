#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "Definitions/Common/StructureLockedDestruction.h"
#include <atomic>

class Multiplicator;

/** One entry of a multiplicator link list: points at a multiplicator of the
    project's list. Engine readers hold the Brain's structure lock, which
    its destruction takes first, so a link removed meanwhile is still whole. */
class MultiplicatorLink : private StructureLockedDestruction,
                          public juce::BaseItem
{
public:
    explicit MultiplicatorLink (juce::var params = juce::var());
    ~MultiplicatorLink() override;

    juce::TargetParameter* multiplicator = nullptr;

    /** The multiplicator this link counts, null when it is disabled or has
        none. Any thread holding the structure lock (or the message thread). */
    Multiplicator* getCountedMultiplicator() const;

    juce::String getTypeString() const override     { return "MultiplicatorLink"; }
    void onOwnParameterChangedInternal (juce::Parameter*) override;

private:
    std::atomic<bool> counted { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiplicatorLink)
};
