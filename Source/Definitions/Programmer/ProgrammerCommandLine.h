#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class Programmer;

/** The keypad grammar of one programmer: which typed words edit its current
    command, and which build and run a pending action ("record group 5",
    "copy group 1 group 2") held in its "Command Line" parameters.

    Threads: processUserInput holds the message-thread lock for its whole
    run; the rest runs on the message thread (or under that lock). */
class ProgrammerCommandLine
{
public:
    explicit ProgrammerCommandLine (Programmer& owner);

    /** Which words the pending action takes next, refreshed by getActionAsTexts. */
    bool userCanPressAction = false;
    bool userCanPressTargetType = false;
    bool userCanPressNumber = false;
    bool userCanPressGo = false;
    juce::EnumParameter* currentTypeParam = nullptr;
    juce::IntParameter* currentIdParam = nullptr;
    juce::String currentParamName;

    void processUserInput (const juce::String& key);
    juce::String getTextCommand (bool useNames);
    juce::StringArray getActionAsTexts();
    /** Runs the pending action when it is complete, then clears it. */
    void runAction();

    bool isActionPending() const;
    void clearAction();

    static bool isActionWord (const juce::String& key);
    static bool isTargetWord (const juce::String& key);

private:
    Programmer& programmer;

    void processActionKey (const juce::String& key);
    void processCommandKey (const juce::String& key);
    void refuse (const juce::String& key);

    JUCE_DECLARE_NON_COPYABLE (ProgrammerCommandLine)
};
