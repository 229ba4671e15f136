/*
 * Records the changes of a set of targets into the current record and plays them back in time. The
 * triggers drive a status of idle, recording or playing: while recording, listeners on the targets
 * pass each change to recordKey; while playing, a thread advances Play Progression by the measured
 * time and applies the keys it has passed. Each target has a play index marking its next key. The
 * record pointer is swapped under the lock that recordKey takes, and playback is stopped before
 * the swap. On load, targets and records are read first, the current record is chosen, and links
 * still open are settled once the whole file is loaded.
 */
namespace juce
{

Parrot::Parrot() : BaseItem ("Parrot", true)
{
    // Seconds, from a replaceable source; now() falls back to the same timer if this is emptied.
    clock = [] { return Time::getMillisecondCounterHiRes() / 1000.0; };

    currentRecordParam = new EnumParameter ("Current Record", "The record to use for recording/playing");
    addControllable (currentRecordParam);

    status = new EnumParameter ("Status", "The status of this parrot");
    // Each option carries its Status value as data, which is how setStatus picks the option.
    status->addOption ("Idle", (int) idle)->addOption ("Recording", (int) recording)->addOption ("Playing", (int) playing);
    addControllable (status);
    status->setFeedbackOnly (true);

    startRecordTrigger = addTrigger ("Start Record", "");
    stopRecordTrigger = addTrigger ("Stop Record", "");
    playTrigger = addTrigger ("Play", "");
    pauseTrigger = addTrigger ("Pause", "");
    stopTrigger = addTrigger ("Stop", "");

    trimToFirstData = addBoolParameter ("Trim To First Data", "If checked, this will shift all timings so it starts at the first animated parameter key.", false);
    trimToLastData = addBoolParameter ("Trim to Last Data", "If checked, this will clip the length of this record to the last recorded data time", false);
    forceStartValue = addBoolParameter ("Force Start Value", "If checked, this will store a key for every parameter when starting recording", true);

    playProgression = new FloatParameter ("Play Progression", "This is the time of the record playback", 0.0, 0.0, (double) std::numeric_limits<int>::max());
    addControllable (playProgression);
    playProgression->setFeedbackOnly (true);

    loop = addBoolParameter ("Loop", "Loop indefinitely the playback", false);

    targetsContainer.userCanAddControllables = true;
    targetsContainer.userAddableTypes = StringArray ("Target");
    addChildContainer (&targetsContainer);
    addChildContainer (&records);
    records.addManagerListener (this);

    if (auto* engine = Engine::mainEngine)
        engine->addEngineListener (this);

    updateTriggerStates();
}

Parrot::~Parrot()
{
    // The thread goes first, because it uses the targets, the record and the play indices.
    stopPlaybackThread();
    listenToTargets (false);
    records.removeManagerListener (this);
    playIndices.clear();
}

double Parrot::now() const
{
    return clock != nullptr ? clock() : Time::getMillisecondCounterHiRes() / 1000.0;
}

double Parrot::getCurrentTime() const
{
    return now() - recordStartTime.load();
}

//==============================================================================
TargetParameter* Parrot::getTargetParameterFor (Controllable* c)
{
    if (c == nullptr)
        return nullptr;

    const ScopedLock sl (targetsContainer.controllables.getLock());
    for (auto* member : targetsContainer.controllables)
        if (auto* tp = dynamic_cast<TargetParameter*> (member))
            if (tp->getLinkedTarget() == c)
                return tp;
    return nullptr;
}

bool Parrot::refusesTarget (Controllable* c) const
{
    if (c == nullptr || ! c->feedbackOnly)
        return false;

    NLOGWARNING (niceName, "This parameter is read only, so it can't be parroted");
    return true;
}

TargetParameter* Parrot::addTarget (Controllable* c)
{
    if (refusesTarget (c))
        return nullptr;

    // A target is held once. Null finds no match, so addTarget (nullptr) makes a new empty target
    // parameter on each call, which loadTarget relies on.
    if (auto* existing = getTargetParameterFor (c))
        return existing;

    auto* tp = new TargetParameter ("Target " + String (targetsContainer.controllables.size()), "");
    targetsContainer.addControllable (tp);
    tp->removable = true;
    tp->setTargetControllable (c, false);
    return tp;
}

// Gives a copy, so callers can loop without holding the list's lock. Target parameters without a
// linked object, or linked to a read-only one, are left out. The pointers are bare and do not keep
// their objects alive.
Array<Controllable*> Parrot::getTargets()
{
    Array<Controllable*> result;
    const ScopedLock sl (targetsContainer.controllables.getLock());
    for (auto* member : targetsContainer.controllables)
        if (auto* tp = dynamic_cast<TargetParameter*> (member))
            if (auto* c = tp->getLinkedTarget(); c != nullptr && ! c->feedbackOnly)
                result.add (c);
    return result;
}

void Parrot::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable* c)
{
    // A target parameter links by itself when its address comes to exist (a
    // target loaded before its object, an address typed in): the link meets
    // the same refusal as addTarget, and the parameter is left empty.
    if (cc != &targetsContainer)
        return;

    if (auto* tp = dynamic_cast<TargetParameter*> (c))
        if (refusesTarget (tp->getLinkedTarget()))
            tp->setTargetControllable (nullptr);
}

