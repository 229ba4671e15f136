#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <memory>

namespace lumivar::test
{

/** An action of a kind's, made as a mapping makes one: of the given type,
    aimed at the object whose ID its parameter idName holds. */
template <class Action>
std::unique_ptr<Action> makeAimedAction (int type, const juce::String& idName, int id)
{
    juce::var params (new juce::DynamicObject());
    params.getDynamicObject()->setProperty ("actionType", type);
    auto action = std::make_unique<Action> (params);
    action->param (idName)->setValue (id);
    return action;
}

} // namespace lumivar::test
