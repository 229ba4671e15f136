#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** What happens when a value arrives at a control: one entry of an action list.
    Kinds override the internal operations; this base only gates on "Enabled"
    and remembers the last value taken.

    Values arrive on the thread of their source (MIDI, OSC or DMX input, the
    message thread, the Brain); the base takes no lock, kinds re-post what must
    run on the message thread. */
class Action : public juce::BaseItem
{
public:
    /** "type" names the action and is its type string; kinds read "actionType". */
    explicit Action (juce::var params = {});
    ~Action() override;

    juce::String typeString;
    juce::var lastValue { 0 };
    int nextIncrementIndex = 0;

    /** Hands the value to the kind when enabled, then remembers it. */
    void setValue (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative);
    /** The same with origin "unknown", index 0, absolute. */
    void setValueNoOrigin (const juce::var& value);

    virtual void triggerInternal() {}
    virtual void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative);
    virtual void setValueInternalNoOrigin (const juce::var& value);
    /** The current value of what the action drives, for feedback; void here. */
    virtual juce::var getValue()       { return {}; }

    juce::String getTypeString() const override     { return typeString; }

    /** The pick-up rule of level-setting kinds: whether an absolute value from this origin and index may set a
        level now at current, last changed from lastOrigin. Relative values always may. */
    bool acceptsLevelChange (double value, double current, const juce::String& origin, const juce::String& lastOrigin,
                             int incrementIndex, bool isRelative) const;
    /** After a kind applied an absolute level: the next index that continues it. */
    void levelChangeApplied (int incrementIndex)     { nextIncrementIndex = incrementIndex + 1; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Action)
};
