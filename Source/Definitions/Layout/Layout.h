#pragma once

#include "Definitions/Common/ConsoleItem.h"

class Layout : public ConsoleItem
{
public:
    explicit Layout (juce::var params = juce::var());
    ~Layout() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Layout)
};
