/*
 * Turns a list of commands into channel values and plays them over the values coming in from
 * elsewhere. Edits and triggers queue an update, which releases what is active, recomputes the
 * commands and puts the results in activeValues, registering the programmer with each channel.
 * applyToChannelAt then blends a value over the incoming one and notes finished releases, which
 * dropFinishedReleases erases. Locks nest in the order structure lock, programmer lock, command or
 * value lock, finishedLock. Clearing and cleaning asked for on another thread are posted to the
 * message thread.
 */
#include "Programmer.h"
#include "ProgrammerManager.h"
#include "ProgrammerCommandLine.h"
#include "Definitions/DataTransferManager/DataTransferManager.h"
#include "Brain.h"
#include "UserInputManager.h"
#include "Definitions/Encoders/Encoders.h"
#include "Definitions/Encoders/EncodersMult.h"
#include "UI/InputPanel.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include <set>

using namespace juce;

const ConsoleItemKind Programmer::kind { "Programmer", "Id of this Programmer", "Name of this programmer", "New programmer" };

namespace
{
    // Shared by Param A and Param B, so both offer the same kinds of object.
    void addTargetOptions (EnumParameter* p)
    {
        p->addOption ("None", "")->addOption ("Fixture", "fixture")->addOption ("Group", "group")
         ->addOption ("Preset", "preset")->addOption ("Cuelist", "cuelist")->addOption ("Effect", "effect")
         ->addOption ("Carousel", "carousel")->addOption ("Mapper", "mapper")
         ->addOption ("Virtual button", "virtualbutton")->addOption ("Virtual fader column", "virtualfadercol")
         ->addOption ("Virtual fader element", "virtualfaderelement");
    }

    // A last value of -1 means that the channel goes back to the incoming value, and an empty list
    // counts the same. An exact comparison works, since a float holds -1 without rounding.
    bool isRelease (const ChannelValue& v)
    {
        return v.values.isEmpty() || v.values.getLast() == -1.0f;
    }
}

Programmer::Programmer (var params)
    : ConsolePlaybackItem (params, kind)
{
    saveAndLoadRecursiveData = true;
    editorIsCollapsed = false;
    userCanRename = false;

    updateName();

    layer = new IntParameter ("Layer", "Higher layer, higer priority", 1, 1, std::numeric_limits<int>::max());
    addControllable (layer);

    editionMode = new EnumParameter ("Edition mode", "mode of edition");
    editionMode->addOption ("Not timed", "notTimed")->addOption ("Timed", "timed")->addOption ("Blind", "blind");
    addControllable (editionMode);

    // In seconds: releaseLocked multiplies by 1000, so 2.5 fades for 2500 ms.
    releaseTime = new FloatParameter ("Release time", "Fade time when release values", 0, 0, 2147483647.0);
    addControllable (releaseTime);

    goBtn = addTrigger ("GO", "trigger this Programmer");
    releaseBtn = addTrigger ("Release", "release this programmer");
    recordBtn = addTrigger ("Record", "Record the content of this programmer in something");
    clearAllBtn = addTrigger ("Clear All", "Clear and reset this programmer");
    cleanBtn = addTrigger ("Clean", "Clean the duplicates commands in this cue.");
    highlight = addBoolParameter ("Highlight", "Highlite the current command", false);

    commandLine.editorIsCollapsed = true;
    commandLine.saveAndLoadRecursiveData = true;
    cliActionType = new EnumParameter ("Action type", "What kind of action do you wanna do ?");
    cliActionType->addOption ("None", "")->addOption ("Copy", "copy")->addOption ("Move", "move")
                 ->addOption ("Record", "record")->addOption ("Merge", "merge")->addOption ("Replace", "replace")
                 ->addOption ("Edit", "edit")->addOption ("Load content", "loadcontent")->addOption ("Delete", "delete")
                 ->addOption ("Set Another", "setanother");
    // The command line's controls belong to a child container, so their changes arrive in
    // onDescendantControllableChangedInternal and not among the programmer's own.
    commandLine.addControllable (cliActionType);
    cliParamAType = new EnumParameter ("Param A type", "What kind of object do you want to target");
    addTargetOptions (cliParamAType);
    commandLine.addControllable (cliParamAType);
    cliParamAId = new IntParameter ("Param A ID", "ID of first param", 0, 0, std::numeric_limits<int>::max());
    commandLine.addControllable (cliParamAId);
    cliParamBType = new EnumParameter ("Param B type", "second object type");
    addTargetOptions (cliParamBType);
    commandLine.addControllable (cliParamBType);
    cliParamBId = new IntParameter ("Param B ID", "second object id for copy, move", 0, 0, std::numeric_limits<int>::max());
    commandLine.addControllable (cliParamBId);
    cliGo = commandLine.addTrigger ("GO", "Execute this command");
    commandLineGrammar = std::make_unique<ProgrammerCommandLine> (*this);

    timing.removeCueTimingOption();
    addChildContainer (&timing);
    addChildContainer (&commands);
    addChildContainer (&commandLine);

    // Only a programmer made without params gets a first command; otherwise an extra one would sit
    // beside those that its data brings.
    if (params.isVoid())
        commands.addItem();

    // Comes last, when all parameters and containers exist, because the Brain can hand the
    // programmer to other threads once it is registered.
    if (auto* brain = Brain::getInstance())
        brain->registerProgrammer (this, id->intValue());
}

