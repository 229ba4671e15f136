#pragma once

#include "Definitions/Common/ConsoleItem.h"

class Carousel : public ConsoleItem
{
public:
    explicit Carousel (juce::var params = juce::var());
    ~Carousel() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Carousel)
};
