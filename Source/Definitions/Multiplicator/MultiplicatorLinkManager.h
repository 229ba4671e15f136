#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "MultiplicatorLink.h"

/** A list of links to the project's multiplicators that scales one quantity
    of its owner (a timing's delays or fades, an effect's speed...). Its value
    is the product of what its enabled links point at: 1 for an empty list. */
class MultiplicatorLinkManager : public juce::BaseManager<MultiplicatorLink>
{
public:
    explicit MultiplicatorLinkManager (const juce::String& name);
    ~MultiplicatorLinkManager() override;

    /** The product, in single precision, over the enabled links whose target
        is a live multiplicator (two links to one count it twice). Any
        thread that holds the Brain's structure lock (the cycle, a command's
        computation) or is the message thread: a link or multiplicator being
        removed meanwhile waits for that lock before it is freed. The items
        lock is held only to fetch each link; nothing is allocated. */
    float getValue();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiplicatorLinkManager)
};
