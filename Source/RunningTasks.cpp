/*
 * Turns a started cue task into one timed record per target, and hands each record's present value
 * to Task::applyAction whenever step runs. runTask first expands the task into targets with start
 * and end values, holding no lock of its own, then appends the records under the list lock. step
 * works out the values under that lock, releases it to apply them, and finally deletes what is
 * finished or dropped. The other methods that end records just mark them, so the record pointers
 * step keeps between its phases stay valid.
 */
#include "RunningTasks.h"
#include "Brain.h"
#include "Definitions/Task/Task.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Mapper/Mapper.h"
#include "Definitions/Tracker/Tracker.h"
#include "Definitions/Bundle/Bundle.h"

using namespace juce;

namespace
{
    /** The "Size" or "Speed" of a kind that keeps it under that name (the
        carousels, mappers and trackers once they play); 0 without one. */
    double namedValue (ControllableContainer* c, const String& name)
    {
        if (c != nullptr)
            if (auto* p = dynamic_cast<FloatParameter*> (c->getControllableByName (name, true)))
                return p->floatValue();
        return 0.0;
    }
}

RunningTasks::RunningTasks (Brain& owner, CriticalSection& listLock)
    : brain (owner), lock (listLock)
{
}

RunningTasks::~RunningTasks() = default;

//==============================================================================
bool RunningTasks::valuesFor (const String& type, int id, const String& action, double targetValue,
                              double& startValue, double& endValue)
{
    // These stand for actions that follow no level: a cuelist's "go" runs from 0 to 1 because no
    // branch below overwrites them.
    startValue = 0;
    endValue = 1;
    if (type == "action")
        return true;

    // Starts from the level the target has now, so a fade takes over without a jump: at 0.3 with a
    // task value of 0.8 it runs from 0.3 to 0.8.
    auto follows = [&] (double current)
    {
        startValue = current;
        endValue = targetValue;
    };

    if (type == "cuelist")
    {
        auto* c = brain.getCuelistById (id);
        if (c == nullptr)
            return false;
        if (action == "htplevel")           follows (c->htpLevel->floatValue());
        else if (action == "ltplevel")      follows (c->ltpLevel->floatValue());
        else if (action == "flashlevel")    follows (c->flashLevel->floatValue());
        else if (action == "speed")         follows (c->chaserSpeed->floatValue());
        return true;
    }
    if (type == "effect")
    {
        auto* e = brain.getEffectById (id);
        if (e == nullptr)
            return false;
        if (action == "size")               follows (e->sizeValue->floatValue());
        else if (action == "speed")         follows (e->speed->floatValue());
        return true;
    }
    if (type == "carousel")
    {
        auto* c = brain.getCarouselById (id);
        if (c == nullptr)
            return false;
        if (action == "size" || action == "speed")
            follows (namedValue (c, action == "size" ? "Size" : "Speed"));
        return true;
    }
    if (type == "mapper" || type == "tracker")
    {
        ConsoleItem* o = type == "mapper" ? (ConsoleItem*) brain.getMapperById (id) : (ConsoleItem*) brain.getTrackerById (id);
        if (o == nullptr)
            return false;
        if (action == "size")
            follows (namedValue (o, "Size"));
        return true;
    }
    return false;
}

