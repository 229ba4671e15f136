#include "Carousel.h"
#include "CarouselManager.h"
#include "Brain.h"
#include "LVEngine.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Common/ParameterFactory.h"
#include "Definitions/Common/IdTitle.h"
#include <cmath>
#include <unordered_set>

using namespace juce;
using namespace ParameterFactory;

const ConsoleItemKind Carousel::kind { "Carousel", "ID of this Carousel", "Name of this Carousel", "New Carousel" };

Carousel::Carousel (var params)
    : ConsolePlaybackItem (params, kind)
{
    // Built with the enabled parameter, then without the toggle in views;
    // the title is derived from "ID" and "Name".
    canBeDisabled = false;
    userCanRename = false;
    saveAndLoadRecursiveData = true;
    dataType = "Carousel";

    layerId = addInteger (*this, "Layer", "Higher layer, higer priority", 1, 1);
    layer = layerId->intValue();
    updateNiceName();

    isOnParam = addBoolParameter ("is ON", "Enable or disable this Carousel", false, false);
    isOnParam->savable = false;
    startBtn = addTrigger ("Start", "Start this Carousel");
    stopBtn = addTrigger ("Stop", "Stop this Carousel");
    currentPosition = addFloat (*this, "Current Position", "Actual position of the Carousel", 0, 0, 1);
    currentPosition->savable = false;
    currentPosition->feedbackOnly = true;
    autoStartAndStop = addBoolParameter ("Auto Start / Stop", "Start and stop the Carousel when size is modified", true);
    sizeValue = addFloat (*this, "Size", "Master of this Carousel", 1, 0, 1);
    flashValue = addFloat (*this, "Flash", "Flash master of this Carousel", 1, 0, 1);
    speed = addFloat (*this, "Speed", "Speed of this Carousel in cycles/minutes", 5, 0);
    fadeInTime = addFloat (*this, "Fade in", "Fade in time in seconds", 0, 0);
    fadeOutTime = addFloat (*this, "Fade out", "Fade out time in seconds", 0, 0);
    beatPerCycle = addFloat (*this, "Beat by cycles", "Number of tap tempo beats by cycle", 1, 1);
    tapTempoBtn = addTrigger ("Tap tempo", "Hit me at least twice to se tempo");

    clockInterface = new TargetParameter ("Clock interface", "select an interface you want to use as midi clock input", "",
                                          InterfaceManager::getInstance());
    clockInterface->targetType = TargetParameter::CONTAINER;
    clockInterface->searchLevel = 0;
    clockInterface->canBeDisabled = true;
    clockInterface->containerFilter = [] (ControllableContainer* cc) { return dynamic_cast<MIDIInterface*> (cc) != nullptr; };
    addControllable (clockInterface);

    soloPool = addInteger (*this, "Solo pool", "If greater than zero, only one element can be activated at a time with this number", 0, 0);
    sizeMultiplier = addFloat (*this, "Size multiplier", "The size will be multiplied by this value during process", 1, 0);
    speedMultiplier = addFloat (*this, "Speed multiplier", "The speed will be multiplied by this value during process", 1, 0);

    rows.selectItemOnAdd = false;

    addChildContainer (&speedMultiplicators);
    addChildContainer (&sizeMultiplicators);
    addChildContainer (&rows);

    // Whole before the registration makes it reachable from other threads.
    if (params.isVoid())
        rows.addItem();

    if (auto* brain = Brain::getInstance())
        brain->registerCarousel (this, id->intValue());
}

