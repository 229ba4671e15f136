#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Carousel.h"

/** The project's list of carousels ("Carousel"), in ascending "ID" order,
    sorted again after every addition. */
class CarouselManager : public ConsoleManager<Carousel>
{
public:
    CarouselManager();
    ~CarouselManager() override;

    LUMIVAR_DECLARE_SINGLETON (CarouselManager)

    void onItemAdded (Carousel*, juce::var) override    { reorderItems(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CarouselManager)
};
