#pragma once

#include "UI/SingletonViewContent.h"

/** The "Encoders" panel: shows the encoder bank, which outlives every opening. */
class EncodersUI : public SingletonViewContent
{
public:
    explicit EncodersUI (const juce::String& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EncodersUI)
};
