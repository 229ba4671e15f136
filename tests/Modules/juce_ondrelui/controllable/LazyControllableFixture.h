/*
 * Gives the lazy member tests a container with three parameters built on first use around two
 * built in the constructor. Slots take their place from the order of declaration and from the
 * constructor, so a parameter made late still lands where it belongs. The tests read that order
 * back as one string, which makes nothing itself.
 */
#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace lumivar::test
{

/** "First" and "Second" (hidden) before "A", "B", then "Last": the order a
    container that made them all at once would have. */
struct LazyOwner : juce::ControllableContainer
{
    static inline const juce::LazyControllableSlot::Spec firstSpec { "First",
        [] () -> juce::Controllable* { return new juce::FloatParameter ("First", "", 0.0f, 0.0f, 1.0f); }, false };
    // The flag after the builder is true for this member alone, in step with the hide flags its
    // builder sets.
    static inline const juce::LazyControllableSlot::Spec secondSpec { "Second",
        []() -> juce::Controllable*
        {
            auto* p = new juce::FloatParameter ("Second", "", 0.0f, 0.0f, 1.0f);
            p->hideInEditor = p->hideInRemoteControl = p->defaultHideInRemoteControl = true;
            return p;
        }, true };
    static inline const juce::LazyControllableSlot::Spec lastSpec { "Last",
        [] () -> juce::Controllable* { return new juce::FloatParameter ("Last", "", 0.0f, 0.0f, 1.0f); }, false };

    LazyOwner() : juce::ControllableContainer ("Owner")
    {
        a = new juce::FloatParameter ("A", "", 0.0f, 0.0f, 1.0f);
        addControllable (a);
        b = new juce::FloatParameter ("B", "", 0.0f, 0.0f, 1.0f);
        addControllable (b);
        // Has to come after A and B are added: this puts Last behind them, while First and Second
        // stay in front.
        last.placeAfterLastControllable();
    }

    juce::String names()
    {
        juce::StringArray n;
        for (auto* c : controllables)
            n.add (c->niceName);
        return n.joinIntoString (" | ");
    }

    juce::LazyParameter<juce::FloatParameter> first { *this, firstSpec };
    juce::LazyParameter<juce::FloatParameter> second { *this, secondSpec };
    juce::LazyParameter<juce::FloatParameter> last { *this, lastSpec };
    // Plain pointers that the container does not reset: a test that removes one must null it.
    juce::FloatParameter* a = nullptr;
    juce::FloatParameter* b = nullptr;
};

} // namespace lumivar::test
