#pragma once

#include "FixturePatch.h"

/** A fixture's "Patch": patches keep the order in which they were added;
    moving them does nothing. */
class FixturePatchManager : public juce::BaseManager<FixturePatch>
{
public:
    explicit FixturePatchManager (const juce::String& name = "Patch");
    ~FixturePatchManager() override;

    void moveItemToIndex (FixturePatch*, int, bool) override {}
    void requestMoveBefore (juce::BaseItem*) override {}
    void requestMoveAfter (juce::BaseItem*) override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixturePatchManager)
};
