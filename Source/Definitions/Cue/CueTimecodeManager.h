#pragma once

#include "CueTimecode.h"

class Cue;
class Cuelist;

/** A cue's "Timecode" list. Every change of the list rebuilds its
    cuelist's time-code map; "Add current." and "Replace with current."
    capture the time code the cuelist's interface last received.

    Threads: the list is changed on the message thread. The two operations
    may be called from any thread (actions on MIDI, OSC or engine threads):
    off the message thread they post themselves there and return, so an
    engine thread never waits for the message thread. */
class CueTimecodeManager : public juce::BaseManager<CueTimecode>
{
public:
    explicit CueTimecodeManager (const juce::String& name = "Timecode");
    ~CueTimecodeManager() override;

    juce::Trigger* addCurrentBtn = nullptr;
    juce::Trigger* replaceWithCurrentBtn = nullptr;

    /** A trigger at the current time code of the cuelist's interface;
        nothing without a cue, its cuelist or a time-code interface. */
    void addCurrent();
    /** Every trigger removed, then addCurrent. */
    void replaceWithCurrent();

    void triggerTriggered (juce::Trigger* t);

    void onItemAdded (CueTimecode*, juce::var) override;
    void onItemRemoved (CueTimecode*) override;
    void onItemsAdded (juce::Array<CueTimecode*>, juce::var) override;
    void onItemsRemoved (juce::Array<CueTimecode*>) override;

    /** A CueTimecodeManagerEditor, with the hidden triggers as header buttons. */
    juce::InspectableEditor* createEditor (bool isRoot, juce::Array<juce::Inspectable*> inspectables = {}) override;

protected:
    void onOwnTriggerFired (juce::Trigger* t) override     { triggerTriggered (t); }

private:
    /** Made at construction, so other threads may copy it. */
    juce::WeakReference<juce::ControllableContainer> selfRef { this };

    Cue* getCue();
    /** The cue's cuelist when it listens to an interface's time code. */
    Cuelist* getListeningCuelist();
    void rebuildCuelistMap();
    /** Runs f on the message thread: at once there, else posted (dropped if this list goes). */
    void onMessageThread (std::function<void (CueTimecodeManager&)> f);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CueTimecodeManager)
};
