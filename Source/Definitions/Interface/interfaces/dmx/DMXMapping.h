#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "Definitions/Actions/ActionManager.h"

/** Watches one input channel of its DMX interface and hands its value, 0 to 1,
    to its actions. */
class DMXMapping : public juce::BaseItem
{
public:
    DMXMapping();
    ~DMXMapping() override;

    juce::IntParameter* channelNumber = nullptr;
    ActionManager actionManager { "Actions" };

    /** The last value handed on, 0 to 1; NaN until the watched channel was seen. */
    std::atomic<double> lastValue { std::numeric_limits<double>::quiet_NaN() };

    /** One changed input channel, on the receiving thread: an enabled mapping
        whose channel it is scales the value (0..255 clamped) to 0..1 and
        hands it to its actions with the caller's origin. */
    void handleChannel (int channel, int value, const juce::String& origin);

    /** 0 gives 0, 128 gives 0.50196, 255 gives 1. */
    static float scaleInputValue (int value) noexcept    { return (float) juce::jlimit (0, 255, value) / 255.0f; }

    juce::String getTypeString() const override     { return "DMXMapping"; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXMapping)
};
