#pragma once

#include "NumberedGridView.h"
#include "GridManagerFollower.h"
#include "Definitions/Mapper/MapperManager.h"

/** The mapper pool grid: "Start", "Stop" or "Add" per cell. */
class MapperGridView : public NumberedGridView
{
public:
    MapperGridView();
    ~MapperGridView() override;

    /** Made by the engine at start-up and deleted with it. */
    LUMIVAR_DECLARE_SINGLETON (MapperGridView)

    juce::PopupMenu buildCellMenu (int id) override;

protected:
    ConsoleItem* findObject (int id) override;
    bool isRunning (ConsoleItem& o) override;

private:
    GridManagerFollower<MapperManager, MapperGridView> follower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapperGridView)
};
