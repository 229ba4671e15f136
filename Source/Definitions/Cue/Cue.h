#pragma once

#include "Definitions/Common/ConsolePlaybackItem.h"
#include "Definitions/Command/CommandList.h"
#include "Definitions/Command/MoveInBlackManager.h"
#include "Definitions/Command/CommandCaller.h"
#include "CueActions.h"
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
    /** withFirstCommand off: no empty first command (a cue about to load its own). */
    Cue (juce::var params, bool withFirstCommand);
    ~Cue() override;

    static const ConsoleItemKind kind;

    juce::FloatParameter* cueId = nullptr;

    // Most cues of a large show keep these as built: each is made when first
    // set, edited or looked up. The engine's paths (go, timers, computation)
    // read them without making them.
    juce::LazyParameter<juce::StringParameter> goText { *this, spec (Member::goText) };
    juce::LazyParameter<juce::StringParameter> cueText { *this, spec (Member::cueText) };
    juce::LazyParameter<juce::StringParameter> chapterName { *this, spec (Member::chapterName) };
    juce::LazyParameter<juce::StringParameter> lastTriggered { *this, spec (Member::lastTriggered) };
    juce::LazyParameter<juce::BoolParameter> releaseCurrentTracking { *this, spec (Member::releaseTracking) };
    juce::LazyParameter<juce::TargetParameter> reuseCue { *this, spec (Member::reuseCue) };
    juce::LazyParameter<juce::EnumParameter> autoFollow { *this, spec (Member::autoFollow) };
    juce::LazyParameter<juce::FloatParameter> autoFollowTiming { *this, spec (Member::autoFollowTiming) };
    /** Made with "Auto Follow", so that a running wait never makes it. */
    juce::LazyParameter<juce::FloatParameter> autoFollowCountDown { *this, spec (Member::autoFollowCountDown) };
    juce::LazyParameter<juce::BoolParameter> canBeRandomlyCalled { *this, spec (Member::randomCallable) };
    juce::LazyParameter<juce::BoolParameter> loadWindowBreakLine { *this, spec (Member::newLineLoadWindow) };
    juce::LazyParameter<juce::FloatParameter> mibDelay { *this, spec (Member::mibDelay) };

    /** "Actions": its buttons, made when first needed (most cues of a show
        are played from their cuelist and never shown). */
    juce::LazyChildContainer<CueActions> actions { *this, actionsSpec };

    /** -1 (the default): not set. */
    juce::ControllableContainer timingContainer { "Timing" };
    juce::LazyParameter<juce::FloatParameter> htpInDelay { timingContainer, spec (Member::htpInDelay) };
    juce::LazyParameter<juce::FloatParameter> htpOutDelay { timingContainer, spec (Member::htpOutDelay) };
    juce::LazyParameter<juce::FloatParameter> ltpDelay { timingContainer, spec (Member::ltpDelay) };
    juce::LazyParameter<juce::FloatParameter> htpInFade { timingContainer, spec (Member::htpInFade) };
    juce::LazyParameter<juce::FloatParameter> htpOutFade { timingContainer, spec (Member::htpOutFade) };
    juce::LazyParameter<juce::FloatParameter> ltpFade { timingContainer, spec (Member::ltpFade) };

    juce::LazyChildContainer<MoveInBlackManager> moveInBlack { *this, moveInBlackSpec };

    /** "Timecode": the time-code triggers that fire this cue. */
    juce::LazyChildContainer<CueTimecodeManager> timecodes { *this, timecodesSpec };

    /** "Commands"; a new cue (void data) starts with one command. */
    CommandList commands;

    /** "Tasks" run when the cue becomes current, "Tasks off" when its
        cuelist leaves it. */
    juce::LazyChildContainer<juce::BaseManager<Task>> tasks { *this, tasksSpec };
    juce::LazyChildContainer<juce::BaseManager<Task>> tasksOff { *this, tasksOffSpec };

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
    /** Counts every replacement of any cue's channelValues (each computation):
        an equal count, the same value objects in every cue's map. */
    static juce::uint64 getNumValueMapChanges() noexcept;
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
    void onControllableAdded (juce::Controllable* c) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;
    /** The views that list cues learn of a new name. */
    void onRenamedInternal() override     { sendChangeMessage(); }

private:
    enum class Member
    {
        goText, cueText, chapterName, lastTriggered, releaseTracking, reuseCue, autoFollow, autoFollowTiming,
        autoFollowCountDown, randomCallable, newLineLoadWindow, mibDelay,
        htpInDelay, htpOutDelay, ltpDelay, htpInFade, htpOutFade, ltpFade
    };
    static const juce::LazyControllableSlot::Spec& spec (Member m);
    static const juce::LazyContainerSlot::Spec actionsSpec, moveInBlackSpec, timecodesSpec, tasksSpec, tasksOffSpec;

    juce::WeakReference<juce::ControllableContainer> selfRef { this };
    Cuelist* cuelist = nullptr;
    /** Set by start; the first end of transitions after it arms the wait. */
    std::atomic<bool> transitionsArmable { false };

    juce::Array<Task*> collect (juce::LazyChildContainer<juce::BaseManager<Task>> Cue::* list, juce::Array<Cue*>& visited);
    void run (const juce::Array<Task*>& list, float forcedDelay, float forcedFade);

    void postChangeOfChapter();
    void loadContentNow (Programmer* p);
    void takeSelectionNow();
    /** Runs f on the message thread: at once there, else posted (dropped if this cue goes). */
    void onMessageThread (std::function<void (Cue&)> f);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Cue)
};
