#pragma once

#include "Definitions/Common/ConsoleItem.h"

class Effect : public ConsoleItem
{
public:
    explicit Effect (juce::var params = juce::var());
    ~Effect() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Effect)
};
