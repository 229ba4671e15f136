#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <atomic>

class Programmer;
class Command;

/** Where every input surface reaches the main programmer (the programmer
    with ID 1): keypad words, pool buttons, encoders, and the refreshes that
    follow changes of the programmer and its commands. */
class UserInputManager
{
public:
    UserInputManager();
    ~UserInputManager();

    LUMIVAR_DECLARE_SINGLETON (UserInputManager)

    /** The programmer registered with ID 1; when there is none and
        createIfMissing, a new one added to the programmer list with ID 1.
        Message thread. */
    Programmer* getProgrammer (bool createIfMissing);

    /** A number word without its last character ("125" gives 12); a single
        character gives 0. */
    static int parseNumberDroppingLastChar (const juce::var& word);

    /** A command-line word as the operator reads it ("group" gives "Group",
        "add" gives "+"); other words unchanged. */
    static juce::String toUserText (const juce::String& word);

    /** Refreshes of the panels that show the main programmer's commands. */
    void commandContentChanged (Command* c);
    void commandValueChanged (Command* c);
    void programmerUpdated (Programmer* p);

    /** A command goes: it is no longer the current one. */
    void commandDeleted (Command* c);
    /** Project cleared or loaded: the cached programmer may be gone. */
    void forgetProgrammer();
    /** A programmer goes: when it is the main one, no programmer or command is current. */
    void programmerDeleted (Programmer* p);

    /** A feedback value ("/blind", "/highlight" ...) for the interfaces. */
    void feedback (const juce::String& address, const juce::var& value, const juce::String& origin);

    /** The main programmer's current command as last looked up (the
        encoders set it); null once that command is deleted. */
    Command* currentCommand = nullptr;

private:
    /** Refreshed by every lookup; never used without one. The engine's
        encoder check looks it up too. */
    std::atomic<Programmer*> mainProgrammer { nullptr };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserInputManager)
};
