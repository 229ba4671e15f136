#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Carousel.h"

/** The project's list of Carousel items ("Carousel"). */
class CarouselManager : public ConsoleManager<Carousel>
{
public:
    CarouselManager();
    ~CarouselManager() override;

    LUMIVAR_DECLARE_SINGLETON (CarouselManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CarouselManager)
};
