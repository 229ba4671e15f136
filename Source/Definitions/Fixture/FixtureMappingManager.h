#pragma once

#include "FixtureMapping.h"

/** A fixture's "Mappings": kept in the order they were added. */
class FixtureMappingManager : public juce::BaseManager<FixtureMapping>
{
public:
    explicit FixtureMappingManager (const juce::String& name = "Mappings");
    ~FixtureMappingManager() override;

    void moveItemToIndex (FixtureMapping*, int, bool) override {}
    void requestMoveBefore (juce::BaseItem*) override {}
    void requestMoveAfter (juce::BaseItem*) override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureMappingManager)
};
