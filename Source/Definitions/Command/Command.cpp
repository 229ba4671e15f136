/*
 * Turns a command, meaning a selection of sub-fixtures and a list of value lines, into one record
 * per reached channel with its end value, delay, fade and curve, and turns key presses into that
 * same command. A computation reads the selection, the move-in-black families and the timings once
 * into a Computation, then walks the enabled value lines in list order and writes channelValues
 * and valueOrigins, so a later line works on top of an earlier one. Locks are taken in one order:
 * the structure lock, then computeLock, then the selection lock or a single value's lock. The text
 * side is a loop: getCommandAsTexts writes the words and notes which field the last one stands
 * for, processKey edits that field, and the text is written again as the command's name.
 */
#include "Command.h"
#include "ShowContentStamp.h"
#include "Brain.h"
#include "UserInputManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelFamily/ChannelFamily.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/TimingPreset/TimingPreset.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Group/Group.h"
#include <algorithm>
#include <unordered_set>
#include <sstream>
#include <locale>
#include <cmath>
#include <optional>

using namespace juce;

const ConsoleItemKind Command::kind { "Command" };

namespace
{
    /** The position a selection gives sub-fixture j of n: the one the list
        mapped, else its rank (0 for a single one). */
    struct Positions
    {
        Positions (std::unordered_map<SubFixture*, float> mappedPositions, int count)
            : mapped (std::move (mappedPositions)), n (count)
        {
            // Stays 0 when nothing is mapped or every mapped position is 0; symmetric() tests for
            // that before it divides by it.
            for (const auto& [sf, p] : mapped)
                maxPosition = jmax (maxPosition, p);
        }

        float plain (SubFixture* sf, int j) const
        {
            if (auto it = mapped.find (sf); it != mapped.end())
                return it->second;
            // With n = 5, item j = 2 gets 2 / 4 = 0.5 and the last gets 1. With n = 1 this is 0 /
            // 0, which is not finite, so the single sub-fixture gets 0.
            const float p = (float) j / (float) (n - 1);
            return std::isfinite (p) ? p : 0.0f;
        }

        float symmetric (SubFixture* sf, int j) const
        {
            if (auto it = mapped.find (sf); it != mapped.end())
            {
                // Guards the division below. The negated test also catches a maximum that is not a
                // number, which a plain <= 0 would let through.
                if (! (maxPosition > 0.0f))
                    return 0.0f;
                // Scales to the largest mapped position and folds the second half back. With a
                // maximum of 1, position 0.25 gives 0.5, position 0.5 gives 1, position 0.75 gives
                // 1.5 and so 2 - 1.5 = 0.5, and position 1 gives 0.
                const float x = 2.0f * it->second / maxPosition;
                return x > 1.0f ? 2.0f - x : x;
            }
            return Brain::symmetricPosition (j, n);
        }

        std::unordered_map<SubFixture*, float> mapped;
        int n;
        float maxPosition = 0;
    };

    // The Random object is reached through the brain's withRandom, not held here. Without a brain
    // the draw is 0, which puts a spread at its "from" end.
    float randomPosition()
    {
        ShowContentStamp::markVolatile();   // a new draw at every computation
        if (auto* brain = Brain::getInstanceWithoutCreating())
            return brain->withRandom ([] (Random& r) { return r.nextFloat(); });
        return 0.0f;
    }

    /** from + (to - from) x r, r taken from the repartition curve at the
        position (or drawn at random). Only spread for several sub-fixtures. */
    float spreadTime (float from, float to, bool thru, bool symmetry, bool random, const FadeCurvePtr& repartition,
                      float plain, float symmetric, int n)
    {
        // Without "thru" the "to" end is ignored. A single sub-fixture has nothing to spread over
        // and takes "from", even when the spread is random.
        if (! thru || n <= 1)
            return from;
        const double q = symmetry ? symmetric : plain;
        // A random draw is used as it is, without passing through the repartition curve. With
        // neither a draw nor a curve, the position itself is the ratio.
        const double r = random ? (double) randomPosition()
                                : (repartition != nullptr ? repartition->getValueAtPosition (q) : q);
        // From 1000 to 3000 over five sub-fixtures, without a curve, the second one sits at 0.25
        // and gets 1000 + 2000 x 0.25 = 1500. A "to" below "from" works the same way and gives
        // falling times.
        return (float) (from + (to - from) * r);
    }
}

const LazyControllableSlot::Spec Command::doNotTrackSpec { "Do not track",
    [] () -> Controllable* { return new BoolParameter ("Do not track", "if checked, this command will not be tracked", false); }, false };
const LazyControllableSlot::Spec Command::explodeSelectionSpec { "Explode Selection",
    [] () -> Controllable* { return new Trigger ("Explode Selection", "Transform this command in one command per subfixture"); }, false };
// The default of -1 means that the command sets no delay: collectMoveInBlack takes this value only
// from 0 up, so 0 is a real delay and differs from an unset one.
const LazyControllableSlot::Spec Command::moveInBlackDelaySpec { "MIB Delay",
    [] () -> Controllable* { return new FloatParameter ("MIB Delay", "Delay to wait after light goes off to trigger move in black", -1, -1, 2147483647.0); }, false };
const LazyControllableSlot::Spec Command::useValuesAsPathSpec { "Use values as path",
    [] () -> Controllable*
    {
        return new BoolParameter ("Use values as path", "If checked, values will not be applied all at once, but one after the other to create a path", false);
    }, false };
const LazyContainerSlot::Spec Command::moveInBlackSpec { "Move in black", [] () -> ControllableContainer* { return new MoveInBlackManager(); } };
const LazyContainerSlot::Spec Command::timingSpec { "Timing", [] () -> ControllableContainer* { return new CommandTiming(); } };

// Void params mean a brand new command, which gets its first empty selection and value. A command
// built from data gets neither here.
Command::Command (var params) : Command (params, params.isVoid())
{
}

Command::Command (var params, bool withFirstItems)
    : ConsoleItem (params, kind)
{
    // The name is derived from the content by updateNameFromText, so one typed by a user would be
    // overwritten at the next change.
    userCanRename = false;
    saveAndLoadRecursiveData = true;
    editorIsCollapsed = false;

    // The order of these four calls matters. A slot is placed behind whatever child is last at
    // that moment, so move in black comes ahead of the selection, and timing behind the values.
    moveInBlack.placeAfterLastChild();
    addChildContainer (&selection);
    addChildContainer (&values);
    timing.placeAfterLastChild();

    // Part of the command's own making, never an undo step of its own.
    if (withFirstItems)
    {
        selection.addItem (nullptr, var(), false);
        values.addItem (nullptr, var(), false);
    }

    // The destructor undoes this registration. It asks for the brain without creating it, so that
    // a command deleted late does not bring a new one to life.
    if (auto* brain = Brain::getInstance())
        brain->addCommand (this);
    longestTiming = 0;

    // A new command is named by its text from the start, as a loaded one is.
    if (withFirstItems)
        updateNameFromText();
}

Command::~Command()
{
    // Taken before anything is unregistered and before computeLock below. computeValues takes the
    // two in the same order, so a deletion and a computation cannot each wait for the other.
    holdStructureLock();
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->removeCommand (this);

    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        input->commandDeleted (this);

    // Cuelists and cues forget the command where they keep lists of used
    // commands; they keep none yet.

    const ScopedLock sl (computeLock);
    channelValues.clear();
    valueOrigins.clear();
}