Array<RunningTasks::Target> RunningTasks::expand (Task& task)
{
    const String kind = task.getTargetType();
    const String action = task.getAction();
    const double value = task.targetValue->floatValue();

    // (kind, ID, action) in order, before the values are chosen.
    struct Aim { String type; int id; String action; };
    Array<Aim> aims;

    if (kind == "bundle")
    {
        auto* bundle = brain.getBundleById (task.targetId->intValue());
        if (bundle == nullptr)
            return {};
        bundle->refreshTargets();
        const auto members = bundle->getMembers();

        // One word list per kind: an action with no word for a kind leaves that list empty, and
        // its members then give no aim.
        StringArray cuelistWords, effectWords, carouselWords, mapperWords, trackerWords;
        if (action == "start" || action == "stop")
        {
            const bool start = action == "start";
            cuelistWords.add (start ? "go" : "off");
            for (auto* words : { &effectWords, &carouselWords, &mapperWords, &trackerWords })
                words->add (action);
        }
        else if (action == "speed")
        {
            for (auto* words : { &cuelistWords, &effectWords, &carouselWords })
                words->add ("speed");
        }
        else if (action == "size")
        {
            // Each enabled level becomes an aim of its own, so two cuelists with HTP and LTP
            // enabled give four records.
            if (task.moveHTP->boolValue())   cuelistWords.add ("htplevel");
            if (task.moveLTP->boolValue())   cuelistWords.add ("ltplevel");
            if (task.moveFlash->boolValue()) cuelistWords.add ("flashlevel");
            if (task.moveSize->boolValue())
                for (auto* words : { &effectWords, &carouselWords, &mapperWords, &trackerWords })
                    words->add ("size");
        }

        auto addAll = [&aims] (const char* type, const Array<int>& ids, const StringArray& words)
        {
            for (int id : ids)
                for (auto& w : words)
                    aims.add ({ type, id, w });
        };
        addAll ("cuelist", members.cuelists, cuelistWords);
        addAll ("effect", members.effects, effectWords);
        addAll ("carousel", members.carousels, carouselWords);
        addAll ("mapper", members.mappers, mapperWords);
        addAll ("tracker", members.trackers, trackerWords);
    }
    else if (kind == "action")
    {
        aims.add ({ kind, task.targetId->intValue(), {} });
    }
    else if (task.targetThru->boolValue())
    {
        // Only what is registered in the range: a range up to 2147483647 costs
        // what exists, not two billion lookups.
        const int a = task.targetId->intValue(), b = task.targetIdTo->intValue();
        // The two ends may come in either order: 8 thru 3 covers 3 to 8.
        for (int id : brain.getRegisteredIdsBetween (kind, jmin (a, b), jmax (a, b)))
            aims.add ({ kind, id, action });
    }
    else
    {
        aims.add ({ kind, task.targetId->intValue(), action });
    }

    Array<Target> targets;
    for (auto& aim : aims)
    {
        double s = 0, e = 1;
        // An ID that isn't registered drops out here without stopping the other aims.
        if (valuesFor (aim.type, aim.id, aim.action, value, s, e))
            targets.add ({ aim.type, aim.id, aim.action, s, e });
    }
    return targets;
}

void RunningTasks::runTask (Task* task, double now, int cuelistId, float forcedDelay, float forcedFade)
{
    if (task == nullptr)
        return;

    // Lookups and start values first, holding no lock of ours.
    const auto targets = expand (*task);
    if (targets.isEmpty())
        return;

    // Task times are in seconds and forced ones in milliseconds. A forced 0 counts and means no
    // wait; a negative value falls back on the task's own time, so 1.5 s becomes 1500 ms.
    const float delayMs = forcedDelay >= 0 ? forcedDelay : task->delay->floatValue() * 1000.0f;
    const float fadeMs = forcedFade >= 0 ? forcedFade : task->fade->floatValue() * 1000.0f;
    const bool generic = task->getTargetType() == "action";

    // One lock covers both the dropping and the adding, so the cycle can't find a target whose old
    // record is dropped and whose new one is still missing.
    const ScopedLock sl (lock);
    for (auto& t : targets)
    {
        // A newer start on the same target and action replaces the running
        // one (a bundle's member too, so two fades never fight over a level).
        if (! generic)
            for (auto& r : records)
                if (! r->dropped && r->targetId == t.id && r->action == t.action && r->targetType == t.type)
                    r->dropped = true;

        auto r = std::make_unique<RunningTask>();
        // Taken under the lock and rising by one, so cancelTasks can use it to tell older records
        // from newer ones.
        r->id = ++lastTaskId;
        r->task = task;
        r->cuelistId = cuelistId;
        r->targetType = t.type;
        r->targetId = t.id;
        r->action = t.action;
        r->delay = delayMs;
        r->fade = fadeMs;
        r->createdTime = (int64) now;
        r->startTime = (int64) (now + delayMs);
        // With now at 10000, a delay of 500 and a fade of 2000 the value moves from 10500 to 12500
        // and is halfway at 11500. With no fade both times are equal, and valueAt returns the end
        // value before it would divide by their difference.
        r->endTime = (int64) (now + delayMs + fadeMs);
        r->startValue = t.startValue;
        r->endValue = t.endValue;
        records.push_back (std::move (r));
    }
}

