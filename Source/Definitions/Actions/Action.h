#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <atomic>

class LevelOrigin;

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
    /** Written by whichever thread delivers a level; atomic because two sources may. */
    std::atomic<int> nextIncrementIndex { 0 };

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

    /** The one level move of every level kind: a relative value adds to the level at once; an absolute one is
        taken only by the pick-up rule. A taken move writes origin as the level's pending origin before the set
        (its change handler commits it). Returns whether the level was set. */
    bool moveLevel (juce::Parameter& level, LevelOrigin& origins, float v, const juce::String& origin,
                    int incrementIndex, bool isRelative);

    /** A press of a one-shot type: exactly 1, so a release (0) or a fader on the way does nothing. */
    static bool isPress (float v)                    { return v == 1.0f; }
    /** The value as the kinds read it: a number narrowed to single precision. */
    static float toFloat (const juce::var& value)    { return (float) (double) value; }
    /** from + (to - from) x v. */
    static float lerp (float from, float to, float v)  { return from + (to - from) * v; }
    /** Where current sits between from and to, for feedback; 0 when the bounds are equal. */
    static double positionOf (double current, double from, double to)  { return from == to ? 0.0 : (current - from) / (to - from); }

    /** The action's own parameter of that name (its kind's table), or null. */
    juce::Parameter* param (const juce::String& name);
    /** Its number (a switched-off one reads as fallback), fallback when missing. */
    double number (const juce::String& name, double fallback = 0);

protected:
    /** Runs job on the message thread: at once when called there (unless
        alwaysPost), else posted, in arrival order; a posted job runs only
        while this action still exists. Receiver and engine threads never
        wait for the message thread. */
    void onMessageThread (std::function<void()> job, bool alwaysPost = false);

    /** Adds a new parameter of kind P, built from args, at the end of the action's controllables. */
    template <class P, class... Args>
    P* addParameter (Args&&... args)
    {
        return static_cast<P*> (addControllable (new P (std::forward<Args> (args)...)));
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Action)
};
