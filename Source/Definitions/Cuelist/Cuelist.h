#pragma once

#include "Definitions/Common/ConsoleItem.h"

class Cuelist : public ConsoleItem
{
public:
    explicit Cuelist (juce::var params = juce::var());
    ~Cuelist() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Cuelist)
};
