#pragma once

#include "RunningSourceGridView.h"
#include "Definitions/Carousel/CarouselManager.h"

/** The carousel pool grid. */
class CarouselGridView : public RunningSourceGridView<Carousel, CarouselManager>
{
public:
    CarouselGridView();
    ~CarouselGridView() override;

    /** Made by the engine at start-up and deleted with it. */
    LUMIVAR_DECLARE_SINGLETON (CarouselGridView)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CarouselGridView)
};