Programmer::~Programmer()
{
    // An engine pass in progress ends before anything is taken apart. Being the outermost lock, it
    // also has to come before the programmer's own.
    holdStructureLock();
    // From here queueUpdate, updateFromCycle and subFixtureDeleted do nothing, so callbacks during
    // the teardown cannot bring the programmer back into use.
    isDeleting = true;
    // Weak references turn null now, so calls already posted to the message thread find no
    // programmer and return.
    masterReference.clear();

    if (auto* brain = Brain::getInstanceWithoutCreating())
    {
        brain->unregisterProgrammer (this);
        brain->removeFromPendingLists (this);
    }

    {
        // Each active channel holds a pointer to this programmer. It is withdrawn and the channel
        // marked dirty, so its output is worked out again without the programmer.
        const ScopedLock sl (lock);
        for (auto& [channel, value] : activeValues)
        {
            channel->removeProgrammer (this);
            channel->isDirty = true;
        }
        activeValues.clear();
        computedValues.clear();
        channelCommands.clear();
        currentCommand = nullptr;
    }

    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        input->programmerDeleted (this);
    // The encoder rows belong to the message thread: elsewhere a rebuild is only scheduled, here
    // the rows can drop the programmer at once.
    if (! MessageManager::existsAndIsCurrentThread())
        EncodersMult::rebuildCommandRowsLater();
    else if (auto* mult = EncodersMult::getInstanceWithoutCreating())
        mult->programmerDeleted (this);

    // Out of the pending lists for good: clearing must not queue it again.
    clearCommands (false);
}

//==============================================================================
void Programmer::updateName()
{
    // Null while the programmer is not in a manager, as during construction: the name is then set
    // without sorting or short names.
    auto* manager = dynamic_cast<ProgrammerManager*> (parentContainer.get());
    if (manager != nullptr)
        manager->reorderItems();
    setNiceName (getComputedName());
    if (manager != nullptr)
        manager->refreshShortNames();
}

String Programmer::getComputedName()
{
    return id->stringValue() + " - " + userName->stringValue();
}

// The shown name is always built from ID and user name, so any other name is put back. Comparing
// first ends the chain of rename callbacks once the two agree.
void Programmer::onRenamedInternal()
{
    if (niceName != getComputedName())
        setNiceName (getComputedName());
}

// Reads an atomic copy of "Layer" that onOwnParameterChangedInternal maintains, so a sort on the
// engine side needs no access to the parameter.
int Programmer::getLayer()
{
    return layerMirror.load (std::memory_order_relaxed);
}

