#pragma once

#include "Definitions/Common/ConsoleItem.h"

class CurvePreset : public ConsoleItem
{
public:
    explicit CurvePreset (juce::var params = juce::var());
    ~CurvePreset() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurvePreset)
};