Carousel::~Carousel()
{
    // No cycle locks or calls the carousel past this point.
    const BrainStructureLock structure;
    isDeleting = true;
    isOn = false;

    if (auto* brain = Brain::getInstanceWithoutCreating())
    {
        brain->unregisterCarousel (this);
        brain->removeFromPendingLists (this);
        if (swopping.exchange (false))
            brain->removeSwoppedCarousel (this);
    }

    detachFromChannels();

    {
        // The rows and steps go after the carousel: they must not ask it to recompute.
        const SpinLock::ScopedLockType sl (valuesLock);
        for (auto* row : rows.getItemsArray())
        {
            row->parentCarousel = nullptr;
            for (auto* step : row->steps.getItemsArray())
                step->parentCarousel = nullptr;
        }
        rowPointers.clear();
        stepEnds.clear();
        stepCurves.clear();
        segments.clear();
        channelEntries.clear();
        channelTerms.clear();
    }

    if (auto* mi = dynamic_cast<MIDIInterface*> (clockInterfaceRef.get()))
        mi->clockListeners.remove (this);
    currentClockInterface = nullptr;

    rows.clear();
}

//==============================================================================
float Carousel::getFadeLevel (double t) const
{
    float level = isOn ? 1.0f : 0.0f;
    const double inStart = fadeInStart, inEnd = fadeInEnd, outStart = fadeOutStart, outEnd = fadeOutEnd;
    if (t > inStart && t < inEnd)
        level = (float) ((t - inStart) / (inEnd - inStart));
    if (t > outStart && t < outEnd)
        level = (float) (1.0 - (t - outStart) / (outEnd - outStart));
    return level;
}

void Carousel::userStart (float fadeTime)
{
    userStarted = true;
    start (fadeTime);
}

void Carousel::start (float fadeTime)
{
    const BrainStructureLock structure;
    if (isDeleting)
        return;
    const double now = clock();
    const float level = getFadeLevel (now);

    lastUpdateTime = now;
    fadeOutEnd = 0;
    fadeOutStart = 0;

    if (fadeTime == -1.0f)
        fadeTime = fadeInTime->floatValue();

    if (fadeTime > 0)
    {
        // Resumes from the level reached, an interrupted fade-out's for instance.
        const double begin = now - (double) (fadeTime * level * 1000.0f);
        fadeInStart = begin;
        fadeInEnd = begin + (double) (fadeTime * 1000.0f);
    }
    else
    {
        fadeInStart = 0;
        fadeInEnd = 0;
    }

    if (! isOn)
    {
        isOn = true;
        isOnParam->setValue (true);
        position = 0;
        computeValues();
    }

    if (soloPool->intValue() > 0)
        if (auto* brain = Brain::getInstanceWithoutCreating())
            brain->soloPoolCarouselStarted (soloPool->intValue(), this);
}

void Carousel::stop (float fadeTime)
{
    const BrainStructureLock structure;
    const double now = clock();
    const float level = getFadeLevel (now);

    fadeInEnd = 0;
    fadeInStart = 0;
    lastUpdateTime = now;

    if (fadeTime == -1.0f)
        fadeTime = fadeOutTime->floatValue();

    if (fadeTime > 0)
    {
        const double begin = now - (double) ((1.0f - level) * fadeTime * 1000.0f);
        fadeOutStart = begin;
        fadeOutEnd = begin + (double) (fadeTime * 1000.0f);
    }
    else
    {
        kill();
    }
}

void Carousel::kill()
{
    const BrainStructureLock structure;
    userStarted = false;
    isOn = false;
    isOnParam->setValue (false);
    detachFromChannels();
    fadeInStart = 0;
    fadeOutStart = 0;
    fadeInEnd = 0;
    fadeOutEnd = 0;
}

void Carousel::detachFromChannels()
{
    // Under the structure lock: no channel dies meanwhile (each tells channelDeleted under it).
    for (auto* c : attachedChannels)
    {
        c->removeCarousel (this);
        c->isDirty = true;
    }
    attachedChannels.clearQuick();
}

void Carousel::flash (bool on, bool swop)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    if (on)
    {
        if (! isOn)
            start (0);
        flashing = true;
        if (swop)
        {
            swopping = true;
            if (brain != nullptr)
                brain->addSwoppedCarousel (this);
        }
        return;
    }

    flashing = false;
    if (swopping.exchange (false) && brain != nullptr)
        brain->removeSwoppedCarousel (this);
    // What only the flash started ends with it, at once.
    if (! userStarted)
        kill();
}

