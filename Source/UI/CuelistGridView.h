#pragma once

#include "NumberedGridView.h"
#include "GridManagerFollower.h"
#include "Definitions/Cuelist/CuelistManager.h"

/** The cuelist pool grid: running cuelists coloured, a playback menu per cell. */
class CuelistGridView : public NumberedGridView
{
public:
    CuelistGridView();
    ~CuelistGridView() override;

    /** Made by the engine at start-up and deleted with it. */
    LUMIVAR_DECLARE_SINGLETON (CuelistGridView)

    juce::PopupMenu buildCellMenu (int id) override;

protected:
    ConsoleItem* findObject (int id) override;
    bool hasRunningState() const override    { return true; }
    bool isRunning (ConsoleItem& o) override;

private:
    GridManagerFollower<CuelistManager, CuelistGridView> follower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CuelistGridView)
};
