#include "Effect.h"
#include "EffectManager.h"
#include "Brain.h"
#include "LVEngine.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/CurvePreset/CurvePreset.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Common/ParameterFactory.h"
#include "Definitions/Common/IdTitle.h"
#include <cmath>

using namespace juce;
using namespace ParameterFactory;

const ConsoleItemKind Effect::kind { "Effect", "ID of this Effect", "Name of this effect", "New effect" };

Effect::Effect (var params)
    : ConsolePlaybackItem (params, kind)
{
    // Built with the enabled parameter, then without the toggle in views;
    // the title is derived from "ID" and "Name".
    canBeDisabled = false;
    userCanRename = false;
    saveAndLoadRecursiveData = true;
    dataType = "Effect";

    layerId = addInteger (*this, "Layer", "Higher layer, higer priority", 1, 1);
    updateNiceName();

    isOnParam = addBoolParameter ("is ON", "Enable or disable this effect", false, false);
    isOnParam->savable = false;
    startBtn = addTrigger ("Start", "Start this effect");
    stopBtn = addTrigger ("Stop", "Stop this effect");
    currentPosition = addFloat (*this, "Current Position", "Actual position of the effect", 0, 0, 1);
    currentPosition->savable = false;
    currentPosition->feedbackOnly = true;
    autoStartAndStop = addBoolParameter ("Auto Start / Stop", "Start and stop the effect when size is modified", true);
    sizeValue = addFloat (*this, "Size", "Master of this Effect", 1, 0, 1);
    flashValue = addFloat (*this, "Flash", "Flash master of this Effect", 1, 0, 1);
    speed = addFloat (*this, "Speed", "Speed of this effect in cycles/minutes", 5, 0);
    noLoop = addBoolParameter ("No loop", "Play this effect only once", false);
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
        brain->registerEffect (this, id->intValue());
}

Effect::~Effect()
{
    // No cycle locks or calls the effect past this point.
    const BrainStructureLock structure;
    isDeleting = true;

    if (auto* brain = Brain::getInstanceWithoutCreating())
    {
        brain->unregisterEffect (this);
        brain->removeFromPendingLists (this);
        if (swopping.exchange (false))
            brain->removeSwoppedEffect (this);
    }

    detachFromChannels();

    {
        // The rows and parameters go after the effect: they must leave its lists alone.
        const SpinLock::ScopedLockType sl (valuesLock);
        for (auto* row : rows.getItemsArray())
        {
            row->parentEffect = nullptr;
            for (auto* p : row->paramContainer.getItemsArray())
            {
                p->parentEffect = nullptr;
                p->parentEffectRow = nullptr;
            }
        }
        channelParams.clear();
    }

    if (auto* mi = dynamic_cast<MIDIInterface*> (clockInterfaceRef.get()))
        mi->clockListeners.remove (this);
    currentClockInterface = nullptr;

    rows.clear();
}

//==============================================================================
float Effect::getFadeLevel (double t) const
{
    float level = isOn ? 1.0f : 0.0f;
    const double inStart = fadeInStart, inEnd = fadeInEnd, outStart = fadeOutStart, outEnd = fadeOutEnd;
    if (t > inStart && t < inEnd)
        level = (float) ((t - inStart) / (inEnd - inStart));
    if (t > outStart && t < outEnd)
        level = (float) (1.0 - (t - outStart) / (outEnd - outStart));
    return level;
}

void Effect::userStart (float fadeTime)
{
    userStarted = true;
    start (fadeTime);
}

void Effect::start (float fadeTime)
{
    const BrainStructureLock structure;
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
        totalElapsed = 0;
        pendingClockCycles = 0;
        computeData();
    }

    if (soloPool->intValue() > 0)
        if (auto* brain = Brain::getInstanceWithoutCreating())
            brain->soloPoolEffectStarted (soloPool->intValue(), id->intValue());
}

void Effect::stop (float fadeTime)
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
        endEffect();
    }
}

void Effect::endEffect()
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

void Effect::detachFromChannels()
{
    // Under the structure lock: no channel dies meanwhile (each tells channelDeleted under it).
    for (auto* c : attachedChannels)
    {
        c->removeEffect (this);
        c->isDirty = true;
    }
    attachedChannels.clearQuick();
}

