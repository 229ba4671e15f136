#pragma once

#include "Definitions/Common/ConsolePlaybackItem.h"
#include "Definitions/Common/LevelOrigin.h"
#include "Definitions/ChannelValue/ChannelSource.h"
#include "Definitions/ChannelValue/ChannelValueSlots.h"
#include "CuelistPlayback.h"
#include "CuelistStepPlan.h"
#include "BrainPhaseRunner.h"
#include "Definitions/Command/CommandTiming.h"
#include "Definitions/Command/CommandValue.h"
#include "Definitions/Command/MoveInBlackManager.h"
#include "Definitions/Command/CommandCaller.h"
#include "Definitions/Multiplicator/MultiplicatorLinkManager.h"
#include "Definitions/Cue/CueManager.h"
#include "Definitions/Interface/Interface.h"
#include <array>
#include <limits>
#include <map>
#include <atomic>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class SubFixture;
class SubFixtureChannel;
class Programmer;
class Command;

/** A numbered playback: cues played one after another by GO, each go
    installing the cue's channel values (with their times, tracking and
    releases) that the channel computation then fades and scales by the
    cuelist's levels.

    Threads (docs/concurrency.md): edited on the message thread. A go runs
    on the thread that calls it (the operator's through userGo on the
    message thread, auto-follows and chaser steps on the Brain thread); it
    takes the Brain's structure lock first, then `lock` (the values), then
    cuesLock; commandsInEffectLock is a leaf. The cycle holds `lock` around
    the channel computation, which calls applyToChannel on the Brain thread
    or its pool. */