//==============================================================================
void Command::computeValues (Cuelist* callingCuelist, Cue* callingCue, Programmer* callingProgrammer)
{
    // Each of the three callers may be null and then leaves its part of CommandCaller at its
    // initial state. The real work is in the overload that takes the CommandCaller.
    CommandCaller caller;
    if (callingCuelist != nullptr)
        callingCuelist->fillCaller (caller);
    if (callingCue != nullptr)
        callingCue->fillCaller (caller);
    // Only the address is passed on, so the programmer has to outlive this call. The timing is
    // read during the computation and not stored by it.
    caller.programmerTiming = callingProgrammer != nullptr ? &callingProgrammer->timing : nullptr;
    computeValues (caller);
}

namespace
{
    /** What one computation of a command reads once, before its values:
        the selection, the move-in-black families and the timing tables. */
    struct Computation
    {
        // Keeps a reference to the caller, not a copy, so a Computation must stay within the call
        // that received that caller.
        explicit Computation (const CommandCaller& c) : caller (c) {}

        const CommandCaller& caller;
        Brain* brain = Brain::getInstanceWithoutCreating();

        Array<SubFixture*> subFixtures;
        // Optional because it can only be built once the selection has been read and counted.
        // computeValueLine dereferences it unchecked, so readSelection has to come first.
        std::optional<Positions> positions;

        Array<ControllableContainer*> mibFamilies;
        float mibDelay = 0;
        bool pathMode = false;
        bool tracked = true;

        ResolvedTiming defaultTiming;
        // Overrides by type and by family. timingFor looks here first, then in the family table,
        // and falls back to defaultTiming.
        std::unordered_map<ChannelType*, ResolvedTiming> typeTimings;
        std::unordered_map<ChannelFamily*, ResolvedTiming> familyTimings;
        /** The command's own timing is "cue" and a cuelist calls it. */
        bool cueMode = false;
        // True when rising and falling HTP channels would get different times. The result then
        // depends on what the cuelist plays at that moment, and cuelistValueFor marks it volatile.
        bool cueInOutTimesDiffer = false;

        int count() const noexcept   { return subFixtures.size(); }
    };

    /** One value line as read once per computation, not once per sub-fixture. */
    struct ValueLine
    {
        enum class Kind { other, value, preset, release };

        CommandValue* origin = nullptr;
        Kind kind = Kind::other;
        // The two ends as typed, used for lines of kind "value". Preset lines take their ends from
        // the presets, and releases use -1 for both.
        float rawFrom = 0, rawTo = 0, stepSize = 0;
        bool htpOverride = false, symmetry = false, randomize = false, thru = false;
        // The linked container, whatever its class, with targetType and targetFamily as its two
        // possible readings. For a release, null here means every channel type of the sub-fixture.
        ControllableContainer* target = nullptr;
        ChannelType* targetType = nullptr;
        ChannelFamily* targetFamily = nullptr;
        Preset* presetFrom = nullptr;
        Preset* presetTo = nullptr;
        /** One draw per selected sub-fixture, in selection order ("Randomize"). */
        Array<float> randomPositions;
    };

    /** A channel type of a sub-fixture with the two ends of its spread. */
    struct TypeTarget
    {
        // The type is a plain pointer that this entry does not own. Entries live in a buffer that
        // is emptied for each sub-fixture.
        ChannelType* type;
        float from, to;
    };

    /** The selection's results, read under its lock (which its groups'
        computations also take): copied, and the lock let go. */
    void readSelection (Command& command, Computation& k)
    {
        std::unordered_map<SubFixture*, float> mappedPositions;
        {
            const ScopedLock selectionLock (CommandSelectionManager::getSelectionLock());
            // Must run before the two reads below, which take its results. All three happen under
            // one hold of the lock, so the list and the positions belong to the same selection.
            command.selection.computeSelection();
            k.subFixtures = command.selection.computedSelectedSubFixtures;
            // Only positions that exist are copied. A sub-fixture without one stays absent from
            // the map, and Positions then uses its rank in the selection.
            for (auto* sf : k.subFixtures)
                if (command.selection.subFixtureToPosition.contains (sf))
                    mappedPositions[sf] = command.selection.subFixtureToPosition[sf];
        }
        k.positions.emplace (std::move (mappedPositions), k.count());
    }

    /** The families that move in black (the cuelist's, the cue's, the
        command's own, each once) and the delay, the later one winning. */
    void collectMoveInBlack (Command& command, Computation& k)
    {
        const auto& caller = k.caller;
        if (caller.hasCuelist)
        {
            if (caller.cuelistMoveInBlack != nullptr)
                k.mibFamilies.addArray (caller.cuelistMoveInBlack->getTargetContainers());
            // Taken as it is, while the cue's and the command's delays count only from 0 up. With
            // a cuelist delay of 2, a cue at -1 and a command at 0, the result is 0; with the
            // command at -1 it is 2.
            k.mibDelay = caller.cuelistMibDelay;
        }
        if (caller.hasCue)
        {
            if (caller.cueMoveInBlack != nullptr)
                for (auto* f : caller.cueMoveInBlack->getTargetContainers())
                    k.mibFamilies.addIfNotAlreadyThere (f);
            if (caller.cueMibDelay >= 0)
                k.mibDelay = caller.cueMibDelay;
        }
        // Asks for the container only if it exists. A command whose move in black was never opened
        // adds no families, and reading it does not create the container.
        if (auto* own = command.moveInBlack.getIfMade())
            for (auto* f : own->getTargetContainers())
                k.mibFamilies.addIfNotAlreadyThere (f);
        if (command.moveInBlackDelay.floatValueIfMade() >= 0)
            k.mibDelay = command.moveInBlackDelay.floatValueIfMade();
    }

    /** One timing source (the cuelist's, the programmer's or the command's)
        applied over the tables by its type. */
    void applyTiming (CommandTiming* t, Computation& k)
    {
        if (t == nullptr)
            return;
        // A type other than the three handled below, "cue" among them, changes no table here.
        // resolveTimings deals with cue mode itself.
        const String type = t->timingType->getValueDataAsString();
        if (type == "raw")
        {
            t->fields.fill (k.defaultTiming);
        }
        else if (type == "preset")
        {
            // The preset stays alive while the structure lock is held; its
            // curves are copied. No preset under the ID: the timing in force stays.
            if (k.brain != nullptr)
                if (auto* preset = k.brain->getTimingPresetById (t->presetId->intValue(), true))
                    preset->fields.fill (k.defaultTiming);
        }
        else if (type == "filtered")
        {
            // Entries are applied in list order, so of two for the same type or family the later
            // one stands.
            for (auto* f : t->filteredTimings.getItemsArray())
            {
                // An entry switched off takes no part, as values and links do not.
                if (! f->enabled->boolValue())
                    continue;
                auto* target = f->filter->getLinkedContainer();
                if (auto* ct = dynamic_cast<ChannelType*> (target))
                {
                    // The entry is reset before it is filled, so an override starts from plain
                    // defaults and takes over nothing from an earlier source for the same type. It
                    // does not inherit from defaultTiming either.
                    auto& r = k.typeTimings[ct];
                    r = ResolvedTiming();
                    f->fields.fill (r);
                }
                else if (auto* cf = dynamic_cast<ChannelFamily*> (target))
                {
                    auto& r = k.familyTimings[cf];
                    r = ResolvedTiming();
                    f->fields.fill (r);
                }
                else
                {
                    // An entry whose filter leads to neither a type nor a family applies to
                    // everything. It is laid over the default without a reset, as the "raw" case
                    // is.
                    f->fields.fill (k.defaultTiming);
                }
            }
        }
    }

