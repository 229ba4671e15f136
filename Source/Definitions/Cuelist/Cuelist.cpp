#include "Cuelist.h"
#include "CuelistInPhase.h"
#include "CuelistHTMLExport.h"
#include "CuelistManager.h"
#include "Brain.h"
#include "LVEngine.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/Common/ParameterFactory.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Group/Group.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Command/ShowContentStamp.h"
#include "UserInputManager.h"
#include <algorithm>
#include <map>
#include <unordered_set>

using namespace ParameterFactory;

using namespace juce;

const ConsoleItemKind Cuelist::kind { "Cuelist", "Id of this Cuelist", "Name of this cuelist", "New cuelist" };

namespace
{
    IntParameter* addInt (ControllableContainer& cc, const String& name, const String& desc, int def, int min)
    {
        auto* p = new IntParameter (name, desc, def, min, INT32_MAX);
        cc.addControllable (p);
        return p;
    }

    EnumParameter* addEnum (ControllableContainer& cc, const String& name, const String& desc,
                            std::initializer_list<std::pair<const char*, const char*>> options)
    {
        auto* p = new EnumParameter (name, desc);
        for (auto& [key, data] : options)
            p->addOption (key, data);
        cc.addControllable (p);
        return p;
    }

    void setupCurve (Automation& curve, const String& name)
    {
        curve.setNiceName (name);
        curve.editorIsCollapsed = true;
        curve.length->setValue (1);
        if (auto* first = curve.addKey (0, 0, false))
            first->easingType->setValueWithData ((int) Easing::LINEAR);
        curve.addKey (1, 1, false);
    }

    void markDirty (SubFixtureChannel* c)
    {
        if (c != nullptr)
            c->isDirty = true;
    }

    /** A value's own stop, or what lies beneath for -1. */
    float stopOr (float stop, float beneath)   { return stop >= 0 ? stop : beneath; }

    /** What a chaser step writes into a value it starts, under the value's
        lock: a fade from `from` over the step's times and curve. */
    void startStepValue (ChannelValue& v, float from, juce::int64 start, juce::int64 fadeEnd,
                         const FadeCurvePtr& curve, SubFixture* subFixture)
    {
        const juce::ScopedLock vl (v.lock);
        if (v.values.isEmpty())
            v.values.add (from);
        else
            v.values.set (0, from);
        v.startTime = v.fadeStartTime = start;
        v.fadeEndTime = fadeEnd;
        v.curve = curve;
        v.endReached = false;
        v.overridden = false;
        v.progress = 0;
        v.isRelease = false;
        v.subFixture = subFixture;
    }

    /** fn (chunk) for each chunk, on the cycle's jobs where they are on. */
    template <typename Fn>
    void runOnJobs (int numChunks, int work, Fn&& fn)
    {
        if (auto* brain = Brain::getInstanceWithoutCreating())
            brain->runOnJobs (numChunks, work, std::forward<Fn> (fn));
        else
            for (int k = 0; k < numChunks; ++k)
                fn (k);
    }
}

Cuelist::Cuelist (var params)
    : ConsolePlaybackItem (params, kind),
      chaserFadeInCurve ("Automation"),
      chaserFadeOutCurve ("Automation"),
      offCurve ("Automation")
{
    saveAndLoadRecursiveData = true;
    editorIsCollapsed = true;
    userCanRename = false;   // named "ID - Name"
    dataType = "Cuelist";
    cues.cuelist = this;

    layerId = addInt (*this, "Layer", "Higher layer, higer priority", 1, 1);

    conductorCurrentCueId = addFloat (conductorInfos, "Current ID", "ID of the current cue.", 0, 0, 0, false);
    conductorCurrentCueName = addString (conductorInfos, "Current cue", "Current Cue name");
    conductorCurrentCueText = addString (conductorInfos, "Current cue text", "What's happening during this cue ?");
    conductorCurrentCueText->multiline = true;
    conductorNextCueId = addFloat (conductorInfos, "Next ID", "ID of the current cue.", 0, 0, 0, false);
    conductorNextCueGo = addString (conductorInfos, "Next go", "action needed to go to next cue");
    conductorNextCueName = addString (conductorInfos, "Next Cue", "Next cue name");
    for (auto* c : conductorInfos.controllables)
        c->savable = false;
    conductorInfos.editorIsCollapsed = true;

    isChaser = chaserOptions.addBoolParameter ("Is Chaser", "Turn this cuelist in a wonderful chaser", false);
    chaserDirection = addEnum (chaserOptions, "Direction", "",
                               { { "Normal", "normal" }, { "Reverse", "reverse" }, { "Bounce", "bounce" }, { "Random", "random" } });
    chaserSpeed = addFloat (chaserOptions, "Speed", "in GO / minutes", 60, 0.001f);
    chaserInFade = addFloat (chaserOptions, "In fade", "Fade for incoming steps, not in seconds, but in number of steps !", 0, 0, 1);
    chaserOutFade = addFloat (chaserOptions, "Out fade", "Fade for out values, not in seconds, but in number of steps !", 0, 0);
    chaserRunXTimes = addFloat (chaserOptions, "Run X times", "number of cycles of the chaser, 0 mean infinite", 0, 0);
    chaserStepPerTap = addFloat (chaserOptions, "Step per hits", "Number of steps per tap tempo hit", 1, 0.001f);
    chaserTapTempo = chaserOptions.addTrigger ("Tap tempo", "Hit me at least twice to se tempo");
    setupCurve (chaserFadeInCurve, "In curve");
    setupCurve (chaserFadeOutCurve, "Out curve");
    chaserOptions.addChildContainer (&chaserFadeInCurve);
    chaserOptions.addChildContainer (&chaserFadeOutCurve);

    chaserGenGroup = addInt (chaserGenContainer, "Group ID", "Group used to generate chaser", 0, 0);
    chaserGenFixturesOnly = chaserGenContainer.addBoolParameter ("Fixtures only", "use only fixtures (so don't use subfixtures) for the chaser", false);
    chaserGenBuddying = addInt (chaserGenContainer, "Buddying", "fixtures are so friends they can't leave each other", 1, 1);
    chaserGenBlocks = addInt (chaserGenContainer, "Blocks", "Repetitions of the chaser", 1, 1);
    chaserGenWings = addInt (chaserGenContainer, "Wings", "repetitions, but symmetrical", 1, 1);
    chaserGenButton = chaserGenContainer.addTrigger ("Regenerate", "Be careful, this will erase current content");
    chaserGenContainer.addChildContainer (&chaserGenValue);
    chaserGenContainer.saveAndLoadRecursiveData = true;
    chaserGenValue.saveAndLoadRecursiveData = true;
    chaserOptions.addChildContainer (&chaserGenContainer);
    chaserOptions.saveAndLoadRecursiveData = true;
    chaserOptions.editorIsCollapsed = true;

    loopCuelist = addEnum (*this, "Loop", "Behaviour of this cuelist at the end of its cues", { { "Off", "off" }, { "Loop", "loop" } });
    offIfOverwritten = addBoolParameter ("Off If Overwritten", "If checked, this cuelist will kill itself if all parameter are overwritten by other cuelists", false);
    tracking = addEnum (*this, "Tracking", "Tracking will keep the values of previous cues enabled",
                        { { "None", "none" }, { "Cuelist order", "cuelist" }, { "Call order", "call" } });
    loopTracking = addBoolParameter ("Loop Tracking", "Do you want tracking keeps values when coming back to start after loop ?", false);
    autoStart = addBoolParameter ("Auto start", "Starts the cuelist if HTP level is set to a different value than 0", true);
    autoStop = addBoolParameter ("Auto stop", "Stops the cuelist if HTP level is set to 0", true);
    excludeFromGrandMaster = addBoolParameter ("Exclude from grand master", "If checked, the grand master will not have any effect on channels in this cuelist", false);
    excludeFromSwop = addBoolParameter ("Exclude from swop", "If checked, swop another cuelist will not have any effect on channels in this cuelist", false);

    goBtn = addTrigger ("GO", "Trigger next cue");
    goBackBtn = addTrigger ("GO back", "Trigger previous cue");
    offBtn = addTrigger ("OFF", "Off this cuelist");
    killBtn = addTrigger ("KILL", "Kill this cuelist and leave no clues");
    toggleBtn = addTrigger ("Toggle", "Turns on and off the cuelist");
    loadBtn = addTrigger ("Load", "Choose next cue");
    loadAndGoBtn = addTrigger ("Load and go", "Choose a cue");
    tempMergeTrack = addTrigger ("Temp merge track", "Merge the content of the programmer in this cue, values will be tracked");
    tempMergeNoTrack = addTrigger ("Temp merge no track", "Merge the content of the programmer in this cue, values will not be tracked (off at the next go)");
    cleanAllBtn = addTrigger ("Clean all cues", "Delete all unused commands in all cues");
    regroupAllBtn = addTrigger ("Regroup in all cues", "Try to regroup commands per group in cues");
    setMainConductorBtn = addTrigger ("Set main conductor", "Sets this cuelist as main conductor in project settings");

    nextCue = new TargetParameter ("Next Cue", "Cue triggered when button go pressed", "", &cues);
    nextCue->targetType = TargetParameter::CONTAINER;
    nextCue->searchLevel = 0;
    addControllable (nextCue);
    nextCueId = addFloat (*this, "Next cue ID", "ID of the cue triggered when go pressed, 0 means next cue", 0, 0);
    htpLevel = addFloat (*this, "HTP Level", "Level master for HTP channels of this sequence", 1, 0, 1);
    flashLevel = addFloat (*this, "Flash Level", "Flash/swop level master for HTP channels of this sequence", 1, 0, 1);
    ltpLevel = addFloat (*this, "LTP Level", "Level master for LTP channels of this sequence", 1, 0, 1);
    flashWithLtp = addBoolParameter ("Flash with LTP level", "If checked, the LTP level will apply when flashing", false);
    absoluteLTPValue = addBoolParameter ("Absolute LTP value", "If checked, LTP value act as a multiplier, if not, it acts like a crossfade.", false);
    isOn = addBoolParameter ("is On", "Is this cuelist on ?", false);
    isOn->savable = false;
    isOn->feedbackOnly = true;
    currentFade = addFloat (*this, "Current Xfade", "Current position of the running cue", 0, 0, 1);
    currentFade->savable = false;
    currentFade->feedbackOnly = true;
    upFade = addFloat (*this, "up fade", "", 0, 0, 1);
    downFade = addFloat (*this, "down fade", "", 0, 0, 1);
    crossFade = addFloat (*this, "cross fade", "", 0, 0, 1);
    for (auto* p : { upFade, downFade, crossFade })
    {
        p->savable = false;
        p->hideInEditor = true;
    }
    offFade = addFloat (*this, "Off time", "Default fade time used to off the cuelist", 0, 0);

    timecodeInterfaceParam = new TargetParameter ("Timecode interface", "select an interface you want to use as timecode input", "",
                                                  InterfaceManager::getInstanceWithoutCreating());
    timecodeInterfaceParam->targetType = TargetParameter::CONTAINER;
    timecodeInterfaceParam->searchLevel = 0;
    timecodeInterfaceParam->canBeDisabled = true;
    addControllable (timecodeInterfaceParam);
    soloPool = addInt (*this, "Solo pool", "If greater than zero, only one element can be activated at a time with this number", 0, 0);
    sizeMultiplier = addFloat (*this, "Size multiplier", "The size will be multiplied by this value during process", 1, 0);
    speedMultiplier = addFloat (*this, "Speed multiplier", "The speed will be multiplied by this value during process (be careful, a multiplier of 2 accelerates everything, including your transitions, the speed is multiplied, so the timings are divided)", 1, 0);
    mibDelay = addFloat (*this, "MIB Delay", "Delay to wait after light goes off to trigger move in black", 0, 0);
    setupCurve (offCurve, "Off curve");
    offCurve.saveAndLoadRecursiveData = true;
    renumberCuesBtn = addTrigger ("Renumber cues", "Reset all cues IDs");

    timing.removeCueTimingOption();

    addChildContainer (&conductorInfos);
    addChildContainer (&timing);
    addChildContainer (&moveInBlack);
    addChildContainer (&chaserOptions);
    addChildContainer (&offCurve);
    addChildContainer (&speedMultiplicators);
    addChildContainer (&cues);

    cues.sortComparator.compareFunction = [] (Cue* a, Cue* b) { return compareCues (a, b); };
    reorderCues();

    if (params.isVoid())
        cues.addItem();

    mirrorLevels();

    if (auto* brain = Brain::getInstance())
        brain->registerCuelist (this, id->intValue());
    updateNiceName();
}

