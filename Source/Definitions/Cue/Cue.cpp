/*
 * Turns a cue's commands into a map of channel values, times the go that follows it, and exchanges
 * commands with a programmer. computeValues lays the cue's own commands over those of the cue it
 * uses, then publishes the result under computeLock, where the getters copy it. start or
 * transitionsEnded sets goTime, and updateTimer, queued through the Brain, waits for it and asks
 * the cuelist for the next go. Edits of the command list belong on the message thread, so most
 * button actions are posted there with a weak reference to the cue. The structure lock is taken
 * before computeLock.
 */
#include "Cue.h"
#include "Definitions/Command/ShowContentStamp.h"
#include <unordered_set>
#include "Brain.h"
#include "LVEngine.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Common/ParameterFactory.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Group/Group.h"
#include "UserInputManager.h"
#include <set>

using namespace juce;

const ConsoleItemKind Cue::kind { "Cue", nullptr, nullptr, "", nullptr, "Cue 1" };

using namespace ParameterFactory;

// The table is indexed by the integer value of m, so its rows must stand in the order of the
// Member enum. A row added or moved on one side alone would hand later members the wrong
// parameter.
const LazyControllableSlot::Spec& Cue::spec (Member m)
{
    using Spec = LazyControllableSlot::Spec;
    static const Spec specs[] = {
        { "Go text", [] () -> Controllable* { return new StringParameter ("Go text", "Fill here the action on stage needed for the cue", ""); }, false },
        { "Cue text", [] () -> Controllable*
          {
              auto* p = new StringParameter ("Cue text", "What's happening during this cue ?", "");
              p->multiline = true;
              return p;
          }, false },
        { "Chapter name", [] () -> Controllable*
          {
              auto* p = new StringParameter ("Chapter name", "A new chapter in history of your show", "");
              p->canBeDisabled = true;
              p->setEnabled (false);
              return p;
          }, false },
        { "Last triggered", [] () -> Controllable*
          {
              auto* p = new StringParameter ("Last triggered", "When did this cue was triggered for the last time ?", "");
              p->setEnabled (false);
              return p;
          }, false },
        { "Release Tracking", [] () -> Controllable*
          {
              return new BoolParameter ("Release Tracking", "If checked, all tracked values will be released when this cue is triggered", false);
          }, false },
        { "Use cue commands", [] () -> Controllable*
          {
              auto* t = new TargetParameter ("Use cue commands", "The commands of selected cue will be appplied before this cue", "",
                                             CuelistManager::getInstanceWithoutCreating());
              t->targetType = TargetParameter::CONTAINER;
              t->searchLevel = 2;
              // The filter offers cues alone; the code that follows this link still casts the
              // target to Cue and treats a failed cast, or a link to the cue itself, as no used
              // cue.
              t->containerFilter = [] (ControllableContainer* cc) { return dynamic_cast<Cue*> (cc) != nullptr; };
              return t;
          }, false },
        { "Auto Follow", [] () -> Controllable*
          {
              auto* e = new EnumParameter ("Auto Follow", "Does the cuelist stops the execution of the cuelist or auto triggers the next one");
              // The second argument is the data that start and transitionsEnded compare with
              // "immediate" and "auto"; changing it here without changing them would turn the rule
              // off.
              e->addOption ("Wait for go", "none");
              e->addOption ("End of transitions", "auto");
              e->addOption ("Immediate", "immediate");
              return e;
          }, false },
        { "Auto Follow delay", [] () -> Controllable* { return new FloatParameter ("Auto Follow delay", "Number of seconds before trigger the auto go ", 0, 0, 2147483647.0); }, false },
        { "Auto Follow Countdown", [] () -> Controllable*
          {
              auto* p = new FloatParameter ("Auto Follow Countdown", "Triggers next cue when arrives to 0", 0, 0, 2147483647.0);
              p->feedbackOnly = true;
              return p;
          }, false },
        { "Random callable", [] () -> Controllable* { return new BoolParameter ("Random callable", "Can this cue be called by the randomGo of its cuelist ?", true); }, false },
        { "New line load window", [] () -> Controllable*
          {
              return new BoolParameter ("New line load window", "If checked, this element will force a new line in the cuelist window", false);
          }, false },
        { "MIB Delay", [] () -> Controllable* { return new FloatParameter ("MIB Delay", "Delay to wait after light goes off to trigger move in black", -1, -1, 2147483647.0); }, false },

        { "HTP in delay", [] () -> Controllable* { return new FloatParameter ("HTP in delay", "Default delay for HTP rising values", -1, -1, 2147483647.0); }, false },
        { "HTP out delay", [] () -> Controllable* { return new FloatParameter ("HTP out delay", "Default delay for HTP falling values (-1 means use HTP in delay)", -1, -1, 2147483647.0); }, false },
        { "LTP delay", [] () -> Controllable* { return new FloatParameter ("LTP delay", "Default delay for LTP values (-1 means use HTP in delay)", -1, -1, 2147483647.0); }, false },
        { "HTP in fade", [] () -> Controllable* { return new FloatParameter ("HTP in fade", "Default delay for HTP rising values", -1, -1, 2147483647.0); }, false },
        { "HTP out fade", [] () -> Controllable* { return new FloatParameter ("HTP out fade", "Default delay for HTP falling values (-1 means use HTP in fade)", -1, -1, 2147483647.0); }, false },
        { "LTP fade", [] () -> Controllable* { return new FloatParameter ("LTP fade", "Default delay for LTP values (-1 means use HTP in fade)", -1, -1, 2147483647.0); }, false },
    };
    return specs[(int) m];
}

