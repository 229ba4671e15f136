#pragma once

#include "Definitions/Common/ConsoleItem.h"

class Command : public ConsoleItem
{
public:
    explicit Command (juce::var params = juce::var());
    ~Command() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Command)
};
