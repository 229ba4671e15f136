#pragma once

#include "Definitions/Common/ConsoleItem.h"

class Tracker : public ConsoleItem
{
public:
    explicit Tracker (juce::var params = juce::var());
    ~Tracker() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tracker)
};
