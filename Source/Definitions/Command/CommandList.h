#pragma once

#include "Command.h"

/** The "Commands" of a cue or a programmer: a plain command list that also
    takes commands copied from another cue, programmer or the project's list
    (their clipboard type is "Command"). A new one is not selected. */
class CommandList : public juce::BaseManager<Command>
{
public:
    CommandList();
    ~CommandList() override;

    bool acceptsItemType (const juce::String& type) override;
    /** A saved command brings its selection and values: it is made without
        the first ones a new command starts with, which its load would drop. */
    Command* createItemFromJSON (juce::var data) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandList)
};