// Code that merely reads these containers asks getIfMade and takes null as empty, so that looking
// at a cue does not create them.
const LazyContainerSlot::Spec Cue::actionsSpec { "Actions", [] () -> ControllableContainer* { return new CueActions(); } };
const LazyContainerSlot::Spec Cue::moveInBlackSpec { "Move in black", [] () -> ControllableContainer* { return new MoveInBlackManager(); } };
const LazyContainerSlot::Spec Cue::timecodesSpec { "Timecode", [] () -> ControllableContainer* { return new CueTimecodeManager ("Timecode"); } };
const LazyContainerSlot::Spec Cue::tasksSpec { "Tasks", [] () -> ControllableContainer* { return new BaseManager<Task> ("Tasks"); } };
const LazyContainerSlot::Spec Cue::tasksOffSpec { "Tasks off", [] () -> ControllableContainer* { return new BaseManager<Task> ("Tasks off"); } };

// A cue made without parameters gets a first empty command; one made with parameters starts with
// no command.
Cue::Cue (var params) : Cue (params, params.isVoid())
{
}

Cue::Cue (var params, bool withFirstCommand)
    : ConsolePlaybackItem (params, kind, true)
{
    setCanBeDisabled (false);
    saveAndLoadRecursiveData = true;
    editorIsCollapsed = false;
    dataType = "Cue";

    cueId = addFloat (*this, "ID", "Id of this cue", 1, 0);
    // Declared after "ID", they stand after it.
    for (LazyControllableSlot* s : std::initializer_list<LazyControllableSlot*> {
             &goText, &cueText, &chapterName, &lastTriggered, &releaseCurrentTracking, &reuseCue, &autoFollow, &autoFollowTiming,
             &autoFollowCountDown, &canBeRandomlyCalled, &loadWindowBreakLine, &mibDelay })
        s->placeAfterLastControllable();

    // Lazy slots and ready containers are declared in turn, so this sequence fixes where each one
    // stands among the children, even when a slot is filled much later.
    actions.placeAfterLastChild();
    addChildContainer (&timingContainer);
    moveInBlack.placeAfterLastChild();
    timecodes.placeAfterLastChild();
    addChildContainer (&commands);
    tasks.placeAfterLastChild();
    tasksOff.placeAfterLastChild();

    // Part of the cue's own making, never an undo step of its own.
    if (withFirstCommand)
        commands.addItem (nullptr, var(), false);

    // Comes last, when the cue has its parameters, its containers and its first command.
    if (auto* engine = LVEngine::getConsoleEngine())
        engine->selectCue (this, 0);
}

Cue::~Cue()
{
    // Held through the whole body, so the cue leaves the Brain's pending lists and the engine in
    // one step as seen by other holders of the lock.
    const BrainStructureLock structure;
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->removeFromPendingLists (this);
    if (auto* engine = LVEngine::getConsoleEngine())
        engine->cueDeleted (this);

    // Removed through its manager, the cue is no longer current; destroyed
    // while still current (its cuelist going away excepted), it kills the cuelist.
    if (auto* cl = getCuelist())
        if (! cl->isDeleting && cl->getCurrentCue() == this)
            cl->kill();
}

Cuelist* Cue::getCuelist()
{
    // The cuelist stands two levels up: the cue's parent is the manager, whose parent is the
    // cuelist. A result is kept, while a null is not, so a cue asked before it has been added to a
    // manager looks again at the next call.
    if (cuelist == nullptr)
        if (auto* manager = parentContainer.get())
            if (auto* owner = manager->parentContainer.get())
                cuelist = dynamic_cast<Cuelist*> (owner);
    return cuelist;
}

// Gives milliseconds. A Brain whose clock still stands at 0 has no usable time, so the
// high-resolution counter stands in for it.
double Cue::clockNow()
{
    if (auto* brain = Brain::getInstanceWithoutCreating())
        if (const double n = brain->now.load(); n > 0)
            return n;
    return Time::getMillisecondCounterHiRes();
}

float Cue::getCuelistSpeedMultiplicator()
{
    if (auto* cl = getCuelist())
        return cl->speedMultiplicators.getValue();
    return 1.0f;
}

//==============================================================================
void Cue::computeValues()
{
    Array<Cue*> visited;
    computeValues (visited, this);
}

namespace
{
    // One counter for all cues. computeValues raises it whenever it publishes a map, even one with
    // the same values, so two equal readings mean that no cue replaced its map between them.
    std::atomic<uint64> valueMapChanges { 0 };
}

uint64 Cue::getNumValueMapChanges() noexcept
{
    return valueMapChanges.load();
}

void Cue::computeValuesIfChanged()
{
    // A stamp of 0 forces a computation. computeValues leaves 0 when something volatile was read
    // or when the values were made for another cue; otherwise an unchanged content stamp means the
    // stored map still holds.
    const auto at = computedAtStamp.load();
    if (at != 0 && at == ShowContentStamp::current())
        return;
    computeValues();
}

String Cue::getCommandsText (bool useNames)
{
    Array<Cue*> visited;
    return getCommandsText (useNames, visited);
}