// Being main is a matter of registration: the programmer found under ID 1.
bool Programmer::isMainProgrammer()
{
    auto* brain = Brain::getInstanceWithoutCreating();
    return brain != nullptr && brain->getProgrammerById (1) == this;
}

// Only asks for an update; values change when the cycle later calls updateFromCycle.
void Programmer::queueUpdate()
{
    if (isDeleting)
        return;
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->queueProgrammerUpdate (this);
}

namespace
{
    // Bounds may come in either order: from 5 thru 2 covers 2 to 5. Without thru only the first ID
    // counts and the second is ignored.
    bool inRange (int id, int from, bool thru, int to)
    {
        if (! thru)
            return id == from;
        return jmin (from, to) <= id && id <= jmax (from, to);
    }
}

// Matches by ID range alone, so a group inside a thru range counts even if no such group exists
// yet.
bool Programmer::usesGroup (int groupId)
{
    for (auto* c : commands.getItemsArray())
        for (auto* s : c->selection.getItemsArray())
            if (s->targetType.getValueDataAsStringIfMade() == "group"
                && inRange (groupId, s->valueFrom->intValue(), s->thru.boolValueIfMade(), s->valueTo.intValueIfMade()))
                return true;
    return false;
}

bool Programmer::usesPreset (int presetId)
{
    for (auto* c : commands.getItemsArray())
        for (auto* v : c->values.getItemsArray())
            if (v->presetOrValue.getValueDataAsStringIfMade() == "preset"
                && inRange (presetId, v->presetIdFrom.intValueIfMade(), v->thru.boolValueIfMade(), v->presetIdTo.intValueIfMade()))
                return true;
    return false;
}

void Programmer::refreshMainIfUsesGroup (int groupId)
{
    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        if (auto* p = input->getProgrammer (false))
            if (p->usesGroup (groupId))
                p->queueUpdate();
}

// Presets call this at every edit, so the usage test keeps unrelated edits from recomputing the
// programmer.
void Programmer::refreshMainIfUsesPreset (int presetId)
{
    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        if (auto* p = input->getProgrammer (false))
            if (p->usesPreset (presetId))
                p->queueUpdate();
}

// Loading and clearing take fixtures away in bulk as well; the early returns keep that from
// clearing the programmer or creating one midway.
void Programmer::clearMainAfterPatchRemoval()
{
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr || brain->isLoading || brain->isClearing)
        return;
    // The engine's own teardown.
    if (Engine::mainEngine == nullptr || Engine::mainEngine->isClearing)
        return;

    auto* input = UserInputManager::getInstance();
    if (input == nullptr)
        return;

    // An undo or redo cannot hold the creation of a programmer as a step of
    // its own: then only an existing one is cleared.
    if (auto* um = UndoMaster::getInstanceWithoutCreating(); um != nullptr && um->isPerformingUndoRedo())
    {
        if (auto* p = input->getProgrammer (false))
            p->clearAll();
        return;
    }

    // The operator's own "ClearAll": it makes the main programmer when missing.
    input->processInput ("ClearAll");
}

Command* Programmer::getCurrentCommand() const
{
    return static_cast<Command*> (currentCommand.get());
}

void Programmer::setCurrentCommand (Command* c)
{
    const ScopedLock sl (lock);
    currentCommand = c;
}

// True means that the work was handed over and the caller must return; false means that the caller
// runs it itself, either on the message thread already or with no message manager. The weak
// reference covers a programmer deleted before its turn.
bool Programmer::postIfNotMessageThread (std::function<void (Programmer&)> f)
{
    if (MessageManager::getInstanceWithoutCreating() == nullptr || MessageManager::existsAndIsCurrentThread())
        return false;

    WeakReference<Programmer> self (this);
    MessageManager::callAsync ([self, f]
    {
        if (auto* p = self.get())
            f (*p);
    });
    return true;
}

//==============================================================================
void Programmer::updateFromCycle (double now)
{
    if (! isDeleting)
        update (now);
}