//==============================================================================
void Parrot::setStatus (Status s)
{
    // Set before the listeners are attached, because recordKey drops whatever arrives while the
    // state is not recording.
    state = (int) s;
    status->setValueWithData ((int) s);
    // Entering any other status detaches the listeners, so leaving the recording needs no call of
    // its own.
    listenToTargets (s == recording);
    // Posted, since finishPlayback sets the status from the playback thread.
    postTriggerStates();
}

void Parrot::listenToTargets (bool listen)
{
    const ScopedLock sl (listenLock);

    // The old registrations are always undone first, so starting twice does not register a target
    // twice. Targets deleted meanwhile are null here and match neither cast.
    for (auto& ref : listenedTargets)
    {
        if (auto* p = dynamic_cast<Parameter*> (ref.get()))
            p->removeParameterListener (this);
        else if (auto* t = dynamic_cast<Trigger*> (ref.get()))
            t->removeTriggerListener (this);
    }
    listenedTargets.clear();

    if (! listen)
        return;

    // Targets added later are heard from the next recording on.
    for (auto* c : getTargets())
    {
        if (auto* p = dynamic_cast<Parameter*> (c))
            p->addParameterListener (this);
        else if (auto* t = dynamic_cast<Trigger*> (c))
            t->addTriggerListener (this);
        else
            continue;
        listenedTargets.add (c);
    }
}

void Parrot::startRecording()
{
    if (currentRecord.load() == nullptr)
    {
        if (records.getNumItems() > 0)
        {
            NLOGWARNING (niceName, "Can't start recording, Current Record is not set");
            return;
        }

        // As the only record, it becomes current.
        records.addItem (nullptr, var(), true, true);
    }

    auto* record = currentRecord.load();
    // Adding a record does not make it current while this item is loading its data, so it can
    // still be null.
    if (record == nullptr)
        return;

    {
        const ScopedLock sl (recordLock);
        // Under the lock of recordKey, so no key lands between the clearing and the new time
        // origin.
        record->clearKeys();
        recordStartTime = now();
    }

    setStatus (recording);

    // Stored at time 0 straight into the record, so playback begins from the values the targets
    // had when recording started.
    if (forceStartValue->boolValue())
        for (auto* c : getTargets())
            if (auto* p = dynamic_cast<Parameter*> (c))
                record->addKey (p, 0.0, recordedValueOf (*p));
}