    /** The cue's default times, then the cuelist's, the programmer's and the
        command's own timing, later sources over earlier ones. */
    void resolveTimings (Command& command, Computation& k)
    {
        const auto& caller = k.caller;
        auto& d = k.defaultTiming;
        if (caller.hasCue)
        {
            // A negative time means "not set", while 0 is a valid time. With an HTP in fade of 3
            // and the others at -1, the out fade and the LTP fade both become 3; with an out fade
            // of 0, that 0 is kept.
            auto orElse = [] (float v, float fallback) { return v >= 0 ? v : fallback; };
            // The in time has to be settled first, because the out and LTP times fall back on it
            // in the next lines.
            d.htpInDelay = orElse (caller.cueHtpInDelay, -1);
            d.htpOutDelay = orElse (caller.cueHtpOutDelay, d.htpInDelay);
            d.ltpDelay = orElse (caller.cueLtpDelay, d.htpInDelay);
            d.htpInFade = orElse (caller.cueHtpInFade, -1);
            d.htpOutFade = orElse (caller.cueHtpOutFade, d.htpInFade);
            d.ltpFade = orElse (caller.cueLtpFade, d.htpInFade);
        }

        // These calls run from the weakest source to the strongest. Each writes over the tables
        // left by the one before, so swapping them changes which timing wins.
        applyTiming (caller.hasCuelist ? caller.cuelistTiming : nullptr, k);
        applyTiming (caller.programmerTiming, k);
        auto* own = command.timing.getIfMade();
        applyTiming (own, k);
        // A command whose timing was never made counts as "cue". Without a cuelist there is no cue
        // mode, and the tables' own spread applies.
        k.cueMode = (own == nullptr || own->timingType->getValueDataAsString() == "cue") && caller.hasCuelist;
        // For example, an in fade of 2 and an out fade of 5 set this. Equal pairs give the same
        // time whichever way the value moves, so the result need not be tied to the cuelist's
        // current values.
        k.cueInOutTimesDiffer = k.cueMode && (d.htpInDelay != d.htpOutDelay || d.htpInFade != d.htpOutFade);
    }

    /** The line's fields read once; its presets found and computed, and its
        random positions drawn, before any sub-fixture. */
    ValueLine readValueLine (CommandValue* cv, Computation& k)
    {
        ValueLine line;
        line.origin = cv;
        line.rawFrom = cv->valueFrom->floatValue();
        // The IfMade readers leave optional members unmade. Computing a command therefore adds no
        // parameters to it.
        line.rawTo = cv->valueTo.floatValueIfMade();
        line.stepSize = cv->stepSize.floatValueIfMade();
        line.htpOverride = cv->htpOverride.boolValueIfMade();
        line.symmetry = cv->symmetry.boolValueIfMade();
        line.randomize = cv->randomize.boolValueIfMade();
        line.thru = cv->thru.boolValueIfMade();

        // The kind compared once per value, not once per sub-fixture.
        const String kindName = cv->getKind();
        // A kind outside the three becomes "other", for which collectTargets finds no targets, so
        // the line gives no records.
        line.kind = kindName == "value" ? ValueLine::Kind::value
                  : kindName == "preset" ? ValueLine::Kind::preset
                  : kindName == "release" ? ValueLine::Kind::release : ValueLine::Kind::other;
        // The container can be a type, a family or nothing. A dynamic_cast of null gives null, so
        // all three pointers may be null together.
        line.target = cv->channelType->getLinkedContainer();
        line.targetType = dynamic_cast<ChannelType*> (line.target);
        line.targetFamily = dynamic_cast<ChannelFamily*> (line.target);

        if (line.kind == ValueLine::Kind::preset && k.brain != nullptr)
        {
            // The IDs may lead to no preset. Both pointers are tested before each use, so a
            // missing "from" preset leaves the line without targets and a missing "to" preset
            // leaves it without a spread.
            line.presetFrom = k.brain->getPresetById (cv->presetIdFrom.intValueIfMade(), true);
            line.presetTo = k.brain->getPresetById (cv->presetIdTo.intValueIfMade(), true);
            if (line.presetFrom != nullptr)
                line.presetFrom->computeValues();
            // When both ends name the same preset, it is computed once.
            if (line.presetTo != nullptr && line.presetTo != line.presetFrom)
                line.presetTo->computeValues();
        }

        // One draw per sub-fixture, taken before its channels are known, so all types of a
        // sub-fixture move to the same random point. Every index gets a draw, null entries
        // included, which keeps the index equal to j in computeValueLine.
        if (line.randomize)
            for (int j = 0; j < k.count(); ++j)
                line.randomPositions.add (randomPosition());
        return line;
    }

    /** The sub-fixture's types that the line reaches, one entry per type, with
        their two ends; targets is reused, so a sub-fixture allocates nothing. */
    void collectTargets (const ValueLine& line, SubFixture* sf, std::vector<TypeTarget>& targets)
    {
        // Empties the list but keeps its memory for the next sub-fixture.
        targets.clear();
        if (line.kind == ValueLine::Kind::preset)
        {
            // The "from" preset decides which types are reached, and the "to" preset only supplies
            // far ends. If "from" holds A = 0.2 and B = 0.5 while "to" holds A = 0.8 and C = 1,
            // the targets are A from 0.2 to 0.8 and B from 0.5 to 0.5; C is not reached.
            const auto fromMap = line.presetFrom != nullptr ? line.presetFrom->getSubFixtureValues (sf) : nullptr;
            const auto toMap = line.presetTo != nullptr ? line.presetTo->getSubFixtureValues (sf) : nullptr;
            if (fromMap != nullptr)
                for (const auto& [type, from] : *fromMap)
                {
                    float to = from;
                    if (toMap != nullptr)
                        if (auto it = toMap->find (type); it != toMap->end())
                            to = it->second;
                    targets.push_back ({ type, from, to });
                }
        }
        else if (line.kind == ValueLine::Kind::value)
        {
            // A line of this kind needs a channel type. If it points at a family or at nothing, it
            // gives no targets.
            if (line.targetType != nullptr)
                targets.push_back ({ line.targetType, line.rawFrom, line.rawTo });
        }
        else if (line.kind == ValueLine::Kind::release)
        {
            for (auto* ch : sf->channelsList)
            {
                auto* t = ch->channelType;
                if (t == nullptr)
                    continue;
                // A release matches one type, a whole family, or everything when no target is set.
                if ((line.targetType != nullptr && line.targetType == t)
                    || (line.targetFamily != nullptr && t->family == line.targetFamily)
                    || line.target == nullptr)
                {
                    // Two channels of one type would otherwise give two entries. computeValueLine
                    // looks the channel up by type, so it would handle the same channel twice.
                    const bool listed = std::any_of (targets.begin(), targets.end(), [t] (const TypeTarget& e) { return e.type == t; });
                    if (! listed)
                        targets.push_back ({ t, -1.0f, -1.0f });
                }
            }
        }
    }

    /** The channel's record, made (start value -1 alone) when it has none;
        the line becomes its origin. */
    ChannelValue& recordFor (Command& command, SubFixtureChannel* channel, const ValueLine& line, bool tracked)
    {
        // The subscript inserts an empty pointer for a new channel, which is then filled. The
        // reference returned at the end stays good after this call because the map holds the
        // record.
        auto& record = command.channelValues[channel];
        if (record == nullptr)
        {
            record = std::make_shared<ChannelValue>();
            // Index 0 is the start of the fade and index 1 the end value, so the list must hold
            // this first entry before setValue runs.
            record->values = { -1.0f };
            record->subFixtureChannel = channel;
        }
        // Overwritten by each line that writes the channel, so it ends up naming the last one.
        // cleanUnusedValues relies on this to tell which values still count.
        command.valueOrigins[channel] = line.origin;
        record->parentCommand = &command;
        record->isTracked = tracked;
        return *record;
    }

    /** v as the record's end value, or as the path's next point. */
    void setValue (ChannelValue& record, float v, bool pathMode, float stepSize)
    {
        // In path mode, lines giving 0.2 and then 0.8 leave { -1, 0.2, 0.8 } with both step sizes
        // added up. Otherwise the second line replaces the first and leaves { -1, 0.8 }.
        if (pathMode)
        {
            record.values.add (v);
            record.stepSizes.add (stepSize);
            record.totalStepSize += stepSize;
        }
        else if (record.values.size() == 1)
        {
            record.values.add (v);
        }
        else
        {
            record.values.set (1, v);
        }
    }

