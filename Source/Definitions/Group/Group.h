#pragma once

#include "Definitions/Common/ConsoleItem.h"

class Group : public ConsoleItem
{
public:
    explicit Group (juce::var params = juce::var());
    ~Group() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Group)
};