// Pairs with unlockAfterCycle. While it is held, no other thread can insert into or erase from
// activeValues, which the slots used by applyToChannelAt depend on.
void Programmer::lockForCycle()
{
    lock.enter();
}

void Programmer::unlockAfterCycle()
{
    // Done with the lock still held, once the channel pass no longer reads slots: erasing earlier
    // would change the map under the pool threads.
    dropFinishedReleases();
    lock.exit();
}

// Commands are merged in list order, so the last one to set a channel wins, and channelCommands
// remembers which it was. Command 1 setting A to 0.2 and command 2 setting A to 0.6 leave 0.6,
// owned by command 2.
void Programmer::computeValues()
{
    // Commands compute under the structure lock: take it before ours.
    const BrainStructureLock structure;
    {
        const ScopedLock sl (lock);
        computedValues.clear();
        channelCommands.clear();

        CommandCaller caller;
        caller.programmerTiming = &timing;

        for (auto* c : commands.getItemsArray())
        {
            c->computeValues (caller);
            // Keeps the command's map still while it is copied. The pointers are shared, not the
            // values duplicated, hence the lock on each value below.
            const ScopedLock cl (c->computeLock);
            for (auto& [channel, value] : c->channelValues)
            {
                computedValues[channel] = value;
                channelCommands[channel] = c;
            }
        }

        // Laid over the finished merge, so a highlighted channel beats whatever the commands gave
        // it. These channels get no entry in channelCommands, and a negative highlightValue leaves
        // a channel alone.
        if (auto* current = highlight->boolValue() ? getCurrentCommand() : nullptr)
        {
            const ScopedLock selectionLock (CommandSelectionManager::getSelectionLock());
            for (auto* sf : current->selection.computedSelectedSubFixtures)
            {
                for (auto* channel : sf->channelsList)
                {
                    if (channel == nullptr || channel->highlightValue < 0)
                        continue;

                    auto& value = computedValues[channel];
                    if (value == nullptr)
                    {
                        value = std::make_shared<ChannelValue>();
                        value->subFixtureChannel = channel;
                    }
                    const ScopedLock vl (value->lock);
                    if (value->values.size() < 2)
                        value->values.add (channel->highlightValue);
                    else
                        value->values.set (1, channel->highlightValue);
                }
            }
        }
    }

    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->layoutProgrammerChanged = true;
}

// Everything active is first turned into a release, then channels that the commands still set are
// overwritten with new values. What remains are the channels dropped since the last update, which
// fade out over the release time.
void Programmer::update (double now)
{
    const BrainStructureLock structure;
    const ScopedLock sl (lock);

    dropFinishedReleases();
    release (now);
    computeValues();

    // Blind stops here: the computed values are fresh for display, but none becomes active.
    if (editionMode->getValueDataAsString() == "blind")
        return;

    const bool timed = editionMode->getValueDataAsString() == "timed";
    const auto t = (int64) now;

    for (auto& [channel, value] : computedValues)
    {
        {
            const ScopedLock vl (value->lock);
            // A channel already under this programmer moves on from its present output, say from
            // 0.4 to 1 without a jump. Otherwise -1 tells applyToChannelAt to start from the
            // incoming value.
            const float start = activeValues.count (channel) > 0 ? channel->currentValue.load() : -1.0f;
            if (value->values.isEmpty())
                value->values.add (start);
            else
                value->values.set (0, start);

            value->startTime = t;
            // With a delay of 1000 and a fade of 2000, a value begun at t waits until t + 1000 and
            // arrives at t + 3000.
            if (timed)
            {
                // 64-bit sums: the clock counts from boot, beyond a float's whole milliseconds.
                value->fadeStartTime = t + (int64) value->delay;
                value->fadeEndTime = value->fadeStartTime + (int64) value->fade;
                value->endReached = false;
            }
            else
            {
                // Equal times make the first pass at or after t take the end value at once.
                value->fadeStartTime = value->fadeEndTime = t;
                value->endReached = true;
            }
        }

        activeValues[channel] = value;
        // The slot can be asked for only after the insertion above; the channel keeps it to reach
        // the value without a search.
        channel->addProgrammer (this, activeValues.slotOf (channel));
        channel->isDirty = true;
    }
}