Cuelist::~Cuelist()
{
    // No cycle holds the values lock past this point, nor reaches the cuelist again.
    const BrainStructureLock structure;
    isDeleting = true;
    // Once this returns no interface thread is inside timecodeUpdated.
    if (auto* tc = dynamic_cast<Interface*> (timecodeInterface.get()))
        tc->removeTimecodeListener (this);
    kill (false);

    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain != nullptr)
    {
        brain->unregisterCuelist (this);
        brain->removeFromPendingLists (this);
        for (auto* c : cues.getItemsArray())
            brain->removeFromPendingLists (c);
    }

    {
        const ScopedLock sl (lock);
        for (auto& [channel, value] : activeValues)
        {
            channel->removeCuelist (this);
            markDirty (channel);
        }
        activeValues.clear();
        subFixtures.clear();
    }

    {
        const ScopedLock cl (cuesLock);
        currentCue = nextCueToGo = nullptr;
    }
    cues.clear();
}

//==============================================================================
int Cuelist::compareCues (Cue* a, Cue* b)
{
    return a->cueId->floatValue() >= b->cueId->floatValue() ? 1 : -1;
}

Cue* Cuelist::getCurrentCue()
{
    const ScopedLock cl (cuesLock);
    return currentCue;
}

void Cuelist::forgetCue (Cue* cue)
{
    const ScopedLock cl (cuesLock);
    if (currentCue == cue)
        currentCue = nullptr;
    if (nextCueToGo == cue)
        nextCueToGo = nullptr;
}

double Cuelist::getTimeMultiplier()
{
    return 1.0 / jmax (0.00000001, (double) speedMultiplier->floatValue() * (double) speedMultiplicators.getValue());
}

bool Cuelist::isExcludedFromGrandMaster()   { return excludedFromGM.load(); }
bool Cuelist::isExcludedFromSwop()          { return excludedFromSwop.load(); }

void Cuelist::fillCaller (CommandCaller& caller)
{
    caller.hasCuelist = true;
    caller.cuelistTiming = &timing;
    caller.cuelistMoveInBlack = &moveInBlack;
    caller.cuelistMibDelay = mibDelay->floatValue();
    caller.cuelistValueFor = [this] (SubFixtureChannel* c) { return getChannelValueForChannel (c); };
}

ChannelValuePtr Cuelist::getChannelValueForChannel (SubFixtureChannel* channel)
{
    // Callers hold the lock (the cycle, a go); the engine holds it for the
    // whole channel phase, where pool threads read without taking it.
    const auto& values = std::as_const (activeValues);
    auto it = values.find (channel);
    if (it == values.end())
        return nullptr;
    catchUpValue (values.slotOf (*it));
    return it->second;
}

bool Cuelist::markOverwrittenAt (SubFixtureChannel* channel, int slot)
{
    const int s = activeValues.heldSlot (channel, slot);
    if (s < 0 || s >= playback.size())
        return false;
    auto& p = playback.slot (s);
    if (! p.is (CuelistPlayback::held) || p.is (CuelistPlayback::overwritten))
        return false;
    p.set (CuelistPlayback::overwritten, true);
    return true;
}

void Cuelist::lockForCycle()
{
    lock.enter();
    queuedFromPhase.store (false, std::memory_order_relaxed);
    cycleLevels.at = std::numeric_limits<double>::quiet_NaN();
    changesAtPhase = playback.getChanges();
    phaseMomentsHold = false;
    // The timings' moments and the levels once for the cycle's channels, not
    // once per value; a manual fade's values run on the faders' times.
    if (! manualFadeActive)
        if (auto* brain = Brain::getInstanceWithoutCreating())
        {
            const double now = brain->now.load();
            playback.prepare (now);
            CycleLevels c;
            c.htp = levelAt (true, now, now, c.htpMoving);
            bool ltpMoving = false;
            c.ltp = levelAt (false, now, now, ltpMoving);
            c.ltpUnscaled = flashing && ! levels.flashWithLtp.load (std::memory_order_relaxed);
            c.absoluteLTP = levels.absoluteLTP.load (std::memory_order_relaxed);
            c.timing = playback.getBusiestTiming();
            if (c.timing >= 0)
                c.moment = playback.momentOf (c.timing, now);
            c.numSlots = jmin (activeValues.getNumSlots(), playback.size());
            c.excludedFromGM = excludedFromGM.load (std::memory_order_relaxed);
            c.at = now;
            cycleLevels = c;
            phaseMomentsHold = true;
            phaseAt = now;
        }
}

void Cuelist::unlockAfterCycle()
{
    cycleLevels.at = std::numeric_limits<double>::quiet_NaN();
    lock.exit();
}

void Cuelist::queueUpdate()
{
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->queueCuelistUpdate (this);
}

void Cuelist::queueFromPhase()
{
    // Once per cycle: the pending list's lock is shared by every job.
    if (! queuedFromPhase.load (std::memory_order_relaxed) && ! queuedFromPhase.exchange (true))
        queueUpdate();
}

void Cuelist::mirrorLevels()
{
    if (htpLevel == nullptr || ltpLevel == nullptr || flashLevel == nullptr || sizeMultiplier == nullptr
        || flashWithLtp == nullptr || absoluteLTPValue == nullptr || layerId == nullptr)
        return;   // still being built: the constructor mirrors them once all exist
    levels.htp.store (htpLevel->floatValue(), std::memory_order_relaxed);
    levels.ltp.store (ltpLevel->floatValue(), std::memory_order_relaxed);
    levels.flash.store (flashLevel->floatValue(), std::memory_order_relaxed);
    levels.size.store (sizeMultiplier->floatValue(), std::memory_order_relaxed);
    levels.flashWithLtp.store (flashWithLtp->boolValue(), std::memory_order_relaxed);
    levels.absoluteLTP.store (absoluteLTPValue->boolValue(), std::memory_order_relaxed);
    levels.layer.store (layerId->intValue(), std::memory_order_relaxed);
}

//==============================================================================
void Cuelist::reorderCues()
{
    cues.reorderItems();
    cues.repairIdOrder();
    sendChangeMessage();
}

void Cuelist::reorderCuesLater()
{
    if (reorderPending.exchange (true))
        return;
    MessageManager::callAsync ([weakCuelist = WeakReference<ControllableContainer> (this)]
    {
        if (auto* c = dynamic_cast<Cuelist*> (weakCuelist.get()))
        {
            // Cleared first: an ID the reorder itself sets asks for one more.
            c->reorderPending = false;
            c->reorderCues();
        }
    });
}

void Cuelist::renumberCues()
{
    const auto list = cues.getItemsArray();
    for (int i = 0; i < list.size(); ++i)
        list[i]->cueId->setValue (i + 1);
}

void Cuelist::insertProgCue (int index)
{
    auto* input = UserInputManager::getInstance();
    auto* p = input != nullptr ? input->getProgrammer (false) : nullptr;
    if (p == nullptr)
        return;

    auto* cue = cues.addItem (nullptr, var(), true, true);
    if (cue == nullptr)
        return;
    cues.moveItemToIndex (cue, index, true);
    cue->commands.clear();
    cue->addCopiesOfCommands (p, false);
    go (cue, -1, -1);
}

void Cuelist::insertProgCueAfter (Cue* cue)
{
    const int place = cues.indexOf (cue);
    insertProgCue (place < 0 ? cues.items.size() : place + 1);
}

void Cuelist::setCueId (Cue* cue, float x)
{
    const auto list = cues.getItemsArray();
    const int n = list.size();
    const int own = list.indexOf (cue);
    for (int i = 0; i < n; ++i)
    {
        auto* other = list[i];
        if (other == cue || other->cueId->floatValue() != x)
            continue;
        float moved = i < n - 2 ? x + (list[i + 1]->cueId->floatValue() - x) * 0.5f : x + 1.0f;
        // Moved halfway onto the renumbered cue itself, it would share its new
        // number: it steps past by one instead.
        if (i + 1 == own)
            moved = x + 1.0f;
        other->cueId->setValue (moved);
    }
    cue->cueId->setValue (x);
}

void Cuelist::updateNiceName()
{
    if (auto* manager = dynamic_cast<CuelistManager*> (parentContainer.get()))
        manager->reorderItems();
    setNiceName (String (id->intValue()) + " - " + userName->stringValue());
}

//==============================================================================
Cue* Cuelist::getNextCue()
{
    const auto list = cues.getItemsArray();
    const ScopedLock cl (cuesLock);
    if (list.isEmpty())
        return nullptr;
    if (currentCue == nullptr)
        return list[0];
    const int i = list.indexOf (currentCue);
    if (i + 1 < list.size())
        return list[i + 1];
    return loopCuelist->getValueDataAsString() == "loop" ? list[0] : nullptr;
}

void Cuelist::goNext (float forcedDelay, float forcedFade, double at)
{
    // On the message thread the link is current (it may have been relinked without a value change).
    if (MessageManager::existsAndIsCurrentThread())
        refreshChosenNextCue();

    Cue* target = nullptr;
    WeakReference<ControllableContainer> chosenRef;
    {
        const SpinLock::ScopedLockType sl (chosenNextCueLock);
        chosenRef = chosenNextCue;
    }
    // A cue is deleted under the structure lock, which the callers of a go hold.
    if (auto* chosen = dynamic_cast<Cue*> (chosenRef.get()))
        target = chosen;
    else if (nextCueId->floatValue() > 0)
        for (auto* c : cues.getItemsArray())
            if (c->cueId->floatValue() >= nextCueId->floatValue())
            {
                target = c;
                break;
            }
    if (target == nullptr)
        target = isChaser->boolValue() ? getNextChaserIndex() : getNextCue();

    // Past the last cue of a list that does not loop, the go switches off.
    go (target, forcedDelay, forcedFade, at);
}

void Cuelist::goNextChaserStep (double stepEnd, double now)
{
    // A step starts where the last one ended, not at the cycle that found it
    // ended: else every step runs up to a cycle long and the chaser falls
    // behind its "Speed" (at 120 a minute, 2 % behind the tapped beat). A
    // cycle that comes a whole step late (a stall) starts the step now,
    // rather than playing the missed steps one a cycle.
    const double step = getTimeMultiplier() * chaserStepMs;
    goNext (-1, -1, now - stepEnd < step ? stepEnd : now);
}

void Cuelist::go()
{
    goNext (-1, -1);
}

void Cuelist::userGo()
{
    userGoTimed (-1, -1);
}

void Cuelist::userGoTimed (float forcedDelay, float forcedFade)
{
    if (! MessageManager::getInstance()->isThisTheMessageThread())
    {
        MessageManager::callAsync ([self = selfRef, forcedDelay, forcedFade]
        {
            if (auto* c = dynamic_cast<Cuelist*> (self.get()))
                c->userGoTimed (forcedDelay, forcedFade);
        });
        return;
    }
    prepareUserGo();
    goNext (forcedDelay, forcedFade);
}

void Cuelist::userGoCue (Cue* cue)
{
    userGoCueTimed (cue, -1, -1);
}

void Cuelist::userGoCueTimed (Cue* cue, float forcedDelay, float forcedFade)
{
    if (! MessageManager::getInstance()->isThisTheMessageThread())
    {
        MessageManager::callAsync ([self = selfRef, weakCue = cue->getWeakRef(), forcedDelay, forcedFade]
        {
            auto* c = dynamic_cast<Cuelist*> (self.get());
            auto* q = dynamic_cast<Cue*> (weakCue.get());
            if (c != nullptr && q != nullptr && q->getCuelist() == c)
                c->userGoCueTimed (q, forcedDelay, forcedFade);
        });
        return;
    }
    prepareUserGo();
    go (cue, forcedDelay, forcedFade);
}

void Cuelist::prepareUserGo()
{
    startedByGo = true;
    {
        // The running step's pending chaser step is dropped: this GO replaces it.
        const ScopedLock cl (cuesLock);
        if (isChaser->boolValue() && currentCue != nullptr)
            currentCue->chaserStepEnd = 0;
    }
    if (soloPool->intValue() > 0)
        if (auto* brain = Brain::getInstanceWithoutCreating())
            brain->soloPoolCuelistStarted (soloPool->intValue(), this);
}

void Cuelist::off()
{
    wannaOff = true;
    go (nullptr, -1, -1);
}

