#pragma once

#include "GridView.h"

/** The mapper pool grid. */
class MapperGridView : public GridView
{
public:
    MapperGridView() = default;
    ~MapperGridView() override;

    /** Made by its panel; the engine's refresh jobs reach only one that exists. */
    LUMIVAR_DECLARE_SINGLETON (MapperGridView)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapperGridView)
};