// The caller holds the programmer's lock. Channels are only collected here, for the caller to mark
// dirty afterwards.
void Programmer::releaseLocked (double now, Array<SubFixtureChannel*>& released)
{
    const auto t = (int64) now;
    const auto end = t + (int64) (releaseTime->floatValue() * 1000.0);

    for (auto& [channel, value] : activeValues)
    {
        float current = 0;
        {
            const ScopedLock vl (value->lock);
            // A release under way keeps its own start and end; renewing it at each update would
            // stretch the fade without end.
            if (isRelease (*value))
                continue;
            current = value->currentValue;
        }

        // A new object takes the place of the old one because commands and computedValues may
        // still share that one. Replacing the mapped value leaves the map's layout as it is.
        auto r = std::make_shared<ChannelValue>();
        r->values = Array<float> { current, -1.0f };
        r->startTime = r->fadeStartTime = t;
        r->fadeEndTime = end;
        r->subFixtureChannel = channel;
        value = r;
        released.add (channel);
    }
}

// Callers without a clock pass 0 and get the Brain's current time.
void Programmer::release (double now)
{
    if (now == 0)
        if (auto* brain = Brain::getInstanceWithoutCreating())
            now = brain->now;

    Array<SubFixtureChannel*> released;
    {
        const ScopedLock sl (lock);
        releaseLocked (now, released);
    }

    for (auto* c : released)
        c->isDirty = true;
}

float Programmer::applyToChannel (SubFixtureChannel* channel, float value, double now, bool& stillActive)
{
    return applyToChannelAt (channel, -1, value, now, stillActive);
}

// Gives the channel's value after this programmer: the incoming value blended towards the target.
// Releasing from 0.8 over an incoming 0.2 gives 0.5 at the midpoint of a linear fade. With no
// entry the input passes through and stillActive becomes false.
float Programmer::applyToChannelAt (SubFixtureChannel* channel, int slot, float value, double now, bool& stillActive)
{
    // Pool threads read the slots side by side; nothing here changes them.
    const auto* found = activeValues.valueAt (channel, slot);
    if (found == nullptr || *found == nullptr)
    {
        stillActive = false;
        return value;
    }

    stillActive = true;
    auto& cv = **found;
    const ScopedLock vl (cv.lock);

    // A negative first or last value stands for the incoming one. It is read afresh at each call,
    // so a release follows a value that is itself still moving.
    float start = value, end = value;
    if (! cv.values.isEmpty())
    {
        if (cv.values.getFirst() >= 0)
            start = cv.values.getFirst();
        if (cv.values.getLast() >= 0)
            end = cv.values.getLast();
    }

    // During the delay the start value is held, and the channel stays dirty so the next cycle
    // comes back to it.
    if (now < (double) cv.fadeStartTime)
    {
        cv.currentValue = start;
        channel->isDirty = true;
        return start;
    }

    if (now >= (double) cv.fadeEndTime)
    {
        cv.progress = 1;
        bool removed = false;
        // A release ends here even when it was marked ended from the start.
        if (isRelease (cv))
        {
            removed = true;
            {
                // Pool threads may finish several releases at once, hence the spin lock. The entry
                // itself stays in activeValues, since erasing here would disturb threads reading
                // other slots.
                const SpinLock::ScopedLockType fl (finishedLock);
                finishedReleases.add (channel);
            }
            channel->removeProgrammer (this);
            stillActive = false;
        }
        cv.endReached = true;
        cv.currentValue = end;
        if (removed)
            channel->isDirty = true;
        return end;
    }

    // Progress counts the delay, position does not: 2 s into a delay of 1 s and a fade of 2 s,
    // progress is 0.67 and position 0.5.
    const double total = (double) cv.fade + (double) cv.delay;
    cv.progress = total > 0 ? (float) ((now - (double) cv.startTime) / total) : 1.0f;
    // The divisor is above zero here, as the two returns above leave only times from fadeStartTime
    // up to, but not including, fadeEndTime.
    float position = (float) ((now - (double) cv.fadeStartTime) / (double) (cv.fadeEndTime - cv.fadeStartTime));
    if (cv.curve != nullptr)
        position = (float) cv.curve->getValueAtPosition (position);

    const float result = start + (end - start) * position;
    cv.currentValue = result;
    channel->isDirty = true;
    return result;
}

