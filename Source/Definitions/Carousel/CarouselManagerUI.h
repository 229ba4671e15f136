#pragma once

#include "Definitions/Common/ConsoleManagerUI.h"
#include "Carousel.h"

/** The "Carousels" panel: the project's carousels in the manager's order. */
class CarouselManagerUI : public ConsoleManagerUI<Carousel>
{
public:
    explicit CarouselManagerUI (const juce::String& contentName);
    ~CarouselManagerUI() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CarouselManagerUI)
};
