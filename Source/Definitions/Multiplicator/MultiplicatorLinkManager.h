#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** A list of links to the project's multiplicators that scales one quantity
    of its owner (a timing's delays or fades, an effect's speed...). Its value
    is the product of what its enabled links point at: 1 for an empty list. */
class MultiplicatorLinkManager : public juce::BaseManager<juce::BaseItem>
{
public:
    explicit MultiplicatorLinkManager (const juce::String& name);
    ~MultiplicatorLinkManager() override;

    /** Any thread: the items are read under the list's lock. */
    float getValue();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiplicatorLinkManager)
};
