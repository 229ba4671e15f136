#pragma once

#include "Definitions/Common/ConsoleManagerUI.h"
#include "Group.h"

/** The "Groups" panel: the project's groups in the manager's order. */
class GroupManagerUI : public ConsoleManagerUI<Group>
{
public:
    explicit GroupManagerUI (const juce::String& contentName);
    ~GroupManagerUI() override;

    static GroupManagerUI* create (const juce::String& contentName)     { return new GroupManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupManagerUI)
};