void Carousel::tapTempo()
{
    const double now = clock();
    double average = 0;
    {
        const ScopedLock tl (tapLock);
        const double interval = now - lastTapTime;
        lastTapTime = now;

        if (! (interval < 3000))
        {
            tapTempoHistory.clearQuick();
            return;
        }
        // Two taps within the same millisecond measure nothing (and would give an infinite speed).
        if (interval <= 0)
            return;

        average = LVEngine::addTapInterval (tapTempoHistory, interval * (double) beatPerCycle->floatValue());
    }
    speed->setValue (60000.0 / average);
}

void Carousel::addToPosition (double cycles)
{
    double expected = position.load();
    while (! position.compare_exchange_weak (expected, expected + cycles)) {}
}

//==============================================================================
void Carousel::midiClockTick()
{
    if (! isOn || ! clockInterface->enabled)
        return;

    const double now = clock();
    lastClockTick = now;
    // The time the pulses cover is not added again once they stop.
    lastUpdateTime = now;

    double step = 1.0 / 24.0;
    if (auto* mi = currentClockInterface.load())
        step = mi->pulseLength.load();
    addToPosition (step / (double) jmax (1.0f, beatPerCycle->floatValue()));
}

void Carousel::midiClockStop()
{
    lastClockTick = 0;
}

void Carousel::updateClockInterface()
{
    auto* target = dynamic_cast<MIDIInterface*> (clockInterface->getLinkedContainer());
    auto* current = currentClockInterface.load();
    if (current != nullptr && current != target)
    {
        // Left only while it lives: a deleted interface has no list to leave.
        if (auto* alive = dynamic_cast<MIDIInterface*> (clockInterfaceRef.get()))
            alive->clockListeners.remove (this);
        currentClockInterface = nullptr;
        clockInterfaceRef = nullptr;
    }

    if (target != nullptr)
    {
        target->clockListeners.add (this);
        currentClockInterface = target;
        clockInterfaceRef = target;
    }
}

//==============================================================================
void Carousel::update (double now)
{
    if (! computed)
        computeValues();

    if (! isOn)
    {
        currentPosition->setValue (0);
        return;
    }

    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->queueCarouselUpdate (this);

    if (now > lastClockTick + 100)
    {
        sizeMultiplicatorValue = sizeMultiplicators.getValue();
        // Never backwards: a start on another thread may stamp a time after this cycle's.
        const double elapsed = jmax (0.0, now - lastUpdateTime.load());
        lastUpdateTime = now;
        const double cyclesPerMinute = (double) speedMultiplicators.getValue()
                                     * (double) speedMultiplier->floatValue() * (double) speed->floatValue();
        if (cyclesPerMinute > 0)
            addToPosition (elapsed / (60000.0 / cyclesPerMinute));
    }
    mirrorLevels();

    const float p = (float) position.load();
    currentPosition->setValue (p - std::floor (p));

    if (fadeOutEnd > 0 && now > fadeOutEnd)
        kill();
}

void Carousel::mirrorLevels()
{
    sizeLevel.store (sizeValue->floatValue() * sizeMultiplier->floatValue() * sizeMultiplicatorValue.load(), std::memory_order_relaxed);
    flashLevel.store (flashValue->floatValue(), std::memory_order_relaxed);
}

void Carousel::computeIfRunning()
{
    if (! isOn)
        return;
    computed = false;
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->queueCarouselUpdate (this);
}

