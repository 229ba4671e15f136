#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <atomic>
#include <memory>

class Programmer;
class Command;
class Preset;
class OSCCommandTargets;
class ChannelType;

/** Where every input surface reaches the main programmer (the programmer
    with ID 1): keypad words, pool buttons, encoders, the console's OSC
    commands, and the refreshes that follow changes of the programmer and
    its commands.

    Threads: the OSC commands come on the message thread (the remote control
    and the OSC interfaces queue them there, each receiver in a bounded
    RemoteMessageQueue). Keypad words may come from any thread and are run
    on the message thread in the order they arrived.

    A command takes its own words and no more ("/cuelist/1/htplevel/x" is
    none), and an argument of the wrong type (a text that is no number) is
    refused and logged, never read as 0. */
class UserInputManager : public juce::OSCRemoteControl::RemoteControlListener
{
public:
    UserInputManager();
    ~UserInputManager() override;

    LUMIVAR_DECLARE_SINGLETON (UserInputManager)

    /** The programmer registered with ID 1; when there is none and
        createIfMissing, a new one added to the programmer list with ID 1.
        Message thread. */
    Programmer* getProgrammer (bool createIfMissing);

    //==============================================================================
    /** One of the console's OSC commands ("/cuelist/3/go", "/key/enter" ...);
        anything else is ignored. The origin plays no part. Message thread. */
    void processMessage (const juce::OSCMessageData& message, const juce::String& origin) override;

    /** What a command weighs while it waits in a receiver's queue: the load
        and label windows heavyCost, the rest 1; a level (a cuelist's, an
        effect's, the grand master, a fader, an encoder) keyed so that a newer
        value replaces a waiting one. From the message alone; any thread. */
    static juce::RemoteMessageQueue::Weight weighMessage (const juce::OSCMessageData& message);

    /** What the OSC commands act on; the console's objects unless replaced. */
    void setCommandTargets (std::unique_ptr<OSCCommandTargets> newTargets);

    //==============================================================================
    /** A keypad word ("7", "thru", "enter", "blackout" ...), case kept, for the
        main programmer's command line (created when missing). From any
        thread: off the message thread it is posted there, and words run in
        the order they arrived. */
    void processInput (const juce::String& word);

    /** A pool button of a grid view: types the words that select or name the
        object, or selects it in the inspector. Message thread. */
    void gridViewButtonPressed (const juce::String& typeWord, int id);

    /** "Fixture 1 Thru <highest fixture ID> Preset <ID>", without "enter". */
    void testPreset (Preset* preset);

    /** The conductor cuelist's current cue (its first when none) into the
        main programmer. */
    void loadConductorCueInProgrammer (bool withTracking);

    /** Opens the label-and-time window; set by the window once it exists. */
    static std::function<void()> labelWindowOpener;
    /** The last openings of the cuelist load window and the label-and-time
        window (ms), which those windows keep at least 500 ms apart. */
    double lastCuelistLoadWindowMs = 0, lastLabelWindowMs = 0;

    //==============================================================================
    /** A number word without its last character ("125" gives 12); a single
        character gives 0. */
    static int parseNumberDroppingLastChar (const juce::var& word);

    /** A command-line word as the operator reads it ("group" gives "Group",
        "add" gives "+"); other words unchanged. */
    static juce::String toUserText (const juce::String& word);

    //==============================================================================
    /** An encoder of the bank moved (value 0 to 1, or -2 to take its channel
        type out of the current command). A move from an origin other than
        the last accepted one for that channel type must come within
        pickupDistance of the encoder's position; an empty origin is always
        followed. Posts itself to the message thread from any other. */
    void encoderValueChanged (int encoderIndex, float value, const juce::String& origin);
    /** The raw value of a channel type that the bank lists, in the current
        command ("Value To" in thru mode); -2 removes it, or switches "Thru"
        off. Posts itself to the message thread from any other. */
    void setChannelTypeValue (ChannelType* type, float value);
    static constexpr double pickupDistance = 0.009;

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

    /** A feedback value ("/blind", "/grandmaster" ...) for the interfaces. */
    void feedback (const juce::String& address, const juce::var& value, const juce::String& origin);

    /** The main programmer's current command as last looked up (the
        encoders set it); null once that command is deleted. */
    Command* currentCommand = nullptr;

private:
    /** Refreshed by every lookup; never used without one. The engine's
        encoder check looks it up too. */
    std::atomic<Programmer*> mainProgrammer { nullptr };

    std::unique_ptr<OSCCommandTargets> targets;

    /** Keypad words not yet run, oldest first; the lock is a leaf. */
    juce::CriticalSection pendingWordsLock;
    juce::StringArray pendingWords;

    /** Runs the waiting words in order; message thread. */
    void runPendingWords();
    void runWord (const juce::String& word);

    void processObjectCommand (const juce::StringArray& words, const juce::OSCMessageData& m);
    void processSurfaceCommand (const juce::StringArray& words, const juce::OSCMessageData& m);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserInputManager)
};
