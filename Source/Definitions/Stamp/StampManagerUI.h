#pragma once

#include "Definitions/Common/ConsoleManagerUI.h"
#include "Stamp.h"

/** The "Stamps" panel: the project's stamps in the manager's order. */
class StampManagerUI : public ConsoleManagerUI<Stamp>
{
public:
    explicit StampManagerUI (const juce::String& contentName);
    ~StampManagerUI() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StampManagerUI)
};