    /** The table that times the channel: its type's, else its family's, else the default. */
    const ResolvedTiming& timingFor (const Computation& k, ChannelType* type)
    {
        // Returns a reference into the Computation's tables, so they must not change while the
        // result is in use. They are complete before the first value line is computed.
        if (auto it = k.typeTimings.find (type); it != k.typeTimings.end())
            return it->second;
        auto* family = type->family;
        // A type may have no family. The null test then rejects the match and the default applies.
        if (auto fit = k.familyTimings.find (family); family != nullptr && fit != k.familyTimings.end())
            return fit->second;
        return k.defaultTiming;
    }

    /** The cuelist's value for an HTP channel, whose timing depends on it:
        rising or falling against it picks the cue's in or out time. */
    ChannelValuePtr cuelistValueFor (SubFixtureChannel* channel, const Computation& k)
    {
        const bool htp = channel->isHTP;
        // A computation that chose one holds only for the cuelist's values of
        // its moment, whether the cuelist held the channel then or not.
        if (htp && k.cueInOutTimesDiffer)
            ShowContentStamp::markVolatile();
        // Null for an LTP channel, without a cuelist, or when the caller gave no lookup function.
        // risesAbove and markFadeDown both accept null.
        if (htp && k.caller.hasCuelist && k.caller.cuelistValueFor)
            return k.caller.cuelistValueFor (channel);
        return nullptr;
    }

    /** Whether v rises above what the cuelist plays; true without a cuelist value. */
    bool risesAbove (const ChannelValuePtr& cuelistValue, float v)
    {
        // With nothing to compare against, the value counts as rising and takes the cue's in
        // times.
        if (cuelistValue == nullptr)
            return true;
        const ScopedLock valueLock (cuelistValue->lock);
        // The comparison is strict: a value equal to the one playing counts as not rising and gets
        // the out time.
        return v > cuelistValue->getEndValue();
    }

    /** In cue mode, the cue's LTP time or its HTP in or out time, in seconds; -1: none. */
    float cueTime (const Computation& k, bool htp, bool rising, float ltp, float htpIn, float htpOut)
    {
        // Callers test the result with >= 0, so -1 leaves the table's own time in place. The times
        // themselves can also be -1 when the cue sets none.
        if (! k.cueMode)
            return -1.0f;
        return htp ? (rising ? htpIn : htpOut) : ltp;
    }

    /** The table's spread delay, in milliseconds, unless the cue sets one
        (spread all the same: a random spread draws for every channel). */
    float delayFor (const ResolvedTiming& r, const Computation& k, bool htp, bool rising,
                    float plainPosition, float symmetricPosition)
    {
        const float spread = spreadTime (r.delayFrom, r.delayTo, r.delayThru, r.delaySymmetry, r.delayRandom,
                                         r.delayRepartition, plainPosition, symmetricPosition, k.count());
        const auto& d = k.defaultTiming;
        const float cueDelay = cueTime (k, htp, rising, d.ltpDelay, d.htpInDelay, d.htpOutDelay);
        // A cue delay of 1.5 becomes 1500 and replaces the spread. A cue delay of 0 also replaces
        // it, because only negative times count as unset.
        return cueDelay >= 0 ? cueDelay * 1000.0f : spread;
    }

    /** The record's fade and curve: none for a snapping channel, else the
        table's spread, or the cue's time in cue mode (on a straight line). */
    void setFade (ChannelValue& record, const ResolvedTiming& r, const Computation& k, SubFixtureChannel* channel,
                  bool rising, float plainPosition, float symmetricPosition)
    {
        // Set before the early return, so a snapping channel also carries the table's curve, with
        // a fade of 0.
        record.curve = r.fadeCurve;
        record.fade = 0;
        if (channel->snap)
            return;

        record.fade = spreadTime (r.fadeFrom, r.fadeTo, r.fadeThru, r.fadeSymmetry, r.fadeRandom,
                                  r.fadeRepartition, plainPosition, symmetricPosition, k.count());
        const auto& d = k.defaultTiming;
        const float cueFade = cueTime (k, channel->isHTP, rising, d.ltpFade, d.htpInFade, d.htpOutFade);
        if (cueFade >= 0)
        {
            record.fade = cueFade * 1000.0f;
            // Dropped together with the table's fade, because the curve belongs to the time that
            // has just been replaced.
            record.curve = nullptr;
        }
    }

    /** A cue's HTP value below what its cuelist plays fades down. */
    void markFadeDown (ChannelValue& record, const ChannelValuePtr& cuelistValue, const Computation& k)
    {
        // Applies only when a cue and a cuelist both call the command and the cuelist already has
        // a value for the channel. cuelistValueFor gives one for HTP channels alone, so LTP
        // channels are not marked.
        if (! (k.caller.hasCuelist && k.caller.hasCue && cuelistValue != nullptr))
            return;
        const ScopedLock valueLock (cuelistValue->lock);
        // Compares the record's own end value, so setValue has to have run before this.
        if (record.getEndValue() < cuelistValue->getEndValue())
            record.isFadeDown = true;
    }

    /** The record's delay, fade and curve: the table's spread, then in cue
        mode the cue's LTP time or its HTP in or out time, rising or falling
        against the cuelist's value for the channel. */
    void setTimes (ChannelValue& record, SubFixtureChannel* channel, ChannelType* type, float v,
                   float plainPosition, float symmetricPosition, const Computation& k)
    {
        // Looked up once and handed on, so that delay and fade come from the same table. The
        // cuelist's value is fetched once too, so the direction and the fade-down mark are judged
        // on the same record.
        const auto& r = timingFor (k, type);
        const auto cuelistValue = cuelistValueFor (channel, k);
        const bool rising = risesAbove (cuelistValue, v);

        record.delay = delayFor (r, k, channel->isHTP, rising, plainPosition, symmetricPosition);
        setFade (record, r, k, channel, rising, plainPosition, symmetricPosition);
        markFadeDown (record, cuelistValue, k);
    }

    /** Every record the line gives, sub-fixture by sub-fixture in selection order. */
    void computeValueLine (Command& command, const ValueLine& line, Computation& k, std::vector<TypeTarget>& targets)
    {
        const int n = k.count();
        for (int j = 0; j < n; ++j)
        {
            auto* sf = k.subFixtures.getUnchecked (j);
            // A null entry is skipped but keeps its place in j and n, so the others' ranks do not
            // shift.
            if (sf == nullptr)
                continue;

            collectTargets (line, sf, targets);
            const float plainPosition = k.positions->plain (sf, j);
            const float symmetricPosition = k.positions->symmetric (sf, j);

            for (const auto& [type, from, to] : targets)
            {
                // The sub-fixture may lack the type named by the line or the preset. It is passed
                // over without a record, so none are made for missing channels.
                auto* channel = sf->getChannel (type);
                if (channel == nullptr)
                    continue;

                auto& record = recordFor (command, channel, line, k.tracked);

                float v = from;
                // Without "thru" everyone gets "from". One sub-fixture alone also gets "from",
                // unless "Randomize" is on, in which case it takes its draw between the two ends.
                if (line.thru && (n > 1 || line.randomize))
                {
                    const float p = line.randomize ? line.randomPositions[j] : (line.symmetry ? symmetricPosition : plainPosition);
                    // From 0.2 to 1 at position 0.25 this gives 0.2 + 0.8 x 0.25 = 0.4. Over five
                    // sub-fixtures the plain positions give 0.2, 0.4, 0.6, 0.8 and 1.
                    v = from + (to - from) * p;
                }
                // Comes before setTimes, whose fade-down test reads the record's end value.
                setValue (record, v, k.pathMode, line.stepSize);
                setTimes (record, channel, type, v, plainPosition, symmetricPosition, k);

                // The longest delay plus fade of a single record, not the sum of the longest of
                // each. A delay of 500 with a fade of 2000 counts as 2500.
                command.longestTiming = jmax (command.longestTiming, (double) record.delay + (double) record.fade);
                auto* family = type->family;
                record.htpOverride = line.htpOverride;
                // A type without a family cannot move in black, whatever the lists hold.
                record.canMoveInBlack = family != nullptr && k.mibFamilies.contains (family);
                record.moveInBlackDelay = k.mibDelay;
            }
        }
    }
}

