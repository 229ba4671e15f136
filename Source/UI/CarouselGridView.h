#pragma once

#include "GridView.h"

/** The carousel pool grid. */
class CarouselGridView : public GridView
{
public:
    CarouselGridView() = default;
    ~CarouselGridView() override;

    /** Made by its panel; the engine's refresh jobs reach only one that exists. */
    LUMIVAR_DECLARE_SINGLETON (CarouselGridView)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CarouselGridView)
};