void RunningTasks::cancelTasks (int cuelistId, int beforeTaskId)
{
    const ScopedLock sl (lock);
    // The limit is exclusive: with beforeTaskId at 8, the cuelist's records 1 to 7 go and 8 stays.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if ((*it)->cuelistId == cuelistId && (beforeTaskId == -1 || (*it)->id < beforeTaskId))
            (*it)->dropped = true;
}

// Nulls the pointer as well as marking the record, because a dropped record stays in the list
// until the next sweep and must not keep a pointer to a deleted task.
void RunningTasks::forgetTask (Task* task)
{
    const ScopedLock sl (lock);
    for (auto& r : records)
        if (r->task == task)
        {
            r->dropped = true;
            r->task = nullptr;
        }
}

void RunningTasks::clear()
{
    const ScopedLock sl (lock);
    for (auto& r : records)
    {
        r->dropped = true;
        r->task = nullptr;
    }
}

void RunningTasks::step (double now)
{
    {
        const ScopedLock sl (lock);
        if (records.empty())
            return;

        applications.clear();
        for (auto& r : records)
        {
            double v = 0;
            if (! r->dropped && ! r->finished && r->valueAt (now, v))
                applications.push_back ({ r.get(), v });
        }
    }

    // Applied with our lock released: an action may go a cuelist (whose go
    // starts tasks) or cancel tasks. The structure lock keeps every task and
    // target alive from its lookup to the end of its use; only this step
    // deletes records, so each one here is still whole.
    {
        const ScopedLock structure (brain.structureLock);
        for (auto& a : applications)
        {
            Task* task = nullptr;
            String type, action;
            int targetId = 0, id = 0;
            {
                const ScopedLock sl (lock);
                // Checked again because an application earlier in this loop may have cancelled or
                // replaced this record since its value was computed.
                if (a.record->dropped || a.record->task == nullptr)
                    continue;
                // Copied out so that the list lock, a leaf, is free while the action runs and may
                // call back into this class.
                task = a.record->task;
                type = a.record->targetType;
                action = a.record->action;
                targetId = a.record->targetId;
                id = a.record->id;
            }
            Task::applyAction (task, type, targetId, action, a.value, id);
        }
    }
    applications.clear();

    const ScopedLock sl (lock);
    // Walks backwards so that an erase moves only entries already checked. Records added during
    // the applies stay for the next cycle unless something has dropped them.
    for (size_t i = records.size(); i-- > 0;)
        if (records[i]->finished || records[i]->dropped)
            records.erase (records.begin() + (std::ptrdiff_t) i);
    if (records.size() * 2 < records.capacity())
        records.shrink_to_fit();
}

// Returns copies, so the caller can read them without the lock while the cycle deletes the
// originals.
std::vector<RunningTask> RunningTasks::getRecords() const
{
    std::vector<RunningTask> copies;
    const ScopedLock sl (lock);
    for (auto& r : records)
        if (! r->dropped)
            copies.push_back (*r);
    return copies;
}

bool RunningTasks::isEmpty() const
{
    const ScopedLock sl (lock);
    // Dropped records awaiting the sweep don't count, so this can be true while the vector still
    // holds entries.
    for (auto& r : records)
        if (! r->dropped)
            return false;
    return true;
}

int RunningTasks::getLastTaskId() const
{
    const ScopedLock sl (lock);
    return lastTaskId;
}
