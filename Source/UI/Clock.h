#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The time of day ("%H:%M:%S", local) in digits that fill the panel. One
    instance for the process, made at the first opening of "Clock" and deleted
    by the engine; it ticks every 100 ms and sets its text only when the
    second changes. Message thread. */
class Clock : public juce::Component,
              private juce::Timer
{
public:
    Clock();
    ~Clock() override;

    LUMIVAR_DECLARE_SINGLETON (Clock)

    static juce::String formatTime (juce::Time t);
    /** The font height that fits the text in the size: min(height, width × 10 / text width at height 10). */
    static float fittedFontHeight (int width, int height, const juce::String& text);

    /** One tick at the given time; true when the text changed. */
    bool tick (juce::Time now);

    juce::Label label;

    void resized() override;
    void paint (juce::Graphics&) override {}

private:
    void timerCallback() override       { tick (juce::Time::getCurrentTime()); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Clock)
};