void Carousel::computeValues()
{
    // Selections compute under the structure lock; the channels they give stay
    // alive until the carousel is attached to them.
    const BrainStructureLock structure;
    const ScopedLock cl (computeLock);
    if (isDeleting)
        return;

    Computation built;
    for (auto* row : rows.getItemsArray())
    {
        CarouselRow::Result result;
        if (row != nullptr && row->computeValues (*this, result))
            addRowToComputation (built, *row, result);
    }
    flatten (built);

    {
        // The engine never waits for a computation: only the results change hands here.
        const SpinLock::ScopedLockType sl (valuesLock);
        rowPointers.swap (built.rows);
        stepEnds.swap (built.ends);
        stepCurves.swap (built.curves);
        segments.swap (built.segments);
        channelEntries.swap (built.entries);
        channelTerms.swap (built.terms);
        computed = true;
    }
    // The replaced arrays are freed here, outside the lock.
    built = {};

    mirrorLevels();

    if (! isOn)
        return;

    attachToEntries();
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->queueCarouselUpdate (this);
}

void Carousel::addRowToComputation (Computation& c, CarouselRow& row, const CarouselRow::Result& result)
{
    const int rowIndex = (int) c.rows.size();
    c.rows.push_back (&row);

    const int numSteps = result.steps.size();
    const int firstEnd = (int) c.ends.size();
    const int firstCurve = (int) c.curves.size();
    std::unordered_map<CarouselStep*, int> indexOf;
    const std::atomic<uint32> noEdits { 0 };
    for (int k = 0; k < numSteps; ++k)
    {
        auto* step = result.steps.getUnchecked (k);
        indexOf[step] = k;
        c.ends.push_back (step->endPosition);
        c.curves.emplace_back();
        uint32 edits = 0;
        Effect::sampleCurve (step->curve, noEdits, c.curves.back().samples, c.curves.back().end, edits);
    }

    std::unordered_map<SubFixtureChannel*, double> offsets, speedFactors;
    {
        const ScopedLock sl (row.valuesLock);
        offsets = row.channelOffsets;
        speedFactors = row.channelSpeedFactors;
    }

    for (auto* ch : result.channels)
    {
        Term term;
        term.row = rowIndex;
        term.firstEnd = firstEnd;
        term.numSteps = numSteps;
        term.firstSegment = (int) c.segments.size();
        if (auto o = offsets.find (ch); o != offsets.end())            term.offset = o->second;
        if (auto f = speedFactors.find (ch); f != speedFactors.end())  term.speedFactor = f->second;

        bool complete = true;
        for (int k = 0; k < numSteps; ++k)
        {
            auto* step = result.steps.getUnchecked (k);
            Segment seg;
            const auto next = step->nextStepForChannel.find (ch);
            const auto prev = step->previousStepForChannel.find (ch);
            if (next == step->nextStepForChannel.end() || prev == step->previousStepForChannel.end())
            {
                complete = false;
                break;
            }
            const auto value = next->second->computedValues.find (ch);
            if (value == next->second->computedValues.end() || value->second == nullptr)
            {
                complete = false;
                break;
            }
            seg.prevEnd = prev->second->endPosition;
            float span = next->second->endPosition - prev->second->endPosition;
            for (int i = 0; i < 2 && span <= 0; ++i)
                span += 1.0f;
            seg.span = span;
            seg.startValue = value->second->getStartValue();
            seg.endValue = value->second->getEndValue();
            seg.htpOverride = value->second->htpOverride;
            seg.fade = next->second->fade->floatValue();
            seg.curve = firstCurve + indexOf[next->second];
            c.segments.push_back (seg);
        }
        if (! complete)
        {
            c.segments.resize ((size_t) term.firstSegment);
            continue;
        }

        auto [it, isNew] = c.entryOf.try_emplace (ch, (int) c.termsOfEntry.size());
        if (isNew)
        {
            c.termsOfEntry.emplace_back();
            c.entryChannels.push_back (ch);
        }
        c.termsOfEntry[(size_t) it->second].push_back (term);
    }
}

void Carousel::flatten (Computation& c)
{
    // An entry's terms in row order.
    c.entries.clear();
    c.terms.clear();
    for (size_t e = 0; e < c.termsOfEntry.size(); ++e)
    {
        c.entries.push_back ({ c.entryChannels[e], (int) c.terms.size(), (int) c.termsOfEntry[e].size() });
        c.terms.insert (c.terms.end(), c.termsOfEntry[e].begin(), c.termsOfEntry[e].end());
    }
}

