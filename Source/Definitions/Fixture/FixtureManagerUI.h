#pragma once

#include "Definitions/Common/ConsoleManagerUI.h"
#include "Fixture.h"

/** The "Fixtures" panel: the project's fixtures in the manager's order, filtered by the search field. */
class FixtureManagerUI : public ConsoleManagerUI<Fixture>
{
public:
    explicit FixtureManagerUI (const juce::String& contentName);
    ~FixtureManagerUI() override;

    static FixtureManagerUI* create (const juce::String& contentName)     { return new FixtureManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureManagerUI)
};