void Command::computeValues (const CommandCaller& caller)
{
    // Values, selections and filtered timings are deleted under the
    // structure lock: none goes while this walks their pointers.
    const BrainStructureLock structure;

    const ScopedLock sl (computeLock);
    // Cleared before the enabled test, so a disabled command ends up with no records and no
    // timing, not with those of its last computation.
    longestTiming = 0;
    channelValues.clear();
    valueOrigins.clear();

    if (! enabled->boolValue())
        return;

    Computation k (caller);
    // Has to be the first step, since the later ones count the sub-fixtures and use their
    // positions.
    readSelection (*this, k);
    const Array<CommandValue*> commandValues = values.getItemsArray();
    collectMoveInBlack (*this, k);
    k.pathMode = useValuesAsPath.boolValueIfMade();
    resolveTimings (*this, k);
    k.tracked = ! doNotTrack.boolValueIfMade();

    // An estimate of one channel per line and sub-fixture: ten sub-fixtures and three lines
    // reserve 30. Presets and releases can reach more types than that, and the maps then grow as
    // usual.
    channelValues.reserve ((size_t) k.count() * (size_t) commandValues.size());
    valueOrigins.reserve ((size_t) k.count() * (size_t) commandValues.size());

    std::vector<TypeTarget> targets;
    // List order matters: when two lines reach the same channel, the later one sets the end value,
    // or adds the next point in path mode.
    for (auto* cv : commandValues)
        if (cv != nullptr && cv->enabled->boolValue())
            computeValueLine (*this, readValueLine (cv, k), k, targets);
}

std::unordered_map<SubFixtureChannel*, ChannelValuePtr> Command::getChannelValues()
{
    const ScopedLock sl (computeLock);
    // The map is copied but the records are shared. A caller keeps the ones it received even after
    // the next computation clears the command's map.
    return channelValues;
}

float Command::getChannelValue (ChannelType* type, bool thru)
{
    // Stays -1 when no line fits. When several lines name the type, the last one wins.
    float result = -1.0f;
    for (auto* cv : values.getItemsArray())
    {
        // Reads the lines as typed, without computing the selection. Preset lines, releases and a
        // null type are passed over.
        if (cv->getKind() != "value" || cv->channelType->getLinkedContainer() != type || type == nullptr)
            continue;
        if (! thru)
            result = cv->valueFrom->floatValue();
        else if (cv->thru.boolValueIfMade())
            result = cv->valueTo.floatValueIfMade();
    }
    return result;
}

void Command::cleanUnusedValues()
{
    // A disabled command gives no records: that says nothing of its values.
    if (! enabled->boolValue())
        return;

    // Refreshes valueOrigins, so that the test below judges the present selection and values and
    // not those of an earlier computation.
    computeValues();

    // Collected under the lock, removed after it: a value's destructor
    // takes the structure lock, which comes first.
    std::unordered_set<CommandValue*> used;
    {
        const ScopedLock sl (computeLock);
        // A line whose channels were all rewritten by later lines appears nowhere here and so
        // counts as unused.
        for (const auto& [channel, origin] : valueOrigins)
            used.insert (origin);
    }

    const auto items = values.getItemsArray();
    bool removed = false;
    // Starts at the last item but one, so the last value is kept whether it is used or not. With
    // four items this visits 2, 1 and 0; with one or none the loop does not run.
    for (int i = items.size() - 2; i >= 0; --i)
    {
        auto* cv = items.getUnchecked (i);
        // A value switched off produces nothing now but is the user's to keep.
        if (! cv->enabled->boolValue() || used.count (cv) > 0)
            continue;
        values.removeItem (cv);
        removed = true;
    }

    if (removed)
        if (auto* input = UserInputManager::getInstance())
            input->commandContentChanged (this);
}

void Command::channelDeleted (SubFixtureChannel* channel)
{
    // Both maps are keyed by the channel's address, so its entries must go before that address
    // stops being valid. The records are let go and not changed, as others may still share them.
    const ScopedLock sl (computeLock);
    channelValues.erase (channel);
    valueOrigins.erase (channel);
}

//==============================================================================
void Command::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == useValuesAsPath)
        values.setValuesAsPath (useValuesAsPath->boolValue());
}

void Command::onOwnTriggerFired (Trigger* t)
{
    // Passing false spreads the command's programmed end values, not the channels' current ones.
    if (t == explodeSelectionTrigger)
        explodeSelection (false);
}

void Command::afterLoad()
{
    // The name is always the text: a saved name says nothing of the content.
    updateNameFromText();
}

void Command::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable*)
{
    // While data is loading or the command is being cleared, its parts are incomplete. afterLoad
    // writes the name once at the end of a load.
    if (isCurrentlyLoadingData || isClearing)
        return;

    // True for the container itself and for anything nested in it at any depth.
    auto within = [cc] (ControllableContainer& c) { return cc == &c || c.isAncestorOf (cc); };

    if (within (selection))
    {
        // A changed selection can change which channels are reached, so the records are rebuilt
        // before the input manager is told. A changed value only sends the notices below and
        // recomputes nothing here.
        computeValues();
        if (auto* input = UserInputManager::getInstance())
            input->commandContentChanged (this);
    }
    else if (within (values))
    {
        postContainerEvent (ContainerAsyncEvent::CONTROLLABLE_FEEDBACK_UPDATE, this);
        if (auto* input = UserInputManager::getInstance())
            input->commandValueChanged (this);
    }

    // A container that was never made cannot be the source of a change, so null simply answers no.
    auto withinIfMade = [&within] (ControllableContainer* c) { return c != nullptr && within (*c); };
    if (within (selection) || within (values) || withinIfMade (timing.getIfMade()) || withinIfMade (moveInBlack.getIfMade()))
        updateNameFromText();
}

//==============================================================================
namespace
{
    bool isNumberKey (const String& key)
    {
        // A lone "." passes too, since it is a key in its own right while a decimal number is
        // being typed.
        return key.isNotEmpty() && key.containsOnly ("1234567890.");
    }

    /** Number text read the same in every locale. */
    double parseNumber (const String& text)
    {
        std::istringstream in (text.toStdString());
        in.imbue (std::locale::classic());
        double v = 0;
        in >> v;
        // Text without a readable number, such as an empty string or a lone ".", gives 0. "0."
        // reads as 0 as well, which is why processKey keeps the typed text beside the value.
        return in.fail() ? 0.0 : v;
    }
}

String Command::formatValue (float v)
{
    // Rounds to three decimals, so 0.33333 is written as 0.333 and 0.5 stays "0.5", since the
    // stream adds no trailing zeros. The stream's default of six significant digits also hides the
    // small error of a float widened to a double.
    const float rounded = std::round (v * 1000.0f) / 1000.0f;
    std::ostringstream out;
    out.imbue (std::locale::classic());
    out << (double) rounded;
    return String (out.str());
}

