#pragma once

#include "Definitions/Common/ConsoleManagerUI.h"
#include "FixtureType.h"

/** The "Fixture Types" panel: the project's fixture types in the manager's order. */
class FixtureTypeManagerUI : public ConsoleManagerUI<FixtureType>
{
public:
    explicit FixtureTypeManagerUI (const juce::String& contentName);
    ~FixtureTypeManagerUI() override;

    static FixtureTypeManagerUI* create (const juce::String& contentName)     { return new FixtureTypeManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureTypeManagerUI)
};
