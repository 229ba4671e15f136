#pragma once

#include "NumberedGridView.h"
#include "GridManagerFollower.h"
#include "Definitions/Group/GroupManager.h"

/** The group pool grid: a click types the group into the main programmer. */
class GroupGridView : public NumberedGridView
{
public:
    GroupGridView();
    ~GroupGridView() override;

    /** Made by the engine at start-up and deleted with it. */
    LUMIVAR_DECLARE_SINGLETON (GroupGridView)

protected:
    ConsoleItem* findObject (int id) override;

private:
    GridManagerFollower<GroupManager, GroupGridView> follower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupGridView)
};