void Parrot::recordKey (Controllable* c, const var& value)
{
    const ScopedLock sl (recordLock);
    auto* record = currentRecord.load();
    // Checked under the lock: a change that arrives after the recording stopped, or without a
    // record, is dropped.
    if (state.load() != recording || record == nullptr)
        return;

    // The first key moves the time origin to itself. With a recording started at 10 s and a first
    // change at 12.5 s, that key lands at about 0 and one at 13 s at about 0.5. Start values
    // already stored count as keys, and the origin then stays.
    if (! record->hasKeys() && trimToFirstData->boolValue())
        recordStartTime = now();

    record->addKey (c, getCurrentTime(), value);
}

var Parrot::recordedValueOf (Parameter& p)
{
    // An enum keeps (and saves) its option's key; its getValue answers the data.
    if (auto* e = dynamic_cast<EnumParameter*> (&p))
        return e->getValueKey();
    return p.getValue();
}

void Parrot::onListenedParameterChanged (Parameter* p)
{
    recordKey (p, recordedValueOf (*p));
}

void Parrot::onListenedTriggerFired (Trigger* t)
{
    // A trigger has no value; its key marks only the moment, and applyKey ignores the value for
    // it.
    recordKey (t, var());
}

void Parrot::onTriggerFired (Trigger* t)
{
    // The parrot's own triggers and the recorded target triggers arrive through this same
    // callback; the parent tells them apart.
    if (t->parentContainer.get() == this)
        BaseItem::onTriggerFired (t);
    else if (! isClearing && ! isBeingDestroyed)
        onListenedTriggerFired (t);
}

void Parrot::stopRecording()
{
    // Idle first, so no further key enters the record while its length is settled.
    setStatus (idle);

    auto* record = currentRecord.load();
    if (record == nullptr)
        return;

    // The length runs to the moment of stopping: started at 10 s, last key at 14 s, stopped at 16
    // s gives 6 s. With the option on, the record's own length is kept.
    if (! trimToLastData->boolValue())
        record->setTotalTime (getCurrentTime());
    playProgression->setRange (0.0, record->getTotalTime());
}

//==============================================================================
void Parrot::markTargetsPlayed (bool played)
{
    for (auto* c : getTargets())
    {
        c->isPlayedByParrot = played;
        WeakReference<Controllable> ref (c);
        callOnMessageThread (ref, [ref] { ref.get()->notifyStateChanged(); });
    }
}

// Continues from the current Play Progression and play indices. After a pause the keys already
// applied are not applied again; after a stop both are back at the start.
void Parrot::startPlaying()
{
    auto* record = currentRecord.load();
    if (record == nullptr)
        return;

    // A playback that ended by itself may still be leaving its thread.
    stopPlaybackThread();

    // The record may have changed length since it became current (an edit, a load).
    playProgression->setRange (0.0, record->getTotalTime());

    // Set before the thread starts, because finishPlayback does nothing unless the state is
    // playing.
    setStatus (playing);
    markTargetsPlayed (true);
    // Must be set before the thread starts, as runPlayback measures its first step from it.
    playStartTime = now();
    playback.startThread();
}

void Parrot::stopPlaybackThread()
{
    // The playback thread would wait for its own end for ever.
    if (Thread::getCurrentThread() == &playback)
        return;

    // The flag is set before notify(), so a thread woken from its pause between steps sees it at
    // once. The wait has no time limit: after this call no step is running.
    playback.signalThreadShouldExit();
    playback.notify();
    playback.waitForThreadToExit (-1);
}

void Parrot::pausePlaying()
{
    // Position and play indices are left alone, which is what lets startPlaying resume.
    stopPlaybackThread();
    setStatus (idle);
    markTargetsPlayed (false);
}

void Parrot::stopPlaying()
{
    // Nothing below may run beside a playback step, which changes the same position and indices.
    stopPlaybackThread();
    playProgression->setValue (0.0);
    applyProgression (0.0f);
    resetPlayIndices();
    setStatus (idle);
    markTargetsPlayed (false);
}

void Parrot::runPlayback()
{
    double previous = playStartTime;

    while (! playback.threadShouldExit())
    {
        // Taken before the step, so the time spent in the step and in the wait counts towards the
        // next one. Steps at 5.000 and 5.013 s advance by 0.013 s, whatever the nominal wait.
        const double step = now();
        if (! runPlaybackStep (step - previous))
            return;

        playback.wait (10);
        previous = step;
    }
}

