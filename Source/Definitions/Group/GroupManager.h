#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Group.h"

/** The project's list of Group items ("Group"). */
class GroupManager : public ConsoleManager<Group>
{
public:
    GroupManager();
    ~GroupManager() override;

    LUMIVAR_DECLARE_SINGLETON (GroupManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupManager)
};
