#pragma once

#include "Definitions/Common/ConsoleItem.h"

class Stamp : public ConsoleItem
{
public:
    explicit Stamp (juce::var params = juce::var());
    ~Stamp() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Stamp)
};
