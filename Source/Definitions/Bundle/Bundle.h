#pragma once

#include "Definitions/Common/ConsoleItem.h"

class Bundle : public ConsoleItem
{
public:
    explicit Bundle (juce::var params = juce::var());
    ~Bundle() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Bundle)
};
