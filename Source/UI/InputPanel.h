#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <atomic>

/** The on-screen keypad and its masters: a container named "Input Panel"
    (the project engine's first child, so its values have control addresses)
    and the component that shows them. Holds "Grand Master" and "BlackOut",
    which every channel that reacts to the grand master applies last; the
    engine threads read the mirrored atomics, never the parameters. */
class InputPanel : public juce::ControllableContainer,
                   public juce::Component
{
public:
    InputPanel();
    ~InputPanel() override;

    /** Null during its own construction and once deleted. */
    LUMIVAR_DECLARE_SINGLETON (InputPanel)

    juce::FloatParameter* grandMaster = nullptr;
    juce::BoolParameter* blackOut = nullptr;
    /** The MIDI interfaces ignore their input while it is on. */
    juce::BoolParameter* remoteLock = nullptr;

    /** Any thread, lock-free: the values as last set. */
    float getGrandMasterLevel() const noexcept     { return grandMasterLevel.load(); }
    bool isBlackOut() const noexcept               { return blackOutOn.load(); }

    /** Sets the grand master when value >= 0 (a negative value only
        refreshes), has the reacting channels recomputed and reports
        "/grandmaster" with the level and origin. */
    void setGrandMaster (float value, const juce::String& origin);

    void onOwnParameterChanged (juce::Parameter* p) override;

private:
    static void reportFeedback (const juce::String& address, const juce::var& value, const juce::String& origin);

    std::atomic<float> grandMasterLevel { 1.0f };
    std::atomic<bool> blackOutOn { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputPanel)
};