void Carousel::attachToEntries()
{
    // Structure lock held: each driven channel learns its slot; those left are detached.
    Array<SubFixtureChannel*> now;
    std::unordered_set<SubFixtureChannel*> driven;
    now.ensureStorageAllocated ((int) channelEntries.size());
    driven.reserve (channelEntries.size());
    for (int slot = 0; slot < (int) channelEntries.size(); ++slot)
        if (auto* ch = channelEntries[(size_t) slot].channel)
        {
            ch->addCarousel (this, slot);   // moves it to the end of the channel's list
            ch->isDirty = true;
            now.add (ch);
            driven.insert (ch);
        }
    for (auto* ch : attachedChannels)
        if (driven.count (ch) == 0)
        {
            ch->removeCarousel (this);
            ch->isDirty = true;
        }
    attachedChannels.swapWith (now);
}

void Carousel::channelDeleted (SubFixtureChannel* channel)
{
    {
        const SpinLock::ScopedLockType sl (valuesLock);
        for (auto& entry : channelEntries)
            if (entry.channel == channel)
            {
                entry.channel = nullptr;
                break;
            }
    }
    attachedChannels.removeAllInstancesOf (channel);
}

std::vector<Carousel::ChannelRowInfo> Carousel::getChannelRows (SubFixtureChannel* channel)
{
    const SpinLock::ScopedLockType sl (valuesLock);
    std::vector<ChannelRowInfo> result;
    for (auto& entry : channelEntries)
        if (entry.channel == channel && channel != nullptr)
            for (int t = entry.firstTerm; t < entry.firstTerm + entry.numTerms; ++t)
            {
                const auto& term = channelTerms[(size_t) t];
                result.push_back ({ rowPointers[(size_t) term.row], term.offset, term.speedFactor });
            }
    return result;
}

int Carousel::getNumDrivenChannels()
{
    const SpinLock::ScopedLockType sl (valuesLock);
    return (int) std::count_if (channelEntries.begin(), channelEntries.end(), [] (const ChannelEntry& e) { return e.channel != nullptr; });
}

//==============================================================================
void Carousel::updateNiceName()
{
    if (auto* manager = dynamic_cast<CarouselManager*> (parentContainer.get()))
        manager->reorderItems();
    setNiceName (String (id->intValue()) + " - " + userName->stringValue());
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->virtualPagesChanged = true;
}

void Carousel::onRenamedInternal()
{
    // The list may make a title unique while two carousels swap IDs: it gives way to "ID - Name".
    idtitle::restore (*this);
}

void Carousel::onOwnParameterChangedInternal (Parameter* p)
{
    auto* brain = Brain::getInstanceWithoutCreating();

    if (p == id && brain != nullptr)
    {
        // Titled first: the holder the swap renames then never meets this carousel's old title.
        updateNiceName();
        brain->registerCarousel (this, id->intValue(), true);
    }

    if (p == isOnParam && brain != nullptr)
    {
        brain->virtualFaderButtonsChanged = true;
        brain->virtualButtonsChanged = true;
        brain->carouselGridChanged = true;
    }

    if (p == userName || p == id)
        updateNiceName();

    // Bundles take their pool members anew.
    if (p == soloPool && brain != nullptr)
        brain->registryChangeTime = Time::getMillisecondCounterHiRes();

    if (p == layerId)
        layer = layerId->intValue();

    if (p == sizeValue)
    {
        const float size = sizeValue->floatValue();
        if (autoStartAndStop->boolValue())
        {
            // Data loaded into the item (a paste, an import, an undo) never starts it.
            const bool loading = isCurrentlyLoadingData || (brain != nullptr && brain->isLoading);
            if (isOn && size == 0)
                kill();
            else if (! isOn && size > 0 && lastSize == 0 && ! loading)
                userStart (0);
        }
        lastSize = size;
        sizeOrigin.commit();
        if (brain != nullptr)
            brain->virtualFadersChanged = true;
    }

    if (p == sizeValue || p == flashValue || p == sizeMultiplier)
        mirrorLevels();

    if (p == speed && brain != nullptr)
        brain->virtualFadersChanged = true;

    if (p == clockInterface)
        updateClockInterface();
}

