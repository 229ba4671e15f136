#pragma once

#include "UI/SingletonViewContent.h"

/** The "Encoders Overview" panel: shows the overview, which outlives every opening. */
class EncodersMultUI : public SingletonViewContent
{
public:
    explicit EncodersMultUI (const juce::String& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EncodersMultUI)
};
