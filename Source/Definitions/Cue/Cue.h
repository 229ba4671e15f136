#pragma once

#include "Definitions/Common/ConsolePlaybackItem.h"
#include "Definitions/Command/CommandList.h"
#include "Definitions/Command/MoveInBlackManager.h"
#include "Definitions/Command/CommandCaller.h"
#include "CueTimecodeManager.h"
#include "Definitions/Task/Task.h"
#include <atomic>
#include <unordered_map>

class Cuelist;
class Programmer;
class SubFixture;
class SubFixtureChannel;

/** One step of a cuelist: its commands, default times, move-in-black list
    and auto-follow rule. The cuelist asks it for its channel values when it
    becomes current; the engine cycle counts its auto-follow wait down.

    Threads: edited, built and destroyed on the message thread; the timer
    runs on the Brain thread (updateFromCycle); start and computeValues run
    on the thread of the go. The computed maps are guarded by computeLock. */
class Cue : public ConsolePlaybackItem, public juce::ChangeBroadcaster
{
public:
    explicit Cue (juce::var params = juce::var());
    ~Cue() override;

    static const ConsoleItemKind kind;

    juce::FloatParameter* cueId = nullptr;
    juce::StringParameter* goText = nullptr;
    juce::StringParameter* cueText = nullptr;
    juce::StringParameter* chapterName = nullptr;
    juce::StringParameter* lastTriggered = nullptr;
    juce::BoolParameter* releaseCurrentTracking = nullptr;
    juce::TargetParameter* reuseCue = nullptr;
    juce::EnumParameter* autoFollow = nullptr;
    juce::FloatParameter* autoFollowTiming = nullptr;
    juce::FloatParameter* autoFollowCountDown = nullptr;
    juce::BoolParameter* canBeRandomlyCalled = nullptr;
    juce::BoolParameter* loadWindowBreakLine = nullptr;
    juce::FloatParameter* mibDelay = nullptr;

    juce::ControllableContainer actionsContainer { "Actions" };
    juce::Trigger* goBtn = nullptr;
    juce::Trigger* cleanUnusedCommandsBtn = nullptr;
    juce::Trigger* regroupCommandsBtn = nullptr;
    juce::Trigger* takeSelectionBtn = nullptr;
    juce::Trigger* loadBtn = nullptr;
    juce::Trigger* replaceBtn = nullptr;
    juce::Trigger* mergeBtn = nullptr;
    juce::Trigger* createBeforeBtn = nullptr;
    juce::Trigger* createAfterBtn = nullptr;

    juce::ControllableContainer timingContainer { "Timing" };
    juce::FloatParameter* htpInDelay = nullptr;
    juce::FloatParameter* htpOutDelay = nullptr;
    juce::FloatParameter* ltpDelay = nullptr;
    juce::FloatParameter* htpInFade = nullptr;
    juce::FloatParameter* htpOutFade = nullptr;
    juce::FloatParameter* ltpFade = nullptr;

    MoveInBlackManager moveInBlack;

    /** "Timecode": the time-code triggers that fire this cue. */
    CueTimecodeManager timecodes { "Timecode" };

    /** "Commands"; a new cue (void data) starts with one command. */
    CommandList commands;

    /** "Tasks" run when the cue becomes current, "Tasks off" when its
        cuelist leaves it. */
    juce::BaseManager<Task> tasks { "Tasks" };
    juce::BaseManager<Task> tasksOff { "Tasks off" };

    using ValueMap = std::unordered_map<SubFixtureChannel*, ChannelValuePtr>;

    /** Guards channelValues, channelCommands, commandHistory, subFixtures. */
    juce::CriticalSection computeLock;
    ValueMap channelValues;
    std::unordered_map<SubFixtureChannel*, Command*> channelCommands;
    juce::Array<Command*> commandHistory;
    /** The sub-fixtures the commands reached, in command order, each once. */
    juce::Array<SubFixture*> subFixtures;
    std::atomic<bool> computing { false };
    /** The show's content stamp the values were computed at; 0: not reusable. */
    std::atomic<juce::uint64> computedAtStamp { 0 };

    /** Milliseconds of the Brain's clock; goTime 0: no wait running. */
    std::atomic<double> timerStart { 0 }, goTime { 0 };
    /** Chaser step of the cuelist: started and ends at; 0: none pending. */
    std::atomic<double> chaserStepStart { 0 }, chaserStepEnd { 0 };

    Cuelist* getCuelist();