void Cuelist::kill (bool forceRefreshChannels)
{
    const BrainStructureLock structure;
    wannaOff = true;
    Array<SubFixtureChannel*> channels;
    {
        // Locked first: a go may be inserting meanwhile.
        const ScopedLock sl (lock);
        for (auto& [channel, value] : activeValues)
            channels.add (channel);
        activeValues.clear();
        playback.clearAll();
        for (auto& plan : stepPlans)
            plan.clear();
        std::vector<uint8>().swap (behindPlan);
        heldTag = spareTag = {};
        anyBehindPlan = false;
        plannedCurve = nullptr;
        subFixtures.clear();
        keepCommandsInEffect ({}, {});
        isFading = false;
        const ScopedLock cl (cuesLock);
        currentCue = nullptr;
        nextCueToGo = nullptr;
    }
    for (auto* c : channels)
    {
        c->removeCuelist (this);
        if (forceRefreshChannels)
            markDirty (c);
    }
    startedByGo = false;
    isOn->setValue (false);
    currentFade->setValue (0);
    if (! isDeleting)
        updateConductorTexts();
}

//==============================================================================
std::function<void (Cuelist*, bool)> Cuelist::loadWindowOpener;
std::function<void (Cuelist*)> Cuelist::afterGoShown;

namespace
{
    /** The cues in list order, read under the list's lock: the message thread adds and removes them. */
    Array<Cue*> cueListCopy (CueManager& cues)
    {
        const ScopedLock sl (cues.items.getLock());
        Array<Cue*> list;
        for (auto* c : cues.items)
            if (c != nullptr)
                list.add (c);
        return list;
    }

    /** A draw of [0, n) from the Brain's shared generator (its 48-bit step), or 0 without a Brain. */
    int drawIndex (int n)
    {
        if (auto* brain = Brain::getInstanceWithoutCreating())
            return brain->withRandom ([n] (Random& r) { return r.nextInt (n); });
        return 0;
    }

}

Cue* Cuelist::getCueAfterId (float id)
{
    for (auto* c : cueListCopy (cues))
        if (c->cueId->floatValue() >= id)
            return c;
    return nullptr;
}

void Cuelist::goBack (float forcedDelay, float forcedFade)
{
    // Chosen under the lock, gone after it: a go on the message thread runs at once and
    // takes the values lock, which comes before cuesLock.
    Cue* previous = nullptr;
    {
        const auto list = cueListCopy (cues);
        const ScopedLock cl (cuesLock);
        if (currentCue != nullptr && list.size() >= 2)
            if (const int i = list.indexOf (currentCue); i >= 1)
                previous = list[i - 1];
    }
    if (previous != nullptr)
        userGoCueTimed (previous, forcedDelay, forcedFade);
}

Cue* Cuelist::drawRandomCue()
{
    Array<Cue*> candidates;
    {
        const auto list = cueListCopy (cues);
        const ScopedLock cl (cuesLock);
        for (auto* c : list)
            if (c != currentCue && c->canBeRandomlyCalled.boolValueIfMade())
                candidates.add (c);
    }
    return candidates.isEmpty() ? nullptr : candidates[drawIndex (candidates.size())];
}

void Cuelist::goRandom()
{
    if (auto* c = drawRandomCue())
        userGoCue (c);
}

void Cuelist::loadRandom()
{
    auto* c = drawRandomCue();
    if (c == nullptr)
        return;
    nextCue->setTargetContainer (c);
    updateConductorTexts();
}

void Cuelist::toggle()
{
    if (getCurrentCue() != nullptr)
        off();
    else
        userGo();
}

void Cuelist::flash (bool on, bool useTimings, bool swop)
{
    auto* brain = Brain::getInstanceWithoutCreating();

    if (on)
    {
        {
            // The release window is read by the channel computation, under the values lock.
            const ScopedLock sl (lock);
            flashReleaseStart = 0;
            flashReleaseEnd = 0;
        }
        flashing = true;

        // Decided under cuesLock, started after it (the go takes the values lock first).
        if (getCurrentCue() == nullptr)
            goNext (useTimings ? -1.0f : 0.0f, useTimings ? -1.0f : 0.0f);

        if (swop)
        {
            swopping = true;
            if (brain != nullptr)
                brain->addSwoppedCuelist (this);
        }

        markCurrentCueChannelsDirty();
        return;
    }

    flashing = false;
    const double now = Cue::clockNow();
    {
        const ScopedLock sl (lock);
        flashReleaseStart = now;
        flashReleaseEnd = now + offFade->floatValue() * 1000.0;
    }

    if (swop || swopping)
    {
        swopping = false;
        if (brain != nullptr)
            brain->removeSwoppedCuelist (this);
    }

    markCurrentCueChannelsDirty();

    if (! startedByGo)
    {
        wannaOff = true;
        if (useTimings)
        {
            go (nullptr, -1, -1);
        }
        else
        {
            go (nullptr, 0, 0);
            kill();
        }
    }
}

void Cuelist::markCurrentCueChannelsDirty()
{
    // Channels are deleted under the structure lock, and leave activeValues
    // under it; the cue keeps its computed map until it computes again, so
    // its channels are reached only where the cuelist still holds them.
    const BrainStructureLock structure;
    const ScopedLock sl (lock);
    const ScopedLock cl (cuesLock);
    if (currentCue == nullptr)
        return;
    const ScopedLock cueLock (currentCue->computeLock);
    for (auto& [channel, value] : currentCue->channelValues)
        if (activeValues.count (channel) > 0)
            markDirty (channel);
}

void Cuelist::tapTempo()
{
    const double now = Cue::clockNow();
    double mean = 0;
    {
        const SpinLock::ScopedLockType sl (tapLock);
        const double interval = now - lastTapTime;
        // Two taps in one instant would give an endless speed.
        if (interval <= 0)
            return;
        lastTapTime = now;
        if (interval >= 3000.0)
        {
            tapTempoHistory.clear();
            tapTempoHistory.minimiseStorageOverheads();
            return;
        }

        mean = LVEngine::addTapInterval (tapTempoHistory, interval / (double) chaserStepPerTap->floatValue());
    }
    if (mean > 0)
        chaserSpeed->setValue (60000.0 / mean);
}

void Cuelist::showLoadWindow()
{
    MessageManager::callAsync ([self = selfRef]
    {
        if (auto* c = dynamic_cast<Cuelist*> (self.get()); c != nullptr && loadWindowOpener)
            loadWindowOpener (c, false);
    });
}

void Cuelist::showLoadAndGoWindow()
{
    MessageManager::callAsync ([self = selfRef]
    {
        if (auto* c = dynamic_cast<Cuelist*> (self.get()); c != nullptr && loadWindowOpener)
            loadWindowOpener (c, true);
    });
}

Cue* Cuelist::getTargetCue()
{
    const auto list = cueListCopy (cues);
    const ScopedLock cl (cuesLock);
    return currentCue != nullptr ? currentCue : list[0];
}

void Cuelist::loadContent (Programmer* programmer)
{
    // The cue posts the copy itself.
    if (auto* target = getTargetCue(); target != nullptr && programmer != nullptr)
        target->loadContent (programmer);
}

void Cuelist::loadContentWithTracking (Programmer* programmer)
{
    // Chosen under cuesLock, loaded after it: the load walks the cuelist's cues.
    if (auto* target = getTargetCue(); target != nullptr && programmer != nullptr)
        target->loadContentWithTracking (programmer);
}

void Cuelist::tempMergeProgrammer (Programmer* programmer, bool track)
{
    if (programmer == nullptr)
        return;

    // Structure, then our values, then the programmer's (docs/concurrency.md).
    const BrainStructureLock structure;
    const ScopedLock sl (lock);
    const ScopedLock pl (programmer->lock);
    for (auto& [channel, value] : programmer->computedValues)
    {
        if (channel == nullptr || value == nullptr)
            continue;
        const float end = value->getEndValue();
        if (end < 0)
            continue;
        auto merged = std::make_shared<ChannelValue>();
        merged->values = { -1.0f, end };
        merged->delay = 0;
        merged->fade = 0;
        merged->isTracked = track;
        activeValues[channel] = merged;
        const int slot = activeValues.slotOf (channel);
        playback.install (slot, *merged, false);
        if (slot < (int) behindPlan.size())
            behindPlan[(size_t) slot] = 0;
        // This cuelist becomes the channel's most recent one.
        channel->removeCuelist (this);
        channel->addCuelist (this, slot);
    }
}

void Cuelist::setAsMainConductor()
{
    if (auto* engine = LVEngine::getConsoleEngine())
        engine->conductorId->setValue (id->intValue());
}

Cue* Cuelist::getCueOfNextGo()
{
    WeakReference<ControllableContainer> chosenRef;
    {
        const SpinLock::ScopedLockType sl (chosenNextCueLock);
        chosenRef = chosenNextCue;
    }
    auto* next = dynamic_cast<Cue*> (chosenRef.get());
    if (next == nullptr && nextCueId->floatValue() > 0)
        next = getCueAfterId (nextCueId->floatValue());
    if (next == nullptr)
        next = getNextCue();
    return next;
}

void Cuelist::updateConductorTexts()
{
    const auto list = cueListCopy (cues);
    Cue* current = nullptr;
    {
        const ScopedLock cl (cuesLock);
        current = currentCue;
    }
    Cue* next = getCueOfNextGo();

    // Set after the locks: the parameters notify their listeners.
    conductorCurrentCueId->setValue (current != nullptr ? current->cueId->floatValue() : -1.0f);
    conductorCurrentCueName->setValue (current != nullptr ? current->niceName : String());
    conductorCurrentCueText->setValue (current != nullptr ? current->cueText.stringValueIfMade() : String());
    conductorNextCueId->setValue (next != nullptr ? next->cueId->floatValue() : -1.0f);
    conductorNextCueGo->setValue (next != nullptr ? next->goText.stringValueIfMade() : String());
    conductorNextCueName->setValue (next != nullptr ? next->niceName : String());
    ignoreUnused (list);

    if (conductorTextsUpdated)
        conductorTextsUpdated (this);
}

std::function<void (Cuelist*)> Cuelist::conductorTextsUpdated;

void Cuelist::keepCommandsInEffect (const Array<Command*>& arriving, const std::unordered_set<Command*>& giving)
{
    std::vector<CommandInEffect> kept;
    {
        const ScopedLock sl (commandsInEffectLock);
        kept.reserve (commandsInEffect.size() + (size_t) arriving.size());
        for (auto& entry : commandsInEffect)
            if (! arriving.contains (entry.command))
                kept.push_back (entry);
    }
    // The go holds the structure lock: the arriving commands are alive.
    for (auto* command : arriving)
        kept.push_back ({ command, command->getWeakRef() });
    kept.erase (std::remove_if (kept.begin(), kept.end(),
                                [&giving] (const CommandInEffect& e) { return giving.count (e.command) == 0; }),
                kept.end());

    // Swapped in, so the old entries' references are released outside the lock.
    {
        const ScopedLock sl (commandsInEffectLock);
        std::swap (commandsInEffect, kept);
    }
}

Array<Command*> Cuelist::getCommandsInEffect()
{
    std::vector<CommandInEffect> copy;
    {
        const ScopedLock sl (commandsInEffectLock);
        copy = commandsInEffect;
    }
    Array<Command*> result;
    for (auto& entry : copy)
        if (auto* command = dynamic_cast<Command*> (entry.ref.get()))
            result.add (command);
    return result;
}

//==============================================================================
Cue* Cuelist::getNextChaserIndex()
{
    const auto list = cueListCopy (cues);
    const ScopedLock cl (cuesLock);
    const int n = list.size();
    if (n == 0)
        return nullptr;
    if (n == 1)
        return list[0];

    const String direction = chaserDirection->getValueDataAsString();
    if (direction == "random")
    {
        Array<Cue*> candidates;
        for (auto* c : list)
            if (c != currentCue)
                candidates.add (c);
        return candidates.isEmpty() ? nullptr : candidates[drawIndex (candidates.size())];
    }

    const bool backward = direction == "reverse" || (direction == "bounce" && bounceBackward == 1);
    const int c = currentCue != nullptr ? list.indexOf (currentCue) : -1;
    if (c < 0)
        return backward ? list[n - 1] : list[0];

    if (! backward && c < n - 1)
        return list[c + 1];
    if (backward && c > 0)
        return list[c - 1];

    // The end of the list in the running direction.
    if (direction == "normal")
        return list[0];
    if (direction == "reverse")
        return list[n - 1];
    if (direction == "bounce")
    {
        if (bounceBackward == 1)
        {
            bounceBackward = 0;
            return list[1];
        }
        bounceBackward = 1;
        return list[n - 2];
    }
    return nullptr;
}

