#pragma once

#include "Action.h"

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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionFactory)
};
