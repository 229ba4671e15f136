#include "Carousel.h"

const ConsoleItemKind Carousel::kind { "Carousel", "ID of this Carousel", "Name of this Carousel", "New Carousel" };

Carousel::Carousel (juce::var params)
    : ConsolePlaybackItem (params, kind)
{
}

Carousel::~Carousel() = default;
