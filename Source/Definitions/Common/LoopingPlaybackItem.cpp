#include "LoopingPlaybackItem.h"
#include "Brain.h"
#include "LVEngine.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Common/ParameterFactory.h"
#include "Definitions/Common/IdTitle.h"

using namespace juce;
using namespace ParameterFactory;

LoopingPlaybackItem::LoopingPlaybackItem (var params, const ConsoleItemKind& k)
    : ConsolePlaybackItem (params, k)
{
    // Built with the enabled parameter, then without the toggle in views;
    // the title is derived from "ID" and "Name".
    canBeDisabled = false;
    userCanRename = false;
    saveAndLoadRecursiveData = true;
    dataType = k.typeName;
}

LoopingPlaybackItem::~LoopingPlaybackItem()
{
    leaveClockInterface();
}

void LoopingPlaybackItem::addRunParameters (const Texts& texts)
{
    layerId = addInteger (*this, "Layer", "Higher layer, higer priority", 1, 1);
    layer = layerId->intValue();

    isOnParam = addBoolParameter ("is ON", texts.isOn, false, false);
    isOnParam->savable = false;
    startBtn = addTrigger ("Start", texts.start);
    stopBtn = addTrigger ("Stop", texts.stop);
    currentPosition = addFloat (*this, "Current Position", texts.position, 0, 0, 1);
    currentPosition->savable = false;
    currentPosition->feedbackOnly = true;
    autoStartAndStop = addBoolParameter ("Auto Start / Stop", texts.autoStart, true);
    sizeValue = addFloat (*this, "Size", texts.size, 1, 0, 1);
    flashValue = addFloat (*this, "Flash", texts.flash, 1, 0, 1);
    speed = addFloat (*this, "Speed", texts.speed, 5, 0);
}

void LoopingPlaybackItem::addTimingParameters()
{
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
}

void LoopingPlaybackItem::leaveClockInterface()
{
    if (auto* mi = dynamic_cast<MIDIInterface*> (clockInterfaceRef.get()))
        mi->clockListeners.remove (this);
    currentClockInterface = nullptr;
    clockInterfaceRef = nullptr;
}

//==============================================================================
float LoopingPlaybackItem::getFadeLevel (double t) const
{
    float level = isOn ? 1.0f : 0.0f;
    const double inStart = fadeInStart, inEnd = fadeInEnd, outStart = fadeOutStart, outEnd = fadeOutEnd;
    if (t > inStart && t < inEnd)
        level = (float) ((t - inStart) / (inEnd - inStart));
    if (t > outStart && t < outEnd)
        level = (float) (1.0 - (t - outStart) / (outEnd - outStart));
    return level;
}

void LoopingPlaybackItem::userStart (float fadeTime)
{
    userStarted = true;
    start (fadeTime);
}

void LoopingPlaybackItem::start (float fadeTime)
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
        switchedOn();
    }

    if (soloPool->intValue() > 0)
        if (auto* brain = Brain::getInstanceWithoutCreating())
            soloPoolStarted (*brain);
}

void LoopingPlaybackItem::stop (float fadeTime)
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

void LoopingPlaybackItem::kill()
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

void LoopingPlaybackItem::flash (bool on, bool swop)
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
                setSwoppedInBrain (*brain, true);
        }
        return;
    }

    flashing = false;
    if (swopping.exchange (false) && brain != nullptr)
        setSwoppedInBrain (*brain, false);
    if (! userStarted)
        flashEnded();
}

void LoopingPlaybackItem::tapTempo()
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

//==============================================================================
void LoopingPlaybackItem::midiClockTick()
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
    addClockCycles (step / (double) jmax (1.0f, beatPerCycle->floatValue()));
}

void LoopingPlaybackItem::midiClockStop()
{
    lastClockTick = 0;
}

void LoopingPlaybackItem::updateClockInterface()
{
    auto* target = dynamic_cast<MIDIInterface*> (clockInterface->getLinkedContainer());
    auto* current = currentClockInterface.load();
    if (current != nullptr && current != target)
        leaveClockInterface();

    if (target != nullptr)
    {
        target->clockListeners.add (this);
        currentClockInterface = target;
        clockInterfaceRef = target;
    }
}

//==============================================================================
void LoopingPlaybackItem::updateNiceName()
{
    reorderList();
    setNiceName (String (id->intValue()) + " - " + userName->stringValue());
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->virtualPagesChanged = true;
}

void LoopingPlaybackItem::onRenamedInternal()
{
    // The list may make a title unique while two items swap IDs: it gives way to "ID - Name".
    idtitle::restore (*this);
}

void LoopingPlaybackItem::onOwnParameterChangedInternal (Parameter* p)
{
    auto* brain = Brain::getInstanceWithoutCreating();

    if (p == id && brain != nullptr)
    {
        // Titled first: the holder the swap renames then never meets this item's old title.
        updateNiceName();
        registerWithBrain (*brain, true);
    }

    if (p == isOnParam && brain != nullptr)
    {
        brain->virtualFaderButtonsChanged = true;
        brain->virtualButtonsChanged = true;
        markGridChanged (*brain);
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

    if (p == speed && brain != nullptr)
        brain->virtualFadersChanged = true;

    if (p == clockInterface)
        updateClockInterface();
}

void LoopingPlaybackItem::onOwnTriggerFired (Trigger* t)
{
    if (t == startBtn)
        userStart (-1);
    else if (t == stopBtn)
        stop (-1);
    else if (t == tapTempoBtn)
        tapTempo();
}
