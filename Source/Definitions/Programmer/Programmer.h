#pragma once

#include "Definitions/Common/StructureLockedDestruction.h"
#include "Definitions/Common/ConsolePlaybackItem.h"
#include "Definitions/ChannelValue/ChannelSource.h"
#include "Definitions/ChannelValue/ChannelValueSlots.h"
#include "Definitions/Command/CommandList.h"
#include "Definitions/Command/CommandTiming.h"
#include <memory>
#include <unordered_map>

class SubFixtureChannel;
class ProgrammerCommandLine;

/** The operator's editing buffer: an ordered list of commands, one of them
    current, turned into channel values on its layer at once ("Not timed"),
    with its timing ("Timed") or not at all ("Blind"). What it stops giving
    it releases over "Release time".

    Threads: edited on the message thread; every edit queues it and the
    engine recomputes it in its next cycle (update, structureLock held). The
    cycle holds its lock during the channel computation, where applyToChannel
    may run on several pool threads at once: it only reads the maps, and
    finished releases are dropped once the cycle lets go (dropFinishedReleases).
    Lock order: structureLock, then this lock, then a channel's or a value's. */
class Programmer : private StructureLockedDestruction,
                   public ConsolePlaybackItem,
                   public ProgrammerChannelSource
{
public:
    explicit Programmer (juce::var params = juce::var());
    ~Programmer() override;

    static const ConsoleItemKind kind;

    juce::IntParameter* layer = nullptr;
    juce::EnumParameter* editionMode = nullptr;
    juce::FloatParameter* releaseTime = nullptr;
    juce::Trigger* goBtn = nullptr;
    juce::Trigger* releaseBtn = nullptr;
    juce::Trigger* recordBtn = nullptr;
    juce::Trigger* clearAllBtn = nullptr;
    juce::Trigger* cleanBtn = nullptr;
    juce::BoolParameter* highlight = nullptr;

    CommandTiming timing;
    CommandList commands;

    /** The pending action of the command line; its words come with the grammar. */
    juce::ControllableContainer commandLine { "Command Line" };
    juce::EnumParameter* cliActionType = nullptr;
    juce::EnumParameter* cliParamAType = nullptr;
    juce::IntParameter* cliParamAId = nullptr;
    juce::EnumParameter* cliParamBType = nullptr;
    juce::IntParameter* cliParamBId = nullptr;
    juce::Trigger* cliGo = nullptr;

    /** Guards the three maps and the current command; recursive. */
    juce::CriticalSection lock;

    using ValueMap = std::unordered_map<SubFixtureChannel*, ChannelValuePtr>;
    ValueMap computedValues;
    /** Each channel's slot here is the one it registered the programmer with. */
    ChannelValueSlots activeValues;
    std::unordered_map<SubFixtureChannel*, Command*> channelCommands;

    /** A command of the main programmer whose values the user edits becomes current. */
    bool selectEditedCommand = true;

    //==============================================================================
    /** Recomputes and hands the values to the channels (now: ms of the Brain's clock). */
    void update (double now);
    void computeValues();
    /** Fades out everything the programmer gives; 0: the time of the current cycle. */
    void release (double now = 0);
    float applyToChannel (SubFixtureChannel* channel, float value, double now, bool& stillActive) override;
    float applyToChannelAt (SubFixtureChannel* channel, int slot, float value, double now, bool& stillActive) override;
    /** Removes the releases that applyToChannel found ended. */
    void dropFinishedReleases();

    /** Posted to the message thread from any other thread. */
    void clearAll();
    void clearCurrentCommand();
    void cleanCommands();

    void checkCurrentCommand();
    void selectCommand (Command* c);
    void selectNextCommand();
    void selectPrevCommand();
    Command* getCurrentCommand() const;

    /** "ID - Name" as the nice name, and the programmer's place in the list. */
    void updateName();
    juce::String getComputedName();
    /** Any other name set on the programmer gives way to "ID - Name". */
    void onRenamedInternal() override;

    /** Registered on the channels it gives values: queued with the engine. */
    void queueUpdate();

    bool isMainProgrammer();

    /** Whether a command selects group id or has a preset value naming preset
        id, an ID inside a "Thru" range included. Message thread. */
    bool usesGroup (int groupId);
    bool usesPreset (int presetId);
    /** A group or preset edit: the main programmer recomputes when it uses it. */
    static void refreshMainIfUsesGroup (int groupId);
    static void refreshMainIfUsesPreset (int presetId);
    /** Removed fixtures or fixture types: the main programmer drops its
        commands; not while a project loads, clears or shuts down. */
    static void clearMainAfterPatchRemoval();

    // BrainCycleClient
    void updateFromCycle (double now) override;
    void lockForCycle() override;
    void unlockAfterCycle() override;

    // ChannelSource
    int getLayer() override;
    void channelDeleted (SubFixtureChannel* channel) override;
    void subFixtureDeleted (SubFixture* subFixture) override;

    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    /** "Layer" as the channel phase reads it, mirrored when it changes. */
    std::atomic<int> layerMirror { 1 };
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;
    void childStructureChanged (juce::ControllableContainer* child) override;
    void onOwnTriggerFired (juce::Trigger* t) override;

    //==============================================================================
    // The keypad and its command line (ProgrammerCommandLine).
    void processUserInput (const juce::String& key);
    juce::String getTextCommand (bool useNames);
    juce::StringArray getActionAsTexts();
    void runAction();
    ProgrammerCommandLine& getCommandLine()     { return *commandLineGrammar; }

    /** clearAll on this thread, which must be the message thread or hold its lock. */
    void clearAllNow();

    /** Set from the destructor on: the cycle skips it. */
    std::atomic<bool> isDeleting { false };

private:
    /** Cleared when the command goes (its destruction holds the structure
        lock, under which the engine reads it). Written under our lock. */
    juce::WeakReference<juce::ControllableContainer> currentCommand;
    std::atomic<bool> commandRecomputePosted { false };

    /** Channels whose release ended during a computation (pool threads). */
    juce::SpinLock finishedLock;
    juce::Array<SubFixtureChannel*> finishedReleases;

    void releaseLocked (double now, juce::Array<SubFixtureChannel*>& released);
    void clearCommands (bool queue);
    void afterCommandsChanged();
    void setCurrentCommand (Command* c);
    /** Runs f on the message thread: at once there, else posted (dropped if this goes). */
    bool postIfNotMessageThread (std::function<void (Programmer&)> f);

    std::unique_ptr<ProgrammerCommandLine> commandLineGrammar;

    juce::WeakReference<Programmer>::Master masterReference;
    friend class juce::WeakReference<Programmer>;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Programmer)
};
