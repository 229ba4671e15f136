#pragma once

#include "Definitions/Common/ConsoleItem.h"

class Mapper : public ConsoleItem
{
public:
    explicit Mapper (juce::var params = juce::var());
    ~Mapper() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mapper)
};
