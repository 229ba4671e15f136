#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/parrot/ParrotRecordManager.h>

namespace juce
{

/** A value recorder: records the changes of its targets (parameters and
    triggers anywhere in the tree) into its current record and plays them
    back, once or in a loop, on its own thread "Parrot".

    Threads: the triggers, the records list, saving and loading run on the
    message thread. Keys are recorded where the framework reports a change:
    parameter changes on the message thread, trigger firings on the thread
    that fired them. The playback thread sets "Play Progression" and the
    parameter targets' values itself; trigger targets are fired on the
    message thread, posted in key order. Each step of the playback holds the
    message thread's lock (given up on a stop request), so no target is
    deleted while it is set. Recording and playing exclude each
    other through the status, and everything that changes the current record
    or the play indices while playing stops the thread first (by signal,
    waiting for it to end). */
class Parrot : public BaseItem,
               public BaseManagerListener<ParrotRecord>,
               public EngineListener
{
public:
    Parrot();
    ~Parrot() override;

    enum Status { idle = 0, recording = 1, playing = 2 };

    EnumParameter* currentRecordParam = nullptr;
    EnumParameter* status = nullptr;
    Trigger* startRecordTrigger = nullptr;
    Trigger* stopRecordTrigger = nullptr;
    Trigger* playTrigger = nullptr;
    Trigger* pauseTrigger = nullptr;
    Trigger* stopTrigger = nullptr;
    BoolParameter* trimToFirstData = nullptr;
    BoolParameter* trimToLastData = nullptr;
    BoolParameter* forceStartValue = nullptr;
    FloatParameter* playProgression = nullptr;
    BoolParameter* loop = nullptr;

    ControllableContainer targetsContainer { "Targets" };
    ParrotRecordManager records;

    /** Seconds on a steady clock; the high-resolution millisecond counter by
        default. Set it before recording or playing (tests give a fake one). */
    std::function<double()> clock;

    //==============================================================================
    /** The target parameter pointing at c (the existing one when c is already
        a target); null when c is read-only. Null c gives an empty target. */
    TargetParameter* addTarget (Controllable* c);
    /** The target parameter that points at c, null when none. */
    TargetParameter* getTargetParameterFor (Controllable* c);
    /** The live targets, in the order of "Targets", read-only ones left out. Any thread. */
    Array<Controllable*> getTargets();

    void startRecording();
    void stopRecording();
    void startPlaying();
    void pausePlaying();
    void stopPlaying();

    void setCurrentRecord (ParrotRecord* r);
    ParrotRecord* getCurrentRecord() const     { return currentRecord.load(); }
    Status getStatus() const                    { return (Status) state.load(); }

    /** Now minus the start of the current recording, in seconds. */
    double getCurrentTime() const;
    bool isPlaybackThreadRunning() const        { return playback.isThreadRunning(); }

    //==============================================================================
    var getJSONData (bool includeNonOverriden = false) override;
    void loadItemData (var data) override;
    String getTypeString() const override       { return "Parrot"; }

    void onOwnTriggerFired (Trigger* t) override;
    void onOwnParameterChangedInternal (Parameter* p) override;
    void onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable* c) override;
    void onListenedParameterChanged (Parameter* p) override;
    void onListenedTriggerFired (Trigger* t) override;
    /** A listened target's firing is recorded without being relayed up this tree. */
    void onTriggerFired (Trigger* t) override;

    void itemWasAdded (ParrotRecord* r) override;
    void itemsWereAdded (Array<ParrotRecord*> added) override;
    void itemWasRemoved (ParrotRecord* r) override;
    void itemsWereRemoved (Array<ParrotRecord*> removed) override;

    /** Links the recordings' addresses that were saved before their targets loaded. */
    void fileLoaded() override;

private:
    struct PlaybackThread : public Thread
    {
        explicit PlaybackThread (Parrot& p) : Thread ("Parrot"), owner (p) {}
        void run() override     { owner.runPlayback(); }
        Parrot& owner;
    };

    double now() const;
    /** True, with the warning, for a controllable that may not be a target (a read-only one). */
    bool refusesTarget (Controllable* c) const;
    void setStatus (Status s);
    void listenToTargets (bool listen);
    void recordKey (Controllable* c, const var& value);
    /** The value as the parameter keeps it: an enum's key, not its data. */
    static var recordedValueOf (Parameter& p);
    /** Sets or clears isPlayedByParrot on every target; widgets hear of it on the message thread. */
    void markTargetsPlayed (bool played);

    void runPlayback();
    /** One step under the tree's lock; false when the playback ended or was stopped. */
    bool runPlaybackStep (double elapsed);
    /** One step of the playback thread; false when the playback ended. */
    bool advancePlayback (double elapsed);
    void finishPlayback();
    void applyProgression (float position);
    static void applyKey (Controllable* target, const var& value);
    void resetPlayIndices();
    int& playIndexFor (Controllable* target);

    /** Signals the thread and waits for its end; never kills it. */
    void stopPlaybackThread();

    void updateTriggerStates();
    void postTriggerStates();
    void updateRecordOptions();
    void onRecordsAdded();
    ParrotRecord* findSavedCurrentRecord (const var& data);
    /** One entry of the saved "targets". */
    void loadTarget (const String& address);
    /** Removes the target parameters of targetsLinkedAfterLoad whose target is refused. */
    void dropTargetsRefusedAfterLoad();

    PlaybackThread playback { *this };
    std::atomic<ParrotRecord*> currentRecord { nullptr };
    std::atomic<int> state { idle };
    std::atomic<double> recordStartTime { 0.0 };
    /** Where the playback thread measures its first step from. */
    double playStartTime = 0.0;

    /** Held while a key is recorded and while the current record changes, so
        a recording thread never writes into a record being replaced. */
    CriticalSection recordLock;

    /** The targets this parrot listens to while recording (message thread). */
    Array<WeakReference<Controllable>> listenedTargets;
    CriticalSection listenLock;

    /** Index of each target's next key; playback thread while playing,
        message thread once it stopped. */
    std::vector<std::pair<WeakReference<Controllable>, int>> playIndices;

    bool rebuildingOptions = false;

    /** Target parameters a file load left with an address that did not resolve yet. */
    Array<WeakReference<Controllable>> targetsLinkedAfterLoad;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Parrot)
};

} // namespace juce