void Cuelist::generateChaser()
{
    jassert (MessageManager::existsAndIsCurrentThread());

    const int buddying = jmax (1, chaserGenBuddying->intValue());
    const int64 blocks = jmax (1, chaserGenBlocks->intValue());
    const int64 wings = jmax (1, chaserGenWings->intValue());

    auto* brain = Brain::getInstanceWithoutCreating();
    auto* group = brain != nullptr ? brain->getGroupById (chaserGenGroup->intValue(), false) : nullptr;
    if (group == nullptr)
    {
        NLOGERROR ("Cuelist", "you must specify a valid group ID");
        return;
    }

    Array<SubFixture*> steps;
    {
        const ScopedLock sl (CommandSelectionManager::getSelectionLock());
        group->selection.computeSelection();
        if (chaserGenFixturesOnly->boolValue())
        {
            for (auto* f : group->selection.computedSelectedFixtures)
                if (f != nullptr && ! f->subFixtureList.isEmpty())
                    steps.add (f->subFixtureList.getFirst());
        }
        else
        {
            steps = group->selection.computedSelectedSubFixtures;
        }
    }
    steps.removeAllInstancesOf (nullptr);
    if (steps.isEmpty())
    {
        NLOGERROR ("Cuelist", "your group is empty !");
        return;
    }

    // Lanes of blocks and wings; odd wings run mirrored. 128 bits: "Blocks" and
    // "Wings" may each reach 2^31, and k as much as the selection.
    const int64 n = steps.size();
    std::map<int64, Array<SubFixture*>> lanes;
    for (int64 k = 0; k < n; ++k)
    {
        const auto lane = (int64) ((__int128) k * blocks * wings / n);
        const auto wing = (int64) ((__int128) k * wings / n);
        auto& entries = lanes[lane];
        if (wing % 2 == 1)
            entries.insert (0, steps[(int) k]);
        else
            entries.add (steps[(int) k]);
    }
    int longest = 0;
    for (auto& [index, entries] : lanes)
        longest = jmax (longest, entries.size());

    kill();

    const bool fixturesOnly = chaserGenFixturesOnly->boolValue();
    const var values = chaserGenValue.getJSONData();
    Array<Cue*> made;
    Cue* cue = nullptr;
    Command* command = nullptr;
    for (int p = 0; p < longest; ++p)
    {
        if (p % buddying == 0)
        {
            cue = new Cue();
            command = cue->commands.items.getFirst();
            if (command != nullptr)
            {
                command->values.clear();
                command->values.loadJSONData (values);
                command->selection.clear();
            }
            cue->setNiceName ("empty");
            cue->setEditorCollapsed (true);
            cue->cueId->setValue (p + 1);
            made.add (cue);
        }
        if (command == nullptr)
            continue;

        for (auto& [index, entries] : lanes)
        {
            if (p >= entries.size())
                continue;
            auto* sf = entries[p];
            auto* fixture = sf->parentFixture;
            if (fixture == nullptr)
                continue;
            auto* line = command->selection.addItem (nullptr, var(), false);
            line->valueFrom->setValue (fixture->getID());
            String label (fixture->getID());
            if (! fixturesOnly && fixture->subFixtureList.size() > 1)
            {
                line->subSel->setValue (true);
                line->subFrom->setValue (sf->subId);
                label << "." << sf->subId;
            }
            cue->setNiceName (cue->niceName == "empty" ? label : cue->niceName + " + " + label);
        }
    }

    {
        // The engine may be going meanwhile: the cue list changes under the structure lock.
        const BrainStructureLock structure;
        cues.clear();
        cues.addItems (made, var(), false);
    }
    reorderCues();
}

//==============================================================================
namespace
{
    /** A new mark for SubFixture::goMark. GOs hold the structure lock, so
        one marks at a time, and nothing between marking and reading GOs. */
    uint64 nextSubFixtureMark()
    {
        static uint64 last = 0;
        return ++last;
    }
}

/** What one go works with, from its first step to its last. */
struct Cuelist::GoState
{
    GoState (Cue* c, float delay, float fade, double t, double inFadeMs, double outFadeMs)
        : cue (c), forcedDelay (delay), forcedFade (fade), now (t), chaserInFadeMs (inFadeMs), chaserOutFadeMs (outFadeMs) {}

    /** Null: the go switches the cuelist off (also once a chaser has run its count). */
    Cue* cue;
    const float forcedDelay, forcedFade;
    const double now;
    /** A chaser's fade times, read once: every value of a step shares them,
        whatever "Speed" does meanwhile on another thread. */
    const double chaserInFadeMs, chaserOutFadeMs;
    String mode;
    bool chaser = false;
    double m = 1;
    /** The cue list when the go began. */
    Array<Cue*> list;
    /** A jump under "Cuelist order": not the cue after the current one. */
    bool jump = false;

    /** The commands this go plays, in the order they compute. */
    Array<Command*> arriving;
    /** The channels given a value, with their slots, for after the values lock. */
    Array<SubFixtureChannel*> touched;
    Array<int> touchedSlots;

    /** The curves every value of this go shares, taken once, when needed,
        from the cuelist's copies (sampled again only after an edit). */
    FadeCurvePtr chaserInCurve, chaserOutCurve, offCurveCopy;
    static const FadeCurvePtr& shared (FadeCurvePtr& copy, FadeCurve::Cache& cache, Automation& curve)
    {
        if (copy == nullptr)
            copy = cache.of (curve);
        return copy;
    }
};

void Cuelist::go (Cue* cue, float forcedDelay, float forcedFade, double at)
{
    // Commands compute under the structure lock: it comes before our locks.
    const BrainStructureLock structure;
    if (isDeleting)
        return;

    GoState g (cue, forcedDelay, forcedFade, at > 0 ? at : Cue::clockNow(), chaserInFadeMs, chaserOutFadeMs);
    lastGoTime = g.now;
    g.mode = tracking->getValueDataAsString();
    g.chaser = isChaser->boolValue();

    {
        const ScopedLock sl (lock);
        // A planned step writes its slots directly, on several jobs.
        playback.noteChange();
        restartTransition (g);
        switchCurrentCue (g);

        // The values this GO gives, staged by slot while the held ones are read.
        activeValues.beginStaging();
        if (! playPlannedStep (g))
        {
            catchUpValues();
            replayJumpedCues (g);
            stageCueValues (g);
            startCue (g);
            stageReleases (g);
            stageMoveInBlack (g);
            commitGo (g);
        }
    }

    // The cuelist joins (or moves up on) every channel it now drives, with the channel's slot.
    for (int i = 0; i < g.touched.size(); ++i)
        g.touched.getUnchecked (i)->addCuelist (this, g.touchedSlots.getUnchecked (i));

    armChaserStep (g);
    for (auto* c : g.touched)
        markDirty (c);

    // The message thread adds and removes cues meanwhile: read the count under the list's lock.
    const int cueCount = [this] { const ScopedLock sl (cues.items.getLock()); return cues.items.size(); }();
    if (cueCount > 1 && ! g.chaser)
        if (auto* brain = Brain::getInstanceWithoutCreating())
            brain->virtualPagesChanged = true;

    postAfterGo (g.chaser ? nullptr : g.cue);
}

void Cuelist::restartTransition (GoState& g)
{
    transitionStart = transitionEnd = g.now;
    manualUpPosition = manualDownPosition = 0;
    manualFadeActive = false;
    manualUpStart = manualDownStart = 0;
    isFading = true;
    currentFade->setValue (0);
    upFadeEngaged = downFadeEngaged = crossFadeEngaged = false;
    g.m = getTimeMultiplier();
    g.list = cues.getItemsArray();
}

void Cuelist::switchCurrentCue (GoState& g)
{
    {
        const ScopedLock cl (cuesLock);
        if (currentCue != nullptr)
            currentCue->chaserStepEnd = 0;

        if (g.chaser && chaserRunXTimes->floatValue() > 0)
            countChaserStep (g);

        if (g.cue != nullptr && g.mode == "cuelist")
        {
            const int target = g.list.indexOf (g.cue);
            const int from = currentCue != nullptr ? g.list.indexOf (currentCue) : -1;
            g.jump = target != from + 1;
        }

        // The cue being left runs its leaving tasks.
        if (currentCue != nullptr)
            currentCue->runTasksOff (g.forcedDelay, g.forcedFade);

        currentCue = nextCueToGo = g.cue;
    }

    if (g.cue != nullptr)
    {
        isOn->setValue (true);
        wannaOff = false;
    }
    else
    {
        wannaOff = true;
        queueUpdate();
    }
}

void Cuelist::countChaserStep (GoState& g)
{
    // Under cuesLock. "Run X times": the steps left when the chaser starts,
    // one fewer at each step, then off.
    const int numCues = g.list.size();
    if (currentCue == nullptr)
    {
        if (chaserDirection->getValueDataAsString() == "bounce" && numCues >= 2)
            chaserStepsLeft = roundToInt ((2 * numCues - 2) * chaserRunXTimes->floatValue());
        else
            chaserStepsLeft = roundToInt (numCues * chaserRunXTimes->floatValue()) - 1;
    }
    else if (chaserStepsLeft > 0 || wannaOff)
    {
        --chaserStepsLeft;
    }
    else
    {
        wannaOff = true;
        g.cue = nullptr;
    }
}

void Cuelist::addCommandsOf (Cue* c, GoState& g)
{
    const ScopedLock cueLock (c->computeLock);
    for (auto* command : c->commandHistory)
    {
        g.arriving.removeFirstMatchingValue (command);
        g.arriving.add (command);
    }
}

void Cuelist::replayJumpedCues (GoState& g)
{
    // A jump under "Cuelist order" replays the cues before the target at once.
    auto* cue = g.cue;
    if (cue == nullptr || g.mode != "cuelist" || ! g.jump || cue->releaseCurrentTracking.boolValueIfMade())
        return;

    const int target = g.list.indexOf (cue);
    int s = 0;
    for (int i = 0; i < target; ++i)
        if (g.list[i]->releaseCurrentTracking.boolValueIfMade())
            s = i;
    for (int i = s; i < target; ++i)
    {
        auto* c = g.list[i];
        if (c->releaseCurrentTracking.boolValueIfMade())
            activeValues.clearStaged();
        c->computeValuesIfChanged();
        addCommandsOf (c, g);
        for (auto& [channel, v] : c->getChannelValues())
        {
            const ScopedLock vl (v->lock);
            v->startTime = v->fadeStartTime = v->fadeEndTime = (int64) g.now;
            v->endReached = true;
            v->overridden = false;
            float start = -1;
            if (activeValues.isStaged (channel))
                start = jmax (0.0f, v->getEndValue());
            if (v->values.isEmpty())
                v->values.add (start);
            else
                v->values.set (0, start);
            activeValues.stage (channel, v);
        }
        // A replayed cue's tasks take effect at once, as its values do.
        c->runTasks (0, 0);
        c->runTasksOff (0, 0);
    }
}

float Cuelist::startValueFor (SubFixtureChannel* channel, int slot, const ChannelValuePtr& a)
{
    // Held values and the channels' lists are written only by the channel
    // phase and by a GO, both under the structure lock the GO holds.
    if (a == nullptr || slot >= playback.size())
        return -1;
    const auto& p = playback.slot (slot);
    if (channel->isHTP)
        return p.current;
    // LTP: from the value while it writes the channel, the last writer's own.
    // Alone on it, the value is all of the channel's stack, or not on it.
    if (channel->isComputedByOneCuelist())
        return p.is (CuelistPlayback::onStack) ? p.current : -1.0f;
    if (const auto& contributing = channel->getContributingValues(); contributing.contains (a))
        return contributing.getLast() == a ? p.current : channel->currentValue.load();
    return -1;
}

/** Makes the slots of the cue's channels that hold none, in the channels' order. */
static void makeSlotsInChannelOrder (ChannelValueSlots& activeValues, Cue& cue)
{
    // The cue's values come in no particular order. The channel phase walks
    // the channels in the order they were made (their addresses'), so the
    // slots made for new channels follow it: the phase then reads its
    // slots one after another instead of one cache miss each.
    std::vector<SubFixtureChannel*> fresh;
    for (auto& [channel, v] : cue.channelValues)
        if (activeValues.slotOf (channel) < 0)
            fresh.push_back (channel);
    std::sort (fresh.begin(), fresh.end(), std::less<SubFixtureChannel*>());
    for (auto* channel : fresh)
        activeValues.stagingSlotFor (channel);
}

