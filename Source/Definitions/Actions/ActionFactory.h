#pragma once

#include "Action.h"
#include <utility>
#include <vector>

/** The catalogue every action list creates its actions from: a chosen menu entry, or the "type" of a saved
    action. Its definitions are registered by the action kinds; a saved type that names none is dropped with
    the factory's error. */
class ActionFactory : public juce::Factory<Action>
{
public:
    ActionFactory();
    ~ActionFactory() override;

    /** One catalogue for the whole process, made on first use, gone at exit. */
    static ActionFactory* getInstance();

    /** Appends one definition per entry (display name, "actionType") to the menu, in the given order; kinds'
        addDefinitions use it. */
    static void addEntries (juce::Factory<Action>& factory, const juce::String& menu,
                            std::function<Action* (juce::var)> create,
                            const std::vector<std::pair<juce::String, int>>& entries);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionFactory)
};