String Command::getTargetName (const String& kind, int id)
{
    // An empty result covers a missing brain, an unknown kind, no such item and an empty name
    // alike. The caller then writes the ID instead.
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr)
        return {};

    ConsoleItem* target = nullptr;
    if (kind == "group")
        target = brain->getGroupById (id);
    else if (kind == "fixture")
        target = brain->getFixtureById (id);
    else if (kind == "preset")
        target = brain->getPresetById (id);

    return target != nullptr && target->userName != nullptr ? target->userName->stringValue() : String();
}

void Command::resetKeyFlags()
{
    // The flags say which kinds of key may follow the last word. They are lowered together and
    // then raised afresh for each word, so none is left over from an earlier word.
    acceptsSign = acceptsTargetType = acceptsSubfixture = acceptsPreset = false;
    targetStartsNewCommand = acceptsThru = acceptsInteger = acceptsDecimal = false;
}

CommandSelection* Command::validCurrentSelection()
{
    // The remembered item may have been removed since the last key. It is checked against the list
    // and forgotten if it is gone, so that processKey does not edit a deleted item.
    if (currentSelection != nullptr && ! selection.containsItem (currentSelection))
        currentSelection = nullptr;
    return currentSelection;
}

CommandValue* Command::validCurrentValue()
{
    if (currentValue != nullptr && ! values.containsItem (currentValue))
        currentValue = nullptr;
    return currentValue;
}

void Command::makeFirstItemsCurrent()
{
    // Writing the text needs at least one selection and one value, so empty lists are filled here.
    // Merely asking for the text can therefore add items, which explodeSelection has to allow for.
    if (selection.getItemAt (0) == nullptr)
        selection.addItem (nullptr, var(), false);
    if (values.getItemAt (0) == nullptr)
        values.addItem (nullptr, var(), false);
    currentSelection = selection.getItemAt (0);
    currentValue = values.getItemAt (0);
}

Command::EditedMember& Command::EditedMember::operator= (Controllable* c)
{
    // Holds either a member that exists or the slot that could make one. Setting one form clears
    // the other, so make() does not have to choose between them.
    made = c;
    slot = nullptr;
    slotOwner = nullptr;
    return *this;
}

Command::EditedMember& Command::EditedMember::operator= (LazyControllableSlot& s)
{
    // A slot already made is stored as its member. Otherwise only the slot and its owner are
    // noted, so that writing a text does not create the parameters it mentions.
    if (auto* c = s.getIfMade())
        return *this = c;
    made = nullptr;
    slot = &s;
    slotOwner = &s.getOwner();
    return *this;
}

Controllable* Command::EditedMember::get() const
{
    // Gives null for a member not made yet, and does not make it.
    return made.get();
}

Controllable* Command::EditedMember::make()
{
    // Makes the member at the first key that needs it. The slot is cleared afterwards, so a second
    // call returns the same member.
    if (made == nullptr && slot != nullptr && slotOwner != nullptr)
        made = slot->make();
    slot = nullptr;
    return made.get();
}

// Any action other than "remove" is written as "+", including one that was never set.
String Command::selectionActionWord (CommandSelection& s)
{
    // Read without making the member: its key from its data.
    return s.plusOrMinus.getValueDataAsStringIfMade() == "remove" ? "-" : "+";
}

String Command::numberWord (Parameter* p, bool showTyped)
{
    if (auto* f = dynamic_cast<FloatParameter*> (p))
    {
        // The typed text is shown only for the parameter being typed into, and only while it still
        // reads as that parameter's value. After typing "0." the word stays "0."; if the value
        // then changes to 0.5 from elsewhere, the word becomes "0.5". The tolerance absorbs the
        // difference between the float and the parsed double.
        if (showTyped && typedFor.get() == p && typedText.isNotEmpty()
            && std::abs (parseNumber (typedText) - (double) f->floatValue()) < 1.0e-6)
            return typedText;
        return formatValue (f->floatValue());
    }
    return String (p->intValue());
}

StringArray Command::getCommandAsTexts (bool useNames)
{
    // Does more than read: it leaves lastField, the key flags, editedNumber, editedToggle and the
    // current items as the last word set them. processKey depends on that state to know what the
    // next key edits.
    StringArray words;
    resetKeyFlags();
    makeFirstItemsCurrent();
    acceptsTargetType = true;
    // Every text writes a target word, which sets these afresh.
    editedNumber = nullptr;
    editedToggle = nullptr;

    auto state = [this] (const String& field, std::initializer_list<bool*> on)
    {
        // Each call replaces the flags of the word before. An empty field name leaves lastField as
        // it was.
        resetKeyFlags();
        if (field.isNotEmpty())
            lastField = field;
        for (auto* flag : on)
            *flag = true;
    };

    // With names, the name replaces the ID (and the kind word before a first ID).
    auto idWord = [&] (const String& kind, int id, bool replacesKindWord)
    {
        // With names on, group 3 called "Front" turns "group 3" into "Front", because the name
        // takes the place of the kind word already written. After "thru" the name is simply added.
        // Without a name the ID is written in both cases.
        const String name = useNames ? getTargetName (kind, id) : String();
        if (name.isEmpty())
            words.add (String (id));
        else if (replacesKindWord)
            words.set (words.size() - 1, name);
        else
            words.add (name);
    };

    // Set when a required number is still missing. The text then ends there and the values are not
    // walked, so the unfinished field stays the one that keys edit.
    bool stopped = false;
    for (auto* s : selection.getItemsArray())
    {
        currentSelection = s;
        const String action = selectionActionWord (*s);
        // A leading "+" is left out because it says nothing before the first item, while a leading
        // "-" is written. From the second item on, both are written.
        if (action == "-" || (action == "+" && ! words.isEmpty()))
        {
            words.add (action);
            state ("selectionPlusOrMinus", { &acceptsTargetType });
        }

        const String kind = s->targetType.getValueDataAsStringIfMade();
        words.add (kind);
        // Set before the number is tested, so that digits go to this field while it is still
        // empty.
        editedNumber = s->valueFrom;
        state ("selectionTargetType", { &acceptsTargetType, &acceptsInteger });
        // A number below 1 means that no ID has been typed yet.
        if (s->valueFrom->intValue() < 1)
        {
            stopped = true;
            break;
        }

        idWord (kind, s->valueFrom->intValue(), true);
        // From here the "thru" key switches on this item's range. The sub-fixture and value parts
        // below redirect the key in the same way.
        editedToggle = s->thru;
        state ("selectionValueFrom", { &acceptsSign, &acceptsSubfixture, &acceptsPreset, &acceptsThru, &acceptsInteger });

        if (s->thru.boolValueIfMade())
        {
            words.add ("thru");
            editedNumber = s->valueTo;
            state ("selectionThru", { &acceptsInteger });
            if (s->valueTo.intValueIfMade() < 1)
            {
                stopped = true;
                break;
            }
            idWord (kind, s->valueTo.intValueIfMade(), false);
            state ("selectionValueTo", { &acceptsSign, &acceptsSubfixture, &acceptsPreset, &acceptsInteger });
        }

        if (s->subSel.boolValueIfMade())
        {
            words.add ("subfixture");
            editedNumber = s->subFrom;
            state ("selectionSubFixture", { &acceptsInteger });
            if (s->subFrom.intValueIfMade() > 0)
            {
                words.add (String (s->subFrom.intValueIfMade()));
                editedToggle = s->subThru;
                state ("selectionSubFrom", { &acceptsSign, &acceptsPreset, &acceptsThru, &acceptsInteger });
                if (s->subThru.boolValueIfMade())
                {
                    words.add ("thru");
                    editedNumber = s->subTo;
                    state ("selectionSubThru", { &acceptsInteger });
                    if (s->subTo.intValueIfMade() < 1)
                    {
                        stopped = true;
                        break;
                    }
                    words.add (String (s->subTo.intValueIfMade()));
                    state ("selectionSubTo", { &acceptsSign, &acceptsPreset, &acceptsInteger });
                }
            }
        }
    }

    const auto valueItems = values.getItemsArray();
    for (int i = 0; ! stopped && i < valueItems.size(); ++i)
    {
        auto* v = valueItems.getUnchecked (i);
        currentValue = v;
        // The comma is joined to the previous word and not added as a word of its own: "0.5"
        // becomes "0.5," before the next value's words.
        if (i > 0 && ! words.isEmpty())
            words.set (words.size() - 1, words[words.size() - 1] + ",");

        const String kind = v->getKind();
        // A value with no channel type writes no words. The flags and the last field then stay as
        // the selection left them.
        auto* type = dynamic_cast<ChannelType*> (v->channelType->getLinkedContainer());

        if (kind == "preset")
        {
            words.add ("preset");
            editedNumber = v->presetIdFrom;
            state ("valuePreset", { &acceptsInteger });
            if (v->presetIdFrom.intValueIfMade() > 0)
            {
                idWord ("preset", v->presetIdFrom.intValueIfMade(), true);
                editedToggle = v->thru;
                state ("valuePresetFrom", { &acceptsPreset, &targetStartsNewCommand, &acceptsThru, &acceptsInteger });
                if (v->thru.boolValueIfMade())
                {
                    words.add ("thru");
                    editedNumber = v->presetIdTo;
                    state ("valuePresetThru", { &acceptsInteger });
                    if (v->presetIdTo.intValueIfMade() < 1)
                    {
                        stopped = true;
                        break;
                    }
                    idWord ("preset", v->presetIdTo.intValueIfMade(), false);
                    state ("valuePresetTo", { &acceptsPreset, &targetStartsNewCommand, &acceptsInteger });
                }
            }
        }
        else if ((kind == "value" || kind == "release") && type != nullptr)
        {
            words.add (type->niceName);
            editedNumber = v->valueFrom;
            state ("valueRaw", { &acceptsPreset, &acceptsDecimal });
            if (kind == "release")
            {
                words.add ("release");
                state ("valueRawFrom", { &acceptsPreset, &targetStartsNewCommand, &acceptsDecimal });
                // A release has no number and no range, so the rest of this pass is skipped.
                continue;
            }

            // Half-typed text such as "0." appears only when names are off. The command's name,
            // written with names on, shows the formatted value.
            words.add (numberWord (v->valueFrom, ! useNames));
            editedToggle = v->thru;
            state ("valueRawFrom", { &acceptsPreset, &targetStartsNewCommand, &acceptsThru, &acceptsDecimal });
            if (v->thru.boolValueIfMade())
            {
                words.add ("thru");
                editedNumber = v->valueTo;
                state ({}, {});
                words.add (v->valueTo.getIfMade() != nullptr ? numberWord (v->valueTo.getIfMade(), ! useNames)
                                                         : formatValue (v->valueTo.floatValueIfMade()));
                state ("valueRawTo", { &acceptsPreset, &targetStartsNewCommand, &acceptsDecimal });
            }
        }
    }

    // Typing starts afresh in another field.
    if (typedFor.get() != editedNumber.get())
        typedText = {};

    return words;
}