String Cue::getCommandsText (bool useNames, Array<Cue*>& visited)
{
    // Ends a loop of cues that use each other. If A uses B and B uses A, a call on A reaches A a
    // second time, gets an empty text there, and returns B's commands followed by A's.
    if (visited.contains (this))
    {
        visited.clear();
        return {};
    }
    visited.add (this);

    String text;
    if (auto* used = dynamic_cast<Cue*> (reuseCue.getLinkedContainerIfMade()); used != nullptr && used != this)
    {
        // The callee clears the list it is given, so it gets a copy and this call's own list stays
        // whole.
        Array<Cue*> chain (visited);
        text = used->getCommandsText (useNames, chain);
    }

    for (auto* c : commands.getItemsArray())
    {
        if (c == nullptr)
            continue;
        if (text.isNotEmpty())
            text << "\n";
        text << c->getCommandAsTexts (useNames).joinIntoString (" ");
    }

    visited.clear();
    return text;
}

void Cue::computeValues (Array<Cue*>& visited, Cue* callingCue)
{
    // A cue met again in its own chain is not computed a second time; the cue that uses it goes on
    // to copy the map it last published.
    if (visited.contains (this))
    {
        visited.clear();
        return;
    }
    visited.add (this);
    // callingCue is the cue at the head of the chain and is passed down unchanged, so that the
    // commands of a used cue run with the times of the cue that is played.
    if (callingCue == nullptr)
        callingCue = this;

    const BrainStructureLock structure;   // commands compute under it; take it before our lock
    computing = true;
    // Read before anything is computed: a change made meanwhile counts as newer.
    const auto stampBefore = ShowContentStamp::current();
    // Must outlive the loop over the commands, because it is asked at the end whether one of them
    // read something volatile.
    const ShowContentStamp::VolatileScope volatileReads;

    // The result is built in locals and moved into the members at the end, so readers of the old
    // map are not held up while the commands compute.
    ValueMap values;
    std::unordered_map<SubFixtureChannel*, Command*> origins;
    Array<Command*> history;
    Array<SubFixture*> reached;

    // The used cue is computed and copied before this cue's lock is taken:
    // two cues using each other, computed on two threads, would otherwise
    // take their locks in opposite orders.
    if (auto* used = dynamic_cast<Cue*> (reuseCue.getLinkedContainerIfMade()); used != nullptr && used != this)
    {
        // The copy keeps the callee from clearing this call's list, and it carries the cues seen
        // so far, which is what stops a loop.
        Array<Cue*> chain (visited);
        used->computeValues (chain, callingCue);
        const ScopedLock usedLock (used->computeLock);
        // The used cue's result is the starting layer; the cue's own commands are written over it
        // below.
        values = used->channelValues;
        origins = used->channelCommands;
        history = used->commandHistory;
        reached = used->subFixtures;
    }

    CommandCaller caller;
    if (auto* cl = getCuelist())
        cl->fillCaller (caller);
    // Comes after the cuelist, so that a field both of them fill ends up with the cue's value.
    callingCue->fillCaller (caller);

    // The set answers quickly whether a fixture is already listed, while the array keeps the order
    // in which fixtures were first reached.
    std::unordered_set<SubFixture*> reachedSet (reached.begin(), reached.end());
    for (auto* c : commands.getItemsArray())
    {
        // A command without an "enabled" parameter counts as enabled.
        if (c == nullptr || (c->enabled != nullptr && ! c->enabled->boolValue()))
            continue;
        // Taken out before it is added, so a command stands in the history once, at its latest
        // place.
        history.removeAllInstancesOf (c);
        history.add (c);
        c->computeValues (caller);
        {
            // Read in place: a copy of the command's map costs a node per channel.
            const ScopedLock commandLock (c->computeLock);
            // Room for the sum of both maps is an upper bound, as channels may be shared; it
            // spares the map from rehashing while this command is merged.
            values.reserve (values.size() + c->channelValues.size());
            origins.reserve (origins.size() + c->channelValues.size());
            for (const auto& [channel, value] : c->channelValues)
            {
                if (channel == nullptr)
                    continue;
                // A later command wins. If the first sets a channel to 0.5 and the second sets it
                // to 1, the map holds 1 and the origin is the second command, which is how
                // cleanUnused later finds that the first has no effect on that channel.
                values[channel] = value;
                origins[channel] = c;
            }
        }
        // Taken after the command's own lock has been released by the block above, so this code
        // does not hold the two together.
        const ScopedLock sel (CommandSelectionManager::getSelectionLock());
        for (auto* sf : c->selection.computedSelectedSubFixtures)
            if (reachedSet.insert (sf).second)
                reached.add (sf);
    }

    {
        // All four results change under one lock, so a reader that holds it sees values, origins,
        // history and fixtures from the same computation.
        const ScopedLock sl (computeLock);
        channelValues = std::move (values);
        ++valueMapChanges;
        channelCommands = std::move (origins);
        commandHistory = std::move (history);
        subFixtures = std::move (reached);
        // Computed for another cue that uses this one, the values carry that cue's times.
        computedAtStamp = callingCue == this && ! volatileReads.sawVolatile() ? stampBefore : 0;
    }
    computing = false;
    visited.clear();
}

