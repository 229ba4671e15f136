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
            for (const auto& [sf, p] : mapped)
                maxPosition = jmax (maxPosition, p);
        }

        float plain (SubFixture* sf, int j) const
        {
            if (auto it = mapped.find (sf); it != mapped.end())
                return it->second;
            const float p = (float) j / (float) (n - 1);
            return std::isfinite (p) ? p : 0.0f;
        }

        float symmetric (SubFixture* sf, int j) const
        {
            if (auto it = mapped.find (sf); it != mapped.end())
            {
                if (! (maxPosition > 0.0f))
                    return 0.0f;
                const float x = 2.0f * it->second / maxPosition;
                return x > 1.0f ? 2.0f - x : x;
            }
            return Brain::symmetricPosition (j, n);
        }

        std::unordered_map<SubFixture*, float> mapped;
        int n;
        float maxPosition = 0;
    };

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
        if (! thru || n <= 1)
            return from;
        const double q = symmetry ? symmetric : plain;
        const double r = random ? (double) randomPosition()
                                : (repartition != nullptr ? repartition->getValueAtPosition (q) : q);
        return (float) (from + (to - from) * r);
    }
}

const LazyControllableSlot::Spec Command::doNotTrackSpec { "Do not track",
    [] () -> Controllable* { return new BoolParameter ("Do not track", "if checked, this command will not be tracked", false); }, false };
const LazyControllableSlot::Spec Command::explodeSelectionSpec { "Explode Selection",
    [] () -> Controllable* { return new Trigger ("Explode Selection", "Transform this command in one command per subfixture"); }, false };
const LazyControllableSlot::Spec Command::moveInBlackDelaySpec { "MIB Delay",
    [] () -> Controllable* { return new FloatParameter ("MIB Delay", "Delay to wait after light goes off to trigger move in black", -1, -1, 2147483647.0); }, false };
const LazyControllableSlot::Spec Command::useValuesAsPathSpec { "Use values as path",
    [] () -> Controllable*
    {
        return new BoolParameter ("Use values as path", "If checked, values will not be applied all at once, but one after the other to create a path", false);
    }, false };
const LazyContainerSlot::Spec Command::moveInBlackSpec { "Move in black", [] () -> ControllableContainer* { return new MoveInBlackManager(); } };
const LazyContainerSlot::Spec Command::timingSpec { "Timing", [] () -> ControllableContainer* { return new CommandTiming(); } };

Command::Command (var params) : Command (params, params.isVoid())
{
}

Command::Command (var params, bool withFirstItems)
    : ConsoleItem (params, kind)
{
    userCanRename = false;
    saveAndLoadRecursiveData = true;
    editorIsCollapsed = false;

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

    if (auto* brain = Brain::getInstance())
        brain->addCommand (this);
    longestTiming = 0;

    // A new command is named by its text from the start, as a loaded one is.
    if (withFirstItems)
        updateNameFromText();
}

Command::~Command()
{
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
    CommandCaller caller;
    if (callingCuelist != nullptr)
        callingCuelist->fillCaller (caller);
    if (callingCue != nullptr)
        callingCue->fillCaller (caller);
    caller.programmerTiming = callingProgrammer != nullptr ? &callingProgrammer->timing : nullptr;
    computeValues (caller);
}