bool Parrot::runPlaybackStep (double elapsed)
{
    // The targets are bare pointers into the tree, which the message thread
    // changes and deletes: a step holds that thread's lock, so no target goes
    // while it is set. A stop request makes the lock give up; whoever asked
    // for the stop finishes the playback.
    const ScriptStructureLock treeLock;
    if (! treeLock.lockWasGained() || playback.threadShouldExit())
        return false;

    // advancePlayback uses the record without a null test, so this one must come first.
    if (currentRecord.load() != nullptr && advancePlayback (elapsed))
        return true;

    finishPlayback();
    return false;
}

bool Parrot::advancePlayback (double elapsed)
{
    // The position lives in the parameter itself, so a value set there between two steps is where
    // playback goes on.
    auto* record = currentRecord.load();
    float position = playProgression->floatValue() + (float) elapsed;
    const double total = record->getTotalTime();

    if ((double) position > total)
    {
        // The position is about to go back, so the indices must return to the first keys or none
        // of them would be applied again.
        resetPlayIndices();

        // A record of no length has nothing to loop over: it plays once.
        if (! loop->boolValue() || total <= 0.0)
        {
            // A finished playback goes back to position 0 and applies the keys stored there.
            playProgression->setValue (0.0);
            applyProgression (0.0f);
            return false;
        }

        // Keeps the overshoot, so the loop does not drift: a position of 4.5 in a record of 4 s
        // becomes 0.5.
        position = std::fmod (position, (float) total);
    }

    playProgression->setValue (position);
    applyProgression (position);
    return true;
}

void Parrot::finishPlayback()
{
    // Whoever changed the status already has finished the playback, and it must not be done twice.
    if (state.load() != playing)
        return;

    setStatus (idle);
    markTargetsPlayed (false);
}

// Finds the target's index or adds one at 0, so a target that joins during playback first receives
// all its keys up to the current position. Entries of deleted targets are null and match no live
// one. Use the reference before the next call, as adding an entry may move the others.
int& Parrot::playIndexFor (Controllable* target)
{
    for (auto& entry : playIndices)
        if (entry.first.get() == target)
            return entry.second;

    playIndices.push_back ({ target, 0 });
    return playIndices.back().second;
}

void Parrot::resetPlayIndices()
{
    playIndices.clear();
}

void Parrot::applyKey (Controllable* target, const var& value)
{
    if (auto* p = dynamic_cast<Parameter*> (target))
    {
        p->setValue (value);
        return;
    }

    // Triggers fire on the message thread, in key order: posted, though the
    // step holds that thread's lock.
    if (dynamic_cast<Trigger*> (target) != nullptr)
    {
        // The trigger may be deleted before the posted call runs.
        WeakReference<Controllable> ref (target);
        auto fire = [ref]
        {
            if (auto* t = static_cast<Trigger*> (ref.get()))
                t->trigger();
        };

        // Without a message manager there is no queue to post to, so the trigger fires on the
        // spot.
        if (MessageManager::getInstanceWithoutCreating() != nullptr)
            MessageManager::callAsync (fire);
        else
            fire();
    }
}

void Parrot::applyProgression (float position)
{
    auto* record = currentRecord.load();
    if (record == nullptr)
        return;

    for (auto* target : getTargets())
    {
        int& index = playIndexFor (target);
        record->withKeys (target, [&] (const Array<ParrotRecord::Key>& keys)
        {
            // Applies every key passed since the last call, and relies on the keys being in time
            // order. With keys at 0, 0.5 and 1.2, an index of 1 and a position of 1.3, the last
            // two are applied in turn and the index ends at 3.
            while (index < keys.size() && keys.getReference (index).time <= (double) position)
                applyKey (target, keys.getReference (index++).value);
        });
    }
}

