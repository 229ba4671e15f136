/*
 * Turns a bundle's selection lines into lists of member IDs and carries each operation to the
 * members behind those IDs. Selection edits only raise a flag; the next operation rebuilds the
 * lists through refreshTargets() if that flag is up or the Brain's registry has changed since. The
 * setters share one path: store the asked value in applied, flag the faders, then give
 * forEachMember() a visitor with one overload per member kind. The structure lock is held while
 * members are looked up and called, membersLock just long enough to copy or replace data.
 */
#include "Bundle.h"
#include "BundleManager.h"
#include "Brain.h"
#include "LVEngine.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Common/IdTitle.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Mapper/Mapper.h"
#include "Definitions/Tracker/Tracker.h"
#include <climits>

using namespace juce;

const ConsoleItemKind Bundle::kind { "Bundle", "ID of this bundle", "Name of this bundle", "New bundle" };

namespace
{
    /** One call per member kind: the overloads of each operation. */
    template <class... Calls> struct BundleVisitor : Calls... { using Calls::operator()...; };
    // Deduces the base classes from the lambdas in the braces, whose types have no name to write
    // out.
    template <class... Calls> BundleVisitor (Calls...) -> BundleVisitor<Calls...>;

    /** Seconds, -1 for the member's own time, as a cuelist's forced milliseconds. */
    float bundleForcedMs (float seconds)                { return seconds == -1.0f ? -1.0f : seconds * 1000.0f; }

    /** Set to v, or moved by v; the parameter keeps to its range. */
    void bundleChange (FloatParameter* p, float v, bool relative)
    {
        if (p != nullptr)
            p->setValue (relative ? p->floatValue() + v : v);
    }

    // Scales the current value, so members keep their ratio while their ranges allow: 60 and 90
    // doubled become 120 and 180.
    void bundleMultiply (FloatParameter* p, float k)
    {
        if (p != nullptr)
            p->setValue (p->floatValue() * k);
    }

    /** A speed in beats per minute as the member's own rate: a cuelist counts
        steps per tap hit, effects and carousels taps per cycle. */
    float bundleBeatFactor (Cuelist* c)                 { return c->chaserStepPerTap->floatValue(); }
    // The plain overload above wins for a Cuelist*, so this template serves the effects and
    // carousels.
    template <typename T> float bundleBeatFactor (T* o)
    {
        // With 4 beats per cycle, 120 beats per minute become 120 * 0.25 = 30 cycles per minute. A
        // missing or zero beat count gives the factor 1, which avoids dividing by zero.
        const float b = o->beatPerCycle != nullptr ? o->beatPerCycle->floatValue() : 1.0f;
        return b != 0 ? 1.0f / b : 1.0f;
    }

    /** Adds (unless present: the first position holds) or takes out. */
    void bundleApply (Array<int>& list, int id, bool adds)
    {
        // From 1, 2, 3, taking out 2 and adding it again gives 1, 3, 2: an ID that returns goes to
        // the end.
        if (adds)
            list.addIfNotAlreadyThere (id);
        else
            list.removeFirstMatchingValue (id);
    }

    // An unknown kind gives nullptr, and computeMembers() then skips the recipe.
    Array<int>* bundleListOf (Bundle::Members& m, const String& kind)
    {
        if (kind == "cuelist")  return &m.cuelists;
        if (kind == "effect")   return &m.effects;
        if (kind == "carousel") return &m.carousels;
        if (kind == "mapper")   return &m.mappers;
        if (kind == "tracker")  return &m.trackers;
        return nullptr;
    }