void Command::computeValues (const CommandCaller& caller)
{
    // Values, selections and filtered timings are deleted under the
    // structure lock: none goes while this walks their pointers.
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();

    const ScopedLock sl (computeLock);
    longestTiming = 0;
    channelValues.clear();
    valueOrigins.clear();

    if (! enabled->boolValue())
        return;

    // The selection's results are read under its lock, which its groups'
    // computations also take: copy them and let go.
    Array<SubFixture*> subFixtures;
    std::unordered_map<SubFixture*, float> mappedPositions;
    {
        const ScopedLock selectionLock (CommandSelectionManager::getSelectionLock());
        selection.computeSelection();
        subFixtures = selection.computedSelectedSubFixtures;
        for (auto* sf : subFixtures)
            if (selection.subFixtureToPosition.contains (sf))
                mappedPositions[sf] = selection.subFixtureToPosition[sf];
    }
    const Array<CommandValue*> commandValues = values.getItemsArray();
    const int n = subFixtures.size();

    // Move in black.
    Array<ControllableContainer*> mibFamilies;
    float mibDelay = 0;
    if (caller.hasCuelist)
    {
        if (caller.cuelistMoveInBlack != nullptr)
            mibFamilies.addArray (caller.cuelistMoveInBlack->getTargetContainers());
        mibDelay = caller.cuelistMibDelay;
    }
    if (caller.hasCue)
    {
        if (caller.cueMoveInBlack != nullptr)
            for (auto* f : caller.cueMoveInBlack->getTargetContainers())
                mibFamilies.addIfNotAlreadyThere (f);
        if (caller.cueMibDelay >= 0)
            mibDelay = caller.cueMibDelay;
    }
    if (auto* own = moveInBlack.getIfMade())
        for (auto* f : own->getTargetContainers())
            mibFamilies.addIfNotAlreadyThere (f);
    if (moveInBlackDelay.floatValueIfMade() >= 0)
        mibDelay = moveInBlackDelay.floatValueIfMade();

    const bool pathMode = useValuesAsPath.boolValueIfMade();

    // Timing tables.
    ResolvedTiming defaultTiming;
    std::unordered_map<ChannelType*, ResolvedTiming> typeTimings;
    std::unordered_map<ChannelFamily*, ResolvedTiming> familyTimings;

    if (caller.hasCue)
    {
        auto orElse = [] (float v, float fallback) { return v >= 0 ? v : fallback; };
        defaultTiming.htpInDelay = orElse (caller.cueHtpInDelay, -1);
        defaultTiming.htpOutDelay = orElse (caller.cueHtpOutDelay, defaultTiming.htpInDelay);
        defaultTiming.ltpDelay = orElse (caller.cueLtpDelay, defaultTiming.htpInDelay);
        defaultTiming.htpInFade = orElse (caller.cueHtpInFade, -1);
        defaultTiming.htpOutFade = orElse (caller.cueHtpOutFade, defaultTiming.htpInFade);
        defaultTiming.ltpFade = orElse (caller.cueLtpFade, defaultTiming.htpInFade);
    }

    auto applyTiming = [&] (CommandTiming* t)
    {
        if (t == nullptr)
            return;
        const String type = t->timingType->getValueDataAsString();
        if (type == "raw")
        {
            t->fields.fill (defaultTiming);
        }
        else if (type == "preset")
        {
            // The preset stays alive while the structure lock is held; its
            // curves are copied. No preset under the ID: the timing in force stays.
            if (brain != nullptr)
                if (auto* preset = brain->getTimingPresetById (t->presetId->intValue(), true))
                    preset->fields.fill (defaultTiming);
        }
        else if (type == "filtered")
        {
            for (auto* f : t->filteredTimings.getItemsArray())
            {
                // An entry switched off takes no part, as values and links do not.
                if (! f->enabled->boolValue())
                    continue;
                auto* target = f->filter->getLinkedContainer();
                if (auto* ct = dynamic_cast<ChannelType*> (target))
                {
                    auto& r = typeTimings[ct];
                    r = ResolvedTiming();
                    f->fields.fill (r);
                }
                else if (auto* cf = dynamic_cast<ChannelFamily*> (target))
                {
                    auto& r = familyTimings[cf];
                    r = ResolvedTiming();
                    f->fields.fill (r);
                }
                else
                {
                    f->fields.fill (defaultTiming);
                }
            }
        }
    };

    applyTiming (caller.hasCuelist ? caller.cuelistTiming : nullptr);
    applyTiming (caller.programmerTiming);
    applyTiming (timing.getIfMade());
    const bool cueMode = (timing.getIfMade() == nullptr || timing.getIfMade()->timingType->getValueDataAsString() == "cue") && caller.hasCuelist;
    const bool cueInOutTimesDiffer = cueMode && (defaultTiming.htpInDelay != defaultTiming.htpOutDelay
                                                 || defaultTiming.htpInFade != defaultTiming.htpOutFade);

    const Positions positions (std::move (mappedPositions), n);
    const bool tracked = ! doNotTrack.boolValueIfMade();

    struct TypeTarget
    {
        ChannelType* type;
        float from, to;
    };
    std::vector<TypeTarget> targets;
    channelValues.reserve ((size_t) n * (size_t) commandValues.size());
    valueOrigins.reserve ((size_t) n * (size_t) commandValues.size());

    for (auto* cv : commandValues)
    {
        if (cv == nullptr || ! cv->enabled->boolValue())
            continue;

        // Read once per value, not once per sub-fixture.
        const float rawFrom = cv->valueFrom->floatValue(), rawTo = cv->valueTo.floatValueIfMade();
        const float stepSize = cv->stepSize.floatValueIfMade();
        const bool htpOverride = cv->htpOverride.boolValueIfMade();

        const bool symmetry = cv->symmetry.boolValueIfMade();
        const bool randomize = cv->randomize.boolValueIfMade();
        const bool thru = cv->thru.boolValueIfMade();
        // The kind compared once per value, not once per sub-fixture.
        const String kindName = cv->getKind();
        enum class Kind { other, value, preset, release };
        const Kind valueKind = kindName == "value" ? Kind::value
                             : kindName == "preset" ? Kind::preset
                             : kindName == "release" ? Kind::release : Kind::other;
        auto* target = cv->channelType->getLinkedContainer();
        auto* targetType = dynamic_cast<ChannelType*> (target);
        auto* targetFamily = dynamic_cast<ChannelFamily*> (target);

        Preset* presetFrom = nullptr;
        Preset* presetTo = nullptr;
        if (valueKind == Kind::preset && brain != nullptr)
        {
            presetFrom = brain->getPresetById (cv->presetIdFrom.intValueIfMade(), true);
            presetTo = brain->getPresetById (cv->presetIdTo.intValueIfMade(), true);
            if (presetFrom != nullptr)
                presetFrom->computeValues();
            if (presetTo != nullptr && presetTo != presetFrom)
                presetTo->computeValues();
        }

        Array<float> randomPositions;
        if (randomize)
            for (int j = 0; j < n; ++j)
                randomPositions.add (randomPosition());

        for (int j = 0; j < n; ++j)
        {
            auto* sf = subFixtures.getUnchecked (j);
            if (sf == nullptr)
                continue;

            // The sub-fixture's types with their two ends, one entry per type;
            // the list is reused, so a sub-fixture allocates nothing.
            targets.clear();
            if (valueKind == Kind::preset)
            {
                const auto fromMap = presetFrom != nullptr ? presetFrom->getSubFixtureValues (sf) : nullptr;
                const auto toMap = presetTo != nullptr ? presetTo->getSubFixtureValues (sf) : nullptr;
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
            else if (valueKind == Kind::value)
            {
                if (targetType != nullptr)
                    targets.push_back ({ targetType, rawFrom, rawTo });
            }
            else if (valueKind == Kind::release)
            {
                for (auto* ch : sf->channelsList)
                {
                    auto* t = ch->channelType;
                    if (t == nullptr)
                        continue;
                    if ((targetType != nullptr && targetType == t)
                        || (targetFamily != nullptr && t->family == targetFamily)
                        || target == nullptr)
                    {
                        const bool listed = std::any_of (targets.begin(), targets.end(), [t] (const TypeTarget& e) { return e.type == t; });
                        if (! listed)
                            targets.push_back ({ t, -1.0f, -1.0f });
                    }
                }
            }

            const float plainPosition = positions.plain (sf, j);
            const float symmetricPosition = positions.symmetric (sf, j);

            for (const auto& [type, from, to] : targets)
            {
                auto* channel = sf->getChannel (type);
                if (channel == nullptr)
                    continue;

                auto& record = channelValues[channel];
                if (record == nullptr)
                {
                    record = std::make_shared<ChannelValue>();
                    record->values = { -1.0f };
                    record->subFixtureChannel = channel;
                }
                valueOrigins[channel] = cv;
                record->parentCommand = this;
                record->isTracked = tracked;

                float v = from;
                if (thru && (n > 1 || randomize))
                {
                    const float p = randomize ? randomPositions[j] : (symmetry ? symmetricPosition : plainPosition);
                    v = from + (to - from) * p;
                }

                if (pathMode)
                {
                    record->values.add (v);
                    record->stepSizes.add (stepSize);
                    record->totalStepSize += stepSize;
                }
                else if (record->values.size() == 1)
                {
                    record->values.add (v);
                }
                else
                {
                    record->values.set (1, v);
                }

                auto* family = type->family;
                const ResolvedTiming* r = &defaultTiming;
                if (auto it = typeTimings.find (type); it != typeTimings.end())
                    r = &it->second;
                else if (auto fit = familyTimings.find (family); family != nullptr && fit != familyTimings.end())
                    r = &fit->second;

                float delay = spreadTime (r->delayFrom, r->delayTo, r->delayThru, r->delaySymmetry, r->delayRandom,
                                          r->delayRepartition, plainPosition, symmetricPosition, n);

                const bool htp = channel->isHTP;
                bool rising = true;
                // Only an HTP channel's timing depends on the cuelist's value.
                ChannelValuePtr cuelistValue;
                if (htp && caller.hasCuelist && caller.cuelistValueFor)
                    cuelistValue = caller.cuelistValueFor (channel);
                if (htp && cuelistValue != nullptr)
                {
                    // Rising or falling against what the cuelist plays now
                    // picks the cue's in or out time.
                    if (cueInOutTimesDiffer)
                        ShowContentStamp::markVolatile();
                    const ScopedLock valueLock (cuelistValue->lock);
                    rising = v > cuelistValue->getEndValue();
                }

                auto cueTime = [&] (float ltp, float htpIn, float htpOut)
                {
                    return htp ? (rising ? htpIn : htpOut) : ltp;
                };

                if (cueMode)
                {
                    const float d = cueTime (defaultTiming.ltpDelay, defaultTiming.htpInDelay, defaultTiming.htpOutDelay);
                    if (d >= 0)
                        delay = d * 1000.0f;
                }
                record->delay = delay;
                record->curve = r->fadeCurve;

                float fade = 0;
                if (! channel->snap)
                {
                    fade = spreadTime (r->fadeFrom, r->fadeTo, r->fadeThru, r->fadeSymmetry, r->fadeRandom,
                                       r->fadeRepartition, plainPosition, symmetricPosition, n);
                    if (cueMode)
                    {
                        const float f = cueTime (defaultTiming.ltpFade, defaultTiming.htpInFade, defaultTiming.htpOutFade);
                        if (f >= 0)
                        {
                            fade = f * 1000.0f;
                            record->curve = nullptr;
                        }
                    }
                }
                record->fade = fade;

                if (htp && caller.hasCuelist && caller.hasCue && cuelistValue != nullptr)
                {
                    const ScopedLock valueLock (cuelistValue->lock);
                    if (record->getEndValue() < cuelistValue->getEndValue())
                        record->isFadeDown = true;
                }

                longestTiming = jmax (longestTiming, (double) record->delay + (double) record->fade);

                record->htpOverride = htpOverride;
                record->canMoveInBlack = family != nullptr && mibFamilies.contains (family);
                record->moveInBlackDelay = mibDelay;
            }
        }
    }
}

std::unordered_map<SubFixtureChannel*, ChannelValuePtr> Command::getChannelValues()
{
    const ScopedLock sl (computeLock);
    return channelValues;
}

float Command::getChannelValue (ChannelType* type, bool thru)
{
    float result = -1.0f;
    for (auto* cv : values.getItemsArray())
    {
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

    computeValues();

    // Collected under the lock, removed after it: a value's destructor
    // takes the structure lock, which comes first.
    std::unordered_set<CommandValue*> used;
    {
        const ScopedLock sl (computeLock);
        for (const auto& [channel, origin] : valueOrigins)
            used.insert (origin);
    }

    const auto items = values.getItemsArray();
    bool removed = false;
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
    if (isCurrentlyLoadingData || isClearing)
        return;

    auto within = [cc] (ControllableContainer& c) { return cc == &c || c.isAncestorOf (cc); };

    if (within (selection))
    {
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

    auto withinIfMade = [&within] (ControllableContainer* c) { return c != nullptr && within (*c); };
    if (within (selection) || within (values) || withinIfMade (timing.getIfMade()) || withinIfMade (moveInBlack.getIfMade()))
        updateNameFromText();
}

//==============================================================================
namespace
{
    bool isNumberKey (const String& key)
    {
        return key.isNotEmpty() && key.containsOnly ("1234567890.");
    }

    /** Number text read the same in every locale. */
    double parseNumber (const String& text)
    {
        std::istringstream in (text.toStdString());
        in.imbue (std::locale::classic());
        double v = 0;
        in >> v;
        return in.fail() ? 0.0 : v;
    }
}

String Command::formatValue (float v)
{
    const float rounded = std::round (v * 1000.0f) / 1000.0f;
    std::ostringstream out;
    out.imbue (std::locale::classic());
    out << (double) rounded;
    return String (out.str());
}

String Command::getTargetName (const String& kind, int id)
{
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
    acceptsSign = acceptsTargetType = acceptsSubfixture = acceptsPreset = false;
    targetStartsNewCommand = acceptsThru = acceptsInteger = acceptsDecimal = false;
}

CommandSelection* Command::validCurrentSelection()
{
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
    if (selection.getItemAt (0) == nullptr)
        selection.addItem (nullptr, var(), false);
    if (values.getItemAt (0) == nullptr)
        values.addItem (nullptr, var(), false);
    currentSelection = selection.getItemAt (0);
    currentValue = values.getItemAt (0);
}

Command::EditedMember& Command::EditedMember::operator= (Controllable* c)
{
    made = c;
    slot = nullptr;
    slotOwner = nullptr;
    return *this;
}

Command::EditedMember& Command::EditedMember::operator= (LazyControllableSlot& s)
{
    if (auto* c = s.getIfMade())
        return *this = c;
    made = nullptr;
    slot = &s;
    slotOwner = &s.getOwner();
    return *this;
}

Controllable* Command::EditedMember::get() const
{
    return made.get();
}

Controllable* Command::EditedMember::make()
{
    if (made == nullptr && slot != nullptr && slotOwner != nullptr)
        made = slot->make();
    slot = nullptr;
    return made.get();
}

String Command::selectionActionWord (CommandSelection& s)
{
    // Read without making the member: its key from its data.
    return s.plusOrMinus.getValueDataAsStringIfMade() == "remove" ? "-" : "+";
}

String Command::numberWord (Parameter* p, bool showTyped)
{
    if (auto* f = dynamic_cast<FloatParameter*> (p))
    {
        if (showTyped && typedFor.get() == p && typedText.isNotEmpty()
            && std::abs (parseNumber (typedText) - (double) f->floatValue()) < 1.0e-6)
            return typedText;
        return formatValue (f->floatValue());
    }
    return String (p->intValue());
}

StringArray Command::getCommandAsTexts (bool useNames)
{
    StringArray words;
    resetKeyFlags();
    makeFirstItemsCurrent();
    acceptsTargetType = true;
    // Every text writes a target word, which sets these afresh.
    editedNumber = nullptr;
    editedToggle = nullptr;

    auto state = [this] (const String& field, std::initializer_list<bool*> on)
    {
        resetKeyFlags();
        if (field.isNotEmpty())
            lastField = field;
        for (auto* flag : on)
            *flag = true;
    };

    // With names, the name replaces the ID (and the kind word before a first ID).
    auto idWord = [&] (const String& kind, int id, bool replacesKindWord)
    {
        const String name = useNames ? getTargetName (kind, id) : String();
        if (name.isEmpty())
            words.add (String (id));
        else if (replacesKindWord)
            words.set (words.size() - 1, name);
        else
            words.add (name);
    };

    bool stopped = false;
    for (auto* s : selection.getItemsArray())
    {
        currentSelection = s;
        const String action = selectionActionWord (*s);
        if (action == "-" || (action == "+" && ! words.isEmpty()))
        {
            words.add (action);
            state ("selectionPlusOrMinus", { &acceptsTargetType });
        }

        const String kind = s->targetType.getValueDataAsStringIfMade();
        words.add (kind);
        editedNumber = s->valueFrom;
        state ("selectionTargetType", { &acceptsTargetType, &acceptsInteger });
        if (s->valueFrom->intValue() < 1)
        {
            stopped = true;
            break;
        }

        idWord (kind, s->valueFrom->intValue(), true);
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
        if (i > 0 && ! words.isEmpty())
            words.set (words.size() - 1, words[words.size() - 1] + ",");

        const String kind = v->getKind();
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
                continue;
            }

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
        auto* p = dynamic_cast<Parameter*> (editedNumber.make());
        if (p == nullptr)
            return;

        if (auto* f = dynamic_cast<FloatParameter*> (p))
        {
            // The typed text, not the value's, takes the key: "0." must survive.
            if (typedFor.get() != p || std::abs (parseNumber (typedText) - (double) f->floatValue()) >= 1.0e-6)
            {
                typedFor = p;
                typedText = f->floatValue() == 0.0f ? String() : formatValue (f->floatValue());
            }
            typedText += key;
            f->setValue (parseNumber (typedText));
        }
        else
        {
            const double n = parseNumber (String (p->intValue()) + key);
            p->setValue ((int) jlimit (0.0, (double) std::numeric_limits<int>::max(), n));
        }
    }
    else if (key == "backspace")
    {
        auto* v = validCurrentValue();
        if (lastField == "selectionPlusOrMinus")
        {
            selection.removeItem (s);
            currentSelection = selection.getItemsArray().getLast();
        }
        else if (lastField == "selectionTargetType")
        {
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
    if (renaming || isClearing)
        return;

    if (! MessageManager::existsAndIsCurrentThread())
    {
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

    auto* list = dynamic_cast<BaseManager<Command>*> (parentContainer.get());
    if (list == nullptr)
        return;

    computeValues();

    auto* families = ChannelFamilyManager::getInstance();
    families->updateChannelTypesList();
    const auto types = families->channelTypesList;

    struct Part
    {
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
        if (subFixtures.size() < 2)
            return;

        for (auto* sf : subFixtures)
        {
            if (sf == nullptr || sf->parentFixture == nullptr)
                continue;
            Part part;
            part.fixtureId = sf->parentFixture->getID();
            part.subId = sf->subId;
            part.severalCells = sf->parentFixture->subFixtureList.size() > 1;
            for (auto* type : types)
            {
                auto* channel = sf->getChannel (type);
                if (channel == nullptr)
                    continue;
                auto it = channelValues.find (channel);
                if (it == channelValues.end() || it->second == nullptr)
                    continue;
                float value = 0;
                if (useCurrentValues)
                {
                    value = channel->currentValue.load();
                }
                else
                {
                    const ScopedLock valueLock (it->second->lock);
                    value = it->second->getEndValue();
                }
                part.channelValues.emplace_back (type, value);
            }
            if (! part.channelValues.empty())
                parts.push_back (std::move (part));
        }
    }

    int index = list->indexOf (this);
    for (auto& part : parts)
    {
        auto* c = list->addItem();
        if (c == nullptr)
            continue;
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

        if (auto* s = c->selection.getItemAt (0))
        {
            s->valueFrom->setValue (part.fixtureId);
            if (part.severalCells)
            {
                s->subSel->setValue (true);
                s->subFrom->setValue (part.subId);
            }
        }
        c->updateNameFromText();
    }
}
