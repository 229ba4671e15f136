#pragma once

#include "Definitions/Common/ConsoleItem.h"

class Programmer : public ConsoleItem
{
public:
    explicit Programmer (juce::var params = juce::var());
    ~Programmer() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Programmer)
};
