#pragma once

#include "NumberedGridView.h"
#include "GridManagerFollower.h"
#include "Definitions/Preset/PresetManager.h"

/** The preset pool grid: a click types the preset into the main programmer. */
class PresetGridView : public NumberedGridView
{
public:
    PresetGridView();
    ~PresetGridView() override;

    /** Made by the engine at start-up and deleted with it. */
    LUMIVAR_DECLARE_SINGLETON (PresetGridView)

protected:
    ConsoleItem* findObject (int id) override;

private:
    GridManagerFollower<PresetManager, PresetGridView> follower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetGridView)
};
