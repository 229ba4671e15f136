#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>
#include "Carousel.h"

/** The "Carousels" panel: the project's carousels as a list. */
class CarouselManagerUI : public juce::BaseManagerShapeShifterUI<juce::BaseManager<Carousel>, Carousel, juce::BaseItemUI<Carousel>>
{
public:
    explicit CarouselManagerUI (const juce::String& contentName);
    ~CarouselManagerUI() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CarouselManagerUI)
};