// Read through the IfMade accessors, so computing a cue does not create its optional timing
// parameters. computeValues calls this on the cue at the head of the chain, not on each cue that
// is used.
void Cue::fillCaller (CommandCaller& caller)
{
    caller.hasCue = true;
    caller.cueMoveInBlack = moveInBlack.getIfMade();
    caller.cueMibDelay = mibDelay.floatValueIfMade();
    caller.cueHtpInDelay = htpInDelay.floatValueIfMade();
    caller.cueHtpOutDelay = htpOutDelay.floatValueIfMade();
    caller.cueLtpDelay = ltpDelay.floatValueIfMade();
    caller.cueHtpInFade = htpInFade.floatValueIfMade();
    caller.cueHtpOutFade = htpOutFade.floatValueIfMade();
    caller.cueLtpFade = ltpFade.floatValueIfMade();
}

Cue::ValueMap Cue::getChannelValues()
{
    // Returns a copy, so the caller can walk the map after the lock is gone, while a new
    // computation replaces the original.
    const ScopedLock sl (computeLock);
    return channelValues;
}

Array<SubFixture*> Cue::getSubFixtures()
{
    const ScopedLock sl (computeLock);
    return subFixtures;
}

//==============================================================================
void Cue::start (float forcedDelay, float forcedFade)
{
    // Armed anew at each start; transitionsEnded uses it up, so one start leads to one automatic
    // follow at most.
    transitionsArmable = true;
    // With "auto", the wait begins later, in transitionsEnded; with "none", no wait is set. In
    // both cases a start just runs the tasks.
    if (autoFollow.getValueDataAsStringIfMade() != "immediate")
    {
        runTasks (forcedDelay, forcedFade);
        return;
    }

    const double now = clockNow();
    // Seconds, scaled by the cuelist's speed: a delay of 2 with a multiplier of 0.5 gives 1, so
    // goTime is now plus 1000 ms. A delay of 0 becomes 0.05, which puts the next go 50 ms ahead
    // and leaves it to updateTimer, not to this call.
    double d = autoFollowTiming.floatValueIfMade();
    if (d > 0)
        d *= getCuelistSpeedMultiplicator();
    if (d == 0)
        d = 0.05;
    // Both times are set before the cue is queued, so the first update already finds a wait to
    // count down.
    timerStart = now;
    goTime = now + d * 1000.0;
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->queueCueUpdate (this);
    runTasks (forcedDelay, forcedFade);
}

//==============================================================================
Array<Task*> Cue::collect (LazyChildContainer<BaseManager<Task>> Cue::* list, Array<Cue*>& visited)
{
    // One visited list is shared down the whole chain, unlike in computeValues, and is not
    // cleared, so each cue gives its tasks once even when cues use each other in a loop.
    if (visited.contains (this))
        return {};
    visited.add (this);

    Array<Task*> result;
    // The used cue's tasks come first and the cue's own after them. The member pointer selects the
    // list, so the same walk serves both "Tasks" and "Tasks off".
    if (auto* used = dynamic_cast<Cue*> (reuseCue.getLinkedContainerIfMade()); used != nullptr && used != this)
        result = used->collect (list, visited);
    if (auto* own = (this->*list).getIfMade())
        result.addArray (own->getItemsArray());
    return result;
}

Array<Task*> Cue::collectTasks()                              { Array<Cue*> visited; return collectTasks (visited); }
Array<Task*> Cue::collectTasks (Array<Cue*>& visited)         { return collect (&Cue::tasks, visited); }
Array<Task*> Cue::collectTasksOff()                           { Array<Cue*> visited; return collectTasksOff (visited); }
Array<Task*> Cue::collectTasksOff (Array<Cue*>& visited)      { return collect (&Cue::tasksOff, visited); }

void Cue::run (const Array<Task*>& list, float forcedDelay, float forcedFade)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* cl = getCuelist();
    if (brain == nullptr || list.isEmpty())
        return;

    // Read once for the whole list, so that all its tasks are given the same start time.
    const double now = clockNow();
    // A cue outside a cuelist runs its tasks under ID 0.
    const int cuelistId = cl != nullptr ? cl->getID() : 0;
    for (auto* t : list)
        if (t != nullptr && t->enabled->boolValue())
            brain->runTask (t, now, cuelistId, forcedDelay, forcedFade);
}

void Cue::runTasks (float forcedDelay, float forcedFade)      { run (collectTasks(), forcedDelay, forcedFade); }
void Cue::runTasksOff (float forcedDelay, float forcedFade)   { run (collectTasksOff(), forcedDelay, forcedFade); }

// The armed flag is exchanged last in the condition: an end reported under another follow rule
// returns earlier and leaves the flag set.
void Cue::transitionsEnded()
{
    // Once per start: a level moved after the fade reports the end again.
    if (typeString != "Cue" || autoFollow.getValueDataAsStringIfMade() != "auto" || ! transitionsArmable.exchange (false))
        return;

    const double now = clockNow();
    timerStart = now;
    // A delay of 3 s at a multiplier of 0.5 ends 1500 ms from now. A delay of 0 gives now itself,
    // so the next update goes on at once.
    goTime = now + autoFollowTiming.floatValueIfMade() * getCuelistSpeedMultiplicator() * 1000.0;
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->queueCueUpdate (this);
}

