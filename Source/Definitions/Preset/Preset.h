#pragma once

#include "Definitions/Common/ConsoleItem.h"

class Preset : public ConsoleItem
{
public:
    explicit Preset (juce::var params = juce::var());
    ~Preset() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preset)
};