void Programmer::dropFinishedReleases()
{
    Array<SubFixtureChannel*> finished;
    {
        // The list is swapped out whole, so the spin lock is held briefly and is free again before
        // the programmer's lock is taken.
        const SpinLock::ScopedLockType fl (finishedLock);
        finished.swapWith (finishedReleases);
    }
    if (finished.isEmpty())
        return;

    const ScopedLock sl (lock);
    for (auto* channel : finished)
    {
        const auto it = activeValues.find (channel);
        // Covers a channel listed twice or removed in the meantime.
        if (it == activeValues.end())
            continue;
        // Only the release that ended: an update may have given a new value since. Erased once
        // its lock is released: the erase may destroy the value, and with it the lock.
        bool ended = false;
        {
            const ScopedLock vl (it->second->lock);
            ended = isRelease (*it->second) && it->second->endReached;
        }
        if (ended)
            activeValues.erase (it);
    }
}

//==============================================================================
void Programmer::clearCommands (bool queue)
{
    setCurrentCommand (nullptr);
    commands.clear();
    // Repeated so that a command made current while the list was being cleared does not stay so.
    setCurrentCommand (nullptr);

    if (queue)
        queueUpdate();
    afterCommandsChanged();
}

void Programmer::afterCommandsChanged()
{
    // The current command is read anew here, so callers must have settled it beforehand; null
    // reports that there is none.
    if (auto* input = UserInputManager::getInstanceWithoutCreating())
    {
        input->commandValueChanged (getCurrentCommand());
        input->commandContentChanged (getCurrentCommand());
    }
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->encodersChanged = true;
    Encoders::returnToValueMode();
}

void Programmer::clearAll()
{
    if (postIfNotMessageThread ([] (Programmer& p) { p.clearAll(); }))
        return;

    clearAllNow();
}

void Programmer::clearAllNow()
{
    // Releases before the commands go, so the live values start fading from where they are now.
    release (0);
    clearCommands (true);
}

void Programmer::clearCurrentCommand()
{
    if (postIfNotMessageThread ([] (Programmer& p) { p.clearCurrentCommand(); }))
        return;

    if (auto* current = getCurrentCommand())
        if (commands.containsItem (current))
            commands.removeItem (current, false, true, false);

    // The last remaining command becomes current, or none when the list is empty.
    setCurrentCommand (commands.items.getLast());
    queueUpdate();
    afterCommandsChanged();
}

// Removes commands that own no channel after the merge. If command 1 sets only A and command 2
// sets A and B, command 2 owns both and command 1 goes.
void Programmer::cleanCommands()
{
    if (postIfNotMessageThread ([] (Programmer& p) { p.cleanCommands(); }))
        return;

    // Fills channelCommands, which the search for owners below relies on.
    computeValues();

    // Cleaned before the lock, collected under it and removed after it: a
    // command's computation and the destruction of a command or a value take
    // the structure lock, which the engine cycle holds before it takes ours.
    const auto list = commands.getItemsArray();
    for (auto* c : list)
        c->cleanUnusedValues();

    Array<Command*> unused;
    {
        const ScopedLock sl (lock);
        std::set<Command*> owners;
        for (auto& [channel, c] : channelCommands)
            owners.insert (c);

        for (int i = list.size(); --i >= 0;)
            if (owners.count (list.getUnchecked (i)) == 0)
                unused.add (list.getUnchecked (i));
    }

    for (auto* c : unused)
    {
        // Given up before the removal, so current never names a command that is being deleted.
        if (c == getCurrentCommand())
            setCurrentCommand (nullptr);
        commands.removeItem (c, true, true, false);
    }

    if (! commands.items.isEmpty() && isMainProgrammer())
        selectCommand (commands.items.getFirst());
    queueUpdate();
}