    /** Recomputes the commands (those of "Use cue commands" first) into
        channelValues. visited carries the chain, so a loop of cues ends. */
    void computeValues();
    void computeValues (juce::Array<Cue*>& visited, Cue* callingCue);
    /** computeValues() unless the show is unchanged since the last computation
        made for this cue itself and that one read nothing that moves by itself:
        a GO then plays the values it already has. */
    void computeValuesIfChanged();
    /** One line per command, those of "Use cue commands" first, each the command's words joined by spaces;
        no trailing line break. A chain that comes back to a visited cue ends there. */
    juce::String getCommandsText (bool useNames = true);
    juce::String getCommandsText (bool useNames, juce::Array<Cue*>& visited);
    /** A copy of the computed values and sub-fixtures, taken under computeLock. */
    ValueMap getChannelValues();
    /** The cue's default times and move-in-black list, for its commands. */
    void fillCaller (CommandCaller& caller);
    juce::Array<SubFixture*> getSubFixtures();

    /** The cue became current: arms an "Immediate" auto-follow and runs its "Tasks". */
    void start (float forcedDelay, float forcedFade);

    /** The tasks of the cue "Use cue commands" names (recursively) first,
        then the cue's own; a cue met twice in the chain gives nothing more. */
    juce::Array<Task*> collectTasks();
    juce::Array<Task*> collectTasks (juce::Array<Cue*>& visited);
    juce::Array<Task*> collectTasksOff();
    juce::Array<Task*> collectTasksOff (juce::Array<Cue*>& visited);
    /** Hands the enabled collected tasks to the Brain with the Brain's clock,
        the cuelist's "ID" and the go's forced times (ms, -1: none). On the
        thread of the go, which holds BrainStructureLock. */
    void runTasks (float forcedDelay, float forcedFade);
    void runTasksOff (float forcedDelay, float forcedFade);
    /** The cuelist's transition reached its end: arms an "End of
        transitions" auto-follow, once per start. */
    void transitionsEnded();
    /** The timer step of the engine cycle. */
    void updateTimer (double now);

    //==============================================================================
    // Exchange with a programmer. Merge and replace run on the calling
    // thread, which must be the message thread or hold its lock; the others
    // post their work to the message thread.

    /** Appends a copy of each of the programmer's commands (undoable); a
        current cue is applied again at once. */
    void mergeProgrammer (Programmer* p);
    /** Clears the commands, then merges. */
    void replaceWithProgrammer (Programmer* p);
    /** Appends copies of this cue's commands to the programmer's; null: nothing. */
    void loadContent (Programmer* p);
    /** Loads the cues that tracking leaves active at this cue (from the
        last "Release Tracking" cue on), then cleans the programmer. */
    void loadContentWithTracking (Programmer* p);
    /** Copies this cue's selections into the main programmer's current
        command, or a new one when that no longer takes a target. */
    void takeSelection();
    /** "Clean": drops the values that give nothing, then the commands that
        give no channel its last value. Message thread. */
    void cleanUnused();
    /** "Regroup": folds single-fixture commands of equal values into one,
        then replaces lists of fixtures by the groups that make them up.
        Message thread. */
    void regroup();

    /** Copies of the programmer's commands, taken one at a time under its list's lock. */
    void addCopiesOfCommands (Programmer* p, bool addToUndo);


    // BrainCycleClient
    void updateFromCycle (double now) override  { updateTimer (now); }
    void lockForCycle() override                {}
    void unlockAfterCycle() override            {}

    /** The project's local time as "Last triggered" shows it. */
    static juce::String formatTriggerTime (juce::Time t);

    /** The "Speed multiplicators" value of the cuelist, 1 without one. */
    float getCuelistSpeedMultiplicator();

    static double clockNow();

    /** A weak reference made at construction, safe to copy on any thread. */
    juce::WeakReference<juce::ControllableContainer> getWeakRef() const    { return selfRef; }

protected:
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;
    /** The views that list cues learn of a new name. */
    void onRenamedInternal() override     { sendChangeMessage(); }

private:
    juce::WeakReference<juce::ControllableContainer> selfRef { this };
    Cuelist* cuelist = nullptr;
    /** Set by start; the first end of transitions after it arms the wait. */
    std::atomic<bool> transitionsArmable { false };

    juce::Array<Task*> collect (juce::BaseManager<Task> Cue::* list, juce::Array<Cue*>& visited);
    void run (const juce::Array<Task*>& list, float forcedDelay, float forcedFade);

    void postChangeOfChapter();
    void loadContentNow (Programmer* p);
    void takeSelectionNow();
    /** Runs f on the message thread: at once there, else posted (dropped if this cue goes). */
    void onMessageThread (std::function<void (Cue&)> f);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Cue)
};