StringArray Command::getSelectionShortTexts()
{
    // The same walk in short words and with IDs only: groups 1 to 4 give "grp 1 > 4", and fixtures
    // get no kind word. It also resets the key flags, leaving only acceptsTargetType raised, and
    // makes the first items current.
    StringArray words;
    resetKeyFlags();
    makeFirstItemsCurrent();
    acceptsTargetType = true;

    for (auto* s : selection.getItemsArray())
    {
        const String action = selectionActionWord (*s);
        if (action == "-" || (action == "+" && ! words.isEmpty()))
            words.add (action);
        if (s->targetType.getValueDataAsStringIfMade() == "group")
            words.add ("grp");

        // An unfinished item ends the whole text, so items behind it are left out.
        if (s->valueFrom->intValue() < 1)
            break;
        words.add (String (s->valueFrom->intValue()));

        if (s->thru.boolValueIfMade())
        {
            words.add (">");
            if (s->valueTo.intValueIfMade() < 1)
                break;
            words.add (String (s->valueTo.intValueIfMade()));
        }

        if (s->subSel.boolValueIfMade())
        {
            words.add ("sub");
            if (s->subFrom.intValueIfMade() > 0)
            {
                words.add (String (s->subFrom.intValueIfMade()));
                if (s->subThru.boolValueIfMade())
                {
                    words.add ("thru");
                    if (s->subTo.intValueIfMade() < 1)
                        break;
                    words.add (String (s->subTo.intValueIfMade()));
                }
            }
        }
    }
    return words;
}

void Command::processKey (const String& key)
{
    // Makes sure there is an item for the key to edit, adding one to an empty list. If none can be
    // added, the key does nothing.
    if (validCurrentSelection() == nullptr)
    {
        currentSelection = selection.getItemAt (0);
        if (currentSelection == nullptr)
            currentSelection = selection.addItem();
        if (currentSelection == nullptr)
            return;
    }
    auto* s = currentSelection;

    auto dropLastDigit = [] (Parameter* p)
    {
        p->setValue (UserInputManager::parseNumberDroppingLastChar (p->intValue()));
    };

    // After a value is removed the list is never left empty.
    auto lastValueBecomesCurrent = [this]
    {
        if (values.getItemAt (0) == nullptr)
            values.addItem();
        currentValue = values.getItemsArray().getLast();
    };

    if (key == "group" || key == "fixture")
    {
        s->targetType->setValueWithData (key);
    }
    else if (key == "subfixture")
    {
        s->subSel->setValue (true);
    }
    else if (key == "+" || key == "-")
    {
        // Read from the current item before the new one takes its place. The new item starts with
        // the same kind, so "fixture 1 + 5" works without pressing "fixture" again.
        const String type = s->targetType->getValueKey();
        if (auto* added = selection.addItem())
        {
            currentSelection = added;
            added->plusOrMinus->setValueWithKey (key);
            added->targetType->setValueWithKey (type);
        }
    }
    else if (key == "thru")
    {
        // make() creates the range switch if it does not exist yet. When the last word allows no
        // range, the result is null, the cast gives null and the key is ignored.
        if (auto* t = dynamic_cast<BoolParameter*> (editedToggle.make()))
            t->setValue (true);
    }
    else if (key == "preset")
    {
        auto* v = validCurrentValue();
        if (v == nullptr)
        {
            v = values.getItemAt (0);
            if (v == nullptr)
                v = values.addItem();
        }
        if (v != nullptr)
        {
            const String kind = v->getKind();
            // A line already in use gets a new one behind it, while an empty one is taken over.
            // After a line with preset 3 the key adds a line; after a preset line without an ID,
            // or a value line without a type, it reuses that line.
            const bool used = (kind == "preset" && v->presetIdFrom.intValueIfMade() > 0)
                              || (kind == "value" && v->channelType->getLinkedContainer() != nullptr);
            if (used)
                if (auto* added = values.addItem())
                    v = added;
            currentValue = v;
            v->presetOrValue->setValueWithData ("preset");
        }
    }
    else if (isNumberKey (key))
    {
        // The field that the last word left open for digits. It is made now if it was only noted
        // as a slot, and null means that no number can be typed here.
        auto* p = dynamic_cast<Parameter*> (editedNumber.make());
        if (p == nullptr)
            return;

        if (auto* f = dynamic_cast<FloatParameter*> (p))
        {
            // The typed text, not the value's, takes the key: "0." must survive.
            if (typedFor.get() != p || std::abs (parseNumber (typedText) - (double) f->floatValue()) >= 1.0e-6)
            {
                typedFor = p;
                // A new entry starts from the text of the present value, but from nothing when the
                // value is 0, so that typing 5 gives "5" and not "05".
                typedText = f->floatValue() == 0.0f ? String() : formatValue (f->floatValue());
            }
            // Typing 0, "." and 5 gives "0", "0." and "0.5". The value is 0 after the first two
            // keys, so the dot is kept only in this text.
            typedText += key;
            f->setValue (parseNumber (typedText));
        }
        else
        {
            // Appends the digit to the number's text: 12 and "3" give 123. A "." gives "12.",
            // which reads as 12 again and changes nothing. The result is computed as a double and
            // limited to the int range, so extra digits stop at the maximum instead of
            // overflowing.
            const double n = parseNumber (String (p->intValue()) + key);
            p->setValue ((int) jlimit (0.0, (double) std::numeric_limits<int>::max(), n));
        }
    }
    else if (key == "backspace")
    {
        // Backspace undoes the last word of the text, which lastField names. Numbers lose a digit,
        // "thru" and "subfixture" are switched off, and added items are removed.
        auto* v = validCurrentValue();
        if (lastField == "selectionPlusOrMinus")
        {
            selection.removeItem (s);
            currentSelection = selection.getItemsArray().getLast();
        }
        else if (lastField == "selectionTargetType")
        {
            // The only selection item is kept, so a command does not lose its last one through
            // this key.
            if (selection.items.size() > 1)
            {
                selection.removeItem (s);
                currentSelection = selection.getItemsArray().getLast();
            }
        }
        else if (lastField == "selectionValueFrom")     dropLastDigit (s->valueFrom);
        else if (lastField == "selectionValueTo")       dropLastDigit (s->valueTo);
        else if (lastField == "selectionSubFrom")       dropLastDigit (s->subFrom);
        else if (lastField == "selectionSubTo")         dropLastDigit (s->subTo);
        else if (lastField == "selectionThru")          s->thru->setValue (false);
        else if (lastField == "selectionSubFixture")    s->subSel->setValue (false);
        else if (lastField == "selectionSubThru")       s->subThru->setValue (false);
        else if (v != nullptr && lastField == "valuePresetFrom")    dropLastDigit (v->presetIdFrom);
        else if (v != nullptr && lastField == "valuePresetTo")      dropLastDigit (v->presetIdTo);
        else if (v != nullptr && (lastField == "valuePresetThru" || lastField == "valueRawTo"))
            v->thru->setValue (false);
        else if (lastField == "valueRaw")
        {
            if (v != nullptr)
                values.removeItem (v);
            lastValueBecomesCurrent();
        }
        else if (lastField == "valuePreset" || lastField == "valueRawFrom")
        {
            // The text ends with the last value, so that is the one taken out, whichever value is
            // current.
            if (auto* last = values.getItemsArray().getLast())
                values.removeItem (last);
            lastValueBecomesCurrent();
        }
    }

    // Items added or removed by the key change no parameter: name it here.
    updateNameFromText();
}