// Runs once per queued update. While a wait or a chaser step is pending the cue queues itself
// again; without that the countdown would stop and the next go would not come.
void Cue::updateTimer (double now)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* cl = getCuelist();
    // In goTime, 0 means that no wait is running.
    const double end = goTime.load();

    if (end != 0 && now < end)
    {
        // The countdown is shown for waits longer than 10 ms in total. With the end at 5000 and
        // now at 3500 it reads 1.5 s.
        if (end - timerStart.load() > 10.0)
            if (auto* countDown = autoFollowCountDown.getIfMade())
                countDown->setValue ((end - now) / 1000.0);
        if (brain != nullptr)
            brain->queueCueUpdate (this);
    }
    else if (end != 0)
    {
        // Cleared before the go, so that a further update of this cue does not trigger a second
        // one.
        goTime = 0;
        if (auto* countDown = autoFollowCountDown.getIfMade())
            countDown->setValue (0);
        // A wait that ends after another cue has become current, or while the cuelist is to go
        // off, passes without a go.
        if (cl != nullptr && ! cl->wannaOff && cl->getCurrentCue() == this)
            cl->goNext (-1, -1);
    }

    if (cl == nullptr)
        return;

    // The chaser's step, and its watchdog should a step have been missed.
    const double stepEnd = chaserStepEnd.load();
    if (stepEnd != 0 && cl->getCurrentCue() == this)
    {
        if (now >= stepEnd)
        {
            // Cleared before the step, so a step end that goNextChaserStep may set on this cue is
            // not wiped afterwards.
            chaserStepEnd = 0;
            // Gets both the time the step was due and the time it is made, which differ by the
            // lateness of this update.
            cl->goNextChaserStep (stepEnd, now);
        }
        else if (brain != nullptr)
        {
            brain->queueCueUpdate (this);
        }
    }
    else if (cl->isChaser->boolValue() && cl->isOn->boolValue()
             && now > cl->getTimeMultiplier() * cl->chaserStepMs + cl->lastGoTime + 500.0)
    {
        // Reached when the step is more than 500 ms overdue. With a multiplier of 1, steps of 400
        // ms and a last go at 1000, this happens once now is past 1900.
        cl->goNext (-1, -1);
    }
}

//==============================================================================
void Cue::onMessageThread (std::function<void (Cue&)> f)
{
    // Runs f at once when already on the message thread or when there is no message manager to
    // post to. Otherwise f runs later, and not at all if the cue has been deleted by then, so
    // callers must not count on its effect when this returns.
    if (MessageManager::getInstanceWithoutCreating() == nullptr || MessageManager::existsAndIsCurrentThread())
    {
        f (*this);
        return;
    }
    MessageManager::callAsync ([self = selfRef, f]
    {
        if (auto* c = dynamic_cast<Cue*> (self.get()))
            f (*c);
    });
}

void Cue::addCopiesOfCommands (Programmer* p, bool addToUndo)
{
    if (p == nullptr)
        return;

    // The count is read anew each step: the programmer's list may change
    // between two copies.
    for (int i = 0;; ++i)
    {
        // The data is read under the programmer's list lock, but the copy is added after its
        // release, so this cue's list is not edited while the other list is locked.
        var data;
        {
            const ScopedLock sl (p->commands.items.getLock());
            if (i >= p->commands.items.size())
                break;
            if (auto* c = p->commands.items.getUnchecked (i))
                data = c->getJSONData();
        }
        // Void data stands for an empty entry in the list; it is passed over and the walk goes on.
        if (data.isVoid())
            continue;
        if (auto* copy = commands.addItem (nullptr, var(), addToUndo, true))
            copy->loadJSONData (data);
    }
}

void Cue::mergeProgrammer (Programmer* p)
{
    if (p == nullptr)
        return;

    // The copies are added behind the cue's own commands, so where both set a channel the
    // programmer's value wins.
    addCopiesOfCommands (p, true);
    if (auto* cl = getCuelist())
        if (cl->getCurrentCue() == this)
            cl->go (this, 0, 0);
}

void Cue::replaceWithProgrammer (Programmer* p)
{
    // Tested before the clear, so that a missing programmer does not empty the cue.
    if (p == nullptr)
        return;

    commands.clear();
    mergeProgrammer (p);
}

void Cue::loadContent (Programmer* p)
{
    // Posted even from the message thread, so nothing has been copied yet when this returns. Both
    // ends are held weakly, and the job does nothing if either has gone.
    MessageManager::callAsync ([self = selfRef, programmer = WeakReference<Programmer> (p)]
    {
        auto* cue = dynamic_cast<Cue*> (self.get());
        if (cue != nullptr && programmer.get() != nullptr)
            cue->loadContentNow (programmer.get());
    });
}

// Expects a valid programmer and the message thread. The cue's commands are added behind those the
// programmer already holds, and the programmer is checked and announced once, after the last copy.
void Cue::loadContentNow (Programmer* p)
{
    for (auto* c : commands.getItemsArray())
        if (auto* copy = p->commands.addItem (nullptr, var(), true, true))
            copy->loadJSONData (c->getJSONData());

    p->checkCurrentCommand();
    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        input->programmerUpdated (p);
}