    /** Every registered object of the kind whose "Solo pool" lies in the recipe's range. */
    template <typename Lookup>
    void bundleApplyPool (Brain& brain, const String& kind, Array<int>& list, const BundleSelection::Recipe& r, Lookup&& lookup)
    {
        // The recipe's low and high are pool numbers here, not IDs, so every registered ID is
        // tested; both ends of the range count.
        for (int id : brain.getRegisteredIdsBetween (kind, INT_MIN, INT_MAX))
            if (auto* o = lookup (id); o != nullptr && o->soloPool != nullptr)
                if (const int pool = o->soloPool->intValue(); pool >= r.low && pool <= r.high)
                    bundleApply (list, id, r.adds);
    }
}

Bundle::Bundle (var params)
    : ConsoleItem (params, kind),
      tapClock ([] { return Time::getMillisecondCounterHiRes(); })
{
    saveAndLoadRecursiveData = true;
    userCanRename = false;
    dataType = "Bundle";
    updateName();

    // Only raises the flag: the lists are rebuilt when an operation next needs them, so a burst of
    // edits costs one rebuild.
    selections.onListChanged = [this] { selectionsChanged = true; };
    addChildContainer (&selections, false);

    // A new bundle starts with one line (cuelist 0); loaded data replaces it.
    if (params.isVoid())
        selections.addItem (nullptr, var(), false, true);

    // Registered at the end, so the selections are in place before the bundle can be found by its
    // ID.
    if (auto* brain = Brain::getInstance())
        brain->registerBundle (this, id->intValue());
}

Bundle::~Bundle()
{
    // No operation meets a half-destroyed bundle past this point.
    holdStructureLock();
    // Does not create the Brain: at shutdown it may be gone already, and a destructor must not
    // bring it back.
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->unregisterBundle (this);
    // The callback writes selectionsChanged, which is declared after selections and so destroyed
    // before it. A late call from the list would touch a dead flag.
    selections.onListChanged = nullptr;
}

//==============================================================================
void Bundle::updateName()
{
    idtitle::apply<BundleManager> (*this);
}

void Bundle::onRenamedInternal()
{
    idtitle::restore (*this);
}

void Bundle::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == id)
        if (auto* brain = Brain::getInstanceWithoutCreating())
            brain->registerBundle (this, id->intValue(), true);

    if (p == id || p == userName)
        updateName();
}

void Bundle::onDescendantControllableChangedInternal (ControllableContainer*, Controllable*)
{
    // Any edit below the bundle counts. One that does not affect the selections costs a rebuild
    // with the same result.
    selectionsChanged = true;
}

//==============================================================================
Bundle::Members Bundle::getMembers() const
{
    const ScopedLock sl (membersLock);
    return members;
}

Bundle::Applied Bundle::getApplied() const
{
    const ScopedLock sl (membersLock);
    return applied;
}

void Bundle::refreshTargets()
{
    auto* brain = Brain::getInstanceWithoutCreating();
    // Leaves before the flag is consumed, so a pending change is kept for a later call.
    if (brain == nullptr)
        return;

    // Equal times recompute: a registration in the same instant is not missed.
    const bool registryMoved = computedAt.load() <= brain->registryChangeTime.load();
    // The flag is cleared before the recipes are read: an edit during the walk raises it again and
    // is picked up next time. It stands left of && so that it is consumed even when the registry
    // has moved too, which saves a second rebuild.
    if (! selectionsChanged.exchange (false) && ! registryMoved)
        return;

    // Stamped with its start: a registration during the walk makes the next call walk again.
    const double startedAt = Time::getMillisecondCounterHiRes();
    Members next;
    {
        // Built into a local under the structure lock, which is released before membersLock is
        // taken; readers of the old lists wait only for the move.
        const BrainStructureLock structure;
        next = computeMembers (selections.getEnabledRecipes(), *brain);
    }
    {
        const ScopedLock sl (membersLock);
        members = std::move (next);
    }
    // With a start at 1000 ms, a registration at 1004 and an end at 1010, the stamp 1000 lets the
    // next call see the change; 1010 would hide it.
    computedAt = startedAt;
}