//==============================================================================
void Parrot::setCurrentRecord (ParrotRecord* r)
{
    // Choosing the current record again does not interrupt its playback.
    if (r == currentRecord.load())
        return;

    // Before the swap, so the playback thread never sees the pointer change under it.
    stopPlaying();

    if (currentRecord.load() != nullptr)
    {
        markTargetsPlayed (false);
        playIndices.clear();
    }

    {
        // The lock of recordKey, so a key being stored goes wholly to the old record.
        const ScopedLock sl (recordLock);
        currentRecord = r;
    }

    if (r != nullptr)
    {
        resetPlayIndices();
        playProgression->setRange (0.0, r->getTotalTime());
    }

    playProgression->setValue (0.0);
    updateTriggerStates();
}

void Parrot::updateTriggerStates()
{
    // Read when this runs, not when it was posted, so after quick status changes the triggers show
    // the latest one.
    const int s = state.load();
    startRecordTrigger->setEnabled (s == idle);
    stopRecordTrigger->setEnabled (s == recording);
    playTrigger->setEnabled (s == idle && currentRecord.load() != nullptr);
    pauseTrigger->setEnabled (s == playing);
    stopTrigger->setEnabled (s == playing);
}

void Parrot::postTriggerStates()
{
    // The parrot may be deleted before the posted update runs.
    WeakReference<ControllableContainer> ref (this);
    callOnMessageThread (ref, [this] { updateTriggerStates(); });
}

void Parrot::updateRecordOptions()
{
    // Clearing and refilling the options can change the parameter's value; the flag keeps
    // onOwnParameterChangedInternal from taking that for a choice of record.
    const ScopedValueSetter<bool> rebuilding (rebuildingOptions, true);

    currentRecordParam->clearOptions();
    int index = 0;
    // The option's data is the record's position in the list, which onOwnParameterChangedInternal
    // reads back, so the options must be rebuilt whenever records come or go.
    for (auto* r : records.getItemsArray())
        currentRecordParam->addOption (r->niceName, index++, false);

    if (auto* r = currentRecord.load())
        currentRecordParam->setValueWithKey (r->niceName);
}

//==============================================================================
void Parrot::onOwnTriggerFired (Trigger* t)
{
    BaseItem::onOwnTriggerFired (t);

    if (t == startRecordTrigger)        startRecording();
    else if (t == stopRecordTrigger)    stopRecording();
    else if (t == playTrigger)          startPlaying();
    else if (t == pauseTrigger)         pausePlaying();
    else if (t == stopTrigger)          stopPlaying();
}

void Parrot::onOwnParameterChangedInternal (Parameter* p)
{
    // "Play Progression" applies no keys here: its changes from the playback
    // thread reach this handler later, on the message thread; whoever moves
    // the position applies the keys itself.
    if (p != currentRecordParam || rebuildingOptions)
        return;

    const int index = (int) currentRecordParam->getValueData();
    setCurrentRecord (records.getItemAt (index));
}

//==============================================================================
void Parrot::onRecordsAdded()
{
    // loadItemData chooses the current record and builds the options itself, once all records are
    // there.
    if (isCurrentlyLoadingData)
        return;

    // Only a first record becomes current by itself; later ones leave the choice alone.
    if (records.getNumItems() == 1)
        setCurrentRecord (records.getItemAt (0));
    updateRecordOptions();
}

void Parrot::itemWasAdded (ParrotRecord*)               { onRecordsAdded(); }
void Parrot::itemsWereAdded (Array<ParrotRecord*>)      { onRecordsAdded(); }

void Parrot::itemWasRemoved (ParrotRecord* r)
{
    itemsWereRemoved ({ r });
}

void Parrot::itemsWereRemoved (Array<ParrotRecord*> removed)
{
    // currentRecord is a bare pointer, so a removed record has to be let go here.
    if (removed.contains (currentRecord.load()))
        setCurrentRecord (nullptr);
    updateRecordOptions();
}

