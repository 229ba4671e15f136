#pragma once

#include "Definitions/Common/ConsoleItem.h"

class Multiplicator : public ConsoleItem
{
public:
    explicit Multiplicator (juce::var params = juce::var());
    ~Multiplicator() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Multiplicator)
};