// Makes sure that some command is current, adding one to an empty list, and keeps the input
// manager's copy in step.
void Programmer::checkCurrentCommand()
{
    // Waits for the message thread when called from another one, so the caller must not hold a
    // lock that the message thread may want.
    const MessageManagerLock mml;

    if (getCurrentCommand() == nullptr || ! commands.containsItem (getCurrentCommand()))
    {
        if (commands.items.isEmpty())
            setCurrentCommand (commands.addItem());
        else
            setCurrentCommand (commands.items.getFirst());
    }

    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        if (input->getProgrammer (false) == this)
            input->currentCommand = getCurrentCommand();
}

void Programmer::selectCommand (Command* c)
{
    checkCurrentCommand();
    if (c == nullptr || ! commands.containsItem (c))
        return;

    setCurrentCommand (c);
    // Highlight follows the current command, so a new selection changes the output only while it
    // is on.
    if (highlight->boolValue())
        queueUpdate();

    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        if (input->getProgrammer (false) == this)
        {
            input->currentCommand = c;
            Encoders::refreshChannelsLater();
        }
}

void Programmer::selectNextCommand()
{
    checkCurrentCommand();
    const auto list = commands.getItemsArray();
    if (list.size() < 2)
        return;
    const int i = list.indexOf (getCurrentCommand());
    // Wraps around: of three commands, index 2 leads to (2 + 1) % 3 = 0. A current command that is
    // not in the list leads to the first.
    selectCommand (list[i < 0 ? 0 : (i + 1) % list.size()]);
}

void Programmer::selectPrevCommand()
{
    checkCurrentCommand();
    const auto list = commands.getItemsArray();
    if (list.size() < 2)
        return;
    const int i = list.indexOf (getCurrentCommand());
    // Adding the size before the modulo keeps the index from going negative: from 0 of three, (0 +
    // 3 - 1) % 3 = 2.
    selectCommand (list[i < 0 ? 0 : (i + list.size() - 1) % list.size()]);
}

//==============================================================================
void Programmer::channelDeleted (SubFixtureChannel* channel)
{
    const ScopedLock sl (lock);
    computedValues.erase (channel);
    activeValues.erase (channel);
    channelCommands.erase (channel);
    const SpinLock::ScopedLockType fl (finishedLock);
    finishedReleases.removeAllInstancesOf (channel);
}