Bundle::Members Bundle::computeMembers (const Array<BundleSelection::Recipe>& recipes, Brain& brain)
{
    // Recipes act in order on the same lists, so a later line can undo an earlier one: cuelists 1
    // to 5, then without 3, leaves 1, 2, 4, 5.
    Members m;
    for (auto& r : recipes)
    {
        // A solo pool line is no member kind: it reaches into three lists at once and leaves
        // mappers and trackers out.
        if (r.kind == "solopool")
        {
            bundleApplyPool (brain, "cuelist", m.cuelists, r, [&brain] (int i) { return brain.getCuelistById (i); });
            bundleApplyPool (brain, "effect", m.effects, r, [&brain] (int i) { return brain.getEffectById (i); });
            bundleApplyPool (brain, "carousel", m.carousels, r, [&brain] (int i) { return brain.getCarouselById (i); });
        }
        else if (auto* list = bundleListOf (m, r.kind))
        {
            // Only the IDs registered in the range: a range up to 2147483647 costs what is registered.
            for (int i : brain.getRegisteredIdsBetween (r.kind, r.low, r.high))
                bundleApply (*list, i, r.adds);
        }
    }
    return m;
}

template <typename Fn>
void Bundle::forEachMember (Fn&& fn)
{
    refreshTargets();
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr)
        return;

    // BundleAction already holds this lock when it calls an operation, so it must stay re-entrant.
    const BrainStructureLock structure;
    // Works on a copy, so membersLock is free while members run. An ID whose object has gone since
    // the refresh finds nothing and is skipped.
    const auto m = getMembers();
    for (int i : m.cuelists)    if (auto* o = brain->getCuelistById (i))    fn (o);
    for (int i : m.effects)     if (auto* o = brain->getEffectById (i))     fn (o);
    for (int i : m.carousels)   if (auto* o = brain->getCarouselById (i))   fn (o);
    for (int i : m.mappers)     if (auto* o = brain->getMapperById (i))     fn (o);
    for (int i : m.trackers)    if (auto* o = brain->getTrackerById (i))    fn (o);
}

template <typename Fn>
void Bundle::updateApplied (Fn&& fn)
{
    // fn runs inside the lock, so it may only touch the values and must not call a member.
    const ScopedLock sl (membersLock);
    fn (applied);
}

// The operations call this after storing their values, so that whoever reacts to the flag reads
// the new ones.
void Bundle::requestFaderRefresh()
{
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->virtualFadersChanged = true;
}

//==============================================================================
void Bundle::start (float f)
{
    // Cuelists take milliseconds, the others seconds: 2 goes out as 2000 to a cuelist and as 2 to
    // an effect, while -1 passes unchanged to both.
    forEachMember (BundleVisitor {
        [f] (Cuelist* c)    { c->goNext (0, bundleForcedMs (f)); },
        [f] (Effect* e)     { e->start (f); },
        [f] (Carousel* c)   { c->start (f); },
        [] (Mapper* m)      { m->start(); },
        [] (Tracker* t)     { t->start(); } });
}

void Bundle::stop (float f)
{
    // wannaOff must be up before go() runs, since go() is called with a null target here.
    forEachMember (BundleVisitor {
        [f] (Cuelist* c)    { c->wannaOff = true; c->go (nullptr, 0, bundleForcedMs (f)); },
        [f] (Effect* e)     { e->stop (f); },
        [f] (Carousel* c)   { c->stop (f); },
        [] (Mapper* m)      { m->stop(); },
        [] (Tracker* t)     { t->stop(); } });
}

void Bundle::flash (bool on, bool useTimings, bool swop)
{
    // Every visitor needs an overload for all five kinds or forEachMember() does not compile,
    // hence the empty ones. Effects and carousels take no useTimings.
    forEachMember (BundleVisitor {
        [=] (Cuelist* c)    { c->flash (on, useTimings, swop); },
        [=] (Effect* e)     { e->flash (on, swop); },
        [=] (Carousel* c)   { c->flash (on, swop); },
        [] (Mapper*)        {},
        [] (Tracker*)       {} });
}

