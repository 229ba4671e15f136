#pragma once

#include "Definitions/Common/ConsoleItem.h"

class SelectionMaster : public ConsoleItem
{
public:
    explicit SelectionMaster (juce::var params = juce::var());
    ~SelectionMaster() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectionMaster)
};