void Cue::loadContentWithTracking (Programmer* p)
{
    // Calls itself again on the message thread, as the code below walks the cuelist's cues. The
    // programmer may be gone by then, in which case null is passed on.
    if (! MessageManager::existsAndIsCurrentThread())
    {
        MessageManager::callAsync ([self = selfRef, programmer = WeakReference<Programmer> (p)]
        {
            if (auto* cue = dynamic_cast<Cue*> (self.get()))
                cue->loadContentWithTracking (programmer.get());
        });
        return;
    }

    auto* cl = getCuelist();
    const String mode = cl != nullptr ? cl->tracking->getValueDataAsString() : String();
    // With any other tracking mode, or without a cuelist, this cue's content is loaded alone.
    if (mode != "cuelist")
    {
        if (mode == "call")
            NLOGERROR ("Cue", "Load content with tracking call order is not implemented yet :/ ");
        else if (mode == "none")
            NLOGWARNING ("Cue", "Tracking is not enabled for this cuelist !");
        loadContent (p);
        return;
    }

    // The cues whose values tracking keeps at this cue: from the last one
    // that releases tracking, up to this one.
    Array<WeakReference<ControllableContainer>> tracked;
    for (auto* c : cl->cues.getItemsArray())
    {
        // The clear comes before the add, so the releasing cue stays in the list. With cues 1, 2,
        // 3 and 4, where 3 releases tracking, loading cue 4 collects 3 and 4.
        if (c->releaseCurrentTracking.boolValueIfMade())
            tracked.clear();
        // Weak references, because a cue may be deleted before the posted job runs.
        tracked.add (c->getWeakRef());
        if (c == this)
            break;
    }

    // One job loads them all, then cleans: the clean must see every load.
    MessageManager::callAsync ([tracked, programmer = WeakReference<Programmer> (p)]
    {
        auto* target = programmer.get();
        if (target == nullptr)
            return;
        // Loaded in list order, so that commands of later cues stand behind those of earlier ones.
        for (auto& ref : tracked)
            if (auto* c = dynamic_cast<Cue*> (ref.get()))
                c->loadContentNow (target);
        target->cleanCommands();
    });
}

void Cue::takeSelection()
{
    // The main programmer may have to be created: an edit of the item lists,
    // made on the message thread.
    MessageManager::callAsync ([self = selfRef]
    {
        if (auto* c = dynamic_cast<Cue*> (self.get()))
            c->takeSelectionNow();
    });
}

void Cue::takeSelectionNow()
{
    auto* input = UserInputManager::getInstance();
    auto* p = input->getProgrammer (true);
    if (p == nullptr)
        return;

    auto* target = p->getCurrentCommand();
    if (target != nullptr && p->commands.containsItem (target))
        target->getCommandAsTexts (true);   // refreshes what the command line accepts next
    // The current command is reused if it is still in the programmer's list and can take a target;
    // otherwise a new one is added and its selection emptied, so that it holds just the lines
    // copied below.
    if (target == nullptr || ! p->commands.containsItem (target) || ! target->acceptsTargetType)
    {
        target = p->commands.addItem (nullptr, var(), true, true);
        if (target == nullptr)
            return;
        target->selection.clear();
    }

    // Only the selection lines are copied; the cue's values and timing stay behind.
    for (auto* c : commands.getItemsArray())
        for (auto* s : c->selection.getItemsArray())
            if (auto* copy = target->selection.addItem (nullptr, var(), true, true))
                copy->loadJSONData (s->getJSONData());

    p->checkCurrentCommand();
    p->selectCommand (target);
    input->programmerUpdated (p);
    input->commandContentChanged (target);
}

//==============================================================================
void Cue::cleanUnused()
{
    // Fills channelCommands, the map from each channel to the command that won it, which decides
    // below what is unused.
    computeValues();

    // Cleaned before the lock, collected under it and removed after it: a
    // command's computation and the destruction of a command or a value take
    // the structure lock, which comes before ours (a go computes the cue
    // holding it).
    const auto list = commands.getItemsArray();
    for (auto* c : list)
        c->cleanUnusedValues();

    Array<Command*> unused;
    {
        const ScopedLock sl (computeLock);
        std::set<Command*> owners;
        for (auto& [channel, c] : channelCommands)
            owners.insert (c);
        // A command that won no channel is unused, as when a later command sets all of its
        // channels. A disabled command is collected too, since computeValues skips it and it can
        // own nothing.
        for (int i = list.size(); --i >= 0;)
            if (owners.count (list.getUnchecked (i)) == 0)
                unused.add (list.getUnchecked (i));
    }

    for (auto* c : unused)
        commands.removeItem (c, true, true, false);
}

namespace
{
    // Returns a copy made under the selection lock. With compute set, the selection is worked out
    // first under the same lock, so the copy matches that computation.
    Array<SubFixture*> computedSubFixtures (CommandSelectionManager& selection, bool compute)
    {
        const ScopedLock sl (CommandSelectionManager::getSelectionLock());
        if (compute)
            selection.computeSelectionWithHistory ({});
        return selection.computedSelectedSubFixtures;
    }

    /** One command whose values are one raw, preset or release value (no
        "Thru") for one fixture. */
    bool isFoldable (Command* c)
    {
        // The size tests come before the getFirst calls, which need an element to look at.
        return c->selection.items.size() == 1
               && c->selection.items.getFirst()->targetType.getValueDataAsStringIfMade() == "fixture"
               && c->values.items.size() == 1
               && ! c->values.items.getFirst()->thru.boolValueIfMade();
    }

    /** All of a command but its selection: only commands equal in values (channel
        types included), timing and flags fold into one, else the fold would change
        what the cue plays. */
    String foldKey (Command* c)
    {
        return JSON::toString (c->values.getJSONData(), true) + "|" + JSON::toString (c->timing.getJSONDataIfMade(), true)
             + "|" + JSON::toString (c->moveInBlack.getJSONDataIfMade(), true)
             + "|" + String ((int) c->doNotTrack.boolValueIfMade()) + "|" + String (c->moveInBlackDelay.floatValueIfMade())
             + "|" + String ((int) c->useValuesAsPath.boolValueIfMade());
    }