namespace
{
    /** The size operations on the members: set to v or moved by v. */
    auto bundleSizeCalls (float v, bool relative, bool size, bool htp, bool ltp, bool flash)
    {
        // Captures are by value because the returned visitor outlives this function's arguments.
        const auto sizeAndFlash = [=] (auto* o)
        {
            if (size)   bundleChange (o->sizeValue, v, relative);
            if (flash)  bundleChange (o->flashValue, v, relative);
        };
        const auto sizeOnly = [=] (auto* o)
        {
            if (size)   bundleChange (o->sizeValue, v, relative);
        };
        // Each flag reaches only the kinds that have such a level: size passes cuelists by, htp
        // and ltp concern cuelists alone.
        return BundleVisitor {
            [=] (Cuelist* c)
            {
                if (htp)    bundleChange (c->htpLevel, v, relative);
                if (ltp)    bundleChange (c->ltpLevel, v, relative);
                if (flash)  bundleChange (c->flashLevel, v, relative);
            },
            [=] (Effect* e)     { sizeAndFlash (e); },
            [=] (Carousel* c)   { sizeAndFlash (c); },
            [=] (Mapper* m)     { sizeOnly (m); },
            [=] (Tracker* t)    { sizeOnly (t); } };
    }

    /** The speed operations: set to s, or moved by s, each in its own rate with perBeat. */
    auto bundleSpeedCalls (float s, bool relative, bool perBeat)
    {
        // For s = 120 with perBeat, a cuelist with 2 steps per tap gets 240 and an effect with 4
        // beats per cycle 30; without perBeat both get 120. A relative step is scaled likewise.
        const auto change = [=] (FloatParameter* p, float factor) { bundleChange (p, s * (perBeat ? factor : 1.0f), relative); };
        return BundleVisitor {
            [=] (Cuelist* c)    { change (c->chaserSpeed, bundleBeatFactor (c)); },
            [=] (Effect* e)     { change (e->speed, bundleBeatFactor (e)); },
            [=] (Carousel* c)   { change (c->speed, bundleBeatFactor (c)); },
            [] (Mapper*)        {},
            [] (Tracker*)       {} };
    }

    /** A call on the cuelists, effects and carousels alike; mappers and trackers are left alone. */
    template <typename Call>
    auto bundlePlaybackCalls (Call call)
    {
        // call is instantiated for these three types only, so it may use parameters that mappers
        // and trackers lack.
        return BundleVisitor {
            [=] (Cuelist* c)    { call (c); },
            [=] (Effect* e)     { call (e); },
            [=] (Carousel* c)   { call (c); },
            [] (Mapper*)        {},
            [] (Tracker*)       {} };
    }
}

void Bundle::setSize (float v, bool size, bool htp, bool ltp, bool flash)
{
    // Stored even if the bundle has no members: applied holds what was asked, not what a member
    // took.
    updateApplied ([=] (Applied& a)
    {
        if (htp)    a.htp = v;
        if (ltp)    a.ltp = v;
        if (size)   a.size = v;
        if (flash)  a.flash = v;
    });
    requestFaderRefresh();
    forEachMember (bundleSizeCalls (v, false, size, htp, ltp, flash));
}

void Bundle::addSize (float d, bool size, bool htp, bool ltp, bool flash)
{
    updateApplied ([=] (Applied& a)
    {
        // Limited here because no parameter does it for the bundle's own value: 0.9 plus 0.3 stays
        // at 1. The members move from their own values, so their differences remain until one
        // meets its range.
        const auto move = [d] (float& x) { x = jlimit (0.0f, 1.0f, x + d); };
        if (htp)    move (a.htp);
        if (ltp)    move (a.ltp);
        if (size)   move (a.size);
        if (flash)  move (a.flash);
    });
    requestFaderRefresh();
    forEachMember (bundleSizeCalls (d, true, size, htp, ltp, flash));
}

