#pragma once

#include "ActionFactory.h"

/** An owner's ordered list of actions, all made by the ActionFactory.

    Values are delivered on the source's thread while the list is edited on
    the message thread: each delivery walks the list under its items lock, so
    an action removed meanwhile is never reached. Actions must therefore not
    wait on the message thread. */
class ActionManager : public juce::BaseManager<Action>
{
public:
    explicit ActionManager (const juce::String& name);
    ~ActionManager() override;

    /** Every action in list order, as Action::setValue. */
    void setValueAll (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative);
    /** Every action in list order, as Action::setValueNoOrigin. */
    void setValueAllNoOrigin (const juce::var& value);
    /** The first action's value; void for an empty list. */
    juce::var getValue();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionManager)
};
