#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "Definitions/Common/StructureLockedDestruction.h"
#include "Definitions/ChannelValue/ChannelSource.h"
#include "CommandSelectionManager.h"
#include "CommandValue.h"
#include "CommandTiming.h"
#include "MoveInBlackManager.h"
#include "CommandCaller.h"
#include <unordered_map>

class Cuelist;
class Cue;
class Programmer;
class ChannelType;

/** One sentence of the command language: which sub-fixtures (its
    selection), what they get (its values), when and how fast (its timing)
    and which families move in black. It drives no channel itself: a cue, a
    cuelist or a programmer asks it to compute one ChannelValue per channel
    it addresses and plays those.

    Threads: edited on the message thread; computeValues runs on its
    caller's thread (message or engine). It holds the Brain's structure lock
    (nothing it reads is deleted meanwhile, the command itself included:
    its destruction takes that lock first), then computeLock. Nothing is
    created, deleted or registered while computeLock is held. */
class Command : private StructureLockedDestruction,
                public ConsoleItem,
                public ChannelDataHolder
{
public:
    explicit Command (juce::var params = juce::var());
    ~Command() override;

    static const ConsoleItemKind kind;

    juce::BoolParameter* doNotTrack = nullptr;
    juce::Trigger* explodeSelectionTrigger = nullptr;
    juce::FloatParameter* moveInBlackDelay = nullptr;
    juce::BoolParameter* useValuesAsPath = nullptr;

    MoveInBlackManager moveInBlack;
    CommandSelectionManager selection;
    CommandValueManager values { "Values" };
    CommandTiming timing;

    juce::CriticalSection computeLock;
    std::unordered_map<SubFixtureChannel*, ChannelValuePtr> channelValues;
    std::unordered_map<SubFixtureChannel*, CommandValue*> valueOrigins;
    double longestTiming = 0;

    /** Rebuilds channelValues, valueOrigins and longestTiming. */
    void computeValues (Cuelist* callingCuelist = nullptr, Cue* callingCue = nullptr, Programmer* callingProgrammer = nullptr);
    void computeValues (const CommandCaller& caller);

    /** The raw value the values give type ("Value To" with thru), -1 for none. */
    float getChannelValue (ChannelType* type, bool thru);

    /** Removes the values that produced nothing (never the last one). */
    void cleanUnusedValues();

    /** Copies of the maps, under computeLock. */
    std::unordered_map<SubFixtureChannel*, ChannelValuePtr> getChannelValues();

    void channelDeleted (SubFixtureChannel* channel) override;

    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Command)
};