void Cuelist::stageCueValues (GoState& g)
{
    auto* cue = g.cue;
    if (cue == nullptr)
        return;

    cue->computeValuesIfChanged();
    addCommandsOf (cue, g);
    const ScopedLock cueLock (cue->computeLock);
    activeValues.reserveStaging (cue->channelValues.size());
    makeSlotsInChannelOrder (activeValues, *cue);
    for (auto& [channel, v] : cue->channelValues)
    {
        const int slot = activeValues.stagingSlotFor (channel);
        const float start = startValueFor (channel, slot);

        const ScopedLock vl (v->lock);
        if (v->values.isEmpty())
            v->values.add (start);
        else
            v->values.set (0, start);
        v->startTime = (int64) g.now;
        if (g.chaser)
        {
            v->fadeStartTime = (int64) g.now;
            v->fadeEndTime = (int64) (g.now + g.m * g.chaserInFadeMs);
            v->curve = GoState::shared (g.chaserInCurve, chaserInCopy, chaserFadeInCurve);
        }
        else
        {
            const double d = g.forcedDelay != -1 ? g.forcedDelay : v->delay;
            const double f = g.forcedFade != -1 ? g.forcedFade : v->fade;
            v->fadeStartTime = (int64) (g.now + d * g.m);
            v->fadeEndTime = (int64) (g.now + d * g.m + f * g.m);
        }
        v->endReached = false;
        // Values kept from an earlier GO start over as freshly computed ones.
        v->overridden = false;
        v->progress = 0;
        v->isRelease = false;
        v->subFixture = channel->parentSubFixture;
        transitionEnd = jmax (transitionEnd, (double) v->fadeEndTime);
        activeValues.stageAt (slot, v);
    }
}

void Cuelist::startCue (GoState& g)
{
    auto* cue = g.cue;
    if (cue == nullptr)
        return;

    cue->start (g.forcedDelay, g.forcedFade);
    // The cue's sub-fixtures move to the end, in its order, in one pass.
    // (A cue lists each of its sub-fixtures once.)
    const auto incoming = cue->getSubFixtures();
    const auto arriving = nextSubFixtureMark();
    for (auto* sf : incoming)
        sf->goMark = arriving;
    subFixtures.removeIf ([arriving] (SubFixture* sf) { return sf->goMark == arriving; });
    subFixtures.addArray (incoming);
}

void Cuelist::releaseTimes (GoState& g, SubFixtureChannel* channel, double& delay, double& fade, FadeCurvePtr& curve)
{
    auto* cue = g.cue;
    delay = 0;
    fade = 0;
    if (cue == nullptr)
    {
        fade = offFade->floatValue() * 1000.0;
        curve = GoState::shared (g.offCurveCopy, offCopy, offCurve);
    }
    else if (g.chaser)
    {
        fade = g.chaserOutFadeMs;
        curve = GoState::shared (g.chaserOutCurve, chaserOutCopy, chaserFadeOutCurve);
    }
    else
    {
        // The cue's first time that is set (0 or more), in seconds.
        auto first = [] (std::initializer_list<float> options, float fallback)
        {
            for (float o : options)
                if (o >= 0)
                    return o * 1000.0f;
            return fallback;
        };
        if (channel->isHTP)
        {
            fade = first ({ cue->htpOutFade.floatValueIfMade(), cue->htpInFade.floatValueIfMade(), offFade->floatValue() }, 0);
            delay = first ({ cue->htpOutDelay.floatValueIfMade(), cue->htpInDelay.floatValueIfMade() }, 0);
        }
        else
        {
            fade = first ({ cue->ltpFade.floatValueIfMade(), cue->htpInFade.floatValueIfMade(), offFade->floatValue() }, 0);
            delay = first ({ cue->ltpDelay.floatValueIfMade(), cue->htpInDelay.floatValueIfMade() }, 0);
        }
    }
    if (channel->snap)
        fade = 0;
    if (g.forcedDelay != -1)
        delay = g.forcedDelay;
    if (g.forcedFade != -1)
        fade = g.forcedFade;
}

void Cuelist::stageReleases (GoState& g)
{
    // Releases of what the new cue does not hold.
    auto* cue = g.cue;
    const bool releaseAll = g.mode == "none" || cue == nullptr || g.jump
                            || g.chaser || cue->releaseCurrentTracking.boolValueIfMade();
    for (auto& entry : std::as_const (activeValues))
    {
        auto* channel = entry.first;
        auto& a = entry.second;
        if (a == nullptr || activeValues.isStagedAt (activeValues.slotOf (entry)))
            continue;

        const ScopedLock al (a->lock);
        if (a->values.isEmpty() || a->getEndValue() == -1 || ! (releaseAll || ! a->isTracked))
            continue;

        double delay = 0, fade = 0;
        FadeCurvePtr curve = a->curve;
        releaseTimes (g, channel, delay, fade, curve);

        const float current = playback.slot (activeValues.slotOf (entry)).current;
        auto r = std::make_shared<ChannelValue>();
        r->isRelease = true;
        r->subFixture = nullptr;
        r->parentCommand = a->parentCommand;
        r->subFixtureChannel = channel;
        r->curve = curve;
        r->isTracked = a->isTracked;
        r->startTime = (int64) g.now;
        r->fadeStartTime = (int64) (g.now + delay * g.m);
        r->fadeEndTime = (int64) (g.now + delay * g.m + fade * g.m);
        r->values.clearQuick();
        r->values.add (current);
        r->values.add (-1.0f);
        r->currentValue = current;
        r->endReached = false;
        transitionEnd = jmax (transitionEnd, (double) r->fadeEndTime);
        activeValues.stageAt (activeValues.slotOf (entry), std::move (r));
    }
}

Cue* Cuelist::cueFollowing (GoState& g)
{
    // The cue after the new one; after the last, the first when the list loops.
    const int i = g.list.indexOf (g.cue);
    if (i + 1 < g.list.size())
        return g.list[i + 1];
    return loopCuelist->getValueDataAsString() == "loop" && ! g.list.isEmpty() ? g.list[0] : nullptr;
}

bool Cuelist::endsDark (SubFixtureChannel* intensity, double& base)
{
    // Dark where the go gives the intensity an end of 0 or below (from the
    // end of its fade), or where the cuelist holds no intensity at or above 0.
    if (auto* staged = activeValues.stagedValue (intensity))
    {
        const ScopedLock il ((*staged)->lock);
        base = (double) (*staged)->fadeEndTime;
        return (*staged)->getEndValue() <= 0;
    }
    auto at = std::as_const (activeValues).find (intensity);
    if (at == std::as_const (activeValues).end() || at->second == nullptr)
        return true;
    const ScopedLock il (at->second->lock);
    return at->second->values.isEmpty() || at->second->getEndValue() < 0;
}

ChannelValuePtr Cuelist::moveInBlackValue (SubFixtureChannel* channel, const ChannelValuePtr& w, double base)
{
    // A jump to the next cue's value at the time base plus its delay, from
    // what the cuelist holds on the channel.
    auto mib = std::make_shared<ChannelValue>();
    {
        const ScopedLock wl (w->lock);
        mib->values = w->values;
        mib->parentCommand = w->parentCommand;
        mib->delay = w->delay;
        mib->fade = w->fade;
        mib->moveInBlackDelay = w->moveInBlackDelay;
    }
    mib->subFixtureChannel = channel;
    mib->subFixture = channel->parentSubFixture;
    mib->startTime = mib->fadeStartTime = mib->fadeEndTime = (int64) (base + mib->moveInBlackDelay * 1000.0);
    if (auto at = std::as_const (activeValues).find (channel); at != std::as_const (activeValues).end() && at->second != nullptr)
    {
        const ScopedLock al (at->second->lock);
        const float prior = at->second->values.isEmpty() ? -1.0f : at->second->getEndValue();
        if (mib->values.isEmpty())
            mib->values.add (prior);
        else
            mib->values.set (0, prior);
    }
    return mib;
}

void Cuelist::stageMoveInBlack (GoState& g)
{
    // Move in black: the next cue's values pre-set where the intensity ends dark.
    if (g.chaser || g.cue == nullptr)
        return;
    Cue* following = cueFollowing (g);
    auto* engine = LVEngine::getConsoleEngine();
    auto* intensityType = engine != nullptr && engine->trackerIntensityChannel != nullptr
                              ? dynamic_cast<ChannelType*> (engine->trackerIntensityChannel->getLinkedContainer()) : nullptr;
    if (following == nullptr || following == g.cue || intensityType == nullptr)
        return;

    following->computeValuesIfChanged();
    for (auto& [channel, w] : following->getChannelValues())
    {
        auto* sf = channel->parentSubFixture;
        if (sf == nullptr || ! w->canMoveInBlack)
            continue;
        auto* intensity = sf->getChannel (intensityType);
        // A sub-fixture without an intensity channel has no dark to move in.
        if (intensity == nullptr || intensity == channel)
            continue;

        double base = g.now;
        if (! endsDark (intensity, base) || activeValues.isStaged (channel))
            continue;
        activeValues.stage (channel, moveInBlackValue (channel, w, base));
    }
}

void Cuelist::commitGo (GoState& g)
{
    transitionDuration = transitionEnd - transitionStart;

    activeValues.commitStaged ([this, &g] (SubFixtureChannel* channel, int slot, bool same)
    {
        playback.install (slot, *activeValues.heldAt (slot), same);
        g.touched.add (channel);
        g.touchedSlots.add (slot);
    });

    // Only sub-fixtures that still hold a live value stay listed, and
    // only commands that a value still comes from (a release gives none).
    const auto live = nextSubFixtureMark();
    std::unordered_set<Command*> giving;
    // Neighbouring values mostly share both: each is taken once per run.
    SubFixture* lastLive = nullptr;
    Command* lastGiving = nullptr;
    for (auto& [channel, v] : std::as_const (activeValues))
    {
        if (v == nullptr)
            continue;
        if (v->subFixture != nullptr && v->subFixture != lastLive)
        {
            lastLive = v->subFixture;
            lastLive->goMark = live;
        }
        if (v->parentCommand != nullptr && ! v->isRelease && v->parentCommand != lastGiving)
        {
            lastGiving = v->parentCommand;
            giving.insert (lastGiving);
        }
    }
    subFixtures.removeIf ([live] (SubFixture* sf) { return sf->goMark != live; });
    keepCommandsInEffect (g.arriving, giving);
}

//==============================================================================
std::atomic<bool> Cuelist::stepPlansEnabled { true };

/** What one chunk of a planned step leaves for the serial end of the go;
    a line each, as the chunks run on several threads. */
struct alignas (64) Cuelist::PlannedChunk
{
    CuelistPlayback::TimingDrops drops;
    int same = 0;   // slots that held the plan's value already
};

bool Cuelist::playPlannedStep (GoState& g)
{
    auto* cue = g.cue;
    if (! g.chaser || cue == nullptr || ! stepPlansEnabled.load())
        return false;
    // A jump under "Cuelist order" replays the cues before it: a plain GO.
    if (g.mode == "cuelist" && g.jump && ! cue->releaseCurrentTracking.boolValueIfMade())
        return false;

    cue->computeValuesIfChanged();
    auto* plan = planFor (*cue);
    // Every value held is one the step replaces: nothing to release, no slot to make.
    if (plan == nullptr || plan->getNumValues() == 0 || plan->getNumValues() != (int) activeValues.size())
        return false;

    addCommandsOf (cue, g);
    installPlannedValues (g, *plan);
    startPlannedCue (g, *plan);
    commitPlannedStep (g, *plan);
    ++numPlannedSteps;
    return true;
}

CuelistStepPlan* Cuelist::planFor (Cue& cue)
{
    const auto computations = Cue::getNumValueMapChanges();
    const auto layout = activeValues.getLayout();
    for (int i = 0; i < (int) stepPlans.size(); ++i)
        if (stepPlans[(size_t) i].isFor (&cue, computations, layout))
        {
            lastStepPlan = i;
            return &stepPlans[(size_t) i];
        }

    // A cue that reached a channel without a slot is not tried again until something changed.
    if (unplannable.cue == &cue && unplannable.computations == computations && unplannable.layout == layout)
        return nullptr;

    // In place of the plan not used last.
    const int i = 1 - lastStepPlan;
    auto& plan = stepPlans[(size_t) i];
    const ScopedLock cueLock (cue.computeLock);
    const int work = (int) cue.channelValues.size();
    if (! plan.build (cue, cue.channelValues, activeValues, computations,
                      [work] (int chunks, auto&& fn) { runOnJobs (chunks, work, fn); }))
    {
        unplannable = { &cue, computations, layout };
        return nullptr;
    }
    planSubFixturesAfterStep (cue, plan);
    lastStepPlan = i;
    return &plan;
}