    // Presets are compared by number and raw values by exact equality. For other kinds, such as a
    // release, the same kind is enough, as there is no number to compare.
    bool sameValue (CommandValue* a, CommandValue* b)
    {
        const String type = a->getKind();
        if (type != b->getKind())
            return false;
        if (type == "preset")
            return a->presetIdFrom.intValueIfMade() == b->presetIdFrom.intValueIfMade();
        if (type == "value")
            return a->valueFrom->floatValue() == b->valueFrom->floatValue();
        return true;
    }

    /** A new single selection line on the group. */
    CommandSelection* selectGroup (Command* m, int groupId)
    {
        // Wipes the command's present selection, so a caller that needs the fixtures must have
        // read them first.
        m->selection.clear();
        auto* line = m->selection.addItem (nullptr, var(), true, true);
        if (line != nullptr)
        {
            line->targetType->setValueWithData ("group");
            line->valueFrom->setValue (groupId);
        }
        return line;
    }
}

// Rewrites the command list in three passes: single-fixture commands with equal content are folded
// into one, selections that equal one group or a run of groups are recognised, and commands that
// need several groups are replaced by one command per group.
void Cue::regroup()
{
    computeValues();

    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr)
        return;
    const auto groups = brain->getAllGroups();
    // Runs parallel to groups: an index into one is used for the other, so both must keep the same
    // length and order.
    std::vector<Array<SubFixture*>> groupContent;
    for (auto* g : groups)
        groupContent.push_back (computedSubFixtures (g->selection, true));

    // Folding: single-fixture commands giving the same value become one.
    const auto list = commands.getItemsArray();
    std::set<Command*> folded;
    Array<Command*> foldedAway;
    for (int i = 0; i < list.size(); ++i)
    {
        auto* q = list.getUnchecked (i);
        // Tested once, before the inner loop: after taking its first extra line q no longer passes
        // isFoldable itself, yet it must go on collecting.
        if (folded.count (q) > 0 || ! isFoldable (q))
            continue;
        auto* qValue = q->values.items.getFirst();
        const String key = foldKey (q);
        for (int j = i + 1; j < list.size(); ++j)
        {
            auto* u = list.getUnchecked (j);
            if (folded.count (u) > 0 || ! isFoldable (u) || ! sameValue (qValue, u->values.items.getFirst())
                || foldKey (u) != key)
                continue;
            // Three commands for fixtures 1, 2 and 3 with the same value end as the first command
            // with three selection lines.
            if (auto* copy = q->selection.addItem (nullptr, var(), true, true))
                copy->loadJSONData (u->selection.items.getFirst()->getJSONData());
            folded.insert (u);
            foldedAway.add (u);
        }
    }
    // Removed after both loops, because list still holds plain pointers to these commands while
    // they run.
    if (! foldedAway.isEmpty())
        commands.removeItems (foldedAway, true);

    // Grouping: a list of fixtures that is one group, or a run of groups.
    auto fits = [] (const Array<SubFixture*>& group, const Array<SubFixture*>& remaining)
    {
        for (auto* sf : group)
            if (! remaining.contains (sf))
                return false;
        return true;
    };
    auto removeFrom = [] (Array<SubFixture*>& remaining, const Array<SubFixture*>& group)
    {
        for (auto* sf : group)
            remaining.removeAllInstancesOf (sf);
    };

    // Each replaced command and the commands that take its place.
    std::vector<std::pair<Command*, Array<var>>> replacements;
    for (auto* m : commands.getItemsArray())
    {
        // One selection line cannot be made shorter, so such commands are left alone.
        if (m->selection.items.size() <= 1)
            continue;
        const auto mine = computedSubFixtures (m->selection, true);

        bool single = false;
        for (size_t g = 0; g < groupContent.size() && ! single; ++g)
        {
            // Equal size together with containment accepts a group that holds the same fixtures in
            // a different order.
            if (groupContent[g].size() == mine.size() && fits (groupContent[g], mine))
            {
                selectGroup (m, groups[(int) g]->id->intValue());
                single = true;
            }
        }
        if (single)
            continue;

        for (size_t f = 0; f < groupContent.size(); ++f)
        {
            Array<SubFixture*> remaining (mine);
            if (! fits (groupContent[f], remaining))
                continue;
            removeFrom (remaining, groupContent[f]);
            Array<int> chosen { (int) f };
            // Only groups that follow each other are joined. With groups {1,2}, {3,4} and {5,6}, a
            // command on fixtures 1 to 4 takes the first two, and the third ends the run. If
            // fixtures were left over, the search would start again from the next group.
            for (size_t n = f + 1; n < groupContent.size(); ++n)
            {
                if (! fits (groupContent[n], remaining))
                    break;
                removeFrom (remaining, groupContent[n]);
                chosen.add ((int) n);
            }
            if (! remaining.isEmpty())
                continue;

            // One command per chosen group, each with m's values and timing.
            Array<var> datas;
            if (auto* line = selectGroup (m, groups[chosen.getFirst()]->id->intValue()))
            {
                for (int g : chosen)
                {
                    // The command serves as its own template: its one line is pointed at each
                    // group in turn and the whole command is recorded each time. It is altered by
                    // this and is removed once the replacements are in.
                    line->valueFrom->setValue (groups[g]->id->intValue());
                    datas.add (m->getJSONData());
                }
            }
            // Recorded here and applied after the loop, so the command list keeps its shape while
            // it is being walked.
            replacements.push_back ({ m, datas });
            break;
        }
    }

    // The replacements stand where the replaced command stood: a later command
    // still wins over them as it won over it.
    for (auto& [m, datas] : replacements)
    {
        // Each replacement takes the next index and pushes the old command down. With the old one
        // at 2 and two replacements, they land at 2 and 3, and the old one, now at 4, is removed.
        int at = commands.items.indexOf (m);
        for (auto& data : datas)
            if (auto* c = commands.addItem (nullptr, var(), true, true))
            {
                c->loadJSONData (data);
                commands.moveItemToIndex (c, at++, true);
            }
        commands.removeItems ({ m }, true);
    }
}

