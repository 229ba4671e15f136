#pragma once

#include "NumberedGridView.h"
#include "GridManagerFollower.h"
#include "Definitions/Carousel/CarouselManager.h"

/** The carousel pool grid: running carousels coloured, "Start", "Stop" or "Add" per cell. */
class CarouselGridView : public NumberedGridView
{
public:
    CarouselGridView();
    ~CarouselGridView() override;

    /** Made by the engine at start-up and deleted with it. */
    LUMIVAR_DECLARE_SINGLETON (CarouselGridView)

    juce::PopupMenu buildCellMenu (int id) override;

protected:
    ConsoleItem* findObject (int id) override;
    bool hasRunningState() const override    { return true; }
    bool isRunning (ConsoleItem& o) override;

private:
    GridManagerFollower<CarouselManager, CarouselGridView> follower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CarouselGridView)
};
