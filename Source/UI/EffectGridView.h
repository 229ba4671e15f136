#pragma once

#include "NumberedGridView.h"
#include "GridManagerFollower.h"
#include "Definitions/Effect/EffectManager.h"

/** The effect pool grid: running effects coloured, "Start", "Stop" or "Add" per cell. */
class EffectGridView : public NumberedGridView
{
public:
    EffectGridView();
    ~EffectGridView() override;

    /** Made by the engine at start-up and deleted with it. */
    LUMIVAR_DECLARE_SINGLETON (EffectGridView)

    juce::PopupMenu buildCellMenu (int id) override;

protected:
    ConsoleItem* findObject (int id) override;
    bool hasRunningState() const override    { return true; }
    bool isRunning (ConsoleItem& o) override;

private:
    GridManagerFollower<EffectManager, EffectGridView> follower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectGridView)
};
