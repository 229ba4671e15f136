#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <atomic>

/** The on-screen keypad and its masters: a container named "Input Panel"
    (the project engine's first child, so its keys and values have control
    addresses) and the component that shows them. Thirty keys type the main
    programmer's command words; "Grand Master" and "BlackOut" are applied
    last by every channel that reacts to the grand master, and the engine
    threads read the mirrored atomics, never the parameters.

    Threads: keys, widgets, relabelling and layout on the message thread; a
    key fired elsewhere hands its word to the user input, which posts it. */
class InputPanel : public juce::ControllableContainer,
                   public juce::Component
{
public:
    InputPanel();
    ~InputPanel() override;

    /** Null during its own construction and once deleted. */
    LUMIVAR_DECLARE_SINGLETON (InputPanel)

    /** One row per key, in creation (and address) order. */
    struct KeyDefinition
    {
        const char* niceName;
        const char* description;
        /** Empty: the short name the framework derives from the nice name. */
        const char* shortName;
    };
    static const std::vector<KeyDefinition>& getKeyDefinitions();

    /** The thirty keys, in the order of getKeyDefinitions. */
    juce::Array<juce::Trigger*> keys;
    juce::Trigger* clearKey = nullptr;
    juce::Trigger* editKey = nullptr;
    juce::Trigger* recordKey = nullptr;
    juce::Trigger* copyKey = nullptr;
    juce::Trigger* backspaceKey = nullptr;
    juce::Trigger* assistantKey = nullptr;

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

    /** The word a key sends with the given modifiers; empty for the
        Assistant key, which sends nothing. */
    juce::String getWordFor (juce::Trigger* key, juce::ModifierKeys modifiers) const;
    /** A key pressed: its word goes to the user input, or the Assistant is
        selected. */
    void onKeyTriggered (juce::Trigger* key);

    /** The Record, Edit and Copy labels after the main programmer's pending
        action ("Merge", "Load content", "Move" ...); the defaults without a
        main programmer. Their control addresses stay as they are. */
    void updateKeyNames();
    /** updateKeyNames on the message thread (at once there, else posted), when the panel exists. */
    static void updateKeyNamesLater();

    void onOwnParameterChanged (juce::Parameter* p) override;
    void onOwnTriggerFired (juce::Trigger* t) override;

    /** The widget made for a key or value of the panel. */
    juce::Component* getWidgetFor (juce::Controllable* c) const;

    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    static void reportFeedback (const juce::String& address, const juce::var& value, const juce::String& origin);
    void createWidgets();

    std::atomic<float> grandMasterLevel { 1.0f };
    std::atomic<bool> blackOutOn { false };

    /** Before the controllables they show: members go before the container. */
    juce::OwnedArray<juce::ControllableUI> widgets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputPanel)
};
