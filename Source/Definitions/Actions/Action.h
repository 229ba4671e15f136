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

    /** Appends to the factory one definition of Kind per entry (display
        name, "actionType"), under the menu, each presetting "type" and
        "actionType". */
    template <class Kind>
    static void addFactoryEntries (juce::Factory<Action>& factory, const juce::String& menu,
                                   std::initializer_list<std::pair<const char*, int>> entries)
    {
        for (auto& [name, type] : entries)
        {
            auto* def = juce::Factory<Action>::SimpleDefinition::createDef (menu, name, [] (juce::var params) -> Action* { return new Kind (params); });
            def->addParam ("type", name)->addParam ("actionType", type);
            factory.definitions.add (def);
        }
    }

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
