/*
 * Gates incoming values on "Enabled" and hands them to the kind's overrides, which default to
 * doing nothing. Level kinds pass through moveLevel(), which applies relative steps directly and
 * asks acceptsLevelChange() about absolute values. nextIncrementIndex carries the state between
 * absolute moves, so a move must be recorded once it is taken.
 */
#include "Action.h"
#include "Definitions/Common/LevelOrigin.h"

using namespace juce;

namespace
{
    String typeOf (const var& params)
    {
        // Params that are void or lack "type" give an empty string, and so the name "Action".
        const String type = params.getProperty ("type", var()).toString();
        return type.isNotEmpty() ? type : String ("Action");
    }
}

Action::Action (var params)
    : BaseItem (typeOf (params), true),
      typeString (typeOf (params))
{
    // Selecting an action leaves the inspector on the list's owner.
    showInspectorOnSelect = false;
}

Action::~Action() = default;

void Action::setValue (const var& value, const String& origin, int incrementIndex, bool isRelative)
{
    if (! enabled->boolValue())
        return;

    setValueInternal (value, origin, incrementIndex, isRelative);
    // Stored after the call, so an override still sees the previous value in lastValue.
    lastValue = value;
}

void Action::setValueNoOrigin (const var& value)
{
    if (! enabled->boolValue())
        return;

    setValueInternalNoOrigin (value);
    lastValue = value;
}

void Action::setValueInternal (const var&, const String&, int, bool) {}

void Action::setValueInternalNoOrigin (const var& value)
{
    // A kind that overrides only setValueInternal() is therefore reached by both entry points.
    setValueInternal (value, "unknown", 0, false);
}

bool Action::acceptsLevelChange (double value, double current, const String& origin, const String& lastOrigin,
                                 int incrementIndex, bool isRelative) const
{
    if (isRelative)
        return true;

    // After index 4 was applied, 5 continues the run; 0 always counts as a start. From another
    // origin, or with index 7, the value must be near: at level 0.50, 0.53 is taken and 0.60
    // refused.
    const bool continuing = incrementIndex == 0 || incrementIndex == nextIncrementIndex;
    if (continuing && origin == lastOrigin)
        return true;

    // Another source takes the level over only once it has caught it up.
    return std::abs ((float) value - (float) current) < 0.05;
}

bool Action::moveLevel (Parameter& level, LevelOrigin& origins, float v, const String& origin,
                        int incrementIndex, bool isRelative)
{
    const float current = level.floatValue();
    if (isRelative)
    {
        // The index is left alone, so a relative step does not break a run of absolute values.
        origins.setPending (origin);
        level.setValue (current + v);
        return true;
    }

    if (! acceptsLevelChange ((double) v, (double) current, origin, origins.getCurrent(), incrementIndex, false))
        return false;

    // The level holding v already is not changed, and no change handler would
    // take the origin: left pending, it would be taken for the next change's.
    if (current != v)
    {
        origins.setPending (origin);
        level.setValue (v);
    }
    // Recorded even when the level already held v, otherwise the next index of the same run would
    // not count as continuing. A refused value returns earlier and leaves the index as it was.
    levelChangeApplied (incrementIndex);
    return true;
}

Parameter* Action::param (const String& name)
{
    // Null also when the controllable found is not a Parameter.
    return dynamic_cast<Parameter*> (getControllableByName (name, true));
}

double Action::number (const String& name, double fallback)
{
    auto* p = param (name);
    // The enabled flag counts only for parameters that can be switched off.
    if (p == nullptr || (p->canBeDisabled && ! p->enabled))
        return fallback;
    return (double) p->getValue();
}

void Action::onMessageThread (std::function<void()> job, bool alwaysPost)
{
    // A job run at once overtakes those still queued. alwaysPost defers it until the current call
    // has returned to the message loop.
    if (! alwaysPost && MessageManager::getInstance()->isThisTheMessageThread())
    {
        job();
        return;
    }

    WeakReference<ControllableContainer> self (this);
    MessageManager::callAsync ([self, job = std::move (job)]
    {
        // Checked when the job runs, not when it is posted, as the action may be deleted in
        // between.
        if (self != nullptr)
            job();
    });
}