void Bundle::setSpeed (float s, bool perBeat)
{
    // Keeps the speed as asked, before any beat factor, since one value must stand for members
    // with different rates.
    updateApplied ([s] (Applied& a) { a.speed = s; });
    requestFaderRefresh();
    forEachMember (bundleSpeedCalls (s, false, perBeat));
}

void Bundle::addSpeed (float d, bool perBeat)
{
    updateApplied ([d] (Applied& a) { a.speed += d; });
    requestFaderRefresh();
    forEachMember (bundleSpeedCalls (d, true, perBeat));
}

void Bundle::multiplySpeed (float k)
{
    // No perBeat here: a factor acts the same on every rate, whatever its unit.
    updateApplied ([k] (Applied& a) { a.speed *= k; });
    requestFaderRefresh();
    forEachMember (BundleVisitor {
        [k] (Cuelist* c)    { bundleMultiply (c->chaserSpeed, k); },
        [k] (Effect* e)     { bundleMultiply (e->speed, k); },
        [k] (Carousel* c)   { bundleMultiply (c->speed, k); },
        [] (Mapper*)        {},
        [] (Tracker*)       {} });
}

void Bundle::setInFade (float t)
{
    updateApplied ([t] (Applied& a) { a.inFade = t; });
    requestFaderRefresh();
    forEachMember (BundleVisitor {
        [] (Cuelist*)       {},
        [t] (Effect* e)     { bundleChange (e->fadeInTime, t, false); },
        [t] (Carousel* c)   { bundleChange (c->fadeInTime, t, false); },
        [] (Mapper*)        {},
        [] (Tracker*)       {} });
}

void Bundle::setOutFade (float t)
{
    updateApplied ([t] (Applied& a) { a.outFade = t; });
    requestFaderRefresh();
    // Unlike the forced fade of start() and stop(), the cuelist's offFade takes t without
    // conversion to milliseconds.
    forEachMember (BundleVisitor {
        [t] (Cuelist* c)    { bundleChange (c->offFade, t, false); },
        [t] (Effect* e)     { bundleChange (e->fadeOutTime, t, false); },
        [t] (Carousel* c)   { bundleChange (c->fadeOutTime, t, false); },
        [] (Mapper*)        {},
        [] (Tracker*)       {} });
}

void Bundle::setSpeedMultiplier (float m)
{
    updateApplied ([m] (Applied& a) { a.speedMultiplier = m; });
    requestFaderRefresh();
    forEachMember (bundlePlaybackCalls ([m] (auto* o) { bundleChange (o->speedMultiplier, m, false); }));
}

void Bundle::setSizeMultiplier (float m)
{
    updateApplied ([m] (Applied& a) { a.sizeMultiplier = m; });
    requestFaderRefresh();
    forEachMember (bundlePlaybackCalls ([m] (auto* o) { bundleChange (o->sizeMultiplier, m, false); }));
}

void Bundle::tapTempo()
{
    forEachMember (bundlePlaybackCalls ([] (auto* o) { o->tapTempo(); }));

    // Read before taking membersLock, because tapClock is replaceable and runs code of its own.
    const double now = tapClock();
    {
        // Taps can come from several threads; the last time, the history and the speed have to
        // change together.
        const ScopedLock sl (membersLock);
        const double interval = now - lastTapTime;
        // Updated after a long pause too, so the next interval is measured from this tap.
        lastTapTime = now;
        // A pause of 3 s or more starts a new count.
        if (interval < 3000.0)
        {
            const double mean = LVEngine::addTapInterval (tapHistory, interval);
            // A mean of 500 ms gives 60000 / 500 = 120 beats per minute; without a positive mean
            // the old speed stays.
            if (mean > 0)
                applied.speed = (float) (60000.0 / mean);
        }
        else
            tapHistory.clearQuick();
    }
    requestFaderRefresh();
}