void Effect::flash (bool on, bool swop)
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
                brain->addSwoppedEffect (this);
        }
        return;
    }

    flashing = false;
    if (swopping.exchange (false) && brain != nullptr)
        brain->removeSwoppedEffect (this);
    // Only what the flash itself started fades out.
    if (! userStarted)
        stop (-1);
}

void Effect::tapTempo()
{
    const double now = clock();
    double average = 0;
    {
        const ScopedLock tl (tapLock);
        const double interval = now - lastTapTime;
        lastTapTime = now;

        if (interval >= 3000)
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

//==============================================================================
void Effect::midiClockTick()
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

    // Only the engine thread moves totalElapsed: the pulses are added at its next update.
    const double add = step / (double) jmax (1.0f, beatPerCycle->floatValue());
    double expected = pendingClockCycles.load();
    while (! pendingClockCycles.compare_exchange_weak (expected, expected + add)) {}
}

void Effect::midiClockStop()
{
    lastClockTick = 0;
}

void Effect::updateClockInterface()
{
    auto* target = dynamic_cast<MIDIInterface*> (clockInterface->getLinkedContainer());
    auto* current = currentClockInterface.load();
    if (current != nullptr && current != target)
    {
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
void Effect::update (double now)
{
    if (! computed)
        computeData();

    if (! isOn)
    {
        currentPosition->setValue (0);
        return;
    }

    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain != nullptr)
        brain->queueEffectUpdate (this);

    double position = totalElapsed.load() + pendingClockCycles.exchange (0);

    if (now > lastClockTick + 100)
    {
        sizeMultiplicatorValue = sizeMultiplicators.getValue();
        // Never backwards: a start on another thread may stamp a time after this cycle's.
        const double delta = jmax (0.0, now - lastUpdateTime.load());
        lastUpdateTime = now;
        const double cyclesPerMinute = (double) speedMultiplicators.getValue()
                                     * ((double) speedMultiplier->floatValue() * (double) speed->floatValue());
        if (cyclesPerMinute > 0)
            position += delta / (60000.0 / cyclesPerMinute);
    }

    totalElapsed = position;
    currentPosition->setValue (position - std::floor (position));

    if (fadeOutEnd > 0 && now > fadeOutEnd)
        endEffect();

    if (noLoop->boolValue() && totalElapsed > runLength && fadeOutEnd == 0)
        stop (-1);
}

void Effect::requestCompute()
{
    if (! isOn)
        return;
    computed = false;
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->queueEffectUpdate (this);
}

void Effect::computeData()
{
    // Selections compute under the structure lock; the channels they give stay alive
    // until the effect is attached to them.
    const BrainStructureLock structure;
    const ScopedLock cl (computeDataLock);

    struct RowResults
    {
        EffectRow* row;
        std::vector<EffectRow::ParamResult> params;
    };
    std::vector<RowResults> results;
    std::unordered_map<SubFixtureChannel*, std::shared_ptr<ParamList>> built;
    double length = 0;

    for (auto* row : rows.getItemsArray())
    {
        RowResults r { row, {} };
        if (row->computeData (*this, r.params))
        {
            for (auto& pr : r.params)
                for (auto* ch : pr.channels)
                {
                    auto& list = built[ch];
                    if (list == nullptr)
                        list = std::make_shared<ParamList>();
                    list->add (pr.param);
                }
            results.push_back (std::move (r));
        }

        double d = row->maxOffset.load() + 1.0;
        const double rowSpeed = row->speed->floatValue();
        if (rowSpeed > 0)
            d /= rowSpeed;
        length = jmax (length, d);
    }

    {
        // The engine never waits for a computation: only the results change hands here.
        const SpinLock::ScopedLockType sl (valuesLock);
        channelParams.swap (built);
        for (auto& r : results)
            for (auto& pr : r.params)
            {
                pr.param->channelOffsets.swap (pr.offsets);
                pr.param->channelSpeedFactor.swap (pr.speedFactors);
                pr.param->channelInWing.swap (pr.inWing);
                pr.param->channelCentered.swap (pr.centered);
                // Recorded now, so a parameter deleted before any other use still leaves these lists.
                pr.param->parentEffectRow = r.row;
                pr.param->parentEffect = this;
            }
        runLength = length;
        computed = true;
    }
    // The replaced maps are freed here, outside the lock.
    results.clear();
    built.clear();

    if (! isOn)
        return;

    Array<SubFixtureChannel*> now;
    for (auto& [ch, list] : channelParams)
    {
        ch->addEffect (this);   // moves it to the end of the channel's list
        ch->isDirty = true;
        now.add (ch);
    }
    for (auto* ch : attachedChannels)
        if (channelParams.find (ch) == channelParams.end())
        {
            ch->removeEffect (this);
            ch->isDirty = true;
        }
    attachedChannels.swapWith (now);

    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->queueEffectUpdate (this);
}

void Effect::channelDeleted (SubFixtureChannel* channel)
{
    const SpinLock::ScopedLockType sl (valuesLock);
    if (auto it = channelParams.find (channel); it != channelParams.end())
    {
        if (it->second != nullptr)
            for (auto* p : *it->second)
            {
                p->channelOffsets.erase (channel);
                p->channelSpeedFactor.erase (channel);
                p->channelInWing.erase (channel);
                p->channelCentered.erase (channel);
            }
        channelParams.erase (it);
    }
    attachedChannels.removeAllInstancesOf (channel);
}

//==============================================================================
void Effect::updateNiceName()
{
    if (auto* manager = dynamic_cast<EffectManager*> (parentContainer.get()))
        manager->reorderItems();
    setNiceName (String (id->intValue()) + " - " + userName->stringValue());
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->virtualPagesChanged = true;
}

void Effect::onRenamedInternal()
{
    // The list may make a title unique while two effects swap IDs: it gives way to "ID - Name".
    idtitle::restore (*this);
}

void Effect::onOwnParameterChangedInternal (Parameter* p)
{
    auto* brain = Brain::getInstanceWithoutCreating();

    if (p == id && brain != nullptr)
    {
        // Titled first: the holder the swap renames then never meets this effect's old title.
        updateNiceName();
        brain->registerEffect (this, id->intValue(), true);
    }

    if (p == isOnParam && brain != nullptr)
    {
        brain->virtualFaderButtonsChanged = true;
        brain->virtualButtonsChanged = true;
        brain->effectGridChanged = true;
    }

    if (p == userName || p == id)
        updateNiceName();

    if (p == sizeValue)
    {
        const float size = sizeValue->floatValue();
        if (autoStartAndStop->boolValue())
        {
            const bool loading = brain != nullptr && brain->isLoading;
            if (isOn && size == 0)
                endEffect();
            else if (! isOn && size > 0 && lastSize == 0 && ! loading)
                userStart (0);
        }
        lastSize = size;
        sizeOrigin.commit();
        if (brain != nullptr)
            brain->virtualFadersChanged = true;
    }

    if (p == speed && brain != nullptr)
        brain->virtualFadersChanged = true;

    if (p == clockInterface)
        updateClockInterface();
}

void Effect::onDescendantControllableChangedInternal (ControllableContainer*, Controllable*)
{
    requestCompute();
}

void Effect::onOwnTriggerFired (Trigger* t)
{
    if (t == startBtn)
        userStart (-1);
    else if (t == stopBtn)
        stop (-1);
    else if (t == tapTempoBtn)
        tapTempo();
}

//==============================================================================
float Effect::applyToChannel (SubFixtureChannel* channel, float incoming, double now)
{
    float f = 1.0f;
    {
        const double inStart = fadeInStart, inEnd = fadeInEnd, outStart = fadeOutStart, outEnd = fadeOutEnd;
        if (now > inStart && now < inEnd)
            f = (float) ((now - inStart) / (inEnd - inStart));
        if (now > outStart && now < outEnd)
            f = (float) (1.0 - (now - outStart) / (outEnd - outStart));
    }

    const auto found = channelParams.find (channel);
    if (found == channelParams.end() || found->second == nullptr)
        return incoming;

    if (isOn)
        channel->isDirty = true;

    const std::shared_ptr<ParamList> params = found->second;
    float out = incoming;

    const bool once = noLoop->boolValue();
    const double elapsed = totalElapsed;
    float master = flashing ? flashValue->floatValue()
                            : sizeValue->floatValue() * sizeMultiplicatorValue.load() * sizeMultiplier->floatValue();
    master = master * f;

    for (auto* p : *params)
    {
        p->checkParentEffect();
        auto* row = p->parentEffectRow.load();
        if (row == nullptr)
            break;
        row->checkParentEffect();

        const auto offsetIt = p->channelOffsets.find (channel);
        const auto factorIt = p->channelSpeedFactor.find (channel);
        const auto wingIt = p->channelInWing.find (channel);
        const auto centreIt = p->channelCentered.find (channel);
        const double offset = offsetIt != p->channelOffsets.end() ? offsetIt->second : 0.0;
        const double factor = factorIt != p->channelSpeedFactor.end() ? factorIt->second : 0.0;
        const bool inWing = wingIt != p->channelInWing.end() && wingIt->second;
        const bool centred = centreIt != p->channelCentered.end() && centreIt->second;

        const int dir = row->directionKind;
        const int curveKind = row->curveKind;

        double u = (double) row->speed->floatValue() * elapsed * factor;

        // One subtraction instead of adding 1 |u| times (a negative speed shift).
        if (! (once && dir != EffectRow::bounce) && u < 0)
            u = u - std::floor (u);

        // Positions stay 64-bit: 32-bit steps visibly after about a million cycles.
        if (dir == EffectRow::bounce)
        {
            u = std::fmod (u, 2.0);
            if (u > 1)
                u = 2 - u;
        }
        else if (dir == EffectRow::backward)
        {
            if (! once)
                u = std::fmod (u, 1.0);
            u = 1 - u;
        }

        u += offset;

        if (! once && curveKind != EffectRow::perlinCurve)
            u = u - std::floor (u);

        float v = 0;
        if (curveKind == EffectRow::chaser)
        {
            const int n = jmax (1, row->chaserCount.load());
            const float step = (float) (1.0 / (double) n);
            const float on = (float) row->chaserBuddying->intValue() * step;
            const float fadeW = row->chaserFade->floatValue() * on;
            const float uf = (float) u;
            // An element not yet started ("No loop") stays dark; a zero fade switches hard.
            if (uf < 0)
                v = 0;
            else if (uf < on)
                v = (fadeW > 0 && uf < fadeW) ? uf / fadeW : 1.0f;
            else if (fadeW > 0 && uf < on + fadeW)
                v = 1.0f - (uf - on) / fadeW;
            else
                v = 0;
        }
        else
        {
            const float origin = row->curveOrigin->floatValue();
            if (curveKind == EffectRow::perlinCurve)
            {
                v = (float) row->perlin.octaveNoise3D (u, 0, 0) - origin;
            }
            else
            {
                CurvePreset* preset = nullptr;
                if (curveKind == EffectRow::preset)
                    if (auto* brain = Brain::getInstanceWithoutCreating())
                        preset = brain->getCurvePresetById (row->curvePresetId->intValue());
                v = (float) (preset != nullptr ? preset->curve.getValueAtPosition (u) : row->curve.getValueAtPosition (u)) - origin;
            }

            if (p->invertWingsValue->boolValue() && inWing)
                v = -v;
            if (p->disableWingsCenteredSolo->boolValue() && centred)
                v = 0;
        }

        const float s = p->effectSize->floatValue();
        const float b = p->baseValue->floatValue();
        switch (p->mode.load())
        {
            case EffectParam::relative:
            {
                const float mv = master * v;
                const float swing = mv * s;
                out = out + swing;
                break;
            }
            case EffectParam::absolute:
            {
                const float mv = master * v;
                const float swing = mv * s;
                out = b + swing;
                break;
            }
            case EffectParam::attracted:
            {
                const float vs = v * s;
                const float target = b + vs;
                const float pull = (target - out) * master;
                out = out + pull;
                break;
            }
            default:
                break;
        }
    }

    return out;
}