void Cuelist::planSubFixturesAfterStep (Cue& cue, CuelistStepPlan& plan)
{
    // Under the cue's computeLock. The step moves the cue's sub-fixtures to
    // the end, then keeps the live ones: when every live one is the cue's,
    // that is the cue's live ones in its order, whatever was listed before.
    const auto incoming = nextSubFixtureMark();
    for (auto* sf : cue.subFixtures)
        sf->goMark = incoming;
    for (auto* sf : plan.getLiveSubFixtures())
        if (sf->goMark != incoming)
            return;
    const auto live = nextSubFixtureMark();
    for (auto* sf : plan.getLiveSubFixtures())
        sf->goMark = live;
    Array<SubFixture*> after;
    after.ensureStorageAllocated (cue.subFixtures.size());
    for (auto* sf : cue.subFixtures)
        if (sf->goMark == live)
            after.add (sf);
    plan.setSubFixturesAfterStep (std::move (after));
}

void Cuelist::installPlannedValues (GoState& g, const CuelistStepPlan& plan)
{
    // What stageCueValues gives a chaser's value, and the commit's install,
    // slot by slot from the plan's arrays: every value of a step shares its
    // times and curve. A value of two stops is not written (behindPlan); a
    // cuelist that every channel still has last with its slot registers
    // with none.
    using P = CuelistPlayback;
    const auto start = (int64) g.now;
    const auto fadeEnd = (int64) (g.now + g.m * g.chaserInFadeMs);
    const FadeCurvePtr& curve = GoState::shared (g.chaserInCurve, chaserInCopy, chaserFadeInCurve);
    const int timing = playback.shareTiming (start, start, fadeEnd, curve, plan.getNumValues());
    transitionEnd = jmax (transitionEnd, (double) fadeEnd);
    const int numSlots = plan.getNumSlots();
    playback.reserve (numSlots);
    if ((int) behindPlan.size() < numSlots)
        behindPlan.resize ((size_t) numSlots, 0);
    activeValues.makeSpare();
    plannedStart = start;
    plannedFadeEnd = fadeEnd;
    plannedCurve = curve;
    anyBehindPlan = true;

    const auto layout = activeValues.getLayout();
    const auto listChangesBefore = SubFixtureChannel::getCuelistListChanges();
    const bool registered = registration.valid && registration.layout == layout && registration.listChanges == listChangesBefore;

    const int numChunks = plan.getNumChunks();
    if ((int) plannedChunks.size() < numChunks)
        plannedChunks.resize ((size_t) numChunks);
    // Values that take turns trade back all at once; the value each slot
    // held before the step is then the one set aside.
    const bool traded = canTradeFor (plan);
    if (traded)
    {
        activeValues.tradeWithSpare();
        ++numTradedSteps;
    }
    runOnJobs (numChunks, plan.getNumValues(), [&] (int chunk)
    {
        auto& done = plannedChunks[(size_t) chunk];
        done.drops.clear();
        done.same = 0;
        const int end = jmin (numSlots, (chunk + 1) * CuelistStepPlan::slotsPerChunk);
        for (int slot = chunk * CuelistStepPlan::slotsPerChunk; slot < end; ++slot)
        {
            // All else a slot reads lies in arrays; its channel's first line
            // (the dirty flag, the kind of its last computation) a few ahead.
            constexpr int ahead = 8;
            if (slot + ahead < end)
                if (const auto* c = activeValues.channelAt (slot + ahead))
                    cache_line::fetch (c);
            const auto& v = plan.valueAt (slot);
            if (v == nullptr)
                continue;
            const auto& e = plan.entryAt (slot);
            auto* channel = activeValues.channelAt (slot);
            bool same = false;
            float from;
            if (traded)
            {
                from = startValueFor (channel, slot, activeValues.spareAt (slot));
            }
            else
            {
                from = startValueFor (channel, slot);
                same = holdPlanned (slot, v);
                done.same += same ? 1 : 0;
            }
            if (e.twoStops)
            {
                auto& p = playback.slot (slot);
                const bool keepsStack = same && p.is (P::onStack);
                if (p.timing >= 0)
                    done.drops.add (p.timing);
                p.start = from;
                p.end = e.end;
                p.current = e.current;
                p.progress = 0;
                p.timing = timing;
                p.flags = e.flags;
                p.set (P::onStack, keepsStack);
                p.command = e.command;
                behindPlan[(size_t) slot] = 1;
            }
            else
            {
                startStepValue (*v, from, start, fadeEnd, curve, channel->parentSubFixture);
                playback.installShared (slot, *v, same, timing, done.drops);
                behindPlan[(size_t) slot] = 0;
            }
            if (! registered)
                channel->addCuelist (this, slot);
            channel->isDirty.markBetweenCycles();
        }
    });

    int same = 0;
    for (int k = 0; k < numChunks; ++k)
        same += plannedChunks[(size_t) k].same;
    tagAfterStep (plan, traded, same);

    if (! registered)
    {
        // Valid only when nothing moved on any channel meanwhile, this pass included.
        const auto listChangesAfter = SubFixtureChannel::getCuelistListChanges();
        registration = { listChangesAfter == listChangesBefore, layout, listChangesAfter };
    }
}

bool Cuelist::holdPlanned (int slot, const ChannelValuePtr& v)
{
    // A chaser's steps take turns: the value going in is mostly the one
    // that came out a step before, set aside, so the slot trades it back
    // without touching either value's count (each a cache miss of its own).
    if (activeValues.heldAt (slot) == v)
        return true;
    activeValues.swapWithSpareAt (slot);
    if (activeValues.heldAt (slot) != v)
        activeValues.holdAt (slot, v);
    return false;
}

bool Cuelist::fillsEverySlot (const CuelistStepPlan& plan) const noexcept
{
    return plan.getNumValues() == plan.getNumSlots() && plan.getNumSlots() == activeValues.getNumSlots();
}

bool Cuelist::heldValuesKnown() const noexcept
{
    return heldTag.build != 0 && heldTag.layout == activeValues.getLayout() && heldTag.heldChanges == activeValues.getHeldChanges();
}

bool Cuelist::canTradeFor (const CuelistStepPlan& plan) const noexcept
{
    // The held values must be known as well: a trade takes it that no slot
    // holds the plan's value already (which keeps a slot on the LTP stack),
    // true when both tags hold, the two plans differing in every slot.
    return fillsEverySlot (plan) && spareTag.build == plan.getBuild() && spareTag.layout == activeValues.getLayout()
        && heldValuesKnown();
}

void Cuelist::tagAfterStep (const CuelistStepPlan& plan, bool traded, int same)
{
    // Every slot now holds the plan's value. What was held is set aside
    // in every slot when the step traded all at once, or swapped slot by
    // slot without one holding the plan's value already.
    const auto layout = activeValues.getLayout();
    const bool full = fillsEverySlot (plan);
    const bool heldKnown = heldValuesKnown();
    spareTag = full && heldKnown && (traded || same == 0) ? BankTag { heldTag.build, layout, 0 } : BankTag {};
    heldTag = full ? BankTag { plan.getBuild(), layout, activeValues.getHeldChanges() } : BankTag {};
}

void Cuelist::startPlannedCue (GoState& g, const CuelistStepPlan& plan)
{
    auto* after = plan.getSubFixturesAfterStep();
    if (after == nullptr)
    {
        startCue (g);
        return;
    }
    g.cue->start (g.forcedDelay, g.forcedFade);
    subFixtures = *after;
}

void Cuelist::commitPlannedStep (GoState& g, const CuelistStepPlan& plan)
{
    // commitGo's end, from what the plan collected: every value held is the step's.
    activeValues.commitStaged ([] (SubFixtureChannel*, int, bool) {});
    transitionDuration = transitionEnd - transitionStart;
    for (int k = 0; k < plan.getNumChunks(); ++k)
        playback.dropTimingUsers (plannedChunks[(size_t) k].drops);
    if (plan.getSubFixturesAfterStep() == nullptr)
    {
        const auto live = nextSubFixtureMark();
        for (auto* sf : plan.getLiveSubFixtures())
            sf->goMark = live;
        subFixtures.removeIf ([live] (SubFixture* sf) { return sf->goMark != live; });
    }
    const auto& commands = plan.getGivingCommands();
    keepCommandsInEffect (g.arriving, std::unordered_set<Command*> (commands.begin(), commands.end()));
}

void Cuelist::catchUpValue (int slot)
{
    if (slot < 0 || slot >= (int) behindPlan.size() || behindPlan[(size_t) slot] == 0)
        return;
    behindPlan[(size_t) slot] = 0;
    const auto& v = activeValues.heldAt (slot);
    if (v == nullptr)
        return;
    startStepValue (*v, playback.slot (slot).start, plannedStart, plannedFadeEnd, plannedCurve,
                    activeValues.channelAt (slot)->parentSubFixture);
}

void Cuelist::catchUpValues()
{
    // Under the structure lock and the values lock.
    if (! anyBehindPlan)
        return;
    anyBehindPlan = false;
    const int n = (int) behindPlan.size();
    constexpr int slotsPerChunk = CuelistStepPlan::slotsPerChunk;
    runOnJobs ((n + slotsPerChunk - 1) / slotsPerChunk, n, [&] (int chunk)
    {
        const int end = jmin (n, (chunk + 1) * slotsPerChunk);
        for (int slot = chunk * slotsPerChunk; slot < end; ++slot)
            catchUpValue (slot);
    });
    plannedCurve = nullptr;
}

Cue* Cuelist::foreseeNextStep()
{
    if (nextCueId->floatValue() > 0)
        return nullptr;
    {
        const SpinLock::ScopedLockType sl (chosenNextCueLock);
        if (chosenNextCue.get() != nullptr)
            return nullptr;
    }
    const String direction = chaserDirection->getValueDataAsString();
    if (direction != "normal" && direction != "reverse")
        return nullptr;
    const auto list = cues.getItemsArray();
    const ScopedLock cl (cuesLock);
    const int n = list.size(), c = list.indexOf (currentCue);
    if (n < 2 || c < 0)
        return nullptr;
    return direction == "normal" ? list[(c + 1) % n] : list[(c + n - 1) % n];
}

void Cuelist::prepareNextStep()
{
    // Under the structure lock (the cycle's) and the values lock. Only from
    // values computed at the show's present state: the step computes others.
    if (! stepPlansEnabled.load() || ! isChaser->boolValue() || activeValues.empty())
        return;
    auto* next = foreseeNextStep();
    if (next == nullptr || next == getCurrentCue() || next->computedAtStamp.load() != ShowContentStamp::current())
        return;
    planFor (*next);
}

void Cuelist::armChaserStep (GoState& g)
{
    // The engine cycle plays the next step once this one's time has passed.
    if (! g.chaser || g.cue == nullptr)
        return;
    stepPrepareDue = true;
    g.cue->chaserStepStart = g.now;
    g.cue->chaserStepEnd = g.now + getTimeMultiplier() * chaserStepMs;
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->queueCueUpdate (g.cue);
}

void Cuelist::postAfterGo (Cue* cue)
{
    const String when = Cue::formatTriggerTime (Time::getCurrentTime());
    {
        const ScopedLock sl (afterGoLock);
        if (cue != nullptr)
        {
            auto weakCue = cue->getWeakRef();
            auto same = std::find_if (afterGoCues.begin(), afterGoCues.end(),
                                      [&weakCue] (const auto& e) { return e.first == weakCue; });
            if (same != afterGoCues.end())
                same->second = when;
            else
                afterGoCues.emplace_back (weakCue, when);
        }
        if (afterGoPosted)
            return;
        afterGoPosted = true;
    }

    const bool posted = MessageManager::callAsync ([self = selfRef]
    {
        auto* c = dynamic_cast<Cuelist*> (self.get());
        if (c == nullptr)
            return;
        std::vector<std::pair<WeakReference<ControllableContainer>, String>> shown;
        {
            const ScopedLock sl (c->afterGoLock);
            shown.swap (c->afterGoCues);
            c->afterGoPosted = false;
        }
        for (auto& [weakCue, time] : shown)
            if (auto* q = dynamic_cast<Cue*> (weakCue.get()))
                q->lastTriggered->setValue (time);
        // Empty already (the usual case), a reset would change nothing that
        // is saved, yet mark the show changed.
        if (c->nextCue->stringValue().isNotEmpty() || c->nextCue->targetContainer != nullptr)
            c->nextCue->resetValue();
        if (c->nextCueId->floatValue() != 0)
            c->nextCueId->resetValue();
        c->updateConductorTexts();
        if (afterGoShown)
            afterGoShown (c);
    });
    if (! posted)
    {
        const ScopedLock sl (afterGoLock);
        afterGoPosted = false;
    }
}