String Cue::formatTriggerTime (Time t)
{
    // Year first and fields padded with zeros, so the texts sort in order of time.
    return t.formatted ("%Y-%m-%d %H:%M:%S");
}

//==============================================================================
void Cue::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == autoFollowTiming)
    {
        // The upper end stays at 1 or more: a delay of 0.4 gives a range of 0 to 1, a delay of 5 a
        // range of 0 to 5.
        autoFollowCountDown->setRange (0, jmax (1.0f, autoFollowTiming->floatValue()));
    }
    else if (p == cueId)
    {
        auto* cl = getCuelist();
        if (cl == nullptr)
            return;
        // An undo step setting the numbers it recorded moves no other cue.
        auto* manager = dynamic_cast<CueManager*> (parentContainer.get());
        if (manager == nullptr || ! manager->keepIdsAsSet)
            cl->setCueId (this, cueId->floatValue());
        if (manager != nullptr)
            manager->cueIdChanged (cueId->floatValue());
        cl->reorderCuesLater();
        sendChangeMessage();
    }
    else if (p == releaseCurrentTracking)
    {
        // Uses the stored pointer without looking it up, so nothing is replayed if getCuelist has
        // not found the cuelist yet. The current cue is gone again, which need not be this one.
        if (cuelist != nullptr)
            if (auto* current = cuelist->getCurrentCue())
                cuelist->go (current, 0, 0);
    }
    else if (p == chapterName)
    {
        postChangeOfChapter();
    }
}

void Cue::onControllableAdded (Controllable* c)
{
    // The countdown goes with the rule: a wait that runs finds it made.
    if (c == autoFollow)
        autoFollowCountDown.get();
}

void Cue::postChangeOfChapter()
{
    // Posted, so both change messages are sent from the message thread, whichever thread set the
    // name.
    MessageManager::callAsync ([self = selfRef]
    {
        if (auto* c = dynamic_cast<Cue*> (self.get()))
        {
            if (auto* cl = c->getCuelist())
                cl->sendChangeMessage();
            c->sendChangeMessage();
        }
    });
}

// Sorts changes below the cue by origin: timing refreshes listeners, timecode rebuilds the
// cuelist's map, and what remains is matched against the action buttons.
void Cue::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable* c)
{
    if (cc == &timingContainer)
    {
        sendChangeMessage();
        return;
    }

    // A trigger's time or enabled state changed.
    for (auto* p = cc; p != nullptr && p != this; p = p->parentContainer.get())
        if (p == timecodes.getIfMade())
        {
            if (auto* cl = getCuelist())
                cl->updateTimecodeMap();
            return;
        }

    auto* a = actions.getIfMade();
    // Buttons that have not been made cannot have fired.
    if (a == nullptr)
        return;

    if (c == a->goBtn)
    {
        // The trigger may fire on a MIDI or OSC thread: the operator's go
        // moves itself to the message thread.
        if (auto* cl = getCuelist())
            cl->userGoCue (this);
    }
    else if (c == a->cleanUnusedCommandsBtn)
    {
        onMessageThread ([] (Cue& cue) { cue.cleanUnused(); });   // computes first
    }
    else if (c == a->regroupCommandsBtn)
    {
        onMessageThread ([] (Cue& cue) { cue.regroup(); });
    }
    else if (c == a->takeSelectionBtn)
    {
        takeSelection();
    }
    else if (c == a->loadBtn)
    {
        onMessageThread ([] (Cue& cue)
        {
            // A null programmer may be passed on here: the job posted by loadContent finds its
            // weak reference empty and does nothing.
            if (auto* input = UserInputManager::getInstance())
                cue.loadContent (input->getProgrammer (false));
        });
    }
    // The other actions edit item lists: on the message thread, whatever
    // thread fired them (a MIDI or OSC mapping's).
    else if (c == a->replaceBtn || c == a->mergeBtn)
    {
        // Decided now and captured as a flag, so the posted job needs neither the button nor the
        // actions container.
        const bool replace = c == a->replaceBtn;
        onMessageThread ([replace] (Cue& cue)
        {
            auto* input = UserInputManager::getInstance();
            auto* p = input != nullptr ? input->getProgrammer (false) : nullptr;
            if (p == nullptr)
                return;
            if (replace)
                cue.replaceWithProgrammer (p);
            else
                cue.mergeProgrammer (p);
        });
    }
    else if (c == a->createBeforeBtn || c == a->createAfterBtn)
    {
        const bool after = c == a->createAfterBtn;
        onMessageThread ([after] (Cue& cue)
        {
            auto* cl = cue.getCuelist();
            if (cl == nullptr)
                return;
            if (after)
                cl->insertProgCueAfter (&cue);
            else
                cl->insertProgCue (cl->cues.indexOf (&cue));
        });
    }
}