void Programmer::subFixtureDeleted (SubFixture*)
{
    // Under the structure lock, inside the sub-fixture's destructor: the
    // current command recomputes later, once however many sub-fixtures go.
    if (isDeleting)
        return;
    {
        const ScopedLock sl (lock);
        if (getCurrentCommand() == nullptr)
            return;
    }
    if (auto* brain = Brain::getInstanceWithoutCreating())
        if (brain->isClearing || brain->getProgrammerById (1) != this)
            return;
    // The exchange lets only the first of many deletions post a call; the rest rely on the one
    // pending.
    if (commandRecomputePosted.exchange (true) || MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    WeakReference<Programmer> self (this);
    MessageManager::callAsync ([self]
    {
        auto* p = self.get();
        if (p == nullptr)
            return;
        // Reset before computing, so a deletion that comes during the computation can post again.
        p->commandRecomputePosted = false;
        if (auto* c = p->getCurrentCommand())
            c->computeValues();
        p->queueUpdate();
    });
}

//==============================================================================
void Programmer::onOwnParameterChangedInternal (Parameter* p)
{
    // The copy that getLayer reads has to follow the parameter.
    if (p == layer)
        layerMirror.store (layer->intValue(), std::memory_order_relaxed);

    if (p == id)
        if (auto* brain = Brain::getInstance())
            brain->registerProgrammer (this, id->intValue(), true);

    if (p == id || p == userName)
        updateName();

    if (p == editionMode)
    {
        // Entering blind fades the live values out over the release time; leaving it computes and
        // plays the commands again.
        const bool blind = editionMode->getValueDataAsString() == "blind";
        if (blind)
            release (0);
        else
            queueUpdate();

        if (auto* encoders = Encoders::getInstanceWithoutCreating())
            encoders->updateBlindState();
        if (auto* input = UserInputManager::getInstanceWithoutCreating())
            if (input->getProgrammer (false) == this)
                input->feedback ("/blind", blind ? 1.0 : 0.0, "");
    }
    else if (p == highlight)
    {
        queueUpdate();
        if (auto* encoders = Encoders::getInstanceWithoutCreating())
            encoders->updateHighlight();
        if (auto* input = UserInputManager::getInstanceWithoutCreating())
            if (input->getProgrammer (false) == this)
                input->feedback ("/highlight", highlight->boolValue() ? 1.0 : 0.0, "");
    }
}

// Any change below the programmer queues an update; the branches add what the input manager,
// encoders, layout and key names need. They tell controls apart by nice name, so renaming one in
// its class changes the branch it takes.
void Programmer::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable* c)
{
    queueUpdate();
    if (c == nullptr)
        return;

    if (c->niceName == "Channel type" || c->niceName == "Thru")
    {
        if (auto* input = UserInputManager::getInstanceWithoutCreating())
            input->programmerUpdated (this);
    }
    else if (cc != nullptr && cc->niceName == "Commands" && c->niceName != "Value" && c->niceName != "Value To")
    {
        if (auto* input = UserInputManager::getInstanceWithoutCreating(); input != nullptr && input->getProgrammer (false) == this)
            EncodersMult::refreshRowTextsLater();
        if (auto* brain = Brain::getInstanceWithoutCreating())
            brain->layoutProgrammerChanged = true;
    }
    else if (c == cliGo)
    {
        // Fired from any thread (remote control, mappings): runs on the message thread.
        if (! postIfNotMessageThread ([] (Programmer& p) { p.runAction(); }))
            runAction();
    }
    else if (c == cliActionType)
    {
        InputPanel::updateKeyNamesLater();
    }
}

void Programmer::childStructureChanged (ControllableContainer* child)
{
    ConsolePlaybackItem::childStructureChanged (child);
    // A command, selection line or value that joins or leaves whole (made
    // ready before it was added, pasted, undone) changes no parameter here:
    // the output must follow all the same.
    queueUpdate();
}

void Programmer::onOwnTriggerFired (Trigger* t)
{
    if (t == goBtn)
        queueUpdate();
    else if (t == releaseBtn)
        release (0);
    else if (t == clearAllBtn)
        clearAll();
    else if (t == cleanBtn)
        cleanCommands();   // computes first
    else if (t == recordBtn)
    {
        // The operator picks the target in the manager's inspector.
        if (auto* dtm = DataTransferManager::getInstance())
        {
            // Only prepares the transfer with this programmer as source; nothing is recorded until
            // the manager is executed.
            dtm->sourceId->setValue (id->intValue());
            dtm->sourceType->setValueWithKey ("Programmer");
            dtm->select();
        }
    }
}

//==============================================================================
void Programmer::processUserInput (const String& key)      { commandLineGrammar->processUserInput (key); }
// Text commands are handled by the grammar object made in the constructor, which works on this
// programmer's command line controls.
String Programmer::getTextCommand (bool useNames)          { return commandLineGrammar->getTextCommand (useNames); }
StringArray Programmer::getActionAsTexts()                 { return commandLineGrammar->getActionAsTexts(); }
void Programmer::runAction()                               { commandLineGrammar->runAction(); }