//==============================================================================
// Inlined into each entry below with its own alone: the channel phase calls
// them once per channel, and the calls cost as much as the arithmetic.
forcedinline float Cuelist::applyAt (SubFixtureChannel* channel, int slot, float beneath, double now, CuelistApplication& applied, bool alone)
{
    applied = {};
    applied.excludedFromGrandMaster = excludedFromGM.load (std::memory_order_relaxed);
    const int s = activeValues.heldSlot (channel, slot);
    if (s < 0 || s >= playback.size())
        return beneath;
    auto& p = playback.slot (s);
    if (! p.is (CuelistPlayback::held))
        return beneath;
    return applyValue (channel, s, p, beneath, now, applied, alone);
}

float Cuelist::levelAt (bool htp, double t, double now, bool& moving)
{
    if (! htp)
        return levels.ltp.load (std::memory_order_relaxed) * levels.size.load (std::memory_order_relaxed);

    float L = levels.htp.load (std::memory_order_relaxed) * levels.size.load (std::memory_order_relaxed);
    if (t < flashReleaseEnd)
    {
        const float F = jmax (levels.flash.load (std::memory_order_relaxed), L);
        // No slide over an empty window; the ratio never leaves 0..1.
        if (flashReleaseEnd > flashReleaseStart)
        {
            const double ratio = jlimit (0.0, 1.0, (now - flashReleaseStart) / (flashReleaseEnd - flashReleaseStart));
            L = (float) ((L - F) * ratio + F);
        }
        moving = true;
    }
    else if (flashing)
    {
        L = jmax (levels.flash.load (std::memory_order_relaxed), L);
    }
    return L;
}

forcedinline float Cuelist::applyValue (SubFixtureChannel* channel, int slot, CuelistPlayback::Slot& p, float beneath, double now,
                                        CuelistApplication& applied, bool alone)
{
    // No lock: the channel phase holds every cuelist's lock, and what else
    // writes a held value or its slot (a GO, a command's computation under
    // the structure lock) is kept out by it. Within the phase only the
    // thread computing the slot's channel reaches it. The slot's flags are
    // read once and written once: byte stores read back at once would wait
    // on each other.
    using P = CuelistPlayback;
    const bool htp = channel->isHTP;
    juce::uint8 flags = p.flags;
    auto has = [&flags] (P::Flag f) { return (flags & f) != 0; };

    double t = now;
    bool keepMoving = false;
    float L;
    bool ltpUnscaled, absoluteLTP;
    const bool inPhase = t == cycleLevels.at;
    if (inPhase)
    {
        // The phase's own time: never a manual fade's (cycleLevels.at is NaN then).
        L = htp ? cycleLevels.htp : cycleLevels.ltp;
        keepMoving = htp && cycleLevels.htpMoving;
        ltpUnscaled = cycleLevels.ltpUnscaled;
        absoluteLTP = cycleLevels.absoluteLTP;
    }
    else
    {
        if (manualFadeActive)
            t = transitionStart + transitionDuration * (has (P::release) ? manualDownPosition : manualUpPosition);
        L = levelAt (htp, t, now, keepMoving);
        ltpUnscaled = flashing && ! levels.flashWithLtp.load (std::memory_order_relaxed);
        absoluteLTP = levels.absoluteLTP.load (std::memory_order_relaxed);
    }

    float S = beneath, E = beneath;
    bool fromStart = false;
    if (! has (P::noStops))
    {
        if (p.start >= 0) { S = p.start; fromStart = true; }
        E = stopOr (p.end, beneath);
    }

    const auto m = inPhase && p.timing == cycleLevels.timing ? cycleLevels.moment : playback.momentOf (p.timing, t);
    p.progress = m.progress;
    const float w = m.w;
    float r;
    bool onStack, queue;
    if (m.kind == P::Moment::fading)
    {
        r = has (P::path) ? activeValues.heldAt (slot)->getValueAt (w, beneath) : S + (E - S) * w;
        onStack = keepMoving = queue = true;
    }
    else if (m.kind == P::Moment::delay)
    {
        r = S;
        onStack = false;
        keepMoving = queue = true;
    }
    else
    {
        r = E;
        onStack = p.end != -1 || has (P::noStops);
        queue = ! has (P::ended);
        flags |= P::ended;
    }

    p.current = r;

    const float B = (fromStart ? 1.0f : w) * (L - 1.0f) + 1.0f;
    if (htp)
        r *= B;
    else if (! ltpUnscaled)
        r = absoluteLTP ? r * B : beneath + (r - beneath) * B;

    flags = (juce::uint8) (onStack ? (flags | P::onStack) : (flags & ~P::onStack));
    p.flags = flags;
    if (onStack && ! alone)
        stackOnChannel (channel, activeValues.heldAt (slot), has (P::ended) || (! htp && B < 1.0f));

    float result;
    if (htp && ! has (P::htpOverride))
    {
        applied.active = r >= beneath;
        result = jmax (r, beneath);
    }
    else
    {
        applied.active = true;
        result = r;
    }
    applied.again = keepMoving && ! manualFadeActive;
    applied.ended = has (P::ended);
    applied.command = p.command;

    if (queue && ! queuedFromPhase.load (std::memory_order_relaxed))
        queueFromPhase();
    return result;
}

float Cuelist::applyToChannel (SubFixtureChannel* channel, float beneath, double now, bool& keep)
{
    // Outside the channel phase: a value that moves marks its channel itself.
    CuelistApplication applied;
    const float r = applyAt (channel, -1, beneath, now, applied, false);
    keep = applied.active;
    if (applied.again)
        markDirty (channel);
    return r;
}

float Cuelist::applyToChannelAt (SubFixtureChannel* channel, int slot, float beneath, double now, CuelistApplication& applied)
{
    return applyAt (channel, slot, beneath, now, applied, false);
}

float Cuelist::applyAloneAt (SubFixtureChannel* channel, int slot, float beneath, double now, CuelistApplication& applied)
{
    if (auto* p = plainSlotInPhase (channel, slot, now))
        return applyPlainInPhase (channel->isHTP, *p, beneath, applied);
    return applyAloneAnyhow (channel, slot, beneath, now, applied);
}

__attribute__ ((noinline)) float Cuelist::applyAloneAnyhow (SubFixtureChannel* channel, int slot, float beneath, double now, CuelistApplication& applied)
{
    return applyAt (channel, slot, beneath, now, applied, true);
}

void Cuelist::stackOnChannel (SubFixtureChannel* channel, const ChannelValuePtr& v, bool covers)
{
    // The channel's lists are its computing thread's (see
    // SubFixtureChannel::compute): no lock, and the value that wrote the
    // channel last time is moved back rather than copied.
    auto& contributing = channel->contributingValuesInComputation();
    auto& dropped = channel->droppedValuesInComputation();
    if (covers)
    {
        for (auto& c : contributing)
            dropped.add (std::move (c));
        contributing.clearQuick();
    }
    if (const int i = dropped.indexOf (v); i >= 0)
    {
        contributing.add (ChannelValuePtr());
        std::swap (contributing.getReference (contributing.size() - 1), dropped.getReference (i));
    }
    else
    {
        contributing.add (v);
    }
}

void Cuelist::update()
{
    if (isDeleting)
        return;

    // The jobs that share the walk below serve a holder of the structure
    // lock (the cycle holds it already); it comes before the values lock.
    const BrainStructureLock structure;
    const bool offWhenOverwritten = offIfOverwritten->boolValue();
    SlotSummary all;
    {
        const ScopedLock sl (lock);
        if (htpLevelChanged.exchange (false))
            markChannelsDirty (1);
        if (ltpLevelChanged.exchange (false))
            markChannelsDirty (2);
        all = summaryAfterPhase (offWhenOverwritten);
    }
    const float minProgress = all.minProgress;
    const bool allEnded = all.allEnded, allOverwritten = all.allOverwritten, anyLive = all.anyLive;

    currentFade->setValue (minProgress);
    isFading = ! allEnded;

    {
        const ScopedLock cl (cuesLock);
        if (minProgress == 1.0f && currentCue != nullptr)
            currentCue->transitionsEnded();
    }

    if (offWhenOverwritten && (allOverwritten || ! anyLive))
    {
        kill();
        return;
    }

    if (allEnded)
    {
        if (wannaOff)
            kill();
        const ScopedLock sl (lock);
        upFadeEngaged = downFadeEngaged = crossFadeEngaged = false;
    }

    if (stepPrepareDue.exchange (false))
    {
        const ScopedLock sl (lock);
        prepareNextStep();
    }
}

std::atomic<bool> Cuelist::checkingPhaseSummaries { false };
std::atomic<int> Cuelist::phaseSummaryDisagreements { 0 };
std::atomic<juce::uint64> Cuelist::phaseSummariesTaken { 0 };

Cuelist::SlotSummary Cuelist::summaryAfterPhase (bool offWhenOverwritten)
{
    // Under the values lock, before this cycle's phase: the timings' moments
    // are the last phase's. When no slot has changed since the last walk,
    // the phase left each held slot at its timing's moment (progress, and
    // ended when that moment is), so the timings give the summary. Other
    // cases are walked: whether a value is overwritten is set by other
    // cuelists' computations, and a SWOP keeps channels from computing.
    const auto changes = playback.getChanges();
    const auto* brain = Brain::getInstanceWithoutCreating();
    SlotSummary s;
    int users = 0;
    if (! offWhenOverwritten && phaseMomentsHold && changes == changesAtPhase && changes == changesAtWalk
        && ! (brain != nullptr && brain->swopActive.load (std::memory_order_relaxed))
        && playback.summaryOfTimings (phaseAt, s.minProgress, s.allEnded, users) && users == heldAtWalk)
    {
        ++phaseSummariesTaken;
        if (checkingPhaseSummaries.load (std::memory_order_relaxed))
        {
            int held = 0;
            const auto walked = summariseSlots (false, held);
            if (walked.minProgress != s.minProgress || walked.allEnded != s.allEnded || held != heldAtWalk)
                ++phaseSummaryDisagreements;
        }
        return s;
    }

    int held = 0;
    const auto walked = summariseSlots (offWhenOverwritten, held);
    changesAtWalk = changes;
    heldAtWalk = held;
    return walked;
}

Cuelist::SlotSummary Cuelist::summariseSlots (bool offWhenOverwritten, int& held)
{
    // Once per cycle over every value's slot, without a lock of its own: the
    // slots are written only by the channel phase and by a GO, and this runs
    // between phases, under the structure lock a GO takes. Large cuelists
    // share the walk among the cycle's jobs, a summary per chunk.
    using P = CuelistPlayback;
    constexpr int slotsPerChunk = 4096;
    const auto& slots = playback.getSlots();
    const int n = (int) slots.size();
    const int chunks = (n + slotsPerChunk - 1) / slotsPerChunk;
    if ((int) slotSummaries.size() < chunks)
        slotSummaries.resize ((size_t) chunks);

    runOnJobs (chunks, n, [&] (int chunk)
    {
        SlotSummary s;
        const int end = jmin (n, (chunk + 1) * slotsPerChunk);
        for (int i = chunk * slotsPerChunk; i < end; ++i)
        {
            const auto& p = slots[(size_t) i];
            if (! p.is (P::held))
                continue;
            ++s.held;
            s.minProgress = jmin (s.minProgress, p.progress);
            s.allEnded = s.allEnded && p.is (P::ended);
            // Only then does a value's list matter: it lies apart from the value.
            if (! offWhenOverwritten)
                continue;
            s.allOverwritten = s.allOverwritten && p.is (P::overwritten);
            if (! (p.is (P::ended) && ! p.is (P::noStops) && p.end == -1))
                s.anyLive = true;
        }
        slotSummaries[(size_t) chunk] = s;
    });

    SlotSummary all;
    for (int k = 0; k < chunks; ++k)
    {
        const auto& s = slotSummaries[(size_t) k];
        all.minProgress = jmin (all.minProgress, s.minProgress);
        all.allEnded = all.allEnded && s.allEnded;
        all.allOverwritten = all.allOverwritten && s.allOverwritten;
        all.anyLive = all.anyLive || s.anyLive;
        held += s.held;
    }
    return all;
}

void Cuelist::markChannelsDirty (int which)
{
    for (auto& [channel, v] : std::as_const (activeValues))
        if (which == 0 || (which == 1) == channel->isHTP)
            markDirty (channel);
}