//==============================================================================
var Parrot::getJSONData (bool includeNonOverriden)
{
    var data = BaseItem::getJSONData (includeNonOverriden);
    auto* object = data.getDynamicObject();
    if (object == nullptr)
        return data;

    // An empty target names nothing: it is not saved (and not loaded).
    var targets;
    {
        const ScopedLock sl (targetsContainer.controllables.getLock());
        for (auto* member : targetsContainer.controllables)
            if (auto* tp = dynamic_cast<TargetParameter*> (member); tp != nullptr && tp->stringValue().isNotEmpty())
                targets.append (tp->getValue());
    }

    // Without targets this is a void value, not an empty array; loadItemData finds no array in it
    // and adds nothing.
    object->setProperty ("targets", targets);
    object->setProperty (records.shortName, records.getJSONData());
    return data;
}

ParrotRecord* Parrot::findSavedCurrentRecord (const var& data)
{
    // The saved key of "Current Record", read from the file: the options it
    // names did not exist yet when the parameter loaded.
    String savedKey;
    if (auto* parameters = data.getProperty ("parameters", var()).getArray())
        for (auto& p : *parameters)
            if (p.getProperty ("controlAddress", var()).toString() == currentRecordParam->getControlAddress (this))
                savedKey = p.getProperty ("value", var()).toString();

    for (auto* r : records.getItemsArray())
        if (r->niceName == savedKey)
            return r;
    // Used when nothing was saved or the saved name matches no record.
    return records.getItemAt (0);
}

void Parrot::loadItemData (var data)
{
    if (auto* targets = data.getProperty ("targets", var()).getArray())
        for (auto& t : *targets)
            loadTarget (t.toString());

    records.loadJSONData (data.getProperty (records.shortName, var()), false);
    updateRecordOptions();
    setCurrentRecord (findSavedCurrentRecord (data));
    // The second call selects the option of the record just made current; the first ran before
    // that choice.
    updateRecordOptions();
}

void Parrot::loadTarget (const String& address)
{
    // An empty entry names nothing (older files kept one for a refused target).
    if (address.isEmpty())
        return;

    auto* root = Engine::mainEngine;
    if (auto* c = root != nullptr ? root->getControllableForAddress (address, true) : nullptr)
    {
        addTarget (c);
        return;
    }

    // An address that does not resolve yet (its object loads later) keeps its
    // text: the target parameter links it once it exists.
    if (auto* tp = addTarget (nullptr))
    {
        tp->setValue (address);
        // Only a file load ends in fileLoaded(), which works through this list. Outside one,
        // onDescendantControllableChangedInternal deals with a refused link.
        if (root != nullptr && root->isLoadingFile)
            targetsLinkedAfterLoad.add (tp);
    }
}

void Parrot::dropTargetsRefusedAfterLoad()
{
    // A target the file named but that exists only now meets the refusal of
    // addTarget, and leaves no target parameter, as a refused one that
    // resolved while loading leaves none. Those still unresolved stay.
    auto* root = Engine::mainEngine;
    for (auto& ref : targetsLinkedAfterLoad)
    {
        // Held weakly, since a target parameter may have been removed during the rest of the load.
        auto* tp = dynamic_cast<TargetParameter*> (ref.get());
        if (tp == nullptr)
            continue;

        const String address = tp->stringValue();
        auto* c = tp->getLinkedTarget();
        // The parameter may not have linked itself yet although its object exists, so the address
        // is looked up here. If that finds nothing, c stays null, is not refused, and the
        // parameter is kept.
        if (c == nullptr && root != nullptr && address.isNotEmpty())
            c = root->getControllableForAddress (address, true);

        // Emptied: its link was refused already (and said so).
        if (address.isEmpty() || refusesTarget (c))
            targetsContainer.removeControllable (tp);
    }
    // Emptied so that the next load does not go through these again.
    targetsLinkedAfterLoad.clear();
}

void Parrot::fileLoaded()
{
    // Objects that load after this parrot exist by now, so records and targets can settle what
    // they could not resolve earlier.
    records.forEachItem ([] (ParrotRecord* r) { r->resolvePending(); });
    dropTargetsRefusedAfterLoad();
}

} // namespace juce
