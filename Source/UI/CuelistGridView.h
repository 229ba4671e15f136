#pragma once

#include "GridView.h"

/** The cuelist pool grid. */
class CuelistGridView : public GridView
{
public:
    CuelistGridView() = default;
    ~CuelistGridView() override;

    /** Made by its panel; the engine's refresh jobs reach only one that exists. */
    LUMIVAR_DECLARE_SINGLETON (CuelistGridView)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CuelistGridView)
};