void Command::updateNameFromText()
{
    // Writing the text can add items and setting the name changes a parameter, and either may lead
    // back here. The flag stops that from recursing.
    if (renaming || isClearing)
        return;

    if (! MessageManager::existsAndIsCurrentThread())
    {
        // The command may be deleted before the message runs, so only a weak reference travels
        // with it. The call returns at once, and off the message thread the name therefore changes
        // later.
        WeakReference<Inspectable> ref (this);
        MessageManager::callAsync ([ref]
        {
            if (auto* c = dynamic_cast<Command*> (ref.get()))
                c->updateNameFromText();
        });
        return;
    }

    const ScopedValueSetter<bool> guard (renaming, true);
    setNiceName (getCommandAsTexts (true).joinIntoString (" "));
}

void Command::explodeSelection (bool useCurrentValues)
{
    if (! MessageManager::existsAndIsCurrentThread())
    {
        WeakReference<Inspectable> ref (this);
        MessageManager::callAsync ([ref, useCurrentValues]
        {
            if (auto* c = dynamic_cast<Command*> (ref.get()))
                c->explodeSelection (useCurrentValues);
        });
        return;
    }

    // The new commands become siblings of this one, so without such a list there is nowhere to put
    // them.
    auto* list = dynamic_cast<BaseManager<Command>*> (parentContainer.get());
    if (list == nullptr)
        return;

    // Brings the selection and the records up to date, since both are read below instead of being
    // worked out again.
    computeValues();

    auto* families = ChannelFamilyManager::getInstance();
    families->updateChannelTypesList();
    // Walking this list, and not the unordered channelValues, gives the new commands' values a
    // steady order.
    const auto types = families->channelTypesList;

    struct Part
    {
        // Plain numbers, because the new selection is written by ID. The sub-fixture itself is not
        // needed after the locks are released.
        int fixtureId = 0, subId = 0;
        bool severalCells = false;
        std::vector<std::pair<ChannelType*, float>> channelValues;
    };
    std::vector<Part> parts;

    // Copied under the lock, created after it: a new command registers under
    // the structure lock, which must never be taken inside computeLock.
    {
        const ScopedLock sl (computeLock);
        Array<SubFixture*> subFixtures;
        {
            const ScopedLock selectionLock (CommandSelectionManager::getSelectionLock());
            subFixtures = selection.computedSelectedSubFixtures;
        }
        // With fewer than two sub-fixtures there is nothing to split, and the command stays as it
        // is.
        if (subFixtures.size() < 2)
            return;

        for (auto* sf : subFixtures)
        {
            if (sf == nullptr || sf->parentFixture == nullptr)
                continue;
            Part part;
            part.fixtureId = sf->parentFixture->getID();
            part.subId = sf->subId;
            // Decides whether the new selection has to name a sub-fixture. For a fixture with a
            // single one, the fixture's ID is enough.
            part.severalCells = sf->parentFixture->subFixtureList.size() > 1;
            for (auto* type : types)
            {
                auto* channel = sf->getChannel (type);
                if (channel == nullptr)
                    continue;
                // Only channels that this command gives a value are carried over. The others would
                // add values the command never set.
                auto it = channelValues.find (channel);
                if (it == channelValues.end() || it->second == nullptr)
                    continue;
                float value = 0;
                if (useCurrentValues)
                {
                    // The value the channel has now, for every channel the command touches, in
                    // place of the command's own end value.
                    value = channel->currentValue.load();
                }
                else
                {
                    const ScopedLock valueLock (it->second->lock);
                    value = it->second->getEndValue();
                }
                part.channelValues.emplace_back (type, value);
            }
            // A sub-fixture that the command does not reach gets no new command.
            if (! part.channelValues.empty())
                parts.push_back (std::move (part));
        }
    }

    // The new commands are moved in one behind the other after this one: from index 2 they land at
    // 3, 4 and 5, in selection order. This command itself stays in the list.
    int index = list->indexOf (this);
    for (auto& part : parts)
    {
        auto* c = list->addItem();
        if (c == nullptr)
            continue;
        // A new command starts with one empty value, which would otherwise stay in front of the
        // copied ones.
        c->values.clear();
        // The values come first: a text written meanwhile would fill the
        // empty list with a value of its own.
        for (auto& [type, value] : part.channelValues)
        {
            // Set up before it joins the list, where computations read it.
            auto* v = new CommandValue();
            v->channelType->setTargetContainer (type);
            v->valueFrom->setValue (value);
            c->values.addItem (v);
        }
        list->moveItemToIndex (c, ++index);

        // The selection item the new command was made with is filled in, so each new command
        // selects exactly one fixture or one sub-fixture of it.
        if (auto* s = c->selection.getItemAt (0))
        {
            s->valueFrom->setValue (part.fixtureId);
            if (part.severalCells)
            {
                s->subSel->setValue (true);
                s->subFrom->setValue (part.subId);
            }
        }
        // Written once more now that values and selection are complete, so the name does not
        // depend on notices sent while they were being filled.
        c->updateNameFromText();
    }
}
