/*
 * Moves a loop along by one of two clocks: elapsed time at the set speed, or MIDI clock pulses.
 * advanceClock turns the time since the last update into cycles, while midiClockTick passes its
 * share to addClockCycles and stamps the shared times that hold advanceClock back. Taps set the
 * speed from their averaged interval. A change of the clock interface parameter moves this object
 * between the interfaces' listener lists.
 */
#include "LoopingPlaybackItem.h"
#include "Brain.h"
#include "LVEngine.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Common/ParameterFactory.h"

using namespace juce;
using namespace ParameterFactory;

LoopingPlaybackItem::LoopingPlaybackItem (var params, const ConsoleItemKind& k)
    : FadingPlaybackItem (params, k)
{
}

LoopingPlaybackItem::~LoopingPlaybackItem()
{
    // Adds nothing when the derived destructor has already left: the weak reference is null by
    // then.
    leaveClockInterface();
}

void LoopingPlaybackItem::addRunParameters (const Texts& texts)
{
    addLayerParameter();
    addSwitchParameters (texts.isOn, texts.start, texts.stop);
    currentPosition = addFloat (*this, "Current Position", texts.position, 0, 0, 1);
    currentPosition->savable = false;
    currentPosition->feedbackOnly = true;
    addMasterParameters (texts.autoStart, texts.size, texts.flash);
    speed = addFloat (*this, "Speed", texts.speed, 5, 0);
}

void LoopingPlaybackItem::addTimingParameters()
{
    addFadeParameters();
    beatPerCycle = addFloat (*this, "Beat by cycles", "Number of tap tempo beats by cycle", 1, 1);
    tapTempoBtn = addTrigger ("Tap tempo", "Hit me at least twice to se tempo");

    clockInterface = new TargetParameter ("Clock interface", "select an interface you want to use as midi clock input", "",
                                          InterfaceManager::getInstance());
    clockInterface->targetType = TargetParameter::CONTAINER;
    clockInterface->searchLevel = 0;
    clockInterface->canBeDisabled = true;
    // Lets through only what updateClockInterface can cast to a MIDIInterface.
    clockInterface->containerFilter = [] (ControllableContainer* cc) { return dynamic_cast<MIDIInterface*> (cc) != nullptr; };
    addControllable (clockInterface);

    addSoloPoolParameter();
    sizeMultiplier = addFloat (*this, "Size multiplier", "The size will be multiplied by this value during process", 1, 0);
    speedMultiplier = addFloat (*this, "Speed multiplier", "The speed will be multiplied by this value during process", 1, 0);
}

void LoopingPlaybackItem::leaveClockInterface()
{
    // The weak reference gives null once the interface is deleted, so a dead interface's listener
    // list is not touched and only the pointers are cleared.
    if (auto* mi = dynamic_cast<MIDIInterface*> (clockInterfaceRef.get()))
        mi->clockListeners.remove (this);
    currentClockInterface = nullptr;
    clockInterfaceRef = nullptr;
}

//==============================================================================
void LoopingPlaybackItem::tapTempo()
{
    const double now = clock();
    double average = 0;
    {
        const ScopedLock tl (tapLock);
        const double interval = now - lastTapTime;
        lastTapTime = now;

        // The first tap after a pause of 3000 ms or more only starts a new series: it drops the
        // old intervals and leaves the speed alone.
        if (! (interval < 3000))
        {
            tapTempoHistory.clearQuick();
            return;
        }
        // Two taps within the same millisecond measure nothing (and would give an infinite speed).
        if (interval <= 0)
            return;

        // The interval is scaled from a beat to a whole cycle: taps 500 ms apart with 4 beats per
        // cycle add 2000 ms, and an average of 2000 gives a speed of 30 cycles per minute.
        average = LVEngine::addTapInterval (tapTempoHistory, interval * (double) beatPerCycle->floatValue());
    }
    // Set after tapLock is released, so nothing the change sets off runs under that lock.
    speed->setValue (60000.0 / average);
}

//==============================================================================
double LoopingPlaybackItem::advanceClock (double now)
{
    // A pulse within the last 100 ms means the MIDI clock is moving the position; adding elapsed
    // time too would count it twice.
    if (! (now > lastClockTick + 100))
        return 0.0;

    sizeMultiplicatorValue = sizeMultiplicators.getValue();
    // Never backwards: a start on another thread may stamp a time after this cycle's.
    const double delta = jmax (0.0, now - lastUpdateTime.load());
    // Stamped even when the speed is zero, so the time spent standing still is not made up in one
    // jump later.
    lastUpdateTime = now;
    const double cyclesPerMinute = (double) speedMultiplicators.getValue()
                                 * (double) speedMultiplier->floatValue() * (double) speed->floatValue();
    // At 30 cycles per minute a cycle lasts 2000 ms, so a delta of 50 ms gives 0.025 cycle. A zero
    // or negative product gives no movement and avoids the division.
    return cyclesPerMinute > 0 ? delta / (60000.0 / cyclesPerMinute) : 0.0;
}

float LoopingPlaybackItem::sizeWithMultipliers() const
{
    // Built before "Size multiplier": a size set meanwhile stands alone.
    if (sizeMultiplier == nullptr)
        return sizeValue->floatValue();
    return sizeValue->floatValue() * sizeMultiplicatorValue.load() * sizeMultiplier->floatValue();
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

    // A pulse counts as 1/24 of a beat unless the followed interface gives its own length. With 4
    // beats per cycle that is 1/96 of a cycle; the divisor is held at 1 or more.
    double step = 1.0 / 24.0;
    if (auto* mi = currentClockInterface.load())
        step = mi->pulseLength.load();
    addClockCycles (step / (double) jmax (1.0f, beatPerCycle->floatValue()));
}

void LoopingPlaybackItem::midiClockStop()
{
    // Lets advanceClock resume without waiting out the 100 ms since the last pulse.
    lastClockTick = 0;
}

void LoopingPlaybackItem::updateClockInterface()
{
    auto* target = dynamic_cast<MIDIInterface*> (clockInterface->getLinkedContainer());
    auto* current = currentClockInterface.load();
    // Leaves the old interface before joining another, so pulses from two interfaces never add up;
    // with no target, this leaves the loop on elapsed time.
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
void LoopingPlaybackItem::onOwnParameterChangedInternal (Parameter* p)
{
    FadingPlaybackItem::onOwnParameterChangedInternal (p);
    auto* brain = Brain::getInstanceWithoutCreating();

    if (p == speed && brain != nullptr)
        brain->virtualFadersChanged = true;

    if (p == clockInterface)
        updateClockInterface();

    if (p == sizeMultiplier)
        mirrorLevels();
}

void LoopingPlaybackItem::onOwnTriggerFired (Trigger* t)
{
    FadingPlaybackItem::onOwnTriggerFired (t);
    if (t == tapTempoBtn)
        tapTempo();
}