class Cuelist : public ConsolePlaybackItem,
                public juce::ChangeBroadcaster,
                public CuelistChannelSource,
                public Interface::TimecodeListener
{
public:
    explicit Cuelist (juce::var params = juce::var());
    ~Cuelist() override;

    static const ConsoleItemKind kind;

    std::atomic<bool> isDeleting { false };
    /** A reorderCuesLater is on its way. */
    std::atomic<bool> reorderPending { false };

    juce::IntParameter* layerId = nullptr;

    juce::ControllableContainer conductorInfos { "Conductor infos" };
    juce::FloatParameter* conductorCurrentCueId = nullptr;
    juce::StringParameter* conductorCurrentCueName = nullptr;
    juce::StringParameter* conductorCurrentCueText = nullptr;
    juce::FloatParameter* conductorNextCueId = nullptr;
    juce::StringParameter* conductorNextCueGo = nullptr;
    juce::StringParameter* conductorNextCueName = nullptr;

    juce::ControllableContainer chaserOptions { "Chaser options" };
    juce::BoolParameter* isChaser = nullptr;
    juce::EnumParameter* chaserDirection = nullptr;
    juce::FloatParameter* chaserSpeed = nullptr;
    juce::FloatParameter* chaserInFade = nullptr;
    juce::FloatParameter* chaserOutFade = nullptr;
    juce::FloatParameter* chaserRunXTimes = nullptr;
    juce::FloatParameter* chaserStepPerTap = nullptr;
    juce::Trigger* chaserTapTempo = nullptr;
    juce::Automation chaserFadeInCurve;
    juce::Automation chaserFadeOutCurve;

    juce::ControllableContainer chaserGenContainer { "Regenerate Chaser" };
    juce::IntParameter* chaserGenGroup = nullptr;
    juce::BoolParameter* chaserGenFixturesOnly = nullptr;
    juce::IntParameter* chaserGenBuddying = nullptr;
    juce::IntParameter* chaserGenBlocks = nullptr;
    juce::IntParameter* chaserGenWings = nullptr;
    juce::Trigger* chaserGenButton = nullptr;
    CommandValueManager chaserGenValue { "CommandValue" };

    juce::EnumParameter* loopCuelist = nullptr;
    juce::BoolParameter* offIfOverwritten = nullptr;
    juce::EnumParameter* tracking = nullptr;
    juce::BoolParameter* loopTracking = nullptr;
    juce::BoolParameter* autoStart = nullptr;
    juce::BoolParameter* autoStop = nullptr;
    juce::BoolParameter* excludeFromGrandMaster = nullptr;
    juce::BoolParameter* excludeFromSwop = nullptr;

    juce::Trigger* goBtn = nullptr;
    juce::Trigger* goBackBtn = nullptr;
    juce::Trigger* offBtn = nullptr;
    juce::Trigger* killBtn = nullptr;
    juce::Trigger* toggleBtn = nullptr;
    juce::Trigger* loadBtn = nullptr;
    juce::Trigger* loadAndGoBtn = nullptr;
    juce::Trigger* tempMergeTrack = nullptr;
    juce::Trigger* tempMergeNoTrack = nullptr;
    juce::Trigger* cleanAllBtn = nullptr;
    juce::Trigger* regroupAllBtn = nullptr;
    juce::Trigger* setMainConductorBtn = nullptr;

    juce::TargetParameter* nextCue = nullptr;
    juce::FloatParameter* nextCueId = nullptr;
    juce::FloatParameter* htpLevel = nullptr;
    juce::FloatParameter* flashLevel = nullptr;
    juce::FloatParameter* ltpLevel = nullptr;
    juce::BoolParameter* flashWithLtp = nullptr;
    juce::BoolParameter* absoluteLTPValue = nullptr;
    juce::BoolParameter* isOn = nullptr;
    juce::FloatParameter* currentFade = nullptr;
    juce::FloatParameter* upFade = nullptr;
    juce::FloatParameter* downFade = nullptr;
    juce::FloatParameter* crossFade = nullptr;
    juce::FloatParameter* offFade = nullptr;
    juce::TargetParameter* timecodeInterfaceParam = nullptr;
    juce::IntParameter* soloPool = nullptr;
    juce::FloatParameter* sizeMultiplier = nullptr;
    juce::FloatParameter* speedMultiplier = nullptr;
    juce::FloatParameter* mibDelay = nullptr;
    juce::Automation offCurve;
    juce::Trigger* renumberCuesBtn = nullptr;

    CommandTiming timing;
    MoveInBlackManager moveInBlack;
    MultiplicatorLinkManager speedMultiplicators { "Speed multiplicators" };
    CueManager cues;

    //==============================================================================
    // Runtime state
    std::atomic<bool> isFading { false };
    std::atomic<double> lastGoTime { 0 };
    /** A chaser's step and fade times: set wherever "Speed" or a fade is set
        (an action's thread, a tap), read by the engine's steps. */
    std::atomic<double> chaserStepMs { 1000 };
    std::atomic<double> chaserInFadeMs { 0 };
    std::atomic<double> chaserOutFadeMs { 0 };
    int bounceBackward = 0;
    int chaserStepsLeft = 0;
    float lastHTPLevel = -1, lastLTPLevel = -1;
    /** Who moved each level and fade last; actions write them on their own threads. */
    LevelOrigin htpOrigin, ltpOrigin, flashOrigin, crossFadeOrigin, upFadeOrigin, downFadeOrigin;
    std::atomic<bool> htpLevelChanged { false }, ltpLevelChanged { false };
    std::atomic<bool> wannaOff { false };

    /** The values lock: guards activeValues, subFixtures and the transition
        times. The cycle holds it around the channel computation. */
    juce::CriticalSection lock;
    /** Each channel's slot here is the one it registered the cuelist with. */
    ChannelValueSlots activeValues;
    /** What the channel phase plays of each held value, by the same slots. */
    CuelistPlayback playback;
    juce::Array<SubFixture*> subFixtures;

    /** Which manual fades follow their fader: the engine clears them at a go
        and at the end of a transition, the faders' handlers set them. */
    std::atomic<bool> upFadeEngaged { true }, downFadeEngaged { true }, crossFadeEngaged { true };
    float manualUpStart = 0, manualDownStart = 0;

    /** Guards currentCue and nextCueToGo. */
    juce::CriticalSection cuesLock;

    double transitionStart = 0, transitionDuration = 0, transitionEnd = 0;
    double flashReleaseStart = 0, flashReleaseEnd = 0;
    std::atomic<bool> startedByGo { false };
    std::atomic<bool> flashing { false }, swopping { false };
    std::atomic<bool> manualFadeActive { false };
    double manualUpPosition = 0, manualDownPosition = 0;

    /** Tap tempo: the last tap (ms of the Brain's clock) and the step
        intervals since the last pause, under tapLock. */
    double lastTapTime = 0;
    juce::Array<double> tapTempoHistory;
    juce::SpinLock tapLock;

    //==============================================================================
    Cue* getCurrentCue();
    /** For jobs posted from any thread: a copy of the reference made at construction. */
    juce::WeakReference<juce::ControllableContainer> getWeakSelf() const   { return selfRef; }

    /** Makes cue current (null: switches the cuelist off), times in ms, -1: own.
        at: the go's moment on the Brain's clock, 0: now. */
    void go (Cue* cue, float forcedDelay, float forcedFade, double at = 0);
    void go();
    /** The cue after the current one (or the one chosen by "Next Cue" / "Next cue ID"). */
    void goNext (float forcedDelay, float forcedFade, double at = 0);
    /** The engine's chaser step, the current step having ended at stepEnd. */
    void goNextChaserStep (double stepEnd, double now);
    /** The operator's GO: moves itself to the message thread. */
    void userGo();
    void userGoCue (Cue* cue);
    void userGoCueTimed (Cue* cue, float forcedDelay, float forcedFade);
    /** The operator's GO with forced times (ms, -1: the cue's own). */
    void userGoTimed (float forcedDelay, float forcedFade);
    void off();
    /** Empties every value at once and switches the cuelist off. */
    void kill (bool forceRefreshChannels = true);

    /** The cue before the current one, as a user go. */
    void goBack (float forcedDelay, float forcedFade);
    /** A user go to a random "Random callable" cue other than the current one. */
    void goRandom();
    /** "Next Cue" set to a random "Random callable" cue other than the current one. */
    void loadRandom();
    /** Off when a cue is current, the operator's GO otherwise. */
    void toggle();
    /** Flash (or swop) press and release. A flash-started cuelist goes off on
        release; one started by GO stays at its cue. */
    void flash (bool on, bool useTimings, bool swop);
    /** One tap: the mean interval since the last 3 s pause sets "Speed". */
    void tapTempo();
    /** The cue chooser: "Load" picks the cue of the next GO, "Load and go" plays it. */
    void showLoadWindow();
    void showLoadAndGoWindow();
    /** Opens the cue chooser for a cuelist; set by the window once it exists. */
    static std::function<void (Cuelist*, bool goAfterLoad)> loadWindowOpener;
    /** Called on the message thread once a go's follow-up has run (its cue
        marked, the next cue reset); set by the cuelist sheet while it exists. */
    static std::function<void (Cuelist*)> afterGoShown;
    /** Asks for a file ("Save conductor as HTML") and writes the cuelist's
        conductor page there; cancelling does nothing. Message thread, modal. */
    void exportConductorAsHTML();

    /** The current cue, or the first when none is current (null: no cue). */
    Cue* getTargetCue();
    /** The target cue's commands appended to the programmer; posted. */
    void loadContent (Programmer* programmer);
    /** The target cue's tracked content loaded into the programmer. */
    void loadContentWithTracking (Programmer* programmer);
    /** The programmer's values put into the running cuelist as [-1, end]. */
    void tempMergeProgrammer (Programmer* programmer, bool track);
    void setAsMainConductor();
    /** The six "Conductor infos" texts from the current and next cue, then
        conductorTextsUpdated. Called after each go and kill, on their thread. */
    void updateConductorTexts();
    /** Called by every updateConductorTexts, on its thread; set by the engine
        while the conductor panels exist (null otherwise). */
    static std::function<void (Cuelist*)> conductorTextsUpdated;

    /** The commands in effect, oldest first: those whose values the cuelist
        holds, each cue's moved to the end when a go reaches it. A copy taken
        under commandsInEffectLock, without the commands deleted since.
        Message thread (where commands are deleted). */
    juce::Array<Command*> getCommandsInEffect();
    /** The first cue whose "ID" is at least id, or null. */
    Cue* getCueAfterId (float id);

    /** "Regenerate": every cue replaced by one per step of the group's sub-fixtures. */
    void generateChaser();
    /** The chaser's step after the current one for "Direction", or null. */
    Cue* getNextChaserIndex();

    /** The cue a GO would play after the current one, or null. */
    Cue* getNextCue();
    /** The cue the conductor texts name as next: the one "Next Cue" names,
        else the first reaching "Next cue ID", else getNextCue. */
    Cue* getCueOfNextGo();

    /** A new cue at index holding copies of programmer 1's commands, then
        a go to it; nothing without that programmer. Message thread. */
    void insertProgCue (int index);
    /** insertProgCue right after cue; at the end when it is not in the list. */
    void insertProgCueAfter (Cue* cue);

    void setCueId (Cue* cue, float id);
    void reorderCues();
    /** reorderCues on the message thread, once for every call made before it runs. */
    void reorderCuesLater();
    void renumberCues();
    double getTimeMultiplier();
    void updateNiceName();

    void setHTPLevel (float v)      { htpLevel->setValue (v); }
    void setLTPLevel (float v)      { ltpLevel->setValue (v); }
    void setFlashLevel (float v)    { flashLevel->setValue (v); }
    /** The up, down or cross fader moved: it steers the transition once engaged. */
    void moveManualFader (juce::Parameter* fader);
    void setManualFades (float up, float down);

    /** The cuelist's timing, move-in-black list and values, for its commands. */
    void fillCaller (CommandCaller& caller);

    /** A cue leaving the list stops being current or next. */
    void forgetCue (Cue* cue);

    /** The cycle's work for a queued cuelist: progress, end of transitions,
        off, and a chaser's next step laid out ahead. */
    void update();

    /** Chaser steps played from a laid-out plan rather than a plain GO. */
    int getNumPlannedSteps() const noexcept     { return numPlannedSteps.load(); }
    /** Planned steps whose values all came back from those set aside at once. */
    int getNumTradedSteps() const noexcept      { return numTradedSteps.load(); }
    /** Off: every chaser step is a plain GO (the two are compared in tests). */
    static void setStepPlansEnabled (bool enabled) noexcept     { stepPlansEnabled = enabled; }

    // CuelistChannelSource
    int getLayer() override                 { return levels.layer.load (std::memory_order_relaxed); }
    float applyToChannel (SubFixtureChannel* channel, float value, double now, bool& active) override;
    float applyToChannelAt (SubFixtureChannel* channel, int slot, float value, double now, CuelistApplication& applied) override;
    float applyAloneAt (SubFixtureChannel* channel, int slot, float value, double now, CuelistApplication& applied) override;
    bool markOverwrittenAt (SubFixtureChannel* channel, int slot) override;

    // The phase's common value, with a channel to itself: two stops (or what
    // lies beneath), on the cycle's busiest timing, no manual fade. Inline
    // (CuelistInPhase.h): a channel that this cuelist alone drives takes it
    // in its own short computation.
    /** The channel's playback slot when its value is the common one at the
        phase's time now, else null; fetches the slots the phase reaches next. */
    CuelistPlayback::Slot* plainSlotInPhase (const SubFixtureChannel* channel, int slot, double now) noexcept;
    /** What applyAt gives the slot plainSlotInPhase returned, without its general steps. */
    float applyPlainInPhase (bool htp, CuelistPlayback::Slot& p, float beneath, CuelistApplication& applied);

    /** Tests: each summary the phase's tallies give is worked out by the walk
        too, and the disagreements counted. */
    static void setCheckingPhaseSummaries (bool check)              { checkingPhaseSummaries = check; }
    static int getPhaseSummaryDisagreements() noexcept              { return phaseSummaryDisagreements.load(); }
    /** How many cycles' summaries came from the tallies (tests). */
    static juce::uint64 getPhaseSummariesTaken() noexcept           { return phaseSummariesTaken.load(); }
    /** "Exclude from Grand Master" as the cycle's phase reads it. */
    bool isExcludedFromGrandMasterInPhase() const noexcept  { return cycleLevels.excludedFromGM; }
    ChannelValuePtr getChannelValueForChannel (SubFixtureChannel* channel) override;
    void queueUpdate() override;
    bool isFlashing() override              { return flashing.load(); }
    bool isSwopping() override              { return swopping.load(); }
    bool isExcludedFromGrandMaster() override;
    bool isExcludedFromSwop() override;
    void channelDeleted (SubFixtureChannel* channel) override;
    /** Drops it from the sub-fixtures the cuelist drives: a GO reads their marks. */
    void subFixtureDeleted (SubFixture* subFixture) override;

    // BrainCycleClient
    void updateFromCycle (double) override      { update(); }
    void lockForCycle() override;
    void unlockAfterCycle() override;

    static int compareCues (Cue* a, Cue* b);

    //==============================================================================
    // Time code: the enabled triggers of every cue, by frame count (a later
    // cue wins a tie), fire their cue when the interface named by
    // "Timecode interface" reaches or passes them.

    /** Rebuilds the map from the cues' "Timecode" lists; message thread. */
    void updateTimecodeMap();
    /** Follows "Timecode interface": leaves the old interface, listens to the new one. */
    void updateTimecodeInterface();
    /** The interface listened to, while it lives; message thread. */
    Interface* getTimecodeInterface();
    /** The map, resolved to the cues alive (tests and views). */
    std::map<int, Cue*> getTimecodeMap();
    /** A received frame count (the interface's thread): a go to the cue of the
        greatest trigger not above it, unless that trigger already fired. */
    void timecodeUpdated (int frames) override;
    /** The cue the cuelist's "Next Cue" names, while it lives (any thread). */
    Cue* getChosenNextCue();

    void afterLoad() override;

protected:
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;
    void onOwnTriggerFired (juce::Trigger* t) override;
    /** "Timecode interface" disabled or enabled. */
    void onControllableStateChanged (juce::Controllable* c) override;

private:
    /** What the channel phase reads of the parameters, mirrored whenever one
        changes (on the changing thread), read without a lock. */
    struct LevelMirrors
    {
        std::atomic<float> htp { 1.0f }, ltp { 1.0f }, flash { 1.0f }, size { 1.0f };
        std::atomic<bool> flashWithLtp { false }, absoluteLTP { false };
        std::atomic<int> layer { 1 };
    };
    LevelMirrors levels;
    void mirrorLevels();

    /** Set by the first channel of a cycle that queues the cuelist, so the
        others skip the pending list's lock; cleared when the cycle locks us. */
    std::atomic<bool> queuedFromPhase { false };
    void queueFromPhase();

    /** The levels every value of the cycle's channel phase reads, worked out
        once when the cycle locks the cuelist (levelAt at the cycle's time):
        a level, flash or release that changes meanwhile reaches the channels
        in the next cycle, which it marks. Only for the phase's own time; a
        manual fade's values, or a computation outside the phase, take
        levelAt as they come. */
    struct CycleLevels
    {
        double at = std::numeric_limits<double>::quiet_NaN();   // NaN: no phase
        float htp = 1.0f, ltp = 1.0f;
        bool htpMoving = false;        // a flash release still slides the HTP level
        bool ltpUnscaled = false;      // flashing without "Flash with LTP level"
        bool absoluteLTP = false;
        // The moment of the timing most values share, read without reaching
        // the timings (-1: none): one less load in each value's chain.
        int timing = -1;
        CuelistPlayback::Moment moment;
        // Slots below this hold a channel and a playback slot both; and
        // "Exclude from Grand Master" for the cycle.
        int numSlots = 0;
        bool excludedFromGM = false;
    };
    CycleLevels cycleLevels;

    /** applyAt for a channel this cuelist alone drives, out of line. */
    float applyAloneAnyhow (SubFixtureChannel* channel, int slot, float beneath, double now, CuelistApplication& applied);

    /** The held value of the slot applied to the channel; alone: no other
        source writes the channel, and its stack is the slot's own flag. */
    float applyAt (SubFixtureChannel* channel, int slot, float beneath, double now, CuelistApplication& applied, bool alone);
    /** One value of the channel phase: fade, levels, flash, HTP or LTP merge. */
    float applyValue (SubFixtureChannel* channel, int slot, CuelistPlayback::Slot& p, float beneath, double now,
                      CuelistApplication& applied, bool alone);
    /** The value on the channel's stack of values that wrote it (covers:
        it replaces what lies beneath). */
    static void stackOnChannel (SubFixtureChannel* channel, const ChannelValuePtr& v, bool covers);
    /** The level of an HTP or LTP value at t (the flash and its release
        slide included); moving: the release still slides. */
    float levelAt (bool htp, double t, double now, bool& moving);

    /** Made at construction on the message thread; other threads copy it
        (a weak reference's first making is not thread-safe). */
    juce::WeakReference<juce::ControllableContainer> selfRef { this };

    Cue* currentCue = nullptr;
    Cue* nextCueToGo = nullptr;
    /** Mirrors of settings that engine threads read. */
    std::atomic<bool> excludedFromGM { false }, excludedFromSwop { false };

    /** The cue "Next Cue" points at, for goNext on any thread: the parameter's own link is
        written on the message thread without a lock. Refreshed there after each link. */
    juce::WeakReference<juce::ControllableContainer> chosenNextCue;
    juce::SpinLock chosenNextCueLock;
    void refreshChosenNextCue();
    /** What every user go does first: marks the start as a GO, drops a pending
        chaser step and stops the solo pool's other members. Message thread. */
    void prepareUserGo();
    /** A "Random callable" cue other than the current one, drawn from the Brain's generator; null: none. */
    Cue* drawRandomCue();

    void markChannelsDirty (int which);   // 0 all, 1 HTP, 2 LTP
    /** A flash's marks: the channels of the current cue's values that the
        cuelist still holds (a channel deleted since the cue computed is
        never reached). Takes the structure lock. */
    void markCurrentCueChannelsDirty();

    /** Frame count to the cue of that trigger, under timecodeLock. */
    std::map<int, juce::WeakReference<juce::ControllableContainer>> timecodeCues;
    juce::CriticalSection timecodeLock;
    /** The trigger that fired last (its frame count), -1: none. A received
        count fires only a different trigger, so time code running on while a
        posted go waits, or after an operator's GO, does not go again. */
    int lastFiredTimecode = -1;
    juce::WeakReference<juce::ControllableContainer> timecodeInterface;
    std::atomic<bool> timecodeEnabled { true };
    //==============================================================================
    // The steps of a go, in the order it takes them (Cuelist.cpp).
    struct GoState;
    /** The transition starts over: times, manual fades, "Current Xfade". */
    void restartTransition (GoState& g);
    /** The chaser's count, the tracking jump, the leaving tasks, the new current cue. */
    void switchCurrentCue (GoState& g);
    void countChaserStep (GoState& g);
    /** The commands of the cue, moved to the end of those the go plays. */
    void addCommandsOf (Cue* c, GoState& g);
    /** A jump under "Cuelist order": the cues before the target, at once. */
    void replayJumpedCues (GoState& g);
    /** Where a new value on the channel starts: what the held value shows, -1 for beneath. */
    float startValueFor (SubFixtureChannel* channel, int slot)  { return startValueFor (channel, slot, activeValues.heldAt (slot)); }
    /** The same for the value held before a step traded it away. */
    float startValueFor (SubFixtureChannel* channel, int slot, const ChannelValuePtr& held);
    void stageCueValues (GoState& g);
    /** The cue's start (tasks, auto-follow) and its sub-fixtures moved to the end. */
    void startCue (GoState& g);
    /** The delay, fade and curve of a release on the channel. */
    void releaseTimes (GoState& g, SubFixtureChannel* channel, double& delay, double& fade, FadeCurvePtr& curve);
    void stageReleases (GoState& g);
    Cue* cueFollowing (GoState& g);
    /** The intensity ends dark after this go; base: from when. */
    bool endsDark (SubFixtureChannel* intensity, double& base);
    ChannelValuePtr moveInBlackValue (SubFixtureChannel* channel, const ChannelValuePtr& w, double base);
    void stageMoveInBlack (GoState& g);
    /** The staged values held, the sub-fixtures and commands still in effect kept. */
    void commitGo (GoState& g);
    void armChaserStep (GoState& g);

    // A chaser step whose values all lie in the slots the cuelist holds
    // plays from the step's plan, slot by slot, in chunks the cycle's jobs
    // share (Cuelist.cpp); any other go takes the steps above.
    struct PlannedChunk;
    /** The step played from its cue's plan (laid out when missing); false,
        nothing done, where a plain GO must play it. */
    bool playPlannedStep (GoState& g);
    /** A plan for the cue that still holds, laid out now when none does; null
        when the cue reaches a channel without a slot. */
    CuelistStepPlan* planFor (Cue& cue);
    void installPlannedValues (GoState& g, const CuelistStepPlan& plan);
    /** The cue's start, and the sub-fixtures it leaves listed. */
    void startPlannedCue (GoState& g, const CuelistStepPlan& plan);
    void commitPlannedStep (GoState& g, const CuelistStepPlan& plan);
    /** The sub-fixtures a step of the plan leaves listed, kept with it when
        they follow from the plan alone. */
    void planSubFixturesAfterStep (Cue& cue, CuelistStepPlan& plan);
    /** The plan's value held in the slot, the one it held set aside (the
        plan of the step after next usually holds it, and trading back counts
        no reference); true: it was held already. */
    bool holdPlanned (int slot, const ChannelValuePtr& v);
    /** The plans whose values every slot holds and has set aside, as far as
        the planned steps know: a step whose plan's values are all set aside
        trades the two at once. A held tag holds while the held values see no
        other change; the spare values see none but a step's. The spare tag is
        set only when no slot held the plan's value already, so with both
        tags set the two plans differ in every slot. */
    struct BankTag { juce::uint64 build = 0, layout = 0, heldChanges = 0; };
    BankTag heldTag, spareTag;
    /** The plan has a value for every slot the cuelist holds. */
    bool fillsEverySlot (const CuelistStepPlan& plan) const noexcept;
    /** The held values are those of heldTag's plan, untouched since. */
    bool heldValuesKnown() const noexcept;
    /** The plan fills every slot, the set-aside values are its, and the held ones are known. */
    bool canTradeFor (const CuelistStepPlan& plan) const noexcept;
    /** The tags after a step played the plan (traded: all at once; same:
        slots that held its value already). */
    void tagAfterStep (const CuelistStepPlan& plan, bool traded, int same);
    /** One per chunk of a planned step, kept between steps. */
    std::vector<PlannedChunk> plannedChunks;
    /** Every channel held had this cuelist last, with its slot, at these
        counts of slot layouts and channel cuelist-list changes: while both
        stay, a step registers with no channel. */
    struct { bool valid = false; juce::uint64 layout = 0, listChanges = 0; } registration;

    // A planned step writes nothing into a two-stop value (the phase reads
    // its slot alone): the values it left are brought up to date, with what
    // a plain GO would have written, before anything else reads them.
    /** Per slot: the held value is one a planned step left behind. */
    std::vector<juce::uint8> behindPlan;
    bool anyBehindPlan = false;
    /** The times and curve of the last planned step. */
    juce::int64 plannedStart = 0, plannedFadeEnd = 0;
    FadeCurvePtr plannedCurve;
    /** The slot's held value written as the planned step that left it would have. */
    void catchUpValue (int slot);
    /** Every held value left behind, on the jobs. */
    void catchUpValues();
    /** The cue of the next step when no choice or draw decides it, else null. */
    Cue* foreseeNextStep();
    /** The next step's plan laid out ahead, on the cycle's jobs. */
    void prepareNextStep();
    /** What update reads of the slots: the least progress, whether all ended
        and all are overwritten, whether one still gives a level. */
    struct SlotSummary
    {
        float minProgress = 1;
        bool allEnded = true, allOverwritten = true, anyLive = false;
        int held = 0;   // slots holding a value, within a chunk
    };
    /** held: the slots holding a value. */
    SlotSummary summariseSlots (bool offWhenOverwritten, int& held);
    /** One per chunk of the walk, kept between cycles. */
    std::vector<SlotSummary> slotSummaries;

    /** The last phase computed the slots at their timings' moments at
        phaseAt (not at a manual fade's times). */
    bool phaseMomentsHold = false;
    double phaseAt = 0;
    /** playback.getChanges() when the last phase began, and at the last walk
        with the held slots it found. */
    juce::uint64 changesAtPhase = 0, changesAtWalk = ~(juce::uint64) 0;
    int heldAtWalk = 0;
    /** The summary: the timings' moments at the phase when no slot has
        changed since the last walk, else the walk's. */
    SlotSummary summaryAfterPhase (bool offWhenOverwritten);
    static std::atomic<bool> checkingPhaseSummaries;
    static std::atomic<int> phaseSummaryDisagreements;
    static std::atomic<juce::uint64> phaseSummariesTaken;

    /** The chaser's in and out curves and the off curve, as a go takes them (under the values lock). */
    FadeCurve::Cache chaserInCopy, chaserOutCopy, offCopy;

    /** The last two steps' plans; made only while the cuelist plays as a chaser. */
    std::array<CuelistStepPlan, 2> stepPlans;
    int lastStepPlan = 0;
    struct { const Cue* cue = nullptr; juce::uint64 computations = 0, layout = 0; } unplannable;
    std::atomic<int> numPlannedSteps { 0 };
    std::atomic<int> numTradedSteps { 0 };
    /** The first update after a step lays the next one out. */
    std::atomic<bool> stepPrepareDue { false };
    static std::atomic<bool> stepPlansEnabled;

    /** Shows a GO on the message thread: the cue's trigger time, the next cue,
        the conductor texts. GOs that come faster than the message thread runs
        share one pending message, so a flood of GOs queues no backlog. */
    void postAfterGo (Cue* cue);
    juce::CriticalSection afterGoLock;
    /** The cues GOne since the pending message was posted, with their times. */
    std::vector<std::pair<juce::WeakReference<juce::ControllableContainer>, juce::String>> afterGoCues;
    bool afterGoPosted = false;

    /** A command of the go's cues, with its reference for the message thread. */
    struct CommandInEffect
    {
        Command* command = nullptr;
        juce::WeakReference<juce::ControllableContainer> ref;
    };
    /** Kept by go and kill under `lock`; read by the message thread through
        getCommandsInEffect. Innermost: nothing is locked while it is held. */
    std::vector<CommandInEffect> commandsInEffect;
    juce::CriticalSection commandsInEffectLock;
    /** The go's step, under `lock`: the arriving commands (in order) move to
        the end, then only those in `giving` (the values' origins) stay. */
    void keepCommandsInEffect (const juce::Array<Command*>& arriving, const std::unordered_set<Command*>& giving);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Cuelist)
};
