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
    /** withFirstItems off: no first selection and value (a command about to load its own). */
    Command (juce::var params, bool withFirstItems);
    ~Command() override;

    static const ConsoleItemKind kind;

    // Most commands of a show leave these as built: made when first needed
    // (read them on the engine's paths without making them).
    juce::LazyParameter<juce::BoolParameter> doNotTrack { *this, doNotTrackSpec };
    juce::LazyParameter<juce::Trigger> explodeSelectionTrigger { *this, explodeSelectionSpec };
    juce::LazyParameter<juce::FloatParameter> moveInBlackDelay { *this, moveInBlackDelaySpec };
    juce::LazyParameter<juce::BoolParameter> useValuesAsPath { *this, useValuesAsPathSpec };

    juce::LazyChildContainer<MoveInBlackManager> moveInBlack { *this, moveInBlackSpec };
    CommandSelectionManager selection;
    CommandValueManager values { "Values" };
    /** "Cue timing" while not made. */
    juce::LazyChildContainer<CommandTiming> timing { *this, timingSpec };

    juce::CriticalSection computeLock;
    std::unordered_map<SubFixtureChannel*, ChannelValuePtr> channelValues;
    std::unordered_map<SubFixtureChannel*, CommandValue*> valueOrigins;
    double longestTiming = 0;
    /** Its place in the Brain's list of all of its kind (-1: none). */
    int brainSlot = -1;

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

    //==============================================================================
    // The command as a line of words, and the keypad's word-by-word editing.
    // Message thread only.

    /** The selection item that target words, "subfixture" and backspace act
        on, and the value item that "preset" and backspace act on. Checked
        against their lists before use: an undo may have deleted them. */
    CommandSelection* currentSelection = nullptr;
    CommandValue* currentValue = nullptr;
    /** A member the keypad acts on next; one not made yet is made by the
        first key that acts on it, not by writing the text. */
    class EditedMember
    {
    public:
        EditedMember& operator= (juce::Controllable* c);
        EditedMember& operator= (juce::LazyControllableSlot& slot);
        EditedMember& operator= (std::nullptr_t)        { return *this = static_cast<juce::Controllable*> (nullptr); }

        /** The member if it is made, else null. */
        juce::Controllable* get() const;
        /** The member, made now if need be; null when there is none (or its item went). */
        juce::Controllable* make();

    private:
        juce::WeakReference<juce::Controllable> made;
        juce::LazyControllableSlot* slot = nullptr;
        juce::WeakReference<juce::ControllableContainer> slotOwner;
    };

    /** The number parameter that digit keys extend and the switch that
        "thru" turns on (null when the last word offers none). */
    EditedMember editedNumber, editedToggle;
    /** The field of the last word written: what backspace undoes. */
    juce::String lastField;

    /** Which keys may come next. */
    bool acceptsSign = true;
    bool acceptsTargetType = true;
    bool acceptsSubfixture = false;
    bool acceptsPreset = false;
    bool targetStartsNewCommand = false;
    bool acceptsThru = false;
    bool acceptsInteger = false;
    bool acceptsDecimal = false;

    /** The words of the command line; with useNames, fixtures, groups and
        presets that exist show their names in place of their IDs. Also
        rebuilds the cursor state. */
    juce::StringArray getCommandAsTexts (bool useNames);

    /** The short selection words of the encoders' button ("1 > 4 sub 2");
        leaves lastField, editedNumber and editedToggle as they are. */
    juce::StringArray getSelectionShortTexts();

    /** Applies one keypad word ("fixture", "thru", "7", "backspace"...). */
    void processKey (const juce::String& key);

    /** One new command per selected sub-fixture that this command gives
        channels, right after it in its list. Off the message thread it
        posts itself there. */
    void explodeSelection (bool useCurrentValues);

    /** The "Name" of the group, fixture or preset with that ID; "" when
        there is none. */
    static juce::String getTargetName (const juce::String& kind, int id);

    /** A raw value as the command line writes it: rounded to a thousandth,
        shortest form, always with a "." (0.5, 1, 0.333). */
    static juce::String formatValue (float v);

    /** The name is the command's text with names. */
    void updateNameFromText();

    /** A weak reference made at construction, safe to copy on any thread. */
    juce::WeakReference<juce::ControllableContainer> getWeakRef() const    { return selfRef; }

    void afterLoad() override;
    void onOwnTriggerFired (juce::Trigger* t) override;
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;

private:
    static const juce::LazyControllableSlot::Spec doNotTrackSpec, explodeSelectionSpec, moveInBlackDelaySpec, useValuesAsPathSpec;
    static const juce::LazyContainerSlot::Spec moveInBlackSpec, timingSpec;

    juce::WeakReference<juce::ControllableContainer> selfRef { this };

    void resetKeyFlags();
    /** The first selection and value become current (an empty list gets a
        new item, without an undo step: writing a text is no user edit). */
    void makeFirstItemsCurrent();
    CommandSelection* validCurrentSelection();
    CommandValue* validCurrentValue();
    /** "+" or "-", from the line's "Action". */
    static juce::String selectionActionWord (CommandSelection& s);
    /** The number word of p: the typed text while p is being typed. */
    juce::String numberWord (juce::Parameter* p, bool showTyped);

    /** The text typed into editedNumber (floats only), so that "0" "." "6"
        gives 0.6 and the keypad shows "0." meanwhile. */
    juce::String typedText;
    juce::WeakReference<juce::Controllable> typedFor;
    bool renaming = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Command)
};
