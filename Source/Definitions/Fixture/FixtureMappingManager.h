/*
 * Holds a fixture's mappings and marks the output plans stale whenever the list gains or loses
 * some, one at a time or in a batch.
 */
#pragma once

#include "Definitions/ChannelValue/FixtureOutputPlan.h"

#include "FixtureMapping.h"

/** A fixture's "Mappings": kept in the order they were added. */
class FixtureMappingManager : public juce::BaseManager<FixtureMapping>
{
public:
    explicit FixtureMappingManager (const juce::String& name = "Mappings");
    ~FixtureMappingManager() override;

    // Empty bodies turn move requests into no-ops, which is what keeps the order of adding.
    void moveItemToIndex (FixtureMapping*, int, bool) override {}
    void requestMoveBefore (juce::BaseItem*) override {}
    void requestMoveAfter (juce::BaseItem*) override {}

    // The engine reads the list from its fixture's output plan.
    void onItemAdded (FixtureMapping*, juce::var) override                   { FixtureOutputPlan::markAllStale(); }
    // Batches have their own callbacks, so these must mark the plans as well.
    void onItemsAdded (juce::Array<FixtureMapping*>, juce::var) override     { FixtureOutputPlan::markAllStale(); }
    void onItemRemoved (FixtureMapping*) override                            { FixtureOutputPlan::markAllStale(); }
    void onItemsRemoved (juce::Array<FixtureMapping*>) override              { FixtureOutputPlan::markAllStale(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureMappingManager)
};