void Cuelist::moveManualFader (Parameter* fader)
{
    // A go on any thread disengages the faders. It takes the structure lock
    // first, so holding it here keeps a go from landing between the check of
    // a fader's flag and its engaging; the flags themselves are the values
    // lock's, as the transition they steer.
    const BrainStructureLock structure;
    bool upEngaged, downEngaged, crossEngaged;
    {
        const ScopedLock sl (lock);
        upEngaged = upFadeEngaged;
        downEngaged = downFadeEngaged;
        crossEngaged = crossFadeEngaged;
    }
    const bool engaged = fader == upFade ? upEngaged : fader == downFade ? downEngaged : crossEngaged;
    // A disengaged fader takes over once it passes 0.
    const float value = fader->floatValue();
    if (value != 0 && ! engaged)
        return;

    // The cross fader moves both sides, each at least where its own engaged
    // fader stands; a side fader at least where the engaged cross fader
    // stands. The faders run from 0 to 1: a disengaged one counts as 0.
    auto at = [] (bool isEngaged, Parameter* f) { return isEngaged ? f->floatValue() : 0.0f; };
    float up = -1, down = -1;
    if (fader != downFade)
        up = jmax (value, fader == upFade ? at (crossEngaged, crossFade) : at (upEngaged, upFade));
    if (fader != upFade)
        down = jmax (value, fader == downFade ? at (crossEngaged, crossFade) : at (downEngaged, downFade));
    // May go first; that go disengages them all, and this fader then takes over.
    setManualFades (up, down);

    const ScopedLock sl (lock);
    (fader == upFade ? upFadeEngaged : fader == downFade ? downFadeEngaged : crossFadeEngaged) = true;
}

void Cuelist::setManualFades (float up, float down)
{
    if (up == -1 && down == -1)
        return;

    if (! isFading)
        userGo();

    const ScopedLock sl (lock);
    const float current = currentFade->floatValue();
    if (! manualFadeActive && (up > current || down > current))
    {
        manualFadeActive = true;
        manualUpStart = manualDownStart = current;
        manualUpPosition = manualDownPosition = current;
    }
    if (up != -1 && up > manualUpStart)
    {
        manualUpStart = 0;
        manualUpPosition = up;
    }
    if (down != -1 && down > manualDownStart)
    {
        manualDownStart = 0;
        manualDownPosition = down;
    }
    markChannelsDirty (0);
}

void Cuelist::channelDeleted (SubFixtureChannel* channel)
{
    const ScopedLock sl (lock);
    const int slot = activeValues.slotOf (channel);
    playback.clear (slot);
    if (slot >= 0 && slot < (int) behindPlan.size())
        behindPlan[(size_t) slot] = 0;
    activeValues.erase (channel);
}

void Cuelist::subFixtureDeleted (SubFixture* subFixture)
{
    const ScopedLock sl (lock);
    subFixtures.removeAllInstancesOf (subFixture);
}

//==============================================================================
void Cuelist::afterLoad()
{
    ConsolePlaybackItem::afterLoad();
    reorderCues();
    updateTimecodeInterface();
    updateTimecodeMap();
}

void Cuelist::refreshChosenNextCue()
{
    const WeakReference<ControllableContainer> target = nextCue->getLinkedContainer();
    const SpinLock::ScopedLockType sl (chosenNextCueLock);
    chosenNextCue = target;
}

void Cuelist::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == htpLevel || p == ltpLevel || p == flashLevel || p == sizeMultiplier
        || p == flashWithLtp || p == absoluteLTPValue || p == layerId)
        mirrorLevels();

    if ((p == layerId || p == sizeMultiplier || p == flashWithLtp || p == absoluteLTPValue) && ! isDeleting)
    {
        // The channels merge in another order or scale: recomputed at the next cycle.
        const BrainStructureLock structure;
        const ScopedLock sl (lock);
        markChannelsDirty (0);
    }

    auto* brain = Brain::getInstanceWithoutCreating();
    const bool loading = brain != nullptr && brain->isLoading;

    if (p == nextCue)
    {
        // The link resolves on the message thread, at once there, else from a post made before
        // this one: copy it after that.
        if (MessageManager::existsAndIsCurrentThread())
            refreshChosenNextCue();
        else
            MessageManager::callAsync ([self = selfRef]
            {
                if (auto* c = dynamic_cast<Cuelist*> (self.get()))
                    c->refreshChosenNextCue();
            });
    }

    if (p == timecodeInterfaceParam)
        updateTimecodeInterface();

    // Bundles take their pool members anew.
    if (p == soloPool && brain != nullptr)
        brain->registryChangeTime = Time::getMillisecondCounterHiRes();

    if (p == isOn || p == nextCue || p == nextCueId)
        if (brain != nullptr)
        {
            brain->virtualButtonsChanged = true;
            brain->cuelistGridChanged = true;
        }
    // Any of its parameters may be what a fader or a column button shows: a
    // level set elsewhere moves the fader.
    if (brain != nullptr)
    {
        brain->virtualFadersChanged = true;
        brain->virtualFaderButtonsChanged = true;
    }

    if (p == htpLevel)
    {
        const float level = htpLevel->floatValue();
        if (! loading)
        {
            if (autoStart->boolValue() && getCurrentCue() == nullptr && level != 0 && lastHTPLevel == 0)
                userGo();
            else if (autoStop->boolValue() && getCurrentCue() != nullptr && level == 0)
                off();
        }
        htpLevelChanged = true;
        lastHTPLevel = level;
        queueUpdate();
        htpOrigin.commit();
    }
    else if (p == flashLevel)
    {
        htpLevelChanged = true;
        queueUpdate();
        flashOrigin.commit();
    }
    else if (p == ltpLevel)
    {
        const float level = ltpLevel->floatValue();
        if (! loading)
        {
            if (autoStart->boolValue() && getCurrentCue() == nullptr && level != 0 && lastLTPLevel == 0)
                userGo();
            else if (autoStop->boolValue() && getCurrentCue() != nullptr && level == 0)
                off();
        }
        ltpLevelChanged = true;
        lastLTPLevel = level;
        queueUpdate();
        ltpOrigin.commit();
    }
    else if (p == id)
    {
        if (brain != nullptr)
            brain->registerCuelist (this, id->intValue(), true);
        updateNiceName();
    }
    else if (p == userName)
    {
        updateNiceName();
        if (brain != nullptr)
            brain->virtualPagesChanged = true;
    }
    else if (p == upFade || p == downFade || p == crossFade)
    {
        (p == upFade ? upFadeOrigin : p == downFade ? downFadeOrigin : crossFadeOrigin).commit();
        moveManualFader (p);
    }
    else if (p == excludeFromGrandMaster)
    {
        excludedFromGM = excludeFromGrandMaster->boolValue();
    }
    else if (p == excludeFromSwop)
    {
        excludedFromSwop = excludeFromSwop->boolValue();
    }
}

void Cuelist::onDescendantControllableChangedInternal (ControllableContainer*, Controllable* c)
{
    if (c == chaserSpeed)
    {
        const double step = 60000.0 / chaserSpeed->floatValue();
        chaserStepMs = step;
        chaserInFadeMs = chaserInFade->floatValue() * step;
        chaserOutFadeMs = chaserOutFade->floatValue() * step;
    }
    else if (c == chaserInFade)
    {
        chaserInFadeMs = chaserInFade->floatValue() * chaserStepMs.load();
    }
    else if (c == chaserOutFade)
    {
        chaserOutFadeMs = chaserOutFade->floatValue() * chaserStepMs.load();
    }
    else if (c == chaserTapTempo)
    {
        tapTempo();
    }
    else if (c == chaserGenButton)
    {
        if (MessageManager::existsAndIsCurrentThread())
            generateChaser();
        else
            MessageManager::callAsync ([self = selfRef]
            {
                if (auto* cl = dynamic_cast<Cuelist*> (self.get()))
                    cl->generateChaser();
            });
    }
}

void Cuelist::onOwnTriggerFired (Trigger* t)
{
    if (t == goBtn)                     userGo();
    else if (t == goBackBtn)            goBack (-1, -1);
    else if (t == offBtn)               off();
    else if (t == killBtn)              kill();
    else if (t == toggleBtn)            toggle();
    else if (t == loadBtn)              showLoadWindow();
    else if (t == loadAndGoBtn)         showLoadAndGoWindow();
    else if (t == setMainConductorBtn)  setAsMainConductor();
    else if (t == renumberCuesBtn)      renumberCues();
    else if (t == tempMergeTrack || t == tempMergeNoTrack)
    {
        // The main programmer as it is: a merge never creates one.
        if (auto* input = UserInputManager::getInstanceWithoutCreating())
            tempMergeProgrammer (input->getProgrammer (false), t == tempMergeTrack);
    }
    else if (t == cleanAllBtn || t == regroupAllBtn)
    {
        // Edits of the cues' command lists: on the message thread.
        const bool clean = t == cleanAllBtn;
        auto run = [clean] (Cuelist& cl)
        {
            for (auto* c : cl.cues.getItemsArray())
                clean ? c->cleanUnused() : c->regroup();
        };
        if (MessageManager::existsAndIsCurrentThread())
            run (*this);
        else
            MessageManager::callAsync ([self = selfRef, run]
            {
                if (auto* cl = dynamic_cast<Cuelist*> (self.get()))
                    run (*cl);
            });
    }
}

//==============================================================================
// Time code
void Cuelist::updateTimecodeMap()
{
    std::map<int, WeakReference<ControllableContainer>> map;
    for (auto* cue : cues.getItemsArray())
        if (auto* timecodes = cue->timecodes.getIfMade())
            for (auto* t : timecodes->getItemsArray())
                if (t->enabled->boolValue())
                    map[t->getFrameCount()] = cue->getWeakRef();   // a later cue wins a tie

    const ScopedLock sl (timecodeLock);
    timecodeCues.swap (map);
    lastFiredTimecode = -1;
}

void Cuelist::updateTimecodeInterface()
{
    auto* target = dynamic_cast<Interface*> (timecodeInterfaceParam->getLinkedContainer());
    auto* current = dynamic_cast<Interface*> (timecodeInterface.get());
    timecodeEnabled = timecodeInterfaceParam->enabled;

    if (current == target)
        return;
    if (current != nullptr)
        current->removeTimecodeListener (this);
    timecodeInterface = target;
    if (target != nullptr)
        target->addTimecodeListener (this);

    const ScopedLock sl (timecodeLock);
    lastFiredTimecode = -1;
}

Interface* Cuelist::getTimecodeInterface()
{
    return dynamic_cast<Interface*> (timecodeInterface.get());
}

std::map<int, Cue*> Cuelist::getTimecodeMap()
{
    std::map<int, Cue*> result;
    const ScopedLock sl (timecodeLock);
    for (auto& [frames, cue] : timecodeCues)
        if (auto* c = dynamic_cast<Cue*> (cue.get()))
            result[frames] = c;
    return result;
}

void Cuelist::onControllableStateChanged (Controllable* c)
{
    ConsolePlaybackItem::onControllableStateChanged (c);
    if (c == timecodeInterfaceParam)
        timecodeEnabled = timecodeInterfaceParam->enabled;
}

void Cuelist::timecodeUpdated (int frames)
{
    if (! timecodeEnabled)
        return;

    WeakReference<ControllableContainer> target;
    {
        const ScopedLock sl (timecodeLock);
        auto it = timecodeCues.upper_bound (frames);
        if (it == timecodeCues.begin())
        {
            lastFiredTimecode = -1;   // before the first trigger
            return;
        }
        --it;
        if (it->first == lastFiredTimecode)
            return;
        lastFiredTimecode = it->first;
        target = it->second;
    }

    // The cue is only read on the message thread, where cues are deleted.
    auto fire = [self = selfRef, target]
    {
        auto* cl = dynamic_cast<Cuelist*> (self.get());
        auto* cue = dynamic_cast<Cue*> (target.get());
        if (cl != nullptr && cue != nullptr && cue->getCuelist() == cl && cl->getCurrentCue() != cue)
            cl->userGoCue (cue);
    };
    if (MessageManager::existsAndIsCurrentThread())
        fire();
    else
        MessageManager::callAsync (fire);
}

Cue* Cuelist::getChosenNextCue()
{
    const SpinLock::ScopedLockType sl (chosenNextCueLock);
    return dynamic_cast<Cue*> (chosenNextCue.get());
}

//==============================================================================
void Cuelist::exportConductorAsHTML()
{
    FileChooser chooser ("Save conductor as HTML", File::getCurrentWorkingDirectory(), "*.html", true);
    if (! chooser.browseForFileToSave (true))
        return;
    CuelistHTMLExport::writeToFile (*this, chooser.getResult());
}