void Carousel::onDescendantControllableChangedInternal (ControllableContainer*, Controllable*)
{
    computeIfRunning();
}

void Carousel::onOwnTriggerFired (Trigger* t)
{
    if (t == startBtn)
        userStart (-1);
    else if (t == stopBtn)
        stop (-1);
    else if (t == tapTempoBtn)
        tapTempo();
}

//==============================================================================
float Carousel::applyToChannel (SubFixtureChannel* channel, float incoming, double now)
{
    for (auto& entry : channelEntries)
        if (entry.channel == channel && channel != nullptr)
            return applyEntry (entry, incoming, now);
    return incoming;
}

float Carousel::applyToChannelAt (SubFixtureChannel* channel, int slot, float incoming, double now)
{
    // A slot from before a computation is refused rather than misread.
    if (slot < 0 || slot >= (int) channelEntries.size())
        return incoming;
    const auto& entry = channelEntries[(size_t) slot];
    if (entry.channel != channel || channel == nullptr)
        return incoming;
    return applyEntry (entry, incoming, now);
}

float Carousel::applyEntry (const ChannelEntry& entry, float incoming, double now) const noexcept
{
    // The channel keeps itself dirty while the carousel runs (isRunning): no mark here.
    float level = 1.0f;
    {
        const double inStart = fadeInStart, inEnd = fadeInEnd, outStart = fadeOutStart, outEnd = fadeOutEnd;
        if (now > inStart && now < inEnd)
            level = (float) ((now - inStart) / (inEnd - inStart));
        if (now > outStart && now < outEnd)
            level = (float) (1.0 - (now - outStart) / (outEnd - outStart));
    }

    const double pos = position.load (std::memory_order_relaxed);
    float target = incoming;
    bool htpOverride = false;

    for (int t = entry.firstTerm; t < entry.firstTerm + entry.numTerms; ++t)
    {
        const auto& term = channelTerms[(size_t) t];

        // One subtraction in double, however far below 0 the phase lies: a
        // negative speed shift or a large spread never loops here.
        double phase = pos * term.speedFactor + term.offset;
        phase -= std::floor (phase);
        float p = (float) phase;
        if (! (p < 1.0f))
            p = 0.0f;   // rounded up to 1 when narrowed

        int playing = 0;
        for (int k = 0; k < term.numSteps; ++k)
            if ((double) stepEnds[(size_t) (term.firstEnd + k)] > (double) p)
            {
                playing = k;
                break;
            }

        const auto& seg = segments[(size_t) (term.firstSegment + playing)];
        if (seg.htpOverride)
            htpOverride = true;

        float elapsed = (float) ((double) p - (double) seg.prevEnd);
        for (int i = 0; i < 2 && elapsed < 0; ++i)
            elapsed += 1.0f;
        const float r = elapsed / seg.span;
        float q = 1.0f;
        if (seg.fade > r)
        {
            const auto& curve = stepCurves[(size_t) seg.curve];
            q = Effect::readSampled (curve.samples, curve.end, (double) (r / seg.fade));
        }

        const float s = seg.startValue == -1.0f ? incoming : seg.startValue;
        const float e = seg.endValue == -1.0f ? incoming : seg.endValue;
        target = s + (e - s) * q;
    }

    const float k = flashing.load (std::memory_order_relaxed) ? flashLevel.load (std::memory_order_relaxed)
                                                              : sizeLevel.load (std::memory_order_relaxed);
    const float a = (std::isnan (k) ? k : jmin (1.0f, k)) * level;

    if (entry.channel->isHTP && ! htpOverride)
    {
        const float scaled = a * target;
        return incoming > scaled ? incoming : scaled;
    }
    return incoming + (target - incoming) * a;
}
